#pragma once
// Lenient, read-only view of a parsed JSON document, the way the game reads its data documents:
//   JsonNode data = JsonNode::Parse(text);
//   int count = data["Worlds"]["World_1"]["Waves"].Count();
// A missing key anywhere on a path reads as 0, empty text or a count of 0 and never throws. Child views
// share the document, so they stay valid after the root view is gone.
//
// How each kind of value reads:
//   value        AsInt                      AsFloat                   AsString          Count
//   number       cut toward zero, saturated  nearest float, saturated  shortest decimal  0
//                to the 32-bit range         to the float range        ("5", "2.5")
//   true/false   1 / 0                      1 / 0                     "true" / "false"  0
//   text         0                          0                         the text          0
//   array        0                          0                         ""                elements
//   object       0                          0                         ""                members
//   null/missing 0                          0                         ""                0
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/data/JsonParse.h"

namespace engine {

class JsonNode {
 public:
  // Deepest nesting of arrays and objects a document may have.
  static constexpr int kMaxDepth = kMaxJsonDepth;

  // A node that reads as missing.
  JsonNode() = default;
  // Takes ownership of an already built document.
  explicit JsonNode(Json document);

  // Parses strict JSON through ParseJson; `file` names the source in errors. Throws JsonParseError.
  static JsonNode Parse(std::string_view text, std::string_view file = {});

  // Member of an object; a missing node for anything else.
  JsonNode operator[](std::string_view key) const;
  JsonNode operator[](const char* key) const { return (*this)[std::string_view(key)]; }
  // Element of an array; a missing node when out of range or not an array.
  JsonNode At(int index) const;

  int Count() const;
  int AsInt() const;
  float AsFloat() const;
  std::string AsString() const;
  // Member names of an object in document order; empty for anything else.
  std::vector<std::string> Keys() const;

  // True when the node is missing or holds JSON null.
  bool IsNull() const { return !_value || _value->is_null(); }
  // True when the key was present in the document (even with a null value).
  bool Exists() const { return _value != nullptr; }
  bool Has(std::string_view key) const;

  // The underlying value, or nullptr when missing; for record mapping and templates.
  const Json* Raw() const { return _value.get(); }

  // Maps the node onto a record through its from_json; a missing node gives a default-constructed record.
  template <typename T>
  T Get() const {
    T result{};
    if (!_value) return result;
    try {
      nlohmann::adl_serializer<T>::from_json(*_value, result);
    } catch (const Json::exception& e) {
      throw JsonError(e.what());
    }
    return result;
  }

 private:
  // Shares ownership of the whole document while pointing at one value inside it.
  explicit JsonNode(std::shared_ptr<const Json> value) : _value(std::move(value)) {}
  JsonNode Child(const Json* child) const;

  std::shared_ptr<const Json> _value;
};

}  // namespace engine
