/*
 * Pins how StringUtilities writes a number of minutes as a timer, and how it formats and parses
 * dates in its fixed patterns, along with the calendar type DateTime that those dates use. Parsing
 * comes in two forms that must agree: one throws StringUtilitiesError, the other returns false.
 * Accepted texts are also formatted again to prove that both directions match. DateTime itself
 * reports values outside its range with std::out_of_range.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <stdexcept>
#include <string>

#include "game/foundation/DateTime.h"
#include "game/foundation/StringUtilities.h"

using BrindlewoodGames::DateTime;
using BrindlewoodGames::StringUtilities;
using BrindlewoodGames::StringUtilitiesError;

// Whole days are dropped and the rest is cut, not rounded: 0.01 minutes is 0.6 seconds and shows
// as 0. For a negative time the parts each carry the sign. The largest row is 10,416,667 days of
// 1,440 minutes with 32 minutes left over, hence 00:32:00.
TEST(TimeAndDateTextTest, TimerShowsHoursOfDayMinutesAndWholeSeconds) {
  struct Case {
    float minutes;
    const char* text;
  };
  const Case cases[] = {
      {0.0f, "00:00:00"},      {59.999f, "00:59:59"}, {90.5f, "01:30:30"},
      {1'500.0f, "01:00:00"},  // one day and one hour: the day is dropped
      {1'439.99f, "23:59:59"}, {0.01f, "00:00:00"},   {-90.5f, "-01:-30:-30"},
      {1.5e10f, "00:32:00"},  // 15,000,000,512 minutes as a float, about 28,539 years
  };
  for (const Case& c : cases) {
    EXPECT_EQ(StringUtilities::minutesToTimer(c.minutes), c.text) << c.minutes;
  }
}

TEST(TimeAndDateTextTest, TimerFailsOnValuesNoDurationHolds) {
  // In ticks of 100 nanoseconds, 1.6e10 minutes is 9.6e18, past the signed 64-bit limit of about
  // 9.22e18, while the 1.5e10 accepted above is 9.0e18 and fits.
  const float rejected[] = {std::numeric_limits<float>::quiet_NaN(),
                            std::numeric_limits<float>::infinity(),
                            -std::numeric_limits<float>::infinity(),
                            1.6e10f,
                            -1.6e10f,
                            std::numeric_limits<float>::max()};
  for (float minutes : rejected) {
    EXPECT_THROW(StringUtilities::minutesToTimer(minutes), StringUtilitiesError) << minutes;
  }
}

// On the 12-hour clock, hour 0 shows as 12 AM, 12 as 12 PM and 13 as 01 PM. The first two patterns
// cut the fraction, so the last tick of 9999 stays at 11:59:59 PM. The third writes it as seven
// digits, so a fraction of 1 is 0000001.
TEST(TimeAndDateTextTest, DatesFormatWithTheThreePatterns) {
  struct Case {
    DateTime value;
    const char* twelveHour;
    const char* twentyFourHour;
    const char* firebase;
  };
  const Case cases[] = {
      {DateTime(2024, 3, 7, 0, 5, 9), "07/03/2024 12:05:09 AM", "2024/03/07 00:05:09",
       "2024-03-07 00:05:09:0000000"},
      {DateTime(2024, 2, 29, 12, 0, 0, 1), "29/02/2024 12:00:00 PM", "2024/02/29 12:00:00",
       "2024-02-29 12:00:00:0000001"},
      {DateTime(1, 1, 1, 13, 59, 59, 1'234'567), "01/01/0001 01:59:59 PM", "0001/01/01 13:59:59",
       "0001-01-01 13:59:59:1234567"},
      {DateTime(DateTime::MaxTicks), "31/12/9999 11:59:59 PM", "9999/12/31 23:59:59",
       "9999-12-31 23:59:59:9999999"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(StringUtilities::DateTimeParseToString(c.value), c.twelveHour);
    EXPECT_EQ(StringUtilities::DateTimeParseToString_24h(c.value), c.twentyFourHour);
    EXPECT_EQ(StringUtilities::DateTimeParseToString_24h_Firebase(c.value), c.firebase);
  }
}

// Each text goes through the throwing parser, the try parser and back through the formatter, which
// must give the same characters. The first two rows differ only in AM and PM and must come out as
// hours 0 and 12.
TEST(TimeAndDateTextTest, DatesParseExactlyTheirPatternAndRoundTrip) {
  struct Case {
    const char* text;
    DateTime value;
  };
  const Case twelveHour[] = {
      {"07/03/2024 12:05:09 AM", DateTime(2024, 3, 7, 0, 5, 9)},
      {"07/03/2024 12:05:09 PM", DateTime(2024, 3, 7, 12, 5, 9)},
      {"31/12/1999 11:59:59 PM", DateTime(1999, 12, 31, 23, 59, 59)},
  };
  for (const Case& c : twelveHour) {
    EXPECT_EQ(StringUtilities::stringToDateTimeParse(c.text), c.value) << c.text;
    DateTime parsed;
    EXPECT_TRUE(StringUtilities::tryStringToDateTimeParse(c.text, parsed)) << c.text;
    EXPECT_EQ(StringUtilities::DateTimeParseToString(parsed), c.text);
  }
  // 2000 can be divided by 400, so it has a 29 February, unlike the 2100 rejected in the next
  // test.
  const Case twentyFourHour[] = {
      {"2024/03/07 00:05:09", DateTime(2024, 3, 7, 0, 5, 9)},
      {"2000/02/29 23:59:59", DateTime(2000, 2, 29, 23, 59, 59)},
  };
  for (const Case& c : twentyFourHour) {
    EXPECT_EQ(StringUtilities::stringToDateTimeParse_24h(c.text), c.value) << c.text;
    DateTime parsed;
    EXPECT_TRUE(StringUtilities::tryStringToDateTimeParse_24h(c.text, parsed)) << c.text;
    EXPECT_EQ(StringUtilities::DateTimeParseToString_24h(parsed), c.text);
  }
}

TEST(TimeAndDateTextTest, DateParsersRejectOtherTextsAndImpossibleDates) {
  const char* twelveHourRejected[] = {
      "",
      "7/03/2024 12:05:09 AM",    // one-digit day
      "07/03/24 12:05:09 AM",     // two-digit year
      "07/03/2024 00:05:09 AM",   // no hour 00 on a 12-hour clock
      "07/03/2024 13:05:09 PM",   //
      "07/03/2024 12:05:09",      // no designator
      "07/03/2024 12:05:09 XM",   //
      " 07/03/2024 12:05:09 AM",  // nothing around the pattern
      "07/03/2024 12:05:09 AM ",  //
      "2024/03/07 00:05:09",      // the other pattern
      "29/02/2023 12:00:00 PM",   // not a leap year
      "31/04/2024 12:00:00 PM",   //
      "00/01/2024 12:00:00 PM",   //
      "01/13/2024 12:00:00 PM",   //
      "01/01/0000 12:00:00 PM",   //
      "01/01/2024 12:60:00 PM",   //
      "01/01/2024 12:00:60 PM",   //
  };
  for (const char* text : twelveHourRejected) {
    EXPECT_THROW(StringUtilities::stringToDateTimeParse(text), StringUtilitiesError) << text;
    // Starts from a real date so that the reset is visible: a failed parse must leave the default
    // DateTime, not the old value.
    DateTime parsed(2020, 1, 1);
    EXPECT_FALSE(StringUtilities::tryStringToDateTimeParse(text, parsed)) << text;
    EXPECT_EQ(parsed, DateTime{}) << text;
  }
  // The rows cover an hour of 24, the wrong separator, a one-digit month, a 29 February in a year
  // without one, the other pattern, and a letter among the digits.
  const char* twentyFourHourRejected[] = {"2024/03/07 24:00:00",    "2024-03-07 00:05:09",
                                          "2024/3/07 00:05:09",     "2100/02/29 00:00:00",
                                          "07/03/2024 12:05:09 AM", "2024/03/07 0a:05:09"};
  for (const char* text : twentyFourHourRejected) {
    EXPECT_THROW(StringUtilities::stringToDateTimeParse_24h(text), StringUtilitiesError) << text;
    DateTime parsed;
    EXPECT_FALSE(StringUtilities::tryStringToDateTimeParse_24h(text, parsed)) << text;
  }
  try {
    StringUtilities::stringToDateTimeParse_24h("2024/13/01 00:00:00");
    FAIL() << "expected StringUtilitiesError";
  } catch (const StringUtilitiesError& error) {
    // The message must carry the rejected text in quotes, so that the failing input can be found
    // from the error alone.
    EXPECT_NE(std::string(error.what()).find("\"2024/13/01 00:00:00\""), std::string::npos) << error.what();
  }
}

// Ticks count from 0001-01-01. The day number for 2000 is 1,999 years of 365 days plus 484 leap
// days, which makes 730,119.
TEST(TimeAndDateTextTest, DateTimeKeepsCalendarFieldsAndRange) {
  DateTime value(2024, 12, 31, 23, 59, 58, 9'999'999);
  EXPECT_EQ(value.Year(), 2024);
  EXPECT_EQ(value.Month(), 12);
  EXPECT_EQ(value.Day(), 31);
  EXPECT_EQ(value.Hour(), 23);
  EXPECT_EQ(value.Minute(), 59);
  EXPECT_EQ(value.Second(), 58);
  EXPECT_EQ(value.Fraction(), 9'999'999);
  // The tick count alone must rebuild the same value, fraction included.
  EXPECT_EQ(DateTime(value.Ticks()), value);
  // 2000-01-01 lies 730,119 days after 0001-01-01.
  EXPECT_EQ(DateTime(2000, 1, 1).Ticks(), 730'119 * DateTime::TicksPerDay);
  EXPECT_LT(DateTime(1999, 12, 31), DateTime(2000, 1, 1));
  // The last moment built from calendar fields is exactly MaxTicks, so one tick more is refused,
  // as is one below 0.
  EXPECT_EQ(DateTime(9999, 12, 31, 23, 59, 59, 9'999'999).Ticks(), DateTime::MaxTicks);
  EXPECT_THROW(DateTime(DateTime::MaxTicks + 1), std::out_of_range);
  EXPECT_THROW(DateTime(-1), std::out_of_range);
  EXPECT_THROW(DateTime(2023, 2, 29), std::out_of_range);
  // The fraction ends at 9,999,999; 10,000,000 would be a whole second and is refused, not carried
  // over.
  EXPECT_THROW(DateTime(2024, 1, 1, 0, 0, 0, 10'000'000), std::out_of_range);
}
