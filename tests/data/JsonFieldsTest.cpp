/*
 * Checks the mapping between JSON and plain records, where one field declaration per record serves
 * both reading and writing. Reading starts from a record with its initial values and overwrites
 * only what the document supplies, so absent keys need no handling. A strict read throws an error
 * naming the path of the wrong value, while a lenient one leaves that field alone, notes the error
 * in a list and goes on. The last test writes a record and reads it back.
 */
#include "engine/data/JsonFields.h"

#include <gtest/gtest.h>

#include <climits>
#include <cstdint>
#include <string>
#include <vector>

using namespace engine;

namespace records {

// The one-byte underlying type sets the accepted range of 0 to 255, which the error cases test
// with 256.
enum class Shape : std::uint8_t { Single, Line, Square };

struct Stats {
  float damage = 1.5f;
  int range = 3;
};

struct Item {
  std::string id = "none";
  int width = 1;
  double weight = 0.25;
  bool stackable = true;
  Shape shape = Shape::Line;
  Stats stats;
  std::vector<int> cells;
  std::vector<Stats> levels;
};

// Self is deduced as const when writing and as non-const when reading, so a single declaration
// fits both directions. Each call returns something callable again, which allows the chain.
template <typename Fields, typename Self>
void DeclareFields(Fields& f, Self& stats) {
  f("damage", stats.damage)("range", stats.range);
}

template <typename Fields, typename Self>
void DeclareItemFields(Fields& f, Self& item) {
  f("id_s", item.id)("width", item.width)("weight", item.weight)("stackable", item.stackable);
  f("shape", item.shape)("stats", item.stats)("cells", item.cells)("levels", item.levels);
}

// The JSON library finds these functions by argument-dependent lookup, so they have to stay in the
// namespace of the records. Nested records and lists of them are converted through them too.
void from_json(const Json& j, Stats& stats) {
  JsonFields f(j);
  DeclareFields(f, stats);
}
void to_json(Json& j, const Stats& stats) {
  JsonFieldWriter f(j);
  DeclareFields(f, stats);
}
void from_json(const Json& j, Item& item) {
  JsonFields f(j);
  DeclareItemFields(f, item);
}
void to_json(Json& j, const Item& item) {
  JsonFieldWriter f(j);
  DeclareItemFields(f, item);
}

}  // namespace records

using records::Item;
using records::Shape;

namespace {

Item Read(const char* text) {
  return JsonNode::Parse(text).Get<Item>();
}

// Gives the text of the error a strict read throws. If the read succeeds, the fixed answer matches
// none of the expected messages, so the case fails with a readable text.
std::string MappingError(const char* text) {
  try {
    Read(text);
  } catch (const JsonError& error) {
    return error.what();
  }
  return "no error";
}

}  // namespace

TEST(JsonFieldsTest, AbsentAndNullKeysKeepInitialValuesAndUnknownKeysAreIgnored) {
  const Item item = Read(R"({"width": 2, "stats": {"range": 9}, "shape": null, "extra": [1, {"x": 2}]})");
  EXPECT_EQ(item.width, 2);
  EXPECT_EQ(item.stats.range, 9);
  EXPECT_FLOAT_EQ(item.stats.damage, 1.5f);
  EXPECT_EQ(item.id, "none");
  EXPECT_DOUBLE_EQ(item.weight, 0.25);
  EXPECT_TRUE(item.stackable);
  EXPECT_EQ(item.shape, Shape::Line);
  EXPECT_TRUE(item.cells.empty());
}

TEST(JsonFieldsTest, ReadsEverySupportedFieldType) {
  const Item item = Read(R"({"id_s": "warrior_bow_rare", "width": 3.9, "weight": 2, "stackable": false,
      "shape": 2, "stats": {"damage": 4, "range": 1e30}, "cells": [1, -2.7, 3],
      "levels": [{"damage": 2.5}, {}]})");
  EXPECT_EQ(item.id, "warrior_bow_rare");
  // Fractions are cut towards zero for integers, 3.9 to 3 and -2.7 to -2, and a number beyond the
  // range, such as 1e30, stops at INT_MAX.
  EXPECT_EQ(item.width, 3);
  EXPECT_DOUBLE_EQ(item.weight, 2.0);
  EXPECT_FALSE(item.stackable);
  EXPECT_EQ(item.shape, Shape::Square);
  EXPECT_FLOAT_EQ(item.stats.damage, 4.0f);
  EXPECT_EQ(item.stats.range, INT_MAX);
  EXPECT_EQ(item.cells, (std::vector<int>{1, -2, 3}));
  ASSERT_EQ(item.levels.size(), 2u);
  EXPECT_FLOAT_EQ(item.levels[0].damage, 2.5f);
  EXPECT_EQ(item.levels[0].range, 3);
  // An empty object in a list still produces an entry, filled with the initial values.
  EXPECT_FLOAT_EQ(item.levels[1].damage, 1.5f);
}

