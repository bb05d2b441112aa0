/*
 * Pins down how JsonNode reads parsed text: what each reader gives for the different kinds of JSON
 * value, what a path that leads nowhere yields, and how invalid text is reported. Reading is
 * lenient and falls back to 0 or an empty string, while parsing is strict and throws JsonError
 * with a position. The error tests go through ParseError, which turns the exception into its
 * message, and Nested, which builds lists of a chosen depth.
 */
#include "engine/data/JsonNode.h"

#include <gtest/gtest.h>

#include <cfloat>
#include <climits>
#include <string>

using namespace engine;

namespace {

struct LenientCase {
  const char* document;  // the value under key "v"; nullptr leaves the key out
  int asInt;
  float asFloat;
  const char* asString;
  int count;
};

// The value is spliced in as raw JSON, so a string case must bring its own quotes: R"("5")"
// becomes {"v": "5"}.
std::string Document(const LenientCase& c) {
  return c.document ? std::string(R"({"v": )") + c.document + "}" : std::string("{}");
}

}  // namespace

TEST(JsonNodeTest, ReadsEveryKindOfValueLeniently) {
  // Integers truncate toward zero (-3.9 reads as -3, not -4) and clamp at INT_MIN and INT_MAX;
  // floats clamp at FLT_MAX instead of becoming infinite. A quoted "5" is not converted to a
  // number.
  const LenientCase cases[] = {
      {nullptr, 0, 0.0f, "", 0},
      {"null", 0, 0.0f, "", 0},
      {R"("5")", 0, 0.0f, "5", 0},
      {"true", 1, 1.0f, "true", 0},
      {"false", 0, 0.0f, "false", 0},
      {"5", 5, 5.0f, "5", 0},
      {"3.9", 3, 3.9f, "3.9", 0},
      {"-3.9", -3, -3.9f, "-3.9", 0},
      {"2.5", 2, 2.5f, "2.5", 0},
      {"5.0", 5, 5.0f, "5", 0},
      {"4294967297", INT_MAX, 4294967297.0f, "4294967297", 0},
      {"-4294967297", INT_MIN, -4294967297.0f, "-4294967297", 0},
      {"18446744073709551615", INT_MAX, 18446744073709551615.0f, "18446744073709551615", 0},
      {"1e30", INT_MAX, 1e30f, "1e+30", 0},
      {"-1e30", INT_MIN, -1e30f, "-1e+30", 0},
      {"1e300", INT_MAX, FLT_MAX, "1e+300", 0},
      {"-1e300", INT_MIN, -FLT_MAX, "-1e+300", 0},
      {"[]", 0, 0.0f, "", 0},
      {"[1, 2, 3]", 0, 0.0f, "", 3},
      {"{}", 0, 0.0f, "", 0},
      {R"({"a": 1, "b": 2})", 0, 0.0f, "", 2},
  };
  for (const LenientCase& c : cases) {
    SCOPED_TRACE(Document(c));
    // The root is a temporary that is gone after this statement, so the child must keep the
    // document alive by itself.
    const JsonNode value = JsonNode::Parse(Document(c))["v"];
    EXPECT_EQ(value.AsInt(), c.asInt);
    EXPECT_FLOAT_EQ(value.AsFloat(), c.asFloat);
    EXPECT_EQ(value.AsString(), c.asString);
    EXPECT_EQ(value.Count(), c.count);
  }
}

TEST(JsonNodeTest, MissingKeyAnywhereOnAPathReadsAsNothing) {
  const JsonNode root = JsonNode::Parse(R"({"Worlds": {"World_1": {"Waves": 7}}, "list": [1]})");
  // The paths fail in different ways: a missing key followed further, a key looked up in the
  // number 7, a text key on a list, an index past the end, a negative index, and an index into an
  // object.
  for (const JsonNode& node : {root["Nope"]["Waves"]["Wave_1"], root["Worlds"]["World_1"]["Waves"]["Wave_1"],
                               root["list"]["0"], root["list"].At(1), root["list"].At(-1), root.At(0)}) {
    EXPECT_FALSE(node.Exists());
    EXPECT_TRUE(node.IsNull());
    EXPECT_EQ(node.AsInt(), 0);
    EXPECT_EQ(node.AsString(), "");
    EXPECT_EQ(node.Count(), 0);
    EXPECT_TRUE(node.Keys().empty());
  }
  EXPECT_EQ(root["list"].At(0).AsInt(), 1);
  EXPECT_EQ(root["Worlds"]["World_1"]["Waves"].AsInt(), 7);
}

