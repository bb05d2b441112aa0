/*
 * Converts numbers, dates and version strings to and from text. Number formatting mostly runs
 * through ParseFormat and DecimalNumber; parsing runs through ReadInteger, ReadFloat and
 * DateTime::ParseExact, which report bad input as an empty optional. The public methods decide
 * what that means: the parse forms throw StringUtilitiesError through Fail, while the try forms
 * return false and set the output to a default. Empty text gives 0 in parseToInt and parseToFloat
 * but is a failure in their try forms. Nothing is kept between calls.
 */
#include "game/foundation/StringUtilities.h"

#include <unicode/uchar.h>
#include <unicode/utf8.h>

#include <charconv>
#include <cmath>
#include <limits>
#include <optional>
#include <system_error>

#include "engine/core/Log.h"
#include "game/foundation/DecimalNumber.h"

namespace BrindlewoodGames {

namespace {

constexpr std::string_view kTwelveHourPattern = "dd/MM/yyyy hh:mm:ss tt";
constexpr std::string_view kTwentyFourHourPattern = "yyyy/MM/dd HH:mm:ss";
constexpr std::string_view kFirebasePattern = "yyyy-MM-dd HH:mm:ss:fffffff";

// Integer digits of the general form before the exponent form takes over.
constexpr int kGeneralDoubleScale = 15;
constexpr int kGeneralFloatScale = 9;
constexpr int kAbbreviationDigits = 15;

[[noreturn]] void Fail(std::string_view operation, std::string_view text, std::string_view reason) {
  throw StringUtilitiesError(std::string(operation) + ": \"" + std::string(text) + "\" " +
                             std::string(reason));
}

// --- numeric formats -------------------------------------------------------------------------

struct NumericFormat {
  char kind = 'G';     // N, F, D or G
  int precision = -1;  // -1 when the format gives none
};

// Splits a format such as "N2" into kind N and precision 2. Empty text gives the defaults, G
// without a precision, and a malformed format ends in Fail.
NumericFormat ParseFormat(std::string_view formatStr) {
  if (formatStr.empty()) return {};
  char kind = static_cast<char>(formatStr[0] & ~0x20);  // either case
  std::string_view digits = formatStr.substr(1);
  bool known = kind == 'N' || kind == 'F' || kind == 'D' || kind == 'G';
  int precision = -1;
  if (!digits.empty()) {
    auto [end, error] = std::from_chars(digits.data(), digits.data() + digits.size(), precision);
    // std::from_chars accepts a minus sign and stops quietly at the first character that is no
    // digit. Without the extra checks "F-1" would pass as -1, the mark for no precision, and "F2x"
    // would pass as 2.
    if (error != std::errc{} || end != digits.data() + digits.size() || precision > 99 || digits[0] == '-') {
      known = false;
    }
  }
  if (!known) Fail("numeric format", formatStr, "is not one of N, F, D or G with a precision of 0-99");
  return {kind, precision};
}

std::string FormatDecimal(DecimalNumber number, const NumericFormat& format, int generalScale) {
  int precision = format.precision;
  switch (format.kind) {
    case 'N':
      // Equal limits fix the number of decimals, two when the format gives none; Abbreviate passes
      // 0 and 2 instead to make them optional.
      return number.ToFixed(precision < 0 ? 2 : precision, precision < 0 ? 2 : precision, true);
    case 'F':
      return number.ToFixed(precision < 0 ? 2 : precision, precision < 0 ? 2 : precision, false);
    default:
      // Only G gets here, since both callers deal with D themselves. A precision of 0 counts as
      // none and falls through to generalScale.
      if (precision > 0) {
        number.RoundToSignificant(precision);
        return number.ToGeneral(precision);
      }
      return number.ToGeneral(generalScale);
  }
}

std::optional<std::string> NonFiniteText(double value) {
  if (std::isnan(value)) return "NaN";
  if (std::isinf(value)) return value < 0 ? "-Infinity" : "Infinity";
  return std::nullopt;
}

std::string FormatFloat(float value, std::string_view formatStr) {
  NumericFormat format = ParseFormat(formatStr);
  // Checked before the value is looked at, so D throws for NaN and infinity as well.
  if (format.kind == 'D') Fail("numeric format", formatStr, "applies to integers only");
  if (auto text = NonFiniteText(value)) return *text;
  return FormatDecimal(DecimalNumber::Shortest(value), format, kGeneralFloatScale);
}

std::string GeneralText(double value) {
  if (auto text = NonFiniteText(value)) return *text;
  return DecimalNumber::Shortest(value).ToGeneral(kGeneralDoubleScale);
}

std::string PlainDigits(std::int64_t value) {
  // A 64-bit integer needs at most 20 characters, 19 digits and a sign, so the conversion cannot
  // run out of room. to_chars writes no terminator, which is why the string is built from the end
  // pointer.
  char text[24];
  auto result = std::to_chars(text, text + sizeof text, value);
  return std::string(text, result.ptr);
}

// --- abbreviation ----------------------------------------------------------------------------

struct Abbreviation {
  std::int64_t threshold;
  char letter;
};

// Must stay in descending order, because both callers take the first threshold the value reaches.
// In ascending order 2,500,000 would come out as 2500K instead of 2.5M.
constexpr Abbreviation kAbbreviations[] = {
    {1'000'000'000'000'000, 'Q'},
    {1'000'000'000'000, 'T'},
    {1'000'000'000, 'B'},
    {1'000'000, 'M'},
    {1'000, 'K'},
};

// "0.##<letter>": the quotient cut to 15 significant digits, then to two decimals.
std::string Abbreviate(double value, const Abbreviation& abbreviation) {
  double quotient = value / static_cast<double>(abbreviation.threshold);
  // Positive infinity passes the first threshold and returns as "Infinity" without a letter. NaN
  // fails the callers' comparisons and does not get here.
  if (auto text = NonFiniteText(quotient)) return *text;
  // For 1,234,567 the quotient is 1.234567 and the result "1.23M".
  return DecimalNumber::Significant(quotient, kAbbreviationDigits).ToFixed(0, 2, false) + abbreviation.letter;
}

// --- parsing ---------------------------------------------------------------------------------

bool IsWhiteSpace(char c) {
  // The range covers tab, line feed, vertical tab, form feed and carriage return. Unlike
  // std::isspace, this does not depend on the locale and is well defined for negative char values.
  return c == ' ' || (c >= '\t' && c <= '\r');
}
bool IsDigit(char c) {
  return c >= '0' && c <= '9';
}

std::string_view TrimWhiteSpace(std::string_view text) {
  while (!text.empty() && IsWhiteSpace(text.front())) text.remove_prefix(1);
  while (!text.empty() && IsWhiteSpace(text.back())) text.remove_suffix(1);
  return text;
}

std::optional<std::int32_t> ReadInteger(std::string_view text) {
  text = TrimWhiteSpace(text);
  bool negative = !text.empty() && text.front() == '-';
  if (!text.empty() && (text.front() == '-' || text.front() == '+')) text.remove_prefix(1);
  // Also catches a lone sign. A second sign, as in "--5", fails the digit test below.
  if (text.empty()) return std::nullopt;
  // 2147483648, the magnitude of the smallest 32-bit integer and one more than the largest.
  constexpr std::int64_t kLimit = std::int64_t{std::numeric_limits<std::int32_t>::max()} + 1;
  std::int64_t magnitude = 0;
  for (char c : text) {
    if (!IsDigit(c)) return std::nullopt;
    magnitude = magnitude * 10 + (c - '0');
    // Tested after each digit, so the magnitude stays within about ten times the limit and the
    // 64-bit counter cannot overflow, however long the text is.
    if (magnitude > kLimit) return std::nullopt;
  }
  // "-2147483648" is valid while "2147483648" is one too large.
  if (!negative && magnitude == kLimit) return std::nullopt;
  return static_cast<std::int32_t>(negative ? -magnitude : magnitude);
}

// A float's text split into its parts, each as it was written.
struct FloatParts {
  bool negative = false;
  // A string of its own because grouping commas are left out of it. The two views point into the
  // caller's text and must not outlive it.
  std::string integerDigits;
  std::string_view fractionDigits;
  bool exponentNegative = false;
  std::string_view exponentDigits;
};

std::optional<FloatParts> SplitFloat(std::string_view text, bool allowGroups) {
  text = TrimWhiteSpace(text);
  FloatParts parts;
  std::size_t position = 0;
  auto at = [&](char c) { return position < text.size() && text[position] == c; };
  auto digitsFrom = [&](std::size_t start) {
    while (position < text.size() && IsDigit(text[position])) ++position;
    return text.substr(start, position - start);
  };
  // Either sign is consumed here, but only a minus sets the flag.
  if (at('-') || at('+')) parts.negative = text[position++] == '-';
  // A comma is dropped wherever it follows at least one digit, without counting groups of three:
  // "1,234.5" gives the integer digits 1234, and "1,2,3" gives 123. A leading comma ends the loop,
  // and the text is then rejected.
  for (; position < text.size(); ++position) {
    char c = text[position];
    if (IsDigit(c)) {
      parts.integerDigits += c;
    } else if (!(allowGroups && c == ',' && !parts.integerDigits.empty())) {
      break;
    }
  }
  if (at('.')) {
    ++position;
    parts.fractionDigits = digitsFrom(position);
  }
  // One side of the point may be missing: "5." and ".5" pass, "." does not.
  if (parts.integerDigits.empty() && parts.fractionDigits.empty()) return std::nullopt;
  if (at('e') || at('E')) {
    ++position;
    if (at('-') || at('+')) parts.exponentNegative = text[position++] == '-';
    parts.exponentDigits = digitsFrom(position);
    // An exponent letter needs digits after it, so "1e" and "1e+" are rejected.
    if (parts.exponentDigits.empty()) return std::nullopt;
  }
  // Leftover characters reject the whole text, as in "1.5f".
  if (position != text.size()) return std::nullopt;
  return parts;
}

// Whether a value std::from_chars found out of range is at least 1 (overflow) rather than tiny.
bool IsAtLeastOne(const FloatParts& parts) {
  std::int64_t magnitude = 0;  // power of ten of the first significant digit, plus one
  std::size_t firstDigit = parts.integerDigits.find_first_not_of('0');
  if (firstDigit != std::string::npos) {
    // Leading zeros do not count: "00123" gives 5 - 2 = 3.
    magnitude = static_cast<std::int64_t>(parts.integerDigits.size() - firstDigit);
  } else {
    std::size_t firstFractionDigit = parts.fractionDigits.find_first_not_of('0');
    if (firstFractionDigit == std::string_view::npos) return false;  // zero
    // For ".05" the first non-zero digit has index 1, which gives -1. With an exponent of 2 the
    // sum below is 1, matching the value 5.
    magnitude = -static_cast<std::int64_t>(firstFractionDigit);
  }
  // The running value is capped at 1,000,000,000, so an exponent of any length cannot overflow the
  // counter.
  std::int64_t exponent = 0;
  for (char c : parts.exponentDigits)
    exponent = std::min<std::int64_t>(exponent * 10 + (c - '0'), 1'000'000'000);
  return magnitude + (parts.exponentNegative ? -exponent : exponent) >= 1;
}

std::optional<float> ReadFloat(std::string_view text, bool allowGroups) {
  std::optional<FloatParts> parts = SplitFloat(text, allowGroups);
  if (!parts) return std::nullopt;
  // Rebuilds the number in a form std::from_chars accepts, since that takes neither a leading plus
  // nor grouping commas: "+1,234.5e+3" becomes "1234.5e3" and ".5" becomes "0.5".
  std::string plain = parts->integerDigits.empty() ? "0" : parts->integerDigits;
  if (!parts->fractionDigits.empty()) (plain += '.') += parts->fractionDigits;
  if (!parts->exponentDigits.empty())
    (plain += parts->exponentNegative ? "e-" : "e") += parts->exponentDigits;
  float magnitude = 0;
  auto [end, error] = std::from_chars(plain.data(), plain.data() + plain.size(), magnitude);
  // The same error code covers values too large and too small for a float. "1e50" is refused,
  // while "1e-60" reads as 0.
  if (error == std::errc::result_out_of_range) {
    if (IsAtLeastOne(*parts)) return std::nullopt;
    magnitude = 0;
  } else if (error != std::errc{} || end != plain.data() + plain.size()) {
    return std::nullopt;
  }
  // The sign goes on last, so "-0" gives negative zero.
  return parts->negative ? -magnitude : magnitude;
}

DateTime ParseDate(std::string_view operation, std::string_view text, std::string_view pattern) {
  std::optional<DateTime> value = DateTime::ParseExact(text, pattern);
  if (!value) Fail(operation, text, "is not a date and time of the form " + std::string(pattern));
  return *value;
}

bool TryParseDate(std::string_view text, std::string_view pattern, DateTime& dtTime) {
  std::optional<DateTime> value = DateTime::ParseExact(text, pattern);
  // A failed parse overwrites the caller's variable with a default DateTime instead of leaving the
  // old value in it.
  dtTime = value.value_or(DateTime{});
  return value.has_value();
}

std::string PaddedTwo(std::int64_t value) {
  // Pads the digits without the sign, so -5 becomes "-05"; "-5" already has two characters and
  // would be left unpadded.
  std::string digits = PlainDigits(value < 0 ? -value : value);
  if (digits.size() < 2) digits.insert(0, 1, '0');
  return value < 0 ? "-" + digits : digits;
}

// Decimal digits are Unicode category Nd (any script), punctuation any P* category.
template <typename Keep>
std::string CollectCodePoints(std::string_view text, Keep keep) {
  std::string kept;
  const auto* bytes = reinterpret_cast<const std::uint8_t*>(text.data());
  std::int32_t length = static_cast<std::int32_t>(text.size());
  for (std::int32_t index = 0; index < length;) {
    std::int32_t start = index;
    UChar32 codePoint = 0;
    // Moves index past one code point and makes codePoint negative for an ill-formed sequence,
    // which the next line then drops.
    U8_NEXT(bytes, index, length, codePoint);
    if (codePoint >= 0 && keep(codePoint)) kept.append(text.data() + start, index - start);
  }
  return kept;
}

}  // namespace

std::vector<std::string> StringUtilities::convertStringArrToListArr(std::span<const std::string> strArr) {
  return std::vector<std::string>(strArr.begin(), strArr.end());
}

std::string StringUtilities::intToString(std::int32_t intVal) {
  return PlainDigits(intVal);
}

std::string StringUtilities::intToVisualString(std::int32_t intVal, std::string_view formatStr) {
  NumericFormat format = ParseFormat(formatStr);
  if (format.kind == 'D') {
    // Widened to 64 bits before std::abs, because the magnitude of the smallest 32-bit integer
    // does not fit in 32 bits.
    std::string digits = PlainDigits(std::abs(std::int64_t{intVal}));
    // The precision is a minimum number of digits that leaves out the sign: -5 with "D3" gives
    // "-005". The cast matters, because compared as unsigned, the -1 for no precision would be a
    // huge number.
    if (static_cast<int>(digits.size()) < format.precision)
      digits.insert(0, format.precision - digits.size(), '0');
    return intVal < 0 ? "-" + digits : digits;
  }
  // The largest int as the general scale keeps plain G from switching an integer to the exponent
  // form.
  return FormatDecimal(DecimalNumber::FromInteger(intVal), format, std::numeric_limits<int>::max());
}

std::string StringUtilities::longToVisualStringAbbreviated(std::int64_t longVal) {
  for (const Abbreviation& abbreviation : kAbbreviations) {
    if (longVal >= abbreviation.threshold) return Abbreviate(static_cast<double>(longVal), abbreviation);
  }
  // Negative numbers reach no threshold, so -5000 comes out as "-5000", not with a K.
  return PlainDigits(longVal);
}

std::string StringUtilities::doubleToVisualStringAbbreviated(double doubleVal) {
  for (const Abbreviation& abbreviation : kAbbreviations) {
    if (doubleVal >= static_cast<double>(abbreviation.threshold)) return Abbreviate(doubleVal, abbreviation);
  }
  // Takes finite values below 1000, all negative ones included, and NaN.
  return GeneralText(doubleVal);
}

std::int32_t StringUtilities::parseToInt(std::string_view strVal) {
  // Only truly empty text gives 0; a single space goes on to ReadInteger and throws.
  if (strVal.empty()) return 0;
  std::optional<std::int32_t> value = ReadInteger(strVal);
  if (!value) Fail("parseToInt", strVal, "is not a signed 32-bit integer");
  return *value;
}

bool StringUtilities::tryParseToInt(std::string_view strVal, std::int32_t& intVal) {
  std::optional<std::int32_t> value = ReadInteger(strVal);
  intVal = value.value_or(0);
  return value.has_value();
}

std::string StringUtilities::floatToString(float flVal, std::string_view formatStr) {
  std::string text = FormatFloat(flVal, formatStr);
  std::size_t point = text.find('.');
  if (point == std::string::npos || point + 1 == text.size()) return text;
  // Drops the fraction only when it is zeros throughout: "2.00" becomes "2", while "2.50" stays as
  // it is.
  if (text.find_first_not_of('0', point + 1) == std::string::npos) text.resize(point);
  return text;
}

float StringUtilities::parseToFloat(std::string_view strVal) {
  if (strVal.empty()) {
    engine::Log::Warning("<color=red>strVal is Empty</color>");
    return 0;
  }
  std::optional<float> value = ReadFloat(strVal, true);
  if (!value) Fail("parseToFloat", strVal, "is not a number within the float range");
  return *value;
}

bool StringUtilities::tryParseToFloat(std::string_view strVal, float& floatVal) {
  // Commas are refused here but accepted by parseToFloat: "1,234" returns false with 0 here and
  // reads as 1234 there.
  std::optional<float> value = ReadFloat(strVal, false);
  floatVal = value.value_or(0.0f);
  return value.has_value();
}

std::string StringUtilities::minutesToTimer(float minutes) {
  // The duration holds a signed 64-bit count of 100 ns ticks; its largest value is the one edge
  // that a double reaches exactly.
  constexpr double kTickLimit = 9'223'372'036'854'775'808.0;  // 2^63
  double ticks = static_cast<double>(minutes) * static_cast<double>(DateTime::TicksPerMinute);
  // Written as a negated range test so that NaN, which fails both comparisons, is refused too.
  if (!(ticks >= -kTickLimit && ticks <= kTickLimit)) {
    Fail("minutesToTimer", floatToString(minutes), "minutes do not fit a duration");
  }
  // Converting 2^63 itself to a signed 64-bit integer is undefined, so that edge is replaced by
  // the largest value.
  std::int64_t wholeTicks =
      ticks == kTickLimit ? std::numeric_limits<std::int64_t>::max() : static_cast<std::int64_t>(ticks);
  // Whole days are dropped: 1500 minutes are 25 hours and give "01:00:00". Division truncates
  // toward zero and each field carries its own sign, so -90 minutes give "-01:-30:00".
  return PaddedTwo(wholeTicks / DateTime::TicksPerHour % 24) + ":" +
         PaddedTwo(wholeTicks / DateTime::TicksPerMinute % 60) + ":" +
         PaddedTwo(wholeTicks / DateTime::TicksPerSecond % 60);
}

DateTime StringUtilities::stringToDateTimeParse(std::string_view dtString) {
  return ParseDate("stringToDateTimeParse", dtString, kTwelveHourPattern);
}

bool StringUtilities::tryStringToDateTimeParse(std::string_view dtString, DateTime& dtTime) {
  return TryParseDate(dtString, kTwelveHourPattern, dtTime);
}

std::string StringUtilities::DateTimeParseToString(const DateTime& dtTemp) {
  return dtTemp.Format(kTwelveHourPattern);
}

DateTime StringUtilities::stringToDateTimeParse_24h(std::string_view dtString) {
  return ParseDate("stringToDateTimeParse_24h", dtString, kTwentyFourHourPattern);
}

bool StringUtilities::tryStringToDateTimeParse_24h(std::string_view dtString, DateTime& dtTime) {
  return TryParseDate(dtString, kTwentyFourHourPattern, dtTime);
}

std::string StringUtilities::DateTimeParseToString_24h(const DateTime& dtTemp) {
  return dtTemp.Format(kTwentyFourHourPattern);
}

std::string StringUtilities::DateTimeParseToString_24h_Firebase(const DateTime& dtTemp) {
  return dtTemp.Format(kFirebasePattern);
}

bool StringUtilities::HasDigitsAfterDecimal(float number) {
  // Decides on the text of the default format, not by arithmetic; "NaN" and "Infinity" have no
  // point and answer false.
  std::string text = FormatFloat(number, {});
  std::size_t point = text.find('.');
  return point != std::string::npos && point + 1 < text.size();
}

std::int32_t StringUtilities::gameBundleVersionToInt(std::string_view dottedVersionNum) {
  std::int64_t parts[3] = {};
  std::string_view rest = dottedVersionNum;
  for (int index = 0; index < 3; ++index) {
    std::size_t dot = rest.find('.');
    if (index < 2 && dot == std::string_view::npos) {
      Fail("gameBundleVersionToInt", dottedVersionNum, "has fewer than three dotted parts");
    }
    // An empty part becomes 0, so "1..3" reads as 1, 0 and 3; a part that is no integer throws
    // from parseToInt.
    parts[index] = parseToInt(rest.substr(0, dot));
    rest = dot == std::string_view::npos ? std::string_view{} : rest.substr(dot + 1);
  }
  auto [major, minor, patch] = parts;
  // Puts the first digit of the minor number in the ten-millions place for up to four digits: 2
  // becomes 20,000,000 and 12 becomes 12,000,000.
  std::int64_t minorFactor = minor < 10      ? 10'000'000
                             : minor < 100   ? 1'000'000
                             : minor < 1'000 ? 100'000
                                             : 10'000;
  // Aligns the patch number in the same way at the thousands place: 3 becomes 3,000 and 45 becomes
  // 4,500.
  std::int64_t scaledPatch = patch < 10      ? patch * 1'000
                             : patch < 100   ? patch * 100
                             : patch < 1'000 ? patch * 10
                                             : patch;
  // "1.2.3" gives 100,000,000 + 20,000,000 + 3,000 = 120,003,000. The sum is held in 64 bits so
  // that the range test sees the true value: "21.4.0" fits with 2,140,000,000, while "22.0.0" ends
  // in Fail.
  std::int64_t result = major * 100'000'000 + minor * minorFactor + scaledPatch;
  if (result < std::numeric_limits<std::int32_t>::min() ||
      result > std::numeric_limits<std::int32_t>::max()) {
    Fail("gameBundleVersionToInt", dottedVersionNum, "folds to a number beyond the signed 32-bit range");
  }
  return static_cast<std::int32_t>(result);
}

std::int32_t StringUtilities::extract_INT_FromString(std::string_view str) {
  // Joins the digits from all over the text into one number: "Lv 12, slot 3" gives 123. Joined
  // digits beyond the 32-bit range make parseToInt throw.
  std::string digits = CollectCodePoints(str, [](UChar32 c) { return u_isdigit(c) != 0; });
  return digits.empty() ? 0 : parseToInt(digits);
}

float StringUtilities::extract_FLOAT_FromString(std::string_view str) {
  // Lets one punctuation mark through and drops the later ones, so "x1.5.2" is collected as
  // "1.52".
  bool punctuationTaken = false;
  std::string kept = CollectCodePoints(str, [&](UChar32 c) {
    if (u_isdigit(c)) return true;
    if (punctuationTaken || !u_ispunct(c)) return false;
    punctuationTaken = true;
    return true;
  });
  // Text with nothing to keep gives 0 here, without the warning parseToFloat logs for empty input.
  return kept.empty() ? 0.0f : parseToFloat(kept);
}

}  // namespace BrindlewoodGames
