/*
 * Registers a draw callback with the render system while the component is enabled. On each call it
 * reads the screen size and the canvas's reference resolution again, so a resized window needs no
 * notice, and fills the bands that Bands works out.
 */
#include "game/presentation/CanvasLetterbox.h"

#include <algorithm>
#include <cmath>

#include "engine/core/FieldVisitor.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/render/RenderBackend.h"
#include "engine/render/RenderSystem.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/ScreenSpace.h"

void CanvasLetterbox::Fields(engine::FieldVisitor& visitor) {
  Component::Fields(visitor);
  visitor.Field("color", color);
}

void CanvasLetterbox::OnEnable() {
  // A nonzero id means the overlay is already registered, so it is not added twice. The callback
  // holds a bare this, which is why OnDisable has to remove it.
  if (_overlay != 0) return;
  _overlay = scene().GetSystem<engine::RenderSystem>().AddOverlay(
      [this](engine::RenderBackend& backend) { Draw(backend); }, kOverlayOrder);
}

void CanvasLetterbox::OnDisable() {
  if (_overlay == 0) return;
  scene().GetSystem<engine::RenderSystem>().RemoveOverlay(_overlay);
  _overlay = 0;
}

std::array<engine::Rect, 2> CanvasLetterbox::Bands(engine::Vec2 screen, engine::Vec2 reference) {
  if (reference.x <= 0 || reference.y <= 0) return {};
  // The smaller ratio makes the whole canvas fit, so at most one pair of bands has real width. A
  // 1080 x 1920 canvas on a 1920 x 1080 screen has scale 0.5625 and is 607.5 pixels wide; that
  // leaves 656.25 on each side, drawn as 657.
  const float scale = std::min(screen.x / reference.x, screen.y / reference.y);
  const float sideBand = (screen.x - reference.x * scale) / 2;
  const float endBand = (screen.y - reference.y * scale) / 2;
  // Less than a pixel is rounding, not a band; a band ends on whole pixels, so the canvas's edge pixel, only
  // partly covered by the canvas, goes to the band.
  if (sideBand >= 1) {
    const float width = std::ceil(sideBand);
    return {{{0, 0, width, screen.y}, {screen.x - width, 0, width, screen.y}}};
  }
  if (endBand >= 1) {
    const float height = std::ceil(endBand);
    return {{{0, 0, screen.x, height}, {0, screen.y - height, screen.x, height}}};
  }
  return {};
}

void CanvasLetterbox::Draw(engine::RenderBackend& backend) const {
  const auto* canvas = gameObject()->GetComponent<engine::Canvas>();
  if (canvas == nullptr) return;
  for (const engine::Rect& band : Bands(engine::ScreenSpace::screenSize(), canvas->referenceResolution)) {
    if (band.width > 0 && band.height > 0) backend.FillRect(band, color);
  }
}
