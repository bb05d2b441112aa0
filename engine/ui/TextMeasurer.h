#pragma once
// Measures laid-out text with SDL_ttf (which needs no display). Fonts are opened once per file and size and
// kept for the life of the process.
#include <string>
#include <string_view>

#include "engine/core/Math.h"

namespace engine {

class TextMeasurer {
 public:
  // Width of the widest line and total height of `text` at `fontSize` pixels, broken at line breaks and,
  // when `maxWidth` is finite, between words so that lines fit in it (a word longer than that keeps a line
  // of its own). A font that cannot be opened measures as zero and is reported once.
  static Vec2 Measure(const std::string& fontFile, int fontSize, std::string_view text, float maxWidth);
};

}  // namespace engine
