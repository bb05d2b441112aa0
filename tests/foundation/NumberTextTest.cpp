/*
 * Pins the text that StringUtilities makes from integers and floating-point numbers: short forms
 * with a letter, formats picked by a string, and the refusal of formats it cannot use. The larger
 * tests send a table of inputs and expected texts through one call in a loop. Their checks are
 * EXPECT macros, so a wrong row is reported with its value and the later rows still run. The tests
 * share no state and need no order.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <limits>
#include <string>

#include "game/foundation/StringUtilities.h"

using BrindlewoodGames::StringUtilities;
using BrindlewoodGames::StringUtilitiesError;

// The letter is picked before rounding, so 999,999 becomes 999.999 thousands and shows as 1000K,
// not 1M. 12,345 gives 12.345, a tie that goes up to 12.35K, and trailing zeros are dropped, as in
// 1.5K. Negative values get no letter, whatever their size.
TEST(NumberTextTest, LongAbbreviationPicksLetterAndRoundsFifteenDigitQuotient) {
  struct Case {
    std::int64_t value;
    const char* text;
  };
  const Case cases[] = {
      {0, "0"},
      {999, "999"},
      {1'000, "1K"},
      {1'500, "1.5K"},
      {1'005, "1.01K"},  // 1.005 is stored just below; its 15-digit form is an exact half
      {1'995, "2K"},
      {12'345, "12.35K"},
      {999'999, "1000K"},
      {1'000'000, "1M"},
      {1'234'567, "1.23M"},
      {999'999'999, "1000M"},
      {2'500'000'000, "2.5B"},
      {1'000'000'000'000, "1T"},
      {1'000'000'000'000'000, "1Q"},
      {std::numeric_limits<std::int64_t>::max(), "9223.37Q"},
      {-5'000, "-5000"},
      {std::numeric_limits<std::int64_t>::min(), "-9223372036854775808"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(StringUtilities::longToVisualStringAbbreviated(c.value), c.text) << c.value;
  }
}

// Under 1,000 the value keeps its general text, which turns to an exponent for 1e-7. Positive
// infinity is above the thresholds too, yet must come out as a word with no letter.
TEST(NumberTextTest, DoubleAbbreviationUsesSameTableAndGeneralTextBelow) {
  struct Case {
    double value;
    const char* text;
  };
  const Case cases[] = {
      {999.5, "999.5"},
      {12, "12"},
      {0.1, "0.1"},
      {1e-7, "1E-07"},
      {-5'000, "-5000"},
      {1'000, "1K"},
      {12'345, "12.35K"},
      {999'999.999, "1000K"},
      {2.5e9, "2.5B"},
      {std::nan(""), "NaN"},
      {-std::numeric_limits<double>::infinity(), "-Infinity"},
      {std::numeric_limits<double>::infinity(), "Infinity"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(StringUtilities::doubleToVisualStringAbbreviated(c.value), c.text) << c.value;
  }
}

// N with no count gives two decimals. D pads with zeros after the sign, which is not counted, so
// -7 with d3 is -007, and it does not cut 12,345 down to two digits. G3 keeps three significant
// digits: 12,355 is 1.2355E+04 and shows as 1.24E+04.
TEST(NumberTextTest, IntFormatsGroupPadAndRoundHalfAwayFromZero) {
  struct Case {
    std::int32_t value;
    const char* format;
    const char* text;
  };
  const Case cases[] = {
      {1'234'567, "n0", "1,234,567"},
      {-1'234, "n0", "-1,234"},
      {999, "n0", "999"},
      {0, "n0", "0"},
      {std::numeric_limits<std::int32_t>::min(), "n0", "-2,147,483,648"},
      {1'234, "N2", "1,234.00"},
      {1'234, "N", "1,234.00"},
      {42, "F1", "42.0"},
      {7, "D3", "007"},
      {-7, "d3", "-007"},
      {12'345, "D2", "12345"},
      {12'345, "", "12345"},
      {12'345, "G", "12345"},
      {12'345, "G3", "1.23E+04"},
      {12'355, "G3", "1.24E+04"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(StringUtilities::intToVisualString(c.value, c.format), c.text) << c.value << " " << c.format;
  }
  // 2147483648 does not fit in a 32-bit int, so the lowest value is written as a subtraction that
  // stays within int.
  EXPECT_EQ(StringUtilities::intToString(-2'147'483'647 - 1), "-2147483648");
  EXPECT_EQ(StringUtilities::intToString(1'234'567), "1234567");
}

// Rounding starts from the shortest text that reads back as the same float, so 1.005f counts as a
// tie and gives 1.01. A fraction of zeros alone is dropped: 1,234 with N2 is 1,234 here but
// 1,234.00 from intToVisualString.
TEST(NumberTextTest, FloatToStringRoundsDecimalTextHalfAwayAndTrimsZeroFraction) {
  struct Case {
    float value;
    const char* format;
    const char* text;
  };
  const Case cases[] = {
      // Ties go away from zero where printf would pick the even neighbour.
      {2.5f, "n0", "3"},
      {-2.5f, "n0", "-3"},
      {4.5f, "n0", "5"},
      {1'234.5f, "n0", "1,235"},
      {0.125f, "F2", "0.13"},
      {0.135f, "F2", "0.14"},  // stored just below 0.135; its round-trip text is 0.135
      {1.005f, "F2", "1.01"},
      {-0.4f, "n0", "0"},  // no sign on a number that shows as zero
      // Trimming keeps a fraction with any non-zero digit.
      {2.0f, "F2", "2"},
      {2.5f, "F2", "2.50"},
      {100.0f, "F1", "100"},
      {100.5f, "F1", "100.5"},
      {1'234.0f, "N2", "1,234"},
      {1'234'567.0f, "n0", "1,234,567"},
      // General form: shortest round-trip digits.
      {2.5f, "", "2.5"},
      {100.0f, "", "100"},
      {0.1f, "", "0.1"},
      {0.0001f, "", "0.0001"},
      {0.00001f, "", "1E-05"},
      {123'456'789.0f, "", "123456790"},  // the float nearest, in its shortest digits
      {1.5e20f, "", "1.5E+20"},
      {-0.0f, "", "0"},
      {std::numeric_limits<float>::quiet_NaN(), "n0", "NaN"},
      {std::numeric_limits<float>::infinity(), "F2", "Infinity"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(StringUtilities::floatToString(c.value, c.format), c.text) << c.value << " " << c.format;
  }
}

TEST(NumberTextTest, UnsupportedFormatsFailNamingTheFormat) {
  EXPECT_THROW(StringUtilities::intToVisualString(1, "X"), StringUtilitiesError);
  EXPECT_THROW(StringUtilities::intToVisualString(1, "N100"), StringUtilitiesError);
  EXPECT_THROW(StringUtilities::intToVisualString(1, "n-1"), StringUtilitiesError);
  try {
    StringUtilities::floatToString(1.0f, "D2");  // D is for integers only
    // Reached when nothing was thrown; without it the test would pass on a call that returned.
    FAIL() << "expected StringUtilitiesError";
  } catch (const StringUtilitiesError& error) {
    EXPECT_NE(std::string(error.what()).find("\"D2\""), std::string::npos) << error.what();
  }
}

TEST(NumberTextTest, HasDigitsAfterDecimalReadsGeneralText) {
  EXPECT_TRUE(StringUtilities::HasDigitsAfterDecimal(2.5f));
  EXPECT_TRUE(StringUtilities::HasDigitsAfterDecimal(-0.1f));
  EXPECT_FALSE(StringUtilities::HasDigitsAfterDecimal(2.0f));
  EXPECT_FALSE(StringUtilities::HasDigitsAfterDecimal(1e20f));
}

// The repeated b must stay, so the result is neither sorted nor freed of duplicates.
TEST(NumberTextTest, ConvertStringArrToListArrKeepsOrder) {
  const std::string items[] = {"b", "a", "b"};
  EXPECT_EQ(StringUtilities::convertStringArrToListArr(items), (std::vector<std::string>{"b", "a", "b"}));
  EXPECT_TRUE(StringUtilities::convertStringArrToListArr({}).empty());
}
