// DecimalForm: a magnitude as the rounding rule sees it, its 17 significant decimal digits
// (rounded to nearest, ties to even, as "%.16e" writes them) and the decimal exponent of the
// first of them.
#pragma once
#include <cstdint>

struct DecimalForm {
  static constexpr int kDigits = 17;
  // The digits d0 d1 ... d16 as one whole number, from 10^16 to 10^17 - 1 (0 for zero).
  uint64_t digits;
  int exponent;  // d0 stands at 10^exponent
};

// magnitude is finite and not negative; zero is all zeros at exponent 0.
DecimalForm DecimalFormOf(double magnitude);
