/*
 * Gives read access to a JSON document in which a missing key, a bad index or the wrong kind of
 * container yields an empty node, and an empty node reads as 0, empty text or no keys. Chains of
 * lookups therefore need no checks in between. Parse makes the root, and nodes reached from it
 * share ownership of the same document.
 */
#include "engine/data/JsonNode.h"

#include "engine/data/JsonNumber.h"

#include <fmt/format.h>

#include <algorithm>
#include <limits>

namespace engine {

JsonNode::JsonNode(Json document) : _value(std::make_shared<const Json>(std::move(document))) {}

JsonNode JsonNode::Parse(std::string_view text, std::string_view file) {
  return JsonNode(ParseJson(text, file));
}

JsonNode JsonNode::Child(const Json* child) const {
  if (!child) return JsonNode();
  // This shared_ptr points at the child but shares ownership of the whole document, so the child
  // stays valid after the root node is gone.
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

// A key whose value is null counts as present.
bool JsonNode::Has(std::string_view key) const {
  return _value && _value->is_object() && _value->find(key) != _value->end();
}

int JsonNode::Count() const {
  if (!_value || !(_value->is_object() || _value->is_array())) return 0;
  // Limited before the cast, since a larger size would not fit an int.
  return static_cast<int>(std::min<std::size_t>(_value->size(), std::numeric_limits<int>::max()));
}

int JsonNode::AsInt() const {
  if (!_value) return 0;
  // Booleans are handled before the number conversion: true reads as 1.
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
    // Null, objects and arrays give empty text.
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
