#pragma once
// Colours as documents and templates write them: "#RRGGBB" or "#RRGGBBAA", hexadecimal in either case.
#include <optional>
#include <string_view>

#include "engine/core/Math.h"

namespace engine {

// Nothing when the text has another form.
std::optional<Color> ParseHexColor(std::string_view text);

}  // namespace engine
