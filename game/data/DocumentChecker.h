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

// How the game reads a number, and the range it must lie in. An integer is compared as the game reads it,
// cut toward zero.
struct NumberRule {
  enum class Read { Integer, Float };
  const char* key;
  Read read;
  double min;
  double max;
  bool required = false;      // missing reads as 0, which the game cannot play with
  bool minExclusive = false;  // the value must lie above `min`
};

class DocumentChecker {
 public:
  DocumentChecker(std::string document, DataDocument source, engine::Json root,
                  std::vector<DataProblem>& problems);

  const std::string& Document() const { return _document; }
  const engine::Json& Root() const { return _root; }

  void Report(const KeyPath& path, std::string message);

  // The member as an object; null (after reporting a present member of another type, or a missing one
  // when required) otherwise.
  const engine::Json* Object(const engine::Json& parent, const KeyPath& parentPath, std::string_view key,
                             bool required);
  // Reports a present value that is not an object; true when it is one.
  bool IsObject(const engine::Json& value, const KeyPath& path);
  // The member as text; null (after reporting a present member of another type) otherwise.
  const std::string* Text(const engine::Json& parent, const KeyPath& parentPath, std::string_view key);
  // Checks each rule's member of `object`: present when required, a number, inside its range.
  void Numbers(const engine::Json& object, const KeyPath& path, std::span<const NumberRule> rules);
  // Reports every member of `object` whose key is not one of `known`.
  void KnownKeys(const engine::Json& object, const KeyPath& path, std::span<const std::string_view> known);
  // Reports every member whose key is not `prefix` followed by a number from 1 without leading zeros
  // ("Difficulty_3"); nothing else is ever looked up.
  void NumberedKeys(const engine::Json& object, const KeyPath& path, std::string_view prefix);
  // Members named `prefix` + n are looked up by the numbers 1 to the member count, so every other name is
  // never read and every gap reads as an empty member.
  void NumberedInSequence(const engine::Json& object, const KeyPath& path, std::string_view prefix);

  // "text \"sixty\"", "number 5", "an object": what a value is, for messages.
  static std::string Describe(const engine::Json& value);

 private:
  std::string _document;
  DataDocument _source;
  engine::Json _root;
  engine::JsonPositions _positions;
  std::vector<DataProblem>& _problems;
};
