#pragma once
// Whole-pixel placement of user-interface rectangles, so that equal cells stay equal and a thin gap between
// two of them does not come and go with the scale (a GPU rasteriser drops a gap narrower than its sampling
// rule allows).
#include "engine/core/Math.h"
#include "engine/core/Transform.h"

namespace engine {

// `local` (a rect in an element's space) moved so that its edges fall on whole screen pixels, when the
// element is not turned; unchanged otherwise. Each edge rounds on its own, so a gap of at least a pixel
// between two rects stays at least a pixel.
Rect SnapToPixels(const Affine2D& toScreen, const Rect& local);

}  // namespace engine
