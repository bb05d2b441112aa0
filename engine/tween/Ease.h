#pragma once
// Easing curves for tweens, chosen by name in data documents.
#include <optional>
#include <string_view>

namespace engine {

enum class Ease { Linear, InQuad, OutQuad, InOutQuad, InOutSine };  // OutQuad is the default

// The eased progress for a linear progress t; t is clamped to [0, 1], and 0 and 1 map exactly to 0 and 1.
float Evaluate(Ease ease, float t);

// "Linear", "InQuad", "OutQuad", "InOutQuad" or "InOutSine" (exact spelling); nothing for any other name.
std::optional<Ease> EaseFromName(std::string_view name);

}  // namespace engine
