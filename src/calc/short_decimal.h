// The test that sends a value down the short road of narrow_number_text.h: whether it is the
// double nearest to a non-zero decimal of at most 15 significant digits and at most 15
// decimals. Inline, as SUM asks it of every addend; narrow_number_text.cpp tells why the text
// of such a value reads back as the value itself.
#pragma once
#include <bit>
#include <cmath>
#include <cstdint>

#include "calc/powers_of_ten.h"

inline constexpr int kMaxShortScale = 15;
inline constexpr double kShortDigitLimit = 1e15;  // a whole number below it has at most 15 digits

// The candidate for the digits at a scale: |value| x 10^scale rounded to a whole number. Any
// whole number will do, as the division by 10^scale decides. The callers keep the product
// below 10^17, so the signed conversion, a single instruction, serves.
inline double ShortCandidate(double magnitude, int scale) {
  return static_cast<double>(static_cast<int64_t>(magnitude * kExactPowersOfTen[scale] + 0.5));
}

// Zero, infinities, NaN and magnitudes of 10^15 and more are never short.
inline bool MayBeShort(double magnitude) { return magnitude > 0.0 && magnitude < kShortDigitLimit; }

// What trying each scale from 0 up answers (FindShortDecimal in narrow_number_text.cpp), from
// one scale: the largest whose candidate stays below 10^15. Candidates grow with the scale, so
// the scales tried one by one reach that scale unless one succeeds sooner. When scale k
// succeeds, D x 10^j is a whole number for every scale j from k on, and |x| x 10^j as computed
// lies within 2^-52 of it relatively. At the largest scale D x 10^j is therefore below 10^15
// (else the candidate would not be), the computed product lies within 0.25 of it, the
// candidate is D x 10^j itself, and the division gives |x| again.
//
// The decimal separator, which the short road also needs, is the caller's to ask.
inline bool IsShortDecimal(double value) {
  const double magnitude = std::fabs(value);
  if (!MayBeShort(magnitude)) return false;
  // Most values of a workpaper have at most two decimals. Success at one scale answers for
  // every trial (the candidates at the scales below are smaller still), so scale 2 is tried
  // first, the whole road only after it.
  if (const double cents = ShortCandidate(magnitude, 2); cents < kShortDigitLimit && cents / 1e2 == magnitude) {
    return true;
  }
  // floor(log2 magnitude) x log10(2), rounded down, is floor(log10 magnitude) or one less;
  // one comparison tells which. At 14 - floor(log10 magnitude) the exact product lies below
  // 10^15, and at most the rounding of the computed one reaches 10^15; below 1 the scale is 15.
  const int binaryExponent = static_cast<int>(std::bit_cast<uint64_t>(magnitude) >> 52) - 1023;
  int decimalExponent = (binaryExponent * 78913) >> 18;
  if (decimalExponent >= -1 && magnitude >= kExactPowersOfTen[decimalExponent + 1]) ++decimalExponent;
  int scale = decimalExponent < 0 ? kMaxShortScale : 14 - decimalExponent;
  double digits = ShortCandidate(magnitude, scale);
  while (!(digits < kShortDigitLimit)) {
    if (--scale < 0) return false;
    digits = ShortCandidate(magnitude, scale);
  }
  return digits / kExactPowersOfTen[scale] == magnitude;
}
