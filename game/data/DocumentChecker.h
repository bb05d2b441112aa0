#pragma once
// The checks of one parsed data document that every document needs: the type and range of each value the
// game reads, objects where objects belong, keys the game never reads. Each problem is reported with the
// key path and the line and column where the key stands. Used by DataValidator.
#include <cstddef>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "engine/data/JsonNode.h"
#include "engine/data/JsonPositions.h"
#include "game/data/DataValidator.h"

// A value's place in its document, as shown to the designer ("items[4]/shape") and as a JSON pointer
// ("/items/4/shape") for finding its position in the text.
class KeyPath {
 public:
  KeyPath Member(std::string_view key) const;
  KeyPath Element(std::size_t index) const;
  const std::string& Shown() const { return _shown; }
  const std::string& Pointer() const { return _pointer; }

 private:
  std::string _shown;
  std::string _pointer;
};

// One member of an object whose keys are fixed: how the game reads it, whether it must be there and, for a
// number, the range it must lie in (an integer is compared as the game reads it, cut toward zero).
//   constexpr std::array kTower{FloatField("maxHealth", 0, 1e9).AboveMin().Required(), ...};
struct FieldRule {
  enum class Kind { Integer, Float, Text, Object, Array };
  const char* key;
  Kind kind;
  double min = 0;
  double max = 0;
  bool required = false;  // missing, it reads as 0 or empty, which the game cannot play with
  bool aboveMin = false;  // the value must lie above `min`, not on it

  constexpr FieldRule Required() const {
    FieldRule rule = *this;
    rule.required = true;
    return rule;
  }
  constexpr FieldRule AboveMin() const {
    FieldRule rule = *this;
    rule.aboveMin = true;
    return rule;
  }
};

constexpr FieldRule IntegerField(const char* key, double min, double max) {
  return {key, FieldRule::Kind::Integer, min, max};
}
constexpr FieldRule FloatField(const char* key, double min, double max) {
  return {key, FieldRule::Kind::Float, min, max};
}
constexpr FieldRule TextField(const char* key) {
  return {key, FieldRule::Kind::Text};
}
constexpr FieldRule ObjectField(const char* key) {
  return {key, FieldRule::Kind::Object};
}
constexpr FieldRule ArrayField(const char* key) {
  return {key, FieldRule::Kind::Array};
}

class DocumentChecker {
 public:
  DocumentChecker(std::string document, DataDocument source, engine::Json root,
                  std::vector<DataProblem>& problems);

  const engine::Json& Root() const { return _root; }

  void Report(const KeyPath& path, std::string message);

  // Checks an object whose keys are fixed: every member is one of `rules`, of its kind and inside its range,
  // and every required one is there.
  void Fields(const engine::Json& object, const KeyPath& path, std::span<const FieldRule> rules);
  // Reports a value that is not an object; true when it is one.
  bool IsObject(const engine::Json& value, const KeyPath& path);
  // The member when it is there and of that kind, else null; reports nothing (Fields does).
  static const engine::Json* ObjectMember(const engine::Json& object, std::string_view key);
  static const std::string* TextMember(const engine::Json& object, std::string_view key);
  // Reports every member whose key is not `prefix` followed by a number from 1 without leading zeros
  // ("Difficulty_3"); nothing else is ever looked up.
  void NumberedKeys(const engine::Json& object, const KeyPath& path, std::string_view prefix);
  // Members named `prefix` + n are looked up by the numbers 1 to the member count, so every other name is
  // never read and every gap reads as an empty member.
  void NumberedInSequence(const engine::Json& object, const KeyPath& path, std::string_view prefix);

  // "text \"sixty\"", "number 5", "an object": what a value is, for messages.
  static std::string Describe(const engine::Json& value);

 private:
  void CheckField(const FieldRule& rule, const engine::Json& value, const KeyPath& path);

  std::string _document;
  DataDocument _source;
  engine::Json _root;
  engine::JsonPositions _positions;
  std::vector<DataProblem>& _problems;
};
