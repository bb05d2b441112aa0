/*
 * Turns dates and times into tick counts and back, and reads and writes them as text by pattern.
 * ParseExact and Format share NextToken, which cuts the pattern into tokens one at a time, so both
 * accept the same fields. Parsing collects its numbers in ParsedFields and leaves the calendar
 * checks to TryCreate, the one place where parts become ticks; the constructor from parts goes
 * through it too. The date getters take the opposite way through CivilDate.
 */
#include "game/foundation/DateTime.h"

#include <chrono>
#include <stdexcept>
#include <string_view>

namespace BrindlewoodGames {

namespace {

using std::chrono::sys_days;
using std::chrono::year_month_day;

constexpr sys_days kFirstDay = sys_days{std::chrono::year{1} / 1 / 1};

// Ticks are never negative, so the division rounds down to whole days: one and a half days of
// ticks gives 1, the date 0001-01-02.
year_month_day CivilDate(std::int64_t ticks) {
  return year_month_day{kFirstDay + std::chrono::days{ticks / DateTime::TicksPerDay}};
}

enum class Field { Literal, Day, Month, Year, Hour12, Hour24, Minute, Second, Designator, Fraction };

struct Token {
  Field field = Field::Literal;
  int width = 1;  // digits of a numeric field; 1 for a literal
  char literal = 0;
};

// Literal doubles as the answer for a run of the wrong length, which NextToken turns into an
// exception: dd is a day, while d or ddd is refused.
Field FieldOf(char letter, int run) {
  switch (letter) {
    case 'd':
      return run == 2 ? Field::Day : Field::Literal;
    case 'M':
      return run == 2 ? Field::Month : Field::Literal;
    case 'y':
      return run == 4 ? Field::Year : Field::Literal;
    case 'h':
      return run == 2 ? Field::Hour12 : Field::Literal;
    case 'H':
      return run == 2 ? Field::Hour24 : Field::Literal;
    case 'm':
      return run == 2 ? Field::Minute : Field::Literal;
    case 's':
      return run == 2 ? Field::Second : Field::Literal;
    case 't':
      return run == 2 ? Field::Designator : Field::Literal;
    case 'f':
      return run <= 7 ? Field::Fraction : Field::Literal;
    default:
      return Field::Literal;
  }
}

// Splits a pattern into its next token and advances past it.
Token NextToken(std::string_view pattern, std::size_t& position) {
  char letter = pattern[position];
  if (std::string_view("dMyhHmstf").find(letter) == std::string_view::npos) {
    ++position;
    return Token{Field::Literal, 1, letter};
  }
  std::size_t end = position;
  while (end < pattern.size() && pattern[end] == letter) ++end;
  int run = static_cast<int>(end - position);
  position = end;
  Field field = FieldOf(letter, run);
  if (field == Field::Literal) {
    throw std::invalid_argument("DateTime: unsupported field \"" + std::string(run, letter) +
                                "\" in pattern \"" + std::string(pattern) + "\"");
  }
  return Token{field, run, 0};
}

// Callers pass 7 minus a digit count of 1 to 7, so the exponent is 0 to 6 and the result at most
// 1,000,000.
int PowerOfTen(int exponent) {
  int result = 1;
  while (exponent-- > 0) result *= 10;
  return result;
}

// A longer value is written whole, not cut; width 4 makes 7 into 0007.
void AppendPadded(std::string& out, int value, int width) {
  std::string digits = std::to_string(value);
  if (static_cast<int>(digits.size()) < width) out.append(width - digits.size(), '0');
  out += digits;
}

// Exactly `width` ASCII digits.
std::optional<int> ReadDigits(std::string_view text, std::size_t& position, int width) {
  // The position never passes the end of the text, so this unsigned subtraction cannot wrap. A
  // failed read leaves the position where it was.
  if (text.size() - position < static_cast<std::size_t>(width)) return std::nullopt;
  int value = 0;
  for (int index = 0; index < width; ++index) {
    char c = text[position + index];
    if (c < '0' || c > '9') return std::nullopt;
    value = value * 10 + (c - '0');
  }
  position += width;
  return value;
}

// A field the pattern leaves out keeps its default, so a pattern with only a time gives a moment
// on 0001-01-01. afternoon stays empty until a designator is read.
struct ParsedFields {
  int year = 1, month = 1, day = 1, hour = 0, minute = 0, second = 0, fraction = 0;
  bool twelveHour = false;
  std::optional<bool> afternoon;
};

bool ReadToken(const Token& token, std::string_view text, std::size_t& position, ParsedFields& fields) {
  if (token.field == Field::Literal) {
    if (position >= text.size() || text[position] != token.literal) return false;
    ++position;
    return true;
  }
  if (token.field == Field::Designator) {
    std::string_view rest = text.substr(position);
    if (!rest.starts_with("AM") && !rest.starts_with("PM")) return false;
    fields.afternoon = rest[0] == 'P';
    position += 2;
    return true;
  }
  std::optional<int> value = ReadDigits(text, position, token.width);
  if (!value) return false;
  switch (token.field) {
    case Field::Day:
      fields.day = *value;
      break;
    case Field::Month:
      fields.month = *value;
      break;
    case Field::Year:
      fields.year = *value;
      break;
    case Field::Hour12:
      // Checked here because ParseExact may take the hour modulo 12, which would turn 13 into a
      // valid 1 before TryCreate sees it.
      if (*value < 1 || *value > 12) return false;
      fields.hour = *value;
      fields.twelveHour = true;
      break;
    case Field::Hour24:
      fields.hour = *value;
      break;
    case Field::Minute:
      fields.minute = *value;
      break;
    case Field::Second:
      fields.second = *value;
      break;
    case Field::Fraction:
      // The digits read are the leading ones of seven: 25 under ff becomes 25 x 100,000 =
      // 2,500,000 ticks, a quarter of a second.
      fields.fraction = *value * PowerOfTen(7 - token.width);
      break;
    default:
      break;
  }
  return true;
}

}  // namespace

DateTime::DateTime(std::int64_t ticks) : _ticks(ticks) {
  if (ticks < 0 || ticks > MaxTicks) throw std::out_of_range("DateTime: ticks out of range");
}

DateTime::DateTime(int year, int month, int day, int hour, int minute, int second, int fraction) {
  std::optional<DateTime> value = TryCreate(year, month, day, hour, minute, second, fraction);
  if (!value) throw std::out_of_range("DateTime: no such date and time");
  *this = *value;
}

std::optional<DateTime> DateTime::TryCreate(int year, int month, int day, int hour, int minute, int second,
                                            int fraction) {
  // The ranges are tested before the casts, since std::chrono::day and month are only sure to hold
  // values up to 255. The ok() test then rejects days the month lacks, such as 29 February 2023.
  if (year < 1 || year > 9999 || month < 1 || month > 12 || day < 1 || day > 31) return std::nullopt;
  year_month_day date{std::chrono::year{year}, std::chrono::month{static_cast<unsigned>(month)},
                      std::chrono::day{static_cast<unsigned>(day)}};
  if (!date.ok()) return std::nullopt;
  if (hour < 0 || hour > 23 || minute < 0 || minute > 59 || second < 0 || second > 59) return std::nullopt;
  if (fraction < 0 || fraction >= TicksPerSecond) return std::nullopt;
  DateTime result;
  // 0001-01-02 01:00 lies 1 day and 1 hour after kFirstDay: 864,000,000,000 + 36,000,000,000 =
  // 900,000,000,000 ticks. The tick constants are 64-bit, so none of these products is computed in
  // int.
  result._ticks = (sys_days{date} - kFirstDay).count() * TicksPerDay + hour * TicksPerHour +
                  minute * TicksPerMinute + second * TicksPerSecond + fraction;
  return result;
}

int DateTime::Year() const {
  return static_cast<int>(CivilDate(_ticks).year());
}
int DateTime::Month() const {
  return static_cast<int>(static_cast<unsigned>(CivilDate(_ticks).month()));
}
int DateTime::Day() const {
  return static_cast<int>(static_cast<unsigned>(CivilDate(_ticks).day()));
}

std::optional<DateTime> DateTime::ParseExact(std::string_view text, std::string_view pattern) {
  ParsedFields fields;
  std::size_t textPosition = 0;
  // The pattern is read only as far as the text matches, so an unsupported run of letters throws
  // only if everything before it fitted.
  for (std::size_t patternPosition = 0; patternPosition < pattern.size();) {
    Token token = NextToken(pattern, patternPosition);
    if (!ReadToken(token, text, textPosition, fields)) return std::nullopt;
  }
  if (textPosition != text.size()) return std::nullopt;
  // Needs both hh and tt: 12 AM becomes 0, 12 PM stays 12 and 03 PM becomes 15. Without tt the
  // hour stays as read, and beside HH alone a designator changes nothing.
  if (fields.twelveHour && fields.afternoon) {
    fields.hour = fields.hour % 12 + (*fields.afternoon ? 12 : 0);
  }
  return TryCreate(fields.year, fields.month, fields.day, fields.hour, fields.minute, fields.second,
                   fields.fraction);
}

std::string DateTime::Format(std::string_view pattern) const {
  std::string out;
  for (std::size_t position = 0; position < pattern.size();) {
    Token token = NextToken(pattern, position);
    switch (token.field) {
      case Field::Literal:
        out += token.literal;
        break;
      case Field::Day:
        AppendPadded(out, Day(), 2);
        break;
      case Field::Month:
        AppendPadded(out, Month(), 2);
        break;
      case Field::Year:
        AppendPadded(out, Year(), 4);
        break;
      case Field::Hour12:
        // Hours 0 and 12 both show as 12, and 15 shows as 03.
        AppendPadded(out, Hour() % 12 == 0 ? 12 : Hour() % 12, 2);
        break;
      case Field::Hour24:
        AppendPadded(out, Hour(), 2);
        break;
      case Field::Minute:
        AppendPadded(out, Minute(), 2);
        break;
      case Field::Second:
        AppendPadded(out, Second(), 2);
        break;
      case Field::Designator:
        out += Hour() < 12 ? "AM" : "PM";
        break;
      case Field::Fraction:
        // Integer division cuts the lower digits without rounding: 1,299,999 ticks under ff gives
        // 1,299,999 / 100,000 = 12.
        AppendPadded(out, Fraction() / PowerOfTen(7 - token.width), token.width);
        break;
    }
  }
  return out;
}

}  // namespace BrindlewoodGames
