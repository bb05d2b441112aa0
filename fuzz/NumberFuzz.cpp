// The number and date texts of the foundation. Input: a text, then optionally a NUL byte and a numeric format
// or date pattern. Every parser either reads the text or refuses it with StringUtilitiesError (any other
// exception escapes and is a finding), the try forms agree with the throwing ones, and what is read formats
// back to a text that reads as the same value.
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>

#include "engine/core/Log.h"
#include "game/foundation/DateTime.h"
#include "game/foundation/DecimalNumber.h"
#include "game/foundation/StringUtilities.h"

using BrindlewoodGames::DateTime;
using BrindlewoodGames::DecimalNumber;
using BrindlewoodGames::StringUtilities;
using BrindlewoodGames::StringUtilitiesError;

namespace {

void Require(bool condition) {
  if (!condition) std::abort();
}

template <typename Parse>
auto Attempt(Parse parse) -> std::optional<decltype(parse())> {
  try {
    return parse();
  } catch (const StringUtilitiesError&) {
    return std::nullopt;
  }
}

void CheckIntegers(std::string_view text) {
  std::int32_t tried = -1;
  const bool accepted = StringUtilities::tryParseToInt(text, tried);
  const auto parsed = Attempt([&] { return StringUtilities::parseToInt(text); });
  if (!text.empty()) Require(accepted == parsed.has_value());
  if (!accepted) Require(tried == 0);
  if (accepted && parsed) Require(*parsed == tried);
  if (parsed) Require(StringUtilities::parseToInt(StringUtilities::intToString(*parsed)) == *parsed);
  (void)Attempt([&] { return StringUtilities::extract_INT_FromString(text); });
  (void)Attempt([&] { return StringUtilities::gameBundleVersionToInt(text); });
}

void CheckFloatText(float value) {
  if (!std::isfinite(value)) return;
  // The general text is the shortest that reads back, so the round trip is exact.
  const std::string general = StringUtilities::floatToString(value);
  Require(StringUtilities::parseToFloat(general) == value);
  (void)StringUtilities::HasDigitsAfterDecimal(value);
  (void)Attempt([&] { return StringUtilities::minutesToTimer(value); });
}

void CheckFloats(std::string_view text) {
  float tried = -1;
  const bool accepted = StringUtilities::tryParseToFloat(text, tried);
  const auto parsed = Attempt([&] { return StringUtilities::parseToFloat(text); });
  if (!accepted) Require(tried == 0);
  if (accepted) {
    // The grouped form accepts everything the plain one does.
    Require(parsed.has_value() && std::memcmp(&*parsed, &tried, sizeof tried) == 0);
    Require(std::isfinite(tried));
  }
  if (parsed) CheckFloatText(*parsed);
  if (const auto extracted = Attempt([&] { return StringUtilities::extract_FLOAT_FromString(text); }))
    CheckFloatText(*extracted);
}

void CheckDate(std::string_view text, std::string_view pattern, bool (*tryParse)(std::string_view, DateTime&),
               DateTime (*parse)(std::string_view), std::string (*format)(const DateTime&)) {
  DateTime tried;
  const bool accepted = tryParse(text, tried);
  const auto parsed = Attempt([&] { return parse(text); });
  Require(accepted == parsed.has_value());
  if (!accepted) return;
  Require(*parsed == tried);
  Require(parse(format(tried)) == tried);
  Require(DateTime::ParseExact(tried.Format(pattern), pattern) == tried);
}

// Numeric formats and date patterns from the input: a bad format is refused, a bad pattern is a programming
// error the callers never make, and neither may do anything else.
void CheckFormat(std::string_view text, std::string_view format) {
  std::int32_t integer = 0;
  if (!StringUtilities::tryParseToInt(text, integer)) integer = static_cast<std::int32_t>(text.size());
  (void)Attempt([&] { return StringUtilities::intToVisualString(integer, format); });
  float number = 0;
  if (StringUtilities::tryParseToFloat(text, number))
    (void)Attempt([&] { return StringUtilities::floatToString(number, format); });
  try {
    if (const auto date = DateTime::ParseExact(text, format)) (void)date->Format(format);
  } catch (const std::invalid_argument&) {
  }
}

void CheckRawValues(const std::uint8_t* data, std::size_t size) {
  if (size < sizeof(double)) return;
  double real = 0;
  std::int64_t integer = 0;
  std::memcpy(&real, data, sizeof real);
  std::memcpy(&integer, data, sizeof integer);
  (void)StringUtilities::doubleToVisualStringAbbreviated(real);
  (void)StringUtilities::longToVisualStringAbbreviated(integer);
  if (std::isfinite(real)) {
    (void)DecimalNumber::Shortest(real).ToGeneral(15);
    DecimalNumber rounded = DecimalNumber::Shortest(real);
    rounded.RoundToFraction(data[0] % 40);
    (void)rounded.ToFixed(0, data[0] % 40, true);
  }
  if (integer >= 0 && integer <= DateTime::MaxTicks) {
    const DateTime date(integer);
    Require(StringUtilities::stringToDateTimeParse_24h(StringUtilities::DateTimeParseToString_24h(date)) ==
            DateTime(integer - integer % DateTime::TicksPerSecond));
    (void)StringUtilities::DateTimeParseToString_24h_Firebase(date);
  }
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  engine::Log::SetEcho(false);
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view input(reinterpret_cast<const char*>(data), size);
  const std::size_t split = input.find('\0');
  const std::string_view text = input.substr(0, split);
  CheckIntegers(text);
  CheckFloats(text);
  CheckDate(text, "dd/MM/yyyy hh:mm:ss tt", StringUtilities::tryStringToDateTimeParse,
            StringUtilities::stringToDateTimeParse, StringUtilities::DateTimeParseToString);
  CheckDate(text, "yyyy/MM/dd HH:mm:ss", StringUtilities::tryStringToDateTimeParse_24h,
            StringUtilities::stringToDateTimeParse_24h, StringUtilities::DateTimeParseToString_24h);
  if (split != std::string_view::npos) CheckFormat(text, input.substr(split + 1));
  CheckRawValues(data, size);
  return 0;
}
