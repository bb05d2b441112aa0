#pragma once
// A calendar date and time of day in units of 100 ns (ticks), from 0001-01-01 00:00:00 to
// 9999-12-31 23:59:59.9999999 in the proleptic Gregorian calendar. It carries no time zone and is
// never converted: what is parsed or built is what is formatted.
#include <compare>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace BrindlewoodGames {

class DateTime {
 public:
  static constexpr std::int64_t TicksPerSecond = 10'000'000;
  static constexpr std::int64_t TicksPerMinute = 60 * TicksPerSecond;
  static constexpr std::int64_t TicksPerHour = 60 * TicksPerMinute;
  static constexpr std::int64_t TicksPerDay = 24 * TicksPerHour;
  static constexpr std::int64_t MaxTicks = 3'652'059 * TicksPerDay - 1;  // 9999-12-31 23:59:59.9999999

  DateTime() = default;  // 0001-01-01 00:00:00
  // Both throw std::out_of_range for a value outside the calendar or the range above.
  explicit DateTime(std::int64_t ticks);
  DateTime(int year, int month, int day, int hour = 0, int minute = 0, int second = 0, int fraction = 0);
  // `fraction` is the part of the second in ticks (0–9,999,999).
  static std::optional<DateTime> TryCreate(int year, int month, int day, int hour, int minute, int second,
                                           int fraction = 0);

  // Patterns are built from the fields dd, MM, yyyy, hh (01–12), HH, mm, ss, tt (AM/PM) and f to
  // fffffff (leading digits of the fraction); every other character stands for itself. Parsing is
  // exact: each field has its full digit count and the text holds nothing else. A pattern with any
  // other run of field letters is a programming error (std::invalid_argument).
  static std::optional<DateTime> ParseExact(std::string_view text, std::string_view pattern);
  std::string Format(std::string_view pattern) const;

  std::int64_t Ticks() const { return _ticks; }
  int Year() const;
  int Month() const;
  int Day() const;
  int Hour() const { return static_cast<int>(_ticks / TicksPerHour % 24); }
  int Minute() const { return static_cast<int>(_ticks / TicksPerMinute % 60); }
  int Second() const { return static_cast<int>(_ticks / TicksPerSecond % 60); }
  int Fraction() const { return static_cast<int>(_ticks % TicksPerSecond); }

  auto operator<=>(const DateTime&) const = default;

 private:
  std::int64_t _ticks = 0;
};

}  // namespace BrindlewoodGames
