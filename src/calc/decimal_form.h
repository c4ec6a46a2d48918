// DecimalForm: a magnitude as the rounding rule sees it, its 17 significant decimal digits
// (rounded to nearest, ties to even, as "%.16e" writes them) and the decimal exponent of the
// first of them.
#pragma once
#include <array>

struct DecimalForm {
  static constexpr int kDigits = 17;
  std::array<char, kDigits> digits;  // '0' to '9'
  int exponent;                      // d0 stands at 10^exponent
};

// magnitude is finite and not negative; zero is all zeros at exponent 0.
DecimalForm DecimalFormOf(double magnitude);
