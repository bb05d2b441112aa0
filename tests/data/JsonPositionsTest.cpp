/*
 * Checks the lookup from a JSON pointer to the line and column where that value stands in the
 * text. Positions are built once from a text with Of and then queried, with Find for an exact
 * match and FindNearest for the closest enclosing value. The later tests feed in broken and very
 * deep text, where whatever came before the trouble must still be found.
 */
#include "engine/data/JsonPositions.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "engine/data/JsonNode.h"

using engine::JsonPositions;
using engine::TextPosition;

namespace {

// The expected positions are counted by hand from this layout, so moving a space or a line here
// changes them.
constexpr const char* kDocument = R"({
  "Worlds": {"World_1": {"Waves": 3}},
  "items": [
    {"width": 2},
    7, [true, null]
  ],
  "a/b": {"~c": 1},
  "esc\"aped\u0041": "x",
  "twice": 1, "twice": 2
})";

struct FindCase {
  const char* pointer;
  std::optional<TextPosition> expected;
};

}  // namespace

TEST(JsonPositionsTest, PlacesMembersAtTheirKeysAndElementsAtTheirFirstCharacter) {
  ASSERT_NO_THROW(engine::JsonNode::Parse(kDocument));
  const JsonPositions positions = JsonPositions::Of(kDocument);
  const FindCase cases[] = {
      {"", TextPosition{1, 1}},
      {"/Worlds", TextPosition{2, 3}},
      {"/Worlds/World_1/Waves", TextPosition{2, 26}},
      {"/items/0", TextPosition{4, 5}},
      {"/items/0/width", TextPosition{4, 6}},
      {"/items/1", TextPosition{5, 5}},
      {"/items/2/1", TextPosition{5, 15}},
      {"/a~1b/~0c", TextPosition{7, 11}},
      {"/esc\"apedA", TextPosition{8, 3}},
      {"/twice", TextPosition{9, 15}},  // the later duplicate is the value a parse keeps
      {"/items/3", std::nullopt},
      {"/Worlds/World_2", std::nullopt},
      {"/items/0/width/deeper", std::nullopt},
  };
  for (const FindCase& c : cases) {
    EXPECT_EQ(positions.Find(c.pointer), c.expected) << c.pointer;
  }
}

TEST(JsonPositionsTest, AMissingMemberIsPlacedAtItsNearestEnclosingValue) {
  const JsonPositions positions = JsonPositions::Of(kDocument);
  EXPECT_EQ(positions.FindNearest("/Worlds/World_1/Boss_Wave/BossType"), (TextPosition{2, 14}));
  EXPECT_EQ(positions.FindNearest("/nothing"), (TextPosition{1, 1}));
  // Text without any value has not even a root to fall back on.
  EXPECT_EQ(JsonPositions::Of("").FindNearest("/a"), std::nullopt);
  EXPECT_EQ(JsonPositions::Of("  \n").FindNearest(""), std::nullopt);
}

TEST(JsonPositionsTest, BrokenOrTooDeepTextKeepsWhatCameBeforeAndNeverReadsPastTheEnd) {
  // The texts break off inside a list, a key and an escape, or lack a colon or a comma; "/a"
  // stands before the break in each.
  const char* truncated[] = {R"({"a": 1, "b": [2, )", R"({"a": 1, "b)",     R"({"a": 1, "b": "\)",
                             R"({"a": 1, "b" 2})",    R"({"a": 1 "b": 2})", R"({"a": 1, "b": [2 3]})"};
  for (const char* text : truncated) {
    const JsonPositions positions = JsonPositions::Of(text);
    EXPECT_EQ(positions.Find("/a"), (TextPosition{1, 2})) << text;
  }
  const std::string deep = std::string(100000, '[') + std::string(100000, ']');
  const JsonPositions positions = JsonPositions::Of(deep);
  EXPECT_EQ(positions.Find("/0/0"), (TextPosition{1, 3}));
  // The value at the deepest level a parse allows is placed; what it holds is not entered.
  std::string deepest;
  for (int depth = 0; depth < engine::JsonNode::kMaxDepth; ++depth) deepest += "/0";
  // Each "/0" goes one bracket further right from the root at column 1, so kMaxDepth steps end at
  // column kMaxDepth + 1.
  EXPECT_EQ(positions.Find(deepest), (TextPosition{1, engine::JsonNode::kMaxDepth + 1}));
  EXPECT_EQ(positions.Find(deepest + "/0"), std::nullopt);
}

TEST(JsonPositionsTest, PointerStepsAreEscaped) {
  EXPECT_EQ(JsonPositions::EscapeStep("a/b~c"), "a~1b~0c");
  EXPECT_EQ(JsonPositions::EscapeStep("Wave_1"), "Wave_1");
}
