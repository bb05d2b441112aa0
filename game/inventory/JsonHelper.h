#pragma once
// Reads and writes a bare array of records by wrapping it in {"Items": [...]} (capital I, unlike the items
// document's "items").
#include <string>
#include <vector>

#include "engine/data/JsonFields.h"
#include "engine/data/JsonNode.h"

class JsonHelper {
 public:
  JsonHelper() = delete;

  template <typename T>
  struct Wrapper {
    std::vector<T> Items;

    friend void from_json(const engine::Json& json, Wrapper& wrapper) {
      engine::JsonFields fields(json);
      fields("Items", wrapper.Items);
    }
    friend void to_json(engine::Json& json, const Wrapper& wrapper) {
      engine::JsonFieldWriter fields(json);
      fields("Items", wrapper.Items);
    }
  };

  // Throws engine::JsonError for invalid text or a record of the wrong shape.
  template <typename T>
  static std::vector<T> FromJson(const std::string& json) {
    return engine::JsonNode::Parse(json).Get<Wrapper<T>>().Items;
  }

  template <typename T>
  static std::vector<T> ListFromJson(const std::string& json) {
    std::vector<T> list;
    AddToListFromJson(list, json);
    return list;
  }

  template <typename T>
  static void AddToListFromJson(std::vector<T>& list, const std::string& json) {
    for (T& element : FromJson<T>(json)) list.push_back(std::move(element));
  }

  template <typename T>
  static std::string ToJson(const std::vector<T>& array, bool prettyPrint = false) {
    engine::Json json;
    to_json(json, Wrapper<T>{array});
    return prettyPrint ? json.dump(2) : json.dump();
  }
};
