/*
 * Reads a one-line state description into an AnimatorState. Parse takes the first word as the name
 * and passes each later key=value word to ApplyKey, which picks the field and its number format.
 * The first unreadable word rejects the whole state; a repeated key keeps its last value.
 */
#include "engine/anim/AnimatorState.h"

#include <charconv>
#include <cmath>

#include <fmt/format.h>

namespace engine {
namespace {

bool ParseFloat(std::string_view text, float& out) {
  const char* end = text.data() + text.size();
  auto [last, status] = std::from_chars(text.data(), end, out);
  // The whole text must be a number, so "0.5s" and an empty value fail. from_chars also accepts
  // "inf" and "nan", which would spoil every pose they are added to.
  return status == std::errc() && last == end && std::isfinite(out);
}

bool ParseVec2(std::string_view text, Vec2& out) {
  const size_t comma = text.find(',');
  if (comma == std::string_view::npos) return false;
  return ParseFloat(text.substr(0, comma), out.x) && ParseFloat(text.substr(comma + 1), out.y);
}

// Splits off the next space-separated word; empty when none is left.
std::string_view NextWord(std::string_view& rest) {
  const size_t start = rest.find_first_not_of(" \t");
  if (start == std::string_view::npos) {
    rest = {};
    return {};
  }
  rest.remove_prefix(start);
  // The last word has no space after it and the search gives npos, which is cut to the length so
  // that remove_prefix stays in range.
  const size_t end = std::min(rest.find_first_of(" \t"), rest.size());
  std::string_view word = rest.substr(0, end);
  rest.remove_prefix(end);
  return word;
}

bool ApplyKey(AnimatorState& state, std::string_view key, std::string_view value) {
  if (key == "position") return ParseVec2(value, state.position);
  if (key == "anchored") return ParseVec2(value, state.anchored);
  if (key == "scale") return ParseVec2(value, state.scale);
  if (key == "loop") return ParseVec2(value, state.loop);
  if (key == "rotation") return ParseFloat(value, state.rotation);
  // Marks the state as fading only when alpha was read; otherwise Compose leaves the object's
  // alpha alone.
  if (key == "alpha") return state.fades = ParseFloat(value, state.alpha);
  if (key == "duration") return ParseFloat(value, state.duration) && state.duration >= 0;
  if (key == "period") return ParseFloat(value, state.period) && state.period >= 0;
  if (key == "ease") {
    const std::optional<Ease> ease = EaseFromName(value);
    if (ease) state.ease = *ease;
    return ease.has_value();
  }
  return false;
}

}  // namespace

std::optional<AnimatorState> AnimatorState::Parse(std::string_view text, std::string& error) {
  AnimatorState state;
  std::string_view rest = text;
  state.name = std::string(NextWord(rest));
  // An equals sign in the first word means the name was left out, as in "rotation=90 alpha=0".
  if (state.name.empty() || state.name.find('=') != std::string::npos) {
    error = "the state has no name";
    return std::nullopt;
  }
  for (std::string_view word = NextWord(rest); !word.empty(); word = NextWord(rest)) {
    if (word == "entry") {
      state.entry = true;
      continue;
    }
    const size_t equals = word.find('=');
    if (equals == std::string_view::npos ||
        !ApplyKey(state, word.substr(0, equals), word.substr(equals + 1))) {
      error = fmt::format("cannot read '{}'", word);
      return std::nullopt;
    }
  }
  return state;
}

}  // namespace engine
