// Doubles for the differential tests of the number conversions: random bit patterns, decimals
// of 1 to 17 significant digits and their neighbouring doubles, sums, products and quotients
// of short decimals (0.1 + 0.2), the boundaries of the 15-digit, exponent-form and 2^53
// ranges, and the special values.
#pragma once
#include <bit>
#include <cfloat>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <limits>
#include <random>
#include <string>
#include <vector>

#include "platform/com/number_text.h"
#include "platform/crt/ansi_code_page.h"

class NumberValues {
 public:
  explicit NumberValues(uint32_t seed) : random_(seed) {}

  // The values that no seed should miss.
  static std::vector<double> Boundaries() {
    std::vector<double> values = {0.0,
                                  -0.0,
                                  std::numeric_limits<double>::infinity(),
                                  -std::numeric_limits<double>::infinity(),
                                  std::numeric_limits<double>::quiet_NaN(),
                                  DBL_MIN,
                                  DBL_TRUE_MIN,
                                  DBL_MAX,
                                  0.1 + 0.2,
                                  0.3,
                                  1.0 / 3.0,
                                  2.0 / 3.0,
                                  2.675,
                                  1e15,
                                  1e15 - 1,
                                  1e15 - 0.5,
                                  999999999999999.4,
                                  99999999999999.99,
                                  9007199254740992.0,
                                  9007199254740993.0,
                                  123456789012345.6,
                                  0.000123456789012345,
                                  0.0001,
                                  0.00001,
                                  0.000099999999999999,
                                  9.99999999999999e-5,
                                  1.5e-5,
                                  1e-15,
                                  1.00000762939453125,
                                  5e-324,
                                  1e300,
                                  1e-300};
    for (int power = -25; power <= 25; ++power) values.push_back(std::pow(10.0, power));
    const size_t plain = values.size();
    for (size_t i = 0; i < plain; ++i) {
      values.push_back(-values[i]);
      if (std::isfinite(values[i])) {
        values.push_back(std::nextafter(values[i], HUGE_VAL));
        values.push_back(std::nextafter(values[i], -HUGE_VAL));
      }
    }
    return values;
  }

  // One value of a randomly chosen kind.
  double Next() {
    switch (Pick(0, 5)) {
      case 0:
        return std::bit_cast<double>(Bits());
      case 1:
        return Decimal(Pick(1, 17), Pick(-22, 22));
      case 2:
        return Neighbour(Decimal(Pick(14, 17), Pick(-20, 20)));
      case 3: {
        const double a = Decimal(Pick(1, 8), Pick(-4, 4));
        const double b = Decimal(Pick(1, 8), Pick(-4, 4));
        switch (Pick(0, 3)) {
          case 0:
            return a + b;
          case 1:
            return a - b;
          case 2:
            return a * b;
          default:
            return a / b;
        }
      }
      case 4:
        return Pick(-400000, 400000) / (Pick(0, 1) ? 100.0 : 4.0);
      default:
        return Decimal(Pick(1, 15), Pick(-15, 0));  // the short decimals themselves
    }
  }

  // The double nearest to a random decimal of `digits` significant digits times 10^power.
  double Decimal(int digits, int power) {
    std::string text = Chance() ? "-" : "";
    text += static_cast<char>('1' + Pick(0, 8));
    for (int i = 1; i < digits; ++i) text += static_cast<char>('0' + Pick(0, 9));
    text += "e" + std::to_string(power);
    double value = 0.0;
    std::from_chars(text.data(), text.data() + text.size(), value);
    return value;
  }

  double Neighbour(double value) {
    const int steps = Pick(-2, 2);
    for (int i = 0; i < std::abs(steps); ++i) value = std::nextafter(value, steps > 0 ? HUGE_VAL : -HUGE_VAL);
    return value;
  }

  int Pick(int low, int high) { return std::uniform_int_distribution<int>(low, high)(random_); }
  bool Chance() { return Pick(0, 1) == 1; }
  uint64_t Bits() { return std::uniform_int_distribution<uint64_t>()(random_); }

 private:
  std::mt19937_64 random_;
};

// A number's text as the platform's conversion writes it, in the narrow code page: the plain
// road that the evaluator's shortcuts are checked against.
inline std::string PlainText(double value) {
  char16_t wide[kNumberTextCapacity];
  const size_t length = WriteR8Text(value, wide);
  std::string text;
  for (size_t i = 0; i < length; ++i) text += AnsiChar(wide[i]);
  return text;
}
