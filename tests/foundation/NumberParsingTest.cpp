/*
 * Pins down how text becomes numbers: strict integer and float parsing, extraction of numbers from
 * mixed text, and the folding of a version string into one integer. The parse functions throw an
 * error that quotes the text, while their try forms return false and set the output to zero. Most
 * tests are tables of input and expected result, and they run both forms on the same text to show
 * where the two agree and where they differ. Extraction first filters the characters and then
 * parses what is left, so it can fail in the same ways.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <limits>
#include <string>

#include "engine/core/Log.h"
#include "game/foundation/StringUtilities.h"

using BrindlewoodGames::StringUtilities;
using BrindlewoodGames::StringUtilitiesError;

namespace {

// Runs a failing call and returns its message, so tests can check that the text is quoted.
template <typename Call>
std::string FailureMessage(Call call) {
  try {
    call();
  } catch (const StringUtilitiesError& error) {
    return error.what();
  }
  // Reached only if the call threw nothing; the empty text returned next then fails the caller's
  // search as well.
  ADD_FAILURE() << "expected StringUtilitiesError";
  return {};
}

}  // namespace

// Surrounding white space, a sign and leading zeros are accepted. The smallest value is written as
// a subtraction because 2147483648 alone doesn't fit a 32-bit integer.
TEST(NumberParsingTest, IntAcceptedFormsParseAndTryAgrees) {
  struct Case {
    const char* text;
    std::int32_t value;
  };
  const Case cases[] = {
      {"0", 0},
      {"42", 42},
      {"-42", -42},
      {"+7", 7},
      {" \t12\r\n", 12},
      {"007", 7},
      {"2147483647", 2'147'483'647},
      {"-2147483648", -2'147'483'647 - 1},
      {"00000000000000000001", 1},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(StringUtilities::parseToInt(c.text), c.value) << c.text;
    // Starting from -1 proves that the function wrote the output, even where the expected value is
    // 0.
    std::int32_t value = -1;
    EXPECT_TRUE(StringUtilities::tryParseToInt(c.text, value)) << c.text;
    EXPECT_EQ(value, c.value) << c.text;
  }
  // Empty text is a special case: this form reads it as 0, while the try form further down reports
  // failure. Text of blanks alone fails in both.
  EXPECT_EQ(StringUtilities::parseToInt(""), 0);
}

TEST(NumberParsingTest, IntRejectedFormsFailAndTryReportsFalseWithZero) {
  const char* rejected[] = {
      "abc",
      "1.5",
      "1,000",
      "1 2",
      "--1",
      "+-1",
      "-",
      "  ",
      "0x10",
      "1e3",
      "١٢",
      // Beyond 32 bits: fails rather than wrapping.
      "2147483648",
      "-2147483649",
      "4294967296",
      "99999999999999999999999",
  };
  for (const char* text : rejected) {
    std::string message = FailureMessage([&] { StringUtilities::parseToInt(text); });
    EXPECT_NE(message.find("\"" + std::string(text) + "\""), std::string::npos) << message;
    std::int32_t value = -1;
    EXPECT_FALSE(StringUtilities::tryParseToInt(text, value)) << text;
    EXPECT_EQ(value, 0) << text;
  }
  std::int32_t value = -1;
  EXPECT_FALSE(StringUtilities::tryParseToInt("", value));
  EXPECT_EQ(value, 0);
}

// Commas after the first digit are dropped wherever they stand, without checking groups of three,
// so "1,5" is 15 and not 1.5. A value too small for a float, such as 1e-60, is accepted as zero.
TEST(NumberParsingTest, FloatFormsWithGroupsOnlyInParse) {
  struct Case {
    const char* text;
    float value;
    bool tryAccepts;  // the try-form takes no "," groups
  };
  const Case cases[] = {
      {"1.5", 1.5f, true},
      {"-2.25", -2.25f, true},
      {"+3", 3.0f, true},
      {" 0.1 ", 0.1f, true},
      {".5", 0.5f, true},
      {"5.", 5.0f, true},
      {"1e3", 1000.0f, true},
      {"2.5E-2", 0.025f, true},
      {"1e+2", 100.0f, true},
      {"1e-60", 0.0f, true},
      {"3.4028235e38", std::numeric_limits<float>::max(), true},
      {"1,5", 15.0f, false},
      {"1,234.5", 1'234.5f, false},
      {"1,,2", 12.0f, false},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(StringUtilities::parseToFloat(c.text), c.value) << c.text;
    float value = -1;
    EXPECT_EQ(StringUtilities::tryParseToFloat(c.text, value), c.tryAccepts) << c.text;
    EXPECT_EQ(value, c.tryAccepts ? c.value : 0.0f) << c.text;
  }
}

TEST(NumberParsingTest, FloatRejectedFormsFailQuotingTextAndTryReportsFalse) {
  // A comma may not come before the first digit or after the decimal point, which rules out ",5"
  // and "1.5,0". Unlike tiny values, those too large for a float fail.
  const char* rejected[] = {"abc",      ".",     "-",    "1.2.3",  ",5",
                            "1e",       "1e+",   "1 5",  "1.5,0",  "NaN",
                            "Infinity", "0x1p3", "1e39", "-1e400", "1e99999999999999999999"};
  for (const char* text : rejected) {
    std::string message = FailureMessage([&] { StringUtilities::parseToFloat(text); });
    EXPECT_NE(message.find("\"" + std::string(text) + "\""), std::string::npos) << message;
    float value = -1;
    EXPECT_FALSE(StringUtilities::tryParseToFloat(text, value)) << text;
    EXPECT_EQ(value, 0.0f) << text;
  }
}

TEST(NumberParsingTest, EmptyFloatTextWarnsOncePerCallAndReadsZero) {
  // Echo is switched off for the warnings expected here and switched on again at the end, since
  // the setting is global.
  engine::Log::SetEcho(false);
  engine::LogCapture capture;
  EXPECT_EQ(StringUtilities::parseToFloat(""), 0.0f);
  EXPECT_EQ(capture.Count(engine::LogLevel::Warning), 1);
  EXPECT_TRUE(capture.Contains("<color=red>strVal is Empty</color>", engine::LogLevel::Warning));
  StringUtilities::parseToFloat("");
  EXPECT_EQ(capture.Count(engine::LogLevel::Warning), 2);
  float value = -1;
  EXPECT_FALSE(StringUtilities::tryParseToFloat("", value));
  // The count is unchanged, so the try form reports empty text through its result alone, without a
  // warning.
  EXPECT_EQ(capture.Count(engine::LogLevel::Warning), 2);
  engine::Log::SetEcho(true);
}

// The integer form keeps just the digits, so "x1.5" gives 15. The float form also keeps the first
// punctuation mark: in "-3.5" that is the minus, the point is dropped, and the result is -35.
TEST(NumberParsingTest, ExtractionsReadDigitsAndFirstPunctuation) {
  struct Case {
    const char* text;
    std::int32_t integer;
    float number;
  };
  const Case cases[] = {
      {"Level 12", 12, 12.0f},      {"a1b2c3", 123, 123.0f}, {"x1.5", 15, 1.5f},
      {"1,5", 15, 15.0f},  // the comma reads as a group separator
      {"-3.5", 35, -35.0f},         {"", 0, 0.0f},           {"no digits", 0, 0.0f},
      {"€ 2.75 each.", 275, 2.75f},  // a symbol is not punctuation; the final point is a later mark
  };
  for (const Case& c : cases) {
    EXPECT_EQ(StringUtilities::extract_INT_FromString(c.text), c.integer) << c.text;
    EXPECT_EQ(StringUtilities::extract_FLOAT_FromString(c.text), c.number) << c.text;
  }
}

TEST(NumberParsingTest, ExtractionsFailOnOtherScriptsDigitsOverflowAndStrayPunctuation) {
  // Arabic-Indic and fullwidth digits are decimal digits, so they are kept and then fail the parse.
  const char* otherScripts[] = {"٣", "x１２"};
  for (const char* text : otherScripts) {
    EXPECT_THROW(StringUtilities::extract_INT_FromString(text), StringUtilitiesError) << text;
    EXPECT_THROW(StringUtilities::extract_FLOAT_FromString(text), StringUtilitiesError) << text;
  }
  EXPECT_THROW(StringUtilities::extract_INT_FromString("id 12345678901"), StringUtilitiesError);
  // The colon is the first mark and is kept, so the text to parse is ":12", which is no number.
  EXPECT_THROW(StringUtilities::extract_FLOAT_FromString("time: 12"), StringUtilitiesError);
  EXPECT_THROW(StringUtilities::extract_FLOAT_FromString("why?"), StringUtilitiesError);
  // Punctuation beyond ASCII counts as the first mark as well.
  EXPECT_THROW(StringUtilities::extract_FLOAT_FromString("5 «x» 1"), StringUtilitiesError);
  // The Unicode hyphen takes the place of the first mark, so the point is dropped and the hyphen
  // left in front of 15 fails the parse.
  EXPECT_THROW(StringUtilities::extract_FLOAT_FromString("x\u20101.5"), StringUtilitiesError);
  // Malformed UTF-8 bytes are neither digits nor punctuation.
  EXPECT_EQ(StringUtilities::extract_INT_FromString("4\xff\xc3"
                                                    "2"),
            42);
}

TEST(NumberParsingTest, VersionFoldsMinorAndPatchAsDecimalFractions) {
  struct Case {
    const char* text;
    std::int32_t value;
  };
  // For 1.2.3 the parts add up to 100,000,000 + 20,000,000 + 3,000. Minor and patch count like
  // digits after a decimal point, so 1.1.1 and 1.1.10 give the same number. Parts after the third
  // are ignored.
  const Case cases[] = {
      {"1.1.01", 110'001'000},
      {"1.1.1", 110'001'000},
      {"1.1.10", 110'001'000},
      {"1.2.3", 120'003'000},
      {"1.10.0", 110'000'000},
      {"1.1.0", 110'000'000},
      {"0.99.999", 99'009'990},
      {"2.1000.1234", 210'001'234},
      {"1.2.3.4.5", 120'003'000},
      {"21.0.0", 2'100'000'000},
      {"-21.0.0", -2'100'000'000},
      // Wraps in 32 bits on the way, but the sum itself fits.
      {"22.-99.0", 1'210'000'000},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(StringUtilities::gameBundleVersionToInt(c.text), c.value) << c.text;
  }
}

TEST(NumberParsingTest, VersionFailsOnShortTextBadPartsAndOverflow) {
  // Three parts are required and each must be an integer. Major 22 alone would give 2,200,000,000,
  // above the 32-bit limit of 2,147,483,647, so it fails unless a negative minor part brings the
  // sum back into range.
  const char* rejected[] = {"1.2", "12", "1.x.0", "22.0.0", "1.2147483647.0", "-22.0.0"};
  for (const char* text : rejected) {
    EXPECT_THROW(StringUtilities::gameBundleVersionToInt(text), StringUtilitiesError) << text;
  }
  std::string message = FailureMessage([] { StringUtilities::gameBundleVersionToInt("22.0.0"); });
  // The error quotes the complete version text, not just the part that failed.
  EXPECT_NE(message.find("\"22.0.0\""), std::string::npos) << message;
}
