#pragma once
// Lays text out with SDL_ttf (which needs no display): lines broken at line breaks and, within a width,
// between words (and within a too-long path after its slashes). Measuring and drawing share this layout, so
// drawn text fits the measured size.
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Math.h"

namespace engine {

class Font;

class TextMeasurer {
 public:
  // The lines of `text`, broken at line breaks and, when `maxWidth` is finite, between words so that lines
  // fit in it; a word longer than that breaks after its slashes (a folder's path) or else keeps a line of
  // its own. Replaces what `lines` held.
  static void LayOut(const Font& font, std::string_view text, float maxWidth,
                     std::vector<std::string>& lines);
  // Width of the widest line and total height of the laid-out text; zero without a font or text.
  static Vec2 Measure(const Font* font, std::string_view text, float maxWidth);
  static int LineWidth(const Font& font, const std::string& line);  // pixels
};

}  // namespace engine
