#pragma once
// Where each value of a JSON text stands, so that a report about a value can name its line and column:
//   JsonPositions positions = JsonPositions::Of(text);
//   std::optional<TextPosition> at = positions.Find("/items/4/shape");  // the key "shape" of items[4]
// A member is placed at the opening quote of its key, an array element and the root at their first
// character. Values are addressed by JSON pointer (RFC 6901: "/" between steps, "~0" for "~", "~1" for "/").
//
// Meant for text that has already parsed; on anything else it keeps what it found before the first thing it
// does not understand and never reads past the end. Nesting deeper than JsonNode::kMaxDepth is not entered.
#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace engine {

struct TextPosition {
  int line = 0;    // from 1
  int column = 0;  // from 1, in bytes, as the parser's errors count it
  bool operator==(const TextPosition&) const = default;
};

class JsonPositions {
 public:
  static JsonPositions Of(std::string_view text);

  // The position of the value at `pointer` ("" is the root); nothing when the text has no such value.
  std::optional<TextPosition> Find(std::string_view pointer) const;
  // The position of the deepest value on the way to `pointer` that the text has: the place to report a
  // missing member at. Nothing only when the text holds no value at all.
  std::optional<TextPosition> FindNearest(std::string_view pointer) const;

  // One step of a pointer, escaped: "a/b" -> "a~1b".
  static std::string EscapeStep(std::string_view step);

 private:
  friend class JsonPositionScanner;
  TextPosition PositionOf(std::size_t offset) const;

  std::unordered_map<std::string, std::size_t> _offsets;  // byte offset of each value, by pointer
  std::vector<std::size_t> _lineStarts;                   // byte offset where each line begins
};

}  // namespace engine
