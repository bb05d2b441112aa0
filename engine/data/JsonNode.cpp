#include "engine/data/JsonNode.h"

#include "engine/data/JsonNumber.h"

#include <fmt/format.h>

#include <algorithm>
#include <cstddef>
#include <iterator>
#include <limits>

namespace engine {
namespace {

// Walks the text for the parser and remembers how far it has read, so errors that the parser reports
// without a position (too deep, number overflow) can still name one.
class TrackingIterator {
 public:
  using iterator_category = std::forward_iterator_tag;
  using value_type = char;
  using difference_type = std::ptrdiff_t;
  using pointer = const char*;
  using reference = const char&;

  TrackingIterator() = default;
  TrackingIterator(const char* at, const char** furthest) : _at(at), _furthest(furthest) {}

  reference operator*() const { return *_at; }
  TrackingIterator& operator++() {
    *_furthest = ++_at;
    return *this;
  }
  TrackingIterator operator++(int) {
    TrackingIterator before = *this;
    ++*this;
    return before;
  }
  bool operator==(const TrackingIterator& other) const { return _at == other._at; }

 private:
  const char* _at = nullptr;
  const char** _furthest = nullptr;
};

struct TooDeep {};

// Line and column (both from 1) of the character at byteIndex, the way an editor shows them.
std::string DescribePosition(std::string_view text, std::size_t byteIndex) {
  byteIndex = std::min(byteIndex, text.size());
  const std::string_view before = text.substr(0, byteIndex);
  const auto line = 1 + std::count(before.begin(), before.end(), '\n');
  const auto lastBreak = before.rfind('\n');
  const std::size_t column = lastBreak == std::string_view::npos ? byteIndex + 1 : byteIndex - lastBreak;
  return fmt::format("line {}, column {}", line, column);
}

// nlohmann's messages start with "[json.exception...] parse error at line L, column C: "; keep the rest.
std::string_view Reason(const Json::exception& error) {
  std::string_view message = error.what();
  const auto bracket = message.find("] ");
  if (bracket != std::string_view::npos) message.remove_prefix(bracket + 2);
  const auto colon = message.find(": ");
  if (message.starts_with("parse error") && colon != std::string_view::npos) message.remove_prefix(colon + 2);
  return message;
}

JsonError ErrorAt(std::string_view text, std::size_t byteIndex, std::string_view reason) {
  return JsonError(fmt::format("invalid JSON at {}: {}", DescribePosition(text, byteIndex), reason));
}

}  // namespace

JsonNode::JsonNode(Json document) : _value(std::make_shared<const Json>(std::move(document))) {}

JsonNode JsonNode::Parse(std::string_view text) {
  const char* furthest = text.data();
  const TrackingIterator first(text.data(), &furthest);
  const TrackingIterator last(text.data() + text.size(), &furthest);
  // Depth is counted from 0 at the outermost container, so depth kMaxDepth opens one level too many.
  const Json::parser_callback_t limitDepth = [](int depth, Json::parse_event_t event, Json&) {
    const bool opens =
        event == Json::parse_event_t::object_start || event == Json::parse_event_t::array_start;
    if (opens && depth >= kMaxDepth) throw TooDeep{};
    return true;
  };
  // The furthest character read is the one the parser stopped on; it is one past it, hence the - 1.
  const auto stoppedAt = [&] {
    return static_cast<std::size_t>(std::max<std::ptrdiff_t>(furthest - text.data() - 1, 0));
  };
  try {
    return JsonNode(Json::parse(first, last, limitDepth));
  } catch (const TooDeep&) {
    throw ErrorAt(text, stoppedAt(), fmt::format("nesting deeper than {} levels", kMaxDepth));
  } catch (const Json::parse_error& error) {
    throw ErrorAt(text, error.byte == 0 ? 0 : error.byte - 1, Reason(error));
  } catch (const Json::exception& error) {
    // Number overflow ("1e400") arrives as out_of_range without a position.
    throw ErrorAt(text, stoppedAt(), Reason(error));
  }
}

JsonNode JsonNode::Child(const Json* child) const {
  if (!child) return JsonNode();
  return JsonNode(std::shared_ptr<const Json>(_value, child));
}

JsonNode JsonNode::operator[](std::string_view key) const {
  if (!_value || !_value->is_object()) return JsonNode();
  const auto found = _value->find(key);
  return Child(found == _value->end() ? nullptr : &*found);
}

JsonNode JsonNode::At(int index) const {
  if (!_value || !_value->is_array() || index < 0 || static_cast<std::size_t>(index) >= _value->size()) {
    return JsonNode();
  }
  return Child(&(*_value)[static_cast<std::size_t>(index)]);
}

bool JsonNode::Has(std::string_view key) const {
  return _value && _value->is_object() && _value->find(key) != _value->end();
}

int JsonNode::Count() const {
  if (!_value || !(_value->is_object() || _value->is_array())) return 0;
  return static_cast<int>(std::min<std::size_t>(_value->size(), std::numeric_limits<int>::max()));
}

int JsonNode::AsInt() const {
  if (!_value) return 0;
  if (_value->is_boolean()) return _value->get<bool>() ? 1 : 0;
  return SaturatingInteger<int>(*_value);
}

float JsonNode::AsFloat() const {
  if (!_value) return 0.0f;
  if (_value->is_boolean()) return _value->get<bool>() ? 1.0f : 0.0f;
  return SaturatingFloat(*_value);
}

std::string JsonNode::AsString() const {
  if (!_value) return {};
  switch (_value->type()) {
    case Json::value_t::string:
      return _value->get<std::string>();
    case Json::value_t::boolean:
      return _value->get<bool>() ? "true" : "false";
    case Json::value_t::number_integer:
      return fmt::format("{}", _value->get<std::int64_t>());
    case Json::value_t::number_unsigned:
      return fmt::format("{}", _value->get<std::uint64_t>());
    case Json::value_t::number_float:
      // Shortest text that reads back as the same double: 2.5 -> "2.5", 5.0 -> "5".
      return fmt::format("{}", _value->get<double>());
    default:
      return {};
  }
}

std::vector<std::string> JsonNode::Keys() const {
  std::vector<std::string> keys;
  if (!_value || !_value->is_object()) return keys;
  keys.reserve(_value->size());
  for (auto member = _value->begin(); member != _value->end(); ++member) keys.push_back(member.key());
  return keys;
}

}  // namespace engine
