/*
 * Reads pairs of hex digits into colour channels from 0 to 1 and rejects the whole text at the
 * first bad character.
 */
#include "engine/data/HexColor.h"

namespace engine {

std::optional<Color> ParseHexColor(std::string_view text) {
  if ((text.size() != 7 && text.size() != 9) || text[0] != '#') return std::nullopt;
  // Alpha stays 255, fully opaque, when the text has only three pairs.
  unsigned parts[4] = {0, 0, 0, 255};
  for (size_t i = 0; i < (text.size() - 1) / 2; ++i) {
    unsigned part = 0;
    for (size_t k = 0; k < 2; ++k) {
      const char c = text[1 + i * 2 + k];
      const int digit = c >= '0' && c <= '9'   ? c - '0'
                        : c >= 'a' && c <= 'f' ? c - 'a' + 10
                        : c >= 'A' && c <= 'F' ? c - 'A' + 10
                                               : -1;
      if (digit < 0) return std::nullopt;
      // "80" gives 8 * 16 + 0 = 128, later about 0.502.
      part = part * 16 + static_cast<unsigned>(digit);
    }
    parts[i] = part;
  }
  return Color{parts[0] / 255.0f, parts[1] / 255.0f, parts[2] / 255.0f, parts[3] / 255.0f};
}

}  // namespace engine
