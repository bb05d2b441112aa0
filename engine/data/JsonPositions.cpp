#include "engine/data/JsonPositions.h"

#include <algorithm>

#include "engine/data/JsonNode.h"

namespace engine {

// Walks the text once, token by token, recording the offset of every value under its pointer. Each step
// returns false at the first character that does not fit JSON, which ends the walk.
class JsonPositionScanner {
 public:
  JsonPositionScanner(std::string_view text, JsonPositions& positions) : _text(text), _positions(positions) {}

  void Run() {
    SkipSpace();
    if (_at < _text.size()) Value("", _at, 0);
  }

 private:
  bool Value(const std::string& pointer, std::size_t recordAt, int depth) {
    _positions._offsets[pointer] = recordAt;
    SkipSpace();
    if (_at >= _text.size()) return false;
    switch (_text[_at]) {
      case '{':
        return depth < JsonNode::kMaxDepth && Object(pointer, depth);
      case '[':
        return depth < JsonNode::kMaxDepth && Array(pointer, depth);
      case '"':
        return String(nullptr);
      default:
        return Scalar();
    }
  }

  bool Object(const std::string& pointer, int depth) {
    ++_at;
    SkipSpace();
    if (Take('}')) return true;
    for (;;) {
      SkipSpace();
      const std::size_t keyAt = _at;
      std::string key;
      if (_at >= _text.size() || _text[_at] != '"' || !String(&key)) return false;
      SkipSpace();
      if (!Take(':')) return false;
      if (!Value(pointer + "/" + JsonPositions::EscapeStep(key), keyAt, depth + 1)) return false;
      SkipSpace();
      if (Take('}')) return true;
      if (!Take(',')) return false;
    }
  }

  bool Array(const std::string& pointer, int depth) {
    ++_at;
    SkipSpace();
    if (Take(']')) return true;
    for (std::size_t index = 0;; ++index) {
      SkipSpace();
      if (!Value(pointer + "/" + std::to_string(index), _at, depth + 1)) return false;
      SkipSpace();
      if (Take(']')) return true;
      if (!Take(',')) return false;
    }
  }

  // From the opening quote to past the closing one; the decoded text goes to `decoded` when asked for.
  bool String(std::string* decoded) {
    const std::size_t start = _at++;
    bool escaped = false;
    while (_at < _text.size() && _text[_at] != '"') {
      if (_text[_at] == '\\') {
        escaped = true;
        ++_at;
      }
      ++_at;
    }
    if (_at >= _text.size()) return false;
    ++_at;
    if (!decoded) return true;
    const std::string_view token = _text.substr(start, _at - start);
    if (!escaped) {
      *decoded = std::string(token.substr(1, token.size() - 2));
      return true;
    }
    // Escapes are rare in keys; the parser decodes them exactly as it did for the document itself.
    try {
      *decoded = Json::parse(token).get<std::string>();
      return true;
    } catch (const Json::exception&) {
      return false;
    }
  }

  // Numbers, true, false and null: everything up to the next delimiter.
  bool Scalar() {
    const std::size_t start = _at;
    while (_at < _text.size() && std::string_view(",]} \t\r\n").find(_text[_at]) == std::string_view::npos) {
      ++_at;
    }
    return _at > start;
  }

  bool Take(char c) {
    if (_at >= _text.size() || _text[_at] != c) return false;
    ++_at;
    return true;
  }

  void SkipSpace() {
    while (_at < _text.size() && std::string_view(" \t\r\n").find(_text[_at]) != std::string_view::npos) {
      ++_at;
    }
  }

  std::string_view _text;
  JsonPositions& _positions;
  std::size_t _at = 0;
};

JsonPositions JsonPositions::Of(std::string_view text) {
  JsonPositions positions;
  positions._lineStarts.push_back(0);
  for (std::size_t i = 0; i < text.size(); ++i) {
    if (text[i] == '\n') positions._lineStarts.push_back(i + 1);
  }
  JsonPositionScanner(text, positions).Run();
  return positions;
}

std::optional<TextPosition> JsonPositions::Find(std::string_view pointer) const {
  const auto found = _offsets.find(std::string(pointer));
  if (found == _offsets.end()) return std::nullopt;
  return PositionOf(found->second);
}

std::optional<TextPosition> JsonPositions::FindNearest(std::string_view pointer) const {
  for (;;) {
    if (const auto position = Find(pointer)) return position;
    if (pointer.empty()) return std::nullopt;
    pointer = pointer.substr(0, pointer.rfind('/'));
  }
}

std::string JsonPositions::EscapeStep(std::string_view step) {
  std::string escaped;
  escaped.reserve(step.size());
  for (const char c : step) {
    if (c == '~') {
      escaped += "~0";
    } else if (c == '/') {
      escaped += "~1";
    } else {
      escaped += c;
    }
  }
  return escaped;
}

TextPosition JsonPositions::PositionOf(std::size_t offset) const {
  // The last line that starts at or before the offset.
  const auto line = std::upper_bound(_lineStarts.begin(), _lineStarts.end(), offset) - 1;
  return {static_cast<int>(line - _lineStarts.begin()) + 1, static_cast<int>(offset - *line) + 1};
}

}  // namespace engine