TEST(JsonFieldsTest, WrongTypeNamesTheKeyPath) {
  struct Case {
    const char* text;
    const char* message;
  };
  // Paths join nested keys with dots and put list positions in brackets, counted from 0. Enums are
  // stricter than integers: 1.5 is refused and not cut. An error at the top level has no key to
  // name, so its message starts without a field.
  const Case cases[] = {
      {R"({"width": "2"})", R"(field "width": expected a number, found string)"},
      {R"({"id_s": 5})", R"(field "id_s": expected text, found number)"},
      {R"({"stackable": 1})", R"(field "stackable": expected true or false, found number)"},
      {R"({"shape": 1.5})", R"(field "shape": expected a whole number)"},
      {R"({"shape": 256})", R"(field "shape": value 256 is out of range)"},
      {R"({"stats": [1]})", R"(field "stats": expected an object, found array)"},
      {R"({"stats": {"range": true}})", R"(field "stats.range": expected a number, found boolean)"},
      {R"({"cells": {"0": 1}})", R"(field "cells": expected an array, found object)"},
      {R"({"cells": [1, 2, "x"]})", R"(field "cells[2]": expected a number, found string)"},
      {R"({"levels": [{}, {"damage": []}]})", R"(field "levels[1].damage": expected a number, found array)"},
      {R"([1, 2])", "expected an object, found array"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    // Searches within the message instead of comparing it whole, so additional text around it is
    // allowed.
    EXPECT_NE(MappingError(c.text).find(c.message), std::string::npos) << MappingError(c.text);
  }
}

TEST(JsonFieldsTest, ALenientReadKeepsTheDefaultOfEachFieldItCannotReadAndListsIt) {
  const JsonNode document = JsonNode::Parse(
      R"({"id_s": 5, "width": 2, "weight": "heavy", "cells": [1, "x"], "stats": {"damage": "high"}})");
  Item item;
  // A value that differs from the empty default shows that the list was left untouched, not
  // cleared.
  item.cells = {7};
  std::vector<JsonFieldError> skipped;
  // Passing a list for the errors selects the lenient mode. The declaration is called directly
  // because from_json would build a strict reader.
  JsonFields fields(*document.Raw(), skipped);
  records::DeclareItemFields(fields, item);

  EXPECT_EQ(item.id, "none");
  EXPECT_EQ(item.width, 2);
  EXPECT_DOUBLE_EQ(item.weight, 0.25);
  EXPECT_EQ(item.cells, std::vector<int>{7});  // a half-read list leaves the field as it was
  EXPECT_FLOAT_EQ(item.stats.damage, 1.5f);    // a nested record is read whole or not at all
  std::vector<std::string> paths;
  for (const JsonFieldError& error : skipped) paths.push_back(error.Path());
  // Errors come in the order in which the fields are declared, not that of the document: stats is
  // declared before cells although the text has it after.
  EXPECT_EQ(paths, (std::vector<std::string>{"id_s", "weight", "stats.damage", "cells[1]"}));
  EXPECT_EQ(skipped[0].Reason(), "expected text, found number");
}

TEST(JsonFieldsTest, WritingUsesTheSameDeclarationAndReadsBack) {
  Item original;
  original.id = "warrior_sword_epic";
  original.width = -4;
  original.shape = Shape::Square;
  original.stats.range = 7;
  original.cells = {5, 6};
  original.levels = {{0.5f, 2}};
  const Json written = original;
  // Enums are written as their number, so reordering Shape would change the meaning of stored
  // data.
  EXPECT_EQ(written["shape"], 2);
  EXPECT_EQ(written["stats"]["range"], 7);
  const Item copy = JsonNode(written).Get<Item>();
  EXPECT_EQ(copy.id, original.id);
  EXPECT_EQ(copy.width, original.width);
  EXPECT_EQ(copy.shape, original.shape);
  EXPECT_EQ(copy.stats.range, 7);
  EXPECT_EQ(copy.cells, original.cells);
  ASSERT_EQ(copy.levels.size(), 1u);
  EXPECT_FLOAT_EQ(copy.levels[0].damage, 0.5f);
}