TEST(JsonNodeTest, NullIsPresentButReadsAsNull) {
  const JsonNode root = JsonNode::Parse(R"({"n": null, "z": 0})");
  EXPECT_TRUE(root.Has("n"));
  EXPECT_TRUE(root["n"].Exists());
  EXPECT_TRUE(root["n"].IsNull());
  EXPECT_FALSE(root["z"].IsNull());
  EXPECT_FALSE(root.Has("missing"));
  EXPECT_FALSE(root["z"].Has("z"));
}

TEST(JsonNodeTest, KeysKeepDocumentOrder) {
  const JsonNode root =
      JsonNode::Parse(R"({"warrior_sword_common": 1, "warrior_bow_rare": 2, "a": 3, "Z": 4})");
  // Sorted keys would put "Z" first and the bow before the sword, so this list fails if the
  // document's order is lost.
  EXPECT_EQ(root.Keys(), (std::vector<std::string>{"warrior_sword_common", "warrior_bow_rare", "a", "Z"}));
}

TEST(JsonNodeTest, ChildViewsOutliveTheRootView) {
  JsonNode waves;
  {
    const JsonNode root = JsonNode::Parse(R"({"Waves": {"Wave_1": {"StartDelay": 1.5}}})");
    waves = root["Waves"];
  }
  EXPECT_FLOAT_EQ(waves["Wave_1"]["StartDelay"].AsFloat(), 1.5f);
}

namespace {

// Text that parses gives "no error", which contains none of the fragments the tests look for, so a
// missing exception fails them.
std::string ParseError(const std::string& text) {
  try {
    JsonNode::Parse(text);
  } catch (const JsonError& error) {
    return error.what();
  }
  return "no error";
}

std::string Nested(int levels) {
  return std::string(levels, '[') + std::string(levels, ']');
}

}  // namespace

TEST(JsonNodeTest, InvalidTextNamesLineAndColumn) {
  struct Case {
    std::string text;
    const char* position;
  };
  // An overflowing number is placed just past its last digit: in the line with "big", 1e400 fills
  // columns 10 to 14 and the error names 15.
  const Case cases[] = {
      {"{\n  \"a\": 1,\n  \"b\" x\n}", "line 3, column 7"},
      {"{\n\n  \"a\": nul!}", "line 3, column 11"},
      {"", "line 1, column 1"},
      {"[1, 2", "line 1, column 6"},
      {"{} trailing", "line 1, column 6"},
      {"[NaN]", "line 1, column 2"},
      {"[1, -Infinity]", "line 1, column 6"},
      {"{\n  \"big\": 1e400\n}", "line 2, column 15"},
      {"[1,\n -1e400]", "line 2, column 8"},
      {"\n" + Nested(65), "line 2, column 65"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    const std::string message = ParseError(c.text);
    EXPECT_NE(message.find(c.position), std::string::npos) << message;
  }
}

TEST(JsonNodeTest, NestingLimitIsSixtyFourLevels) {
  EXPECT_EQ(JsonNode::Parse(Nested(64)).Count(), 1);
  EXPECT_NE(ParseError(Nested(65)).find("nesting deeper than 64"), std::string::npos);
  EXPECT_NE(ParseError(std::string(100000, '[')).find("nesting"), std::string::npos);
}

TEST(JsonNodeTest, OverflowingNumberIsRefusedWithItsText) {
  // 1e400 is beyond the range of a double, so it fails in the parse, whereas 1e300 fits and is
  // only clamped when read as an int or float.
  EXPECT_NE(ParseError(R"({"v": 1e400})").find("1e400"), std::string::npos);
}
