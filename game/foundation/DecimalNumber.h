#pragma once
// A finite number as decimal digits, the common ground of every number text: it is built from the
// shortest round-trip text of a float or double (or from exact integer digits), rounded half away
// from zero on those decimal digits, and written in fixed, grouped or general form.
//
// Rounding the round-trip digits rather than the exact binary value is deliberate: 0.135f is stored
// as 0.13499999..., yet it reads, is typed and is meant as 0.135, so "F2" gives 0.14 — the same
// digits the player would get by rounding the number by hand.
#include <array>
#include <cstdint>
#include <string>

namespace BrindlewoodGames {

class DecimalNumber {
 public:
  // Values must be finite; callers write NaN and the infinities themselves.
  static DecimalNumber Shortest(double value);
  static DecimalNumber Shortest(float value);
  // The exact binary value cut (correctly rounded) to `count` significant digits, 1–17.
  static DecimalNumber Significant(double value, int count);
  static DecimalNumber FromInteger(std::int64_t value);

  bool IsZero() const { return _length == 0; }
  // Power of ten of the first digit plus one: 0.d1d2d3... × 10^scale.
  int Scale() const { return _scale; }

  // Half away from zero, on the decimal digits held.
  void RoundToFraction(int decimals);
  void RoundToSignificant(int count);

  // Integer part (at least "0"), then between minDecimals and maxDecimals fraction digits after
  // rounding to maxDecimals. A sign shows only when the written number is not zero.
  std::string ToFixed(int minDecimals, int maxDecimals, bool grouped) const;
  // Plain digits while the scale is within -3..maxScale, otherwise d.dddE+xx.
  std::string ToGeneral(int maxScale) const;

 private:
  static DecimalNumber FromScientificText(const char* first, const char* last);
  void RoundAtDigit(int keep);
  void StripTrailingZeros();
  char DigitAt(int index) const { return index >= 0 && index < _length ? _digits[index] : '0'; }
  void AppendIntegerPart(std::string& out, bool grouped) const;

  bool _negative = false;
  std::array<char, 24> _digits{};  // significant digits, no leading or trailing zeros
  int _length = 0;                 // zero has no digits
  int _scale = 0;
};

}  // namespace BrindlewoodGames
