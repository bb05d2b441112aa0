#pragma once
// Every number and date text of the game, in the invariant culture: "." decimal point, "," group
// separator, "-" minus sign, "AM"/"PM"; nothing depends on the machine's locale or time zone.
//
// Numeric formats (formatStr) are the standard ones, a letter and an optional precision 0–99:
//   N/n  grouped by threes with ",", precision decimals (default 2)    "n0": 1,234,567
//   F/f  fixed point, precision decimals (default 2)                   "F2": 2.50
//   D/d  integers only, zero-padded to precision digits                "D3": 007
//   G/g  general: precision significant digits, or the shortest round-trip digits; exponent form
//        ("1.5E+20", "1E-05") past 15 integer digits for doubles, 9 for floats, or below 0.0001
// Rounding is half away from zero on the shortest round-trip decimal digits of the value (2.5 gives
// 3, 0.125 and 0.135 with "F2" give 0.13 and 0.14); see DecimalNumber. NaN and the infinities read
// "NaN", "Infinity" and "-Infinity" under every format.
//
// Operations that fail throw StringUtilitiesError, whose message quotes the offending text; the
// operations whose names begin with try never throw. Absent text is the empty view.
#include <cstdint>
#include <span>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "game/foundation/DateTime.h"

namespace BrindlewoodGames {

class StringUtilitiesError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// The operations keep the exact names the game's labels and tools call them by.
// NOLINTBEGIN(readability-identifier-naming)
class StringUtilities {
 public:
  StringUtilities() = delete;

  static std::vector<std::string> convertStringArrToListArr(std::span<const std::string> strArr);

  static std::string intToString(std::int32_t intVal);
  static std::string intToVisualString(std::int32_t intVal, std::string_view formatStr);
  // From 1,000 up: the value over 10^3, 10^6, 10^9, 10^12 or 10^15 with up to two decimals and the
  // letter K, M, B, T or Q (1.5K, 1000K for 999,999); smaller and negative values in plain digits.
  static std::string longToVisualStringAbbreviated(std::int64_t longVal);
  static std::string doubleToVisualStringAbbreviated(double doubleVal);

  // Optional white space, optional sign, digits 0–9; the empty text reads as 0.
  static std::int32_t parseToInt(std::string_view strVal);
  static bool tryParseToInt(std::string_view strVal, std::int32_t& intVal);

  // Formats, then drops a fraction made only of zeros: 2.0 with "F2" gives 2, 2.5 gives 2.50.
  static std::string floatToString(float flVal, std::string_view formatStr = {});
  // Optional white space, optional sign, digits (with "," groups after the first digit), optional
  // "." and fraction, optional exponent. The empty text logs a warning and reads as 0; a number
  // beyond the float range fails.
  static float parseToFloat(std::string_view strVal);
  // The same form without "," groups.
  static bool tryParseToFloat(std::string_view strVal, float& floatVal);

  // "HH:MM:SS" of the duration; whole days are dropped, each part keeps the duration's sign.
  static std::string minutesToTimer(float minutes);

  // "dd/MM/yyyy hh:mm:ss tt"
  static DateTime stringToDateTimeParse(std::string_view dtString);
  static bool tryStringToDateTimeParse(std::string_view dtString, DateTime& dtTime);
  static std::string DateTimeParseToString(const DateTime& dtTemp);
  // "yyyy/MM/dd HH:mm:ss"
  static DateTime stringToDateTimeParse_24h(std::string_view dtString);
  static bool tryStringToDateTimeParse_24h(std::string_view dtString, DateTime& dtTime);
  static std::string DateTimeParseToString_24h(const DateTime& dtTemp);
  // "yyyy-MM-dd HH:mm:ss:fffffff"
  static std::string DateTimeParseToString_24h_Firebase(const DateTime& dtTemp);

  static bool HasDigitsAfterDecimal(float number);

  // "major.minor.patch[.more]" as major × 10^8 + minor and patch read as decimal fractions:
  // 1.2.3 gives 120,003,000. Fails when the result leaves the signed 32-bit range.
  static std::int32_t gameBundleVersionToInt(std::string_view dottedVersionNum);

  // UTF-8 text. The decimal digits (any script) read as one integer; other scripts' digits fail.
  static std::int32_t extract_INT_FromString(std::string_view str);
  // The decimal digits and the first punctuation mark, read by parseToFloat: "x1.5" gives 1.5,
  // "-3.5" gives -35 (the point is a later mark and is dropped).
  static float extract_FLOAT_FromString(std::string_view str);
};
// NOLINTEND(readability-identifier-naming)

}  // namespace BrindlewoodGames
