/*
 * Takes a number's decimal digits from the text std::to_chars writes, rounds them as characters
 * and lays them out again as text. Building and rounding strip trailing zeros but leave the scale
 * alone, and DigitAt supplies a 0 for places outside the digits held. ToFixed rounds a copy, so
 * writing never changes the number; ToGeneral writes the digits as they are.
 */
#include "game/foundation/DecimalNumber.h"

#include <algorithm>
#include <charconv>
#include <cstdlib>
#include <system_error>

namespace BrindlewoodGames {

namespace {

constexpr int kTextCapacity = 64;  // enough for any scientific text of a double

}  // namespace

DecimalNumber DecimalNumber::Shortest(double value) {
  char text[kTextCapacity];
  auto result = std::to_chars(text, text + kTextCapacity, value, std::chars_format::scientific);
  return FromScientificText(text, result.ptr);
}

// Widening to double first would bring in extra digits: 0.1f gives the single digit 1 here, but as
// a double it would give 10000000149011612.
DecimalNumber DecimalNumber::Shortest(float value) {
  char text[kTextCapacity];
  auto result = std::to_chars(text, text + kTextCapacity, value, std::chars_format::scientific);
  return FromScientificText(text, result.ptr);
}

DecimalNumber DecimalNumber::Significant(double value, int count) {
  char text[kTextCapacity];
  // The precision of to_chars counts the digits after the point, one fewer than the significant
  // digits.
  int precision = std::clamp(count, 1, 17) - 1;
  auto result = std::to_chars(text, text + kTextCapacity, value, std::chars_format::scientific, precision);
  return FromScientificText(text, result.ptr);
}

DecimalNumber DecimalNumber::FromInteger(std::int64_t value) {
  char text[kTextCapacity];
  auto result = std::to_chars(text, text + kTextCapacity, value);
  DecimalNumber number;
  char* cursor = text;
  if (*cursor == '-') {
    number._negative = true;
    ++cursor;
  }
  if (*cursor == '0') return number;
  number._length = static_cast<int>(result.ptr - cursor);
  // The scale is set before the zeros go: 1200 keeps the digits 12 and scale 4. Working from the
  // text also avoids negating the value, which would overflow for the smallest 64-bit integer.
  number._scale = number._length;
  std::copy(cursor, result.ptr, number._digits.begin());
  number.StripTrailingZeros();
  return number;
}

// Reads "-d.ddde+xx" as written by std::to_chars in scientific form.
DecimalNumber DecimalNumber::FromScientificText(const char* first, const char* last) {
  DecimalNumber number;
  const char* cursor = first;
  if (*cursor == '-') {
    number._negative = true;
    ++cursor;
  }
  for (; cursor != last && *cursor != 'e'; ++cursor) {
    if (*cursor == '.') continue;
    if (number._length == 0 && *cursor == '0') continue;  // only zero itself starts with 0
    number._digits[number._length++] = *cursor;
  }
  if (cursor == last || number._length == 0) {
    number._length = 0;
    return number;
  }
  ++cursor;  // 'e'
  // std::from_chars accepts a minus sign but not a plus.
  if (*cursor == '+') ++cursor;
  int exponent = 0;
  std::from_chars(cursor, last, exponent);
  // The point moves in front of the first digit: 1.5e+03 holds the digits 15 with scale 4, and
  // 0.15 x 10^4 = 1500.
  number._scale = exponent + 1;
  number.StripTrailingZeros();
  return number;
}

void DecimalNumber::RoundToFraction(int decimals) {
  RoundAtDigit(_scale + decimals);
}

void DecimalNumber::RoundToSignificant(int count) {
  RoundAtDigit(count);
}

// Keeps the first `keep` digits; the digit after them decides (5 or more rounds the magnitude up).
void DecimalNumber::RoundAtDigit(int keep) {
  if (keep >= _length) return;
  // The value is then below a tenth of the last place kept, so it rounds to zero whatever its
  // digits are.
  if (keep < 0) {
    _length = 0;
    return;
  }
  // keep may be 0, where the first digit alone decides: 0.006 to two decimals has scale -2, its 6
  // rounds up, and the carry below makes it 0.01.
  bool up = _digits[keep] >= '5';
  _length = keep;
  if (up) {
    int index = keep - 1;
    while (index >= 0 && _digits[index] == '9') --index;
    // Every kept digit was a 9, so the carry adds a place in front: 9.96 to one decimal keeps 99
    // and becomes the digit 1 with scale 2, which is 10.
    if (index < 0) {
      _digits[0] = '1';
      _length = 1;
      ++_scale;
    } else {
      ++_digits[index];
      _length = index + 1;
    }
  }
  StripTrailingZeros();
}

void DecimalNumber::StripTrailingZeros() {
  while (_length > 0 && _digits[_length - 1] == '0') --_length;
}

void DecimalNumber::AppendIntegerPart(std::string& out, bool grouped) const {
  if (_scale <= 0) {
    out += '0';
    return;
  }
  for (int index = 0; index < _scale; ++index) {
    // A comma goes where a multiple of three digits remains: 1234567 has scale 7, so commas come
    // before index 1 and index 4.
    if (grouped && index > 0 && (_scale - index) % 3 == 0) out += ',';
    out += DigitAt(index);
  }
}

std::string DecimalNumber::ToFixed(int minDecimals, int maxDecimals, bool grouped) const {
  DecimalNumber rounded = *this;
  rounded.RoundToFraction(maxDecimals);
  std::string out;
  // The sign is decided on the rounded copy: -0.004 at two decimals has no digits left and loses
  // it.
  if (rounded._negative && !rounded.IsZero()) out += '-';
  rounded.AppendIntegerPart(out, grouped);
  int held = std::max(0, rounded._length - std::max(rounded._scale, 0));
  int decimals = std::clamp(held, minDecimals, maxDecimals);
  if (decimals > 0) out += '.';
  for (int place = 0; place < decimals; ++place) out += rounded.DigitAt(rounded._scale + place);
  return out;
}

std::string DecimalNumber::ToGeneral(int maxScale) const {
  if (IsZero()) return "0";
  std::string out;
  if (_negative) out += '-';
  // 0.0001 has scale -3 and is still written plainly; 0.00001 has scale -4 and becomes 1E-05.
  if (_scale > maxScale || _scale < -3) {
    out += _digits[0];
    if (_length > 1) {
      out += '.';
      out.append(_digits.data() + 1, _length - 1);
    }
    int exponent = _scale - 1;
    out += exponent < 0 ? "E-" : "E+";
    if (std::abs(exponent) < 10) out += '0';
    out += std::to_string(std::abs(exponent));
    return out;
  }
  AppendIntegerPart(out, false);
  if (_length > _scale) {
    out += '.';
    // For 0.05 the scale is -1, so index -1 gives the 0 and index 0 the 5.
    for (int index = _scale; index < _length; ++index) out += DigitAt(index);  // leading zeros first
  }
  return out;
}

}  // namespace BrindlewoodGames
