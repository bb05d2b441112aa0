#pragma once
// Easing curves by the names templates write ("Linear", "InQuad", "OutQuad", "InOutQuad", "InOutSine").
#include <optional>
#include <string_view>

namespace engine {

enum class Ease { Linear, InQuad, OutQuad, InOutQuad, InOutSine };

// The curve's value at t in [0, 1] (t is clamped); every curve maps 0 to 0 and 1 to 1.
float Evaluate(Ease ease, float t);
// The curve with that name, or nothing for a name we do not know.
std::optional<Ease> EaseFromName(std::string_view name);

}  // namespace engine
