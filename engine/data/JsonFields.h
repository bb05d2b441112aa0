#pragma once
// Field-by-field mapping of records to and from JSON objects. A record declares its fields once and both
// directions use that declaration:
//
//   template <typename Fields, typename Self>
//   void DeclareFields(Fields& f, Self& item) { f("id_s", item.id_s)("width", item.width)("shape",
//   item.shape); } void from_json(const Json& j, Item& item) { JsonFields f(j); DeclareFields(f, item); }
//   void to_json(Json& j, const Item& item) { JsonFieldWriter f(j); DeclareFields(f, item); }
//
// Reading: an absent key, or a null value, keeps the field's initial value; unknown keys are ignored; a value
// of the wrong JSON type raises JsonError naming the key path ("slots[2].width"), or, when the reader was
// given a list of skipped fields, keeps the field's initial value and is added to that list. Numbers read
// into integers are cut toward zero and saturated like JsonNode::AsInt. Supported fields: bool, integers,
// float, double, std::string, enums (stored as their integer value), nested records with their own from_json,
// and std::vector of any of these.
#include "engine/data/JsonNode.h"
#include "engine/data/JsonNumber.h"

#include <concepts>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>
#include <vector>

namespace engine {

// A mapping error that knows where in the record it happened, so outer records can prefix their key.
class JsonFieldError : public JsonError {
 public:
  JsonFieldError(std::string path, std::string reason);
  const std::string& Path() const { return _path; }
  const std::string& Reason() const { return _reason; }
  // The same error seen from the record that holds `key` (a member name, or "[3]" for an element).
  JsonFieldError Within(std::string_view key) const;

 private:
  std::string _path;
  std::string _reason;
};

class JsonFields {
 public:
  // Reads from an object; null reads as an empty object (every field keeps its value).
  explicit JsonFields(const Json& source);
  // Reads leniently: a field that cannot be read keeps its initial value and its error goes to `skipped`.
  // For documents where one mistyped field must not cost the whole record (the item catalogue).
  JsonFields(const Json& source, std::vector<JsonFieldError>& skipped);

  template <typename T>
  JsonFields& operator()(std::string_view key, T& field) {
    static_assert(!std::is_const_v<T>, "a field read from JSON must be writable");
    if (!_source.is_object()) return *this;
    const auto found = _source.find(key);
    if (found == _source.end()) return *this;
    try {
      if (_skipped == nullptr) {
        Read(*found, field);
      } else {
        // Read into a copy, so that a vector failing half-way leaves the field as it was.
        T value = field;
        Read(*found, value);
        field = std::move(value);
      }
    } catch (const JsonFieldError& error) {
      if (_skipped == nullptr) throw error.Within(key);
      _skipped->push_back(error.Within(key));
    }
    return *this;
  }

  // Reads one value with the same rules as a field; the entry point for vector elements and nested records.
  template <typename T>
  static void Read(const Json& value, T& out) {
    if (value.is_null()) return;
    if constexpr (std::is_same_v<T, bool>) {
      if (!value.is_boolean()) throw Mismatch("true or false", value);
      out = value.get<bool>();
    } else if constexpr (std::is_integral_v<T>) {
      if (!value.is_number()) throw Mismatch("a number", value);
      out = SaturatingInteger<T>(value);
    } else if constexpr (std::is_same_v<T, float>) {
      if (!value.is_number()) throw Mismatch("a number", value);
      out = SaturatingFloat(value);
    } else if constexpr (std::is_same_v<T, double>) {
      if (!value.is_number()) throw Mismatch("a number", value);
      out = value.get<double>();
    } else if constexpr (std::is_enum_v<T>) {
      out = ReadEnum<T>(value);
    } else if constexpr (std::is_same_v<T, std::string>) {
      if (!value.is_string()) throw Mismatch("text", value);
      out = value.get<std::string>();
    } else if constexpr (IsVector<T>::value) {
      ReadElements(value, out);
    } else {
      static_assert(std::is_class_v<T>, "unsupported field type");
      if (!value.is_object()) throw Mismatch("an object", value);
      nlohmann::adl_serializer<T>::from_json(value, out);
    }
  }

 private:
  template <typename T>
  struct IsVector : std::false_type {};
  template <typename E, typename A>
  struct IsVector<std::vector<E, A>> : std::true_type {};

  static JsonFieldError Mismatch(std::string_view expected, const Json& found);
  static JsonFieldError OutOfRange(const Json& found);

  template <typename E>
  static E ReadEnum(const Json& value) {
    using Underlying = std::underlying_type_t<E>;
    if (!value.is_number_integer()) throw Mismatch("a whole number", value);
    const bool fits = value.is_number_unsigned() ? std::in_range<Underlying>(value.get<std::uint64_t>())
                                                 : std::in_range<Underlying>(value.get<std::int64_t>());
    if (!fits) throw OutOfRange(value);
    return static_cast<E>(SaturatingInteger<Underlying>(value));
  }

  template <typename V>
  static void ReadElements(const Json& value, V& out) {
    if (!value.is_array()) throw Mismatch("an array", value);
    out.clear();
    out.resize(value.size());
    for (std::size_t i = 0; i < out.size(); ++i) {
      try {
        Read(value[i], out[i]);
      } catch (const JsonFieldError& error) {
        throw error.Within("[" + std::to_string(i) + "]");
      }
    }
  }

  const Json& _source;
  std::vector<JsonFieldError>* _skipped = nullptr;
};

class JsonFieldWriter {
 public:
  // Writes into target, which becomes an object if it is not one.
  explicit JsonFieldWriter(Json& target);

  template <typename T>
  JsonFieldWriter& operator()(std::string_view key, const T& field) {
    _target[std::string(key)] = field;
    return *this;
  }

 private:
  Json& _target;
};

}  // namespace engine
