#include "engine/data/JsonParse.h"

#include <gtest/gtest.h>

#include <string>

using namespace engine;

namespace {

// Runs the parse and gives the error it raised; fails the test when there was none.
JsonParseError ErrorOf(const std::string& text, const char* file) {
  try {
    ParseJson(text, file);
  } catch (const JsonParseError& error) {
    return error;
  }
  ADD_FAILURE() << "no error for " << text.substr(0, 80);
  return JsonParseError("", 0, 0, "");
}

// `levels` containers in all, the innermost lists two members down: {"a": {"b": [[...]]}}.
std::string NestedInAMember(int levels) {
  const int lists = levels - 2;
  return R"({"a": {"b": )" + std::string(lists, '[') + std::string(lists, ']') + "}}";
}

}  // namespace

TEST(JsonParseTest, ErrorsNameTheFileLineAndColumn) {
  const JsonParseError error = ErrorOf("{\n  \"a\": [1,\n    1e400]}", "JSON/generalData");
  EXPECT_EQ(error.file(), "JSON/generalData");
  EXPECT_EQ(error.line(), 3);
  EXPECT_EQ(error.column(), 10);  // the number ends where the reader stopped
  EXPECT_STREQ(error.what(),
               "JSON/generalData: not valid JSON at line 3, column 10: number overflow parsing '1e400'");
  EXPECT_EQ(error.Describe(), "not valid JSON at line 3, column 10: number overflow parsing '1e400'");
  // Text of no file says so by naming none.
  EXPECT_STREQ(ErrorOf("[1,]", "").what(),
               "not valid JSON at line 1, column 4: syntax error while parsing value - unexpected ']'; "
               "expected '[', '{', or a literal");
}

TEST(JsonParseTest, NestingPastTheLimitIsRefusedAtTheFirstLevelTooManyWhereverItSits) {
  EXPECT_EQ(ParseJson(NestedInAMember(kMaxJsonDepth))["a"]["b"].size(), 1u);
  // From one level too many to far beyond what a recursive reader or destructor would survive.
  for (const int levels : {kMaxJsonDepth + 1, 1000, 99999, 100000}) {
    SCOPED_TRACE(levels);
    const JsonParseError error = ErrorOf(NestedInAMember(levels), "Prefabs/Deep");
    EXPECT_EQ(error.reason(), "nesting deeper than 64 levels");
    EXPECT_EQ(error.line(), 1);
    EXPECT_EQ(error.column(), 12 + kMaxJsonDepth - 1);  // the 65th opening bracket
  }
  // Unclosed, as a truncated or hostile file would be.
  EXPECT_EQ(ErrorOf(std::string(100000, '{'), "x").column(), 2);  // an object needs a key first
  EXPECT_EQ(ErrorOf(std::string(100000, '['), "x").reason(), "nesting deeper than 64 levels");
}
