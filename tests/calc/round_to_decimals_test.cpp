#include <gtest/gtest.h>

#include <cfloat>
#include <climits>
#include <cmath>
#include <limits>

#include "model/workpaper.h"

namespace {

struct RoundCase {
  double value;
  LONG decimals;
  double expected;
};

TEST(RoundToDecimals, WorkedTable) {
  const RoundCase cases[] = {
      {123.456, 2, 123.46},  // digit count 5 (12346)
      {0.125, 2, 0.13},      // 2 (13)
      {2.675, 2, 2.67},      // 3 (267): 2.6749999999999998 in 17 digits
      {1.5, 0, 2},           // 1
      {-2.5, 0, -3},         // 1
      {1.0 / 3.0, 2, 0.33},  // 2
      {0.7, 0, 1},           // 1, the rule for 0.5 to 1 with no decimals
      {0.5, 0, 1},           // 1, the same rule
      {-0.7, 0, -0.7},       // 1: unchanged
      {0.3, 0, 0},           // 0
      {0.04, 1, 0},          // 0
      {0.06, 1, 0.06},       // 1 (carry): unchanged
      {9.96, 1, 9.96},       // 3 (carry: 100): unchanged
      {19.99, 1, 20},        // 3 (200)
      {99.5, 0, 99.5},       // 3 (carry: 100): unchanged
      {0.999, 2, 0.999},     // 3 (carry: 100): unchanged
      {1234.5, -1, 1230},    // 3 (123)
      {1234.5, -2, 1200},    // 2 (12)
      {500, -3, 500},        // 1 (carry: 1): unchanged
      {5, -3, 0},            // 0
      {0, 2, 0},
  };
  for (const RoundCase& c : cases) {
    EXPECT_EQ(Workpaper::RoundToDecimals(c.value, c.decimals), c.expected) << c.value << " to " << c.decimals;
  }
}

TEST(RoundToDecimals, CarriesNegativesAndVanishingValues) {
  const RoundCase cases[] = {
      {9.996, 1, 10},  // the carry is one more digit, and the value rounds to it
      {0.99, 0, 1},
      {-1.5, 0, -2},
      {-0.3, 0, 0},
      {0.004, 2, 0},
      {-0.004, 2, 0},
      {0.005, 2, 0.005},           // rounds to 1 at the hundredths: a new digit, so one digit of 0.005 stays
      {1.0 / 3.0, 20, 1.0 / 3.0},  // digits below the 17th are zeros: unchanged
      {123456789.125, 2, 123456789.13},
      {-123456789.125, 2, -123456789.13},
      {1e15 + 0.5, 0, 1e15 + 1},
      {0.1 + 0.2, 17, 0.1 + 0.2},  // 3.0000000000000004e-01
      {0.1 + 0.2, 16, 0.3},
      {1e22, -21, 1e22},
      {1.5e22, -22, 2e22},
  };
  for (const RoundCase& c : cases) {
    EXPECT_EQ(Workpaper::RoundToDecimals(c.value, c.decimals), c.expected) << c.value << " to " << c.decimals;
  }
}

TEST(RoundToDecimals, ExtremeDecimalsAndValuesNeitherCrashNorOverrun) {
  const double inf = std::numeric_limits<double>::infinity();
  const RoundCase cases[] = {
      {123.456, INT_MAX, 123.456},
      {123.456, INT_MIN, 0},
      {-123.456, INT_MIN + 1, 0},
      {1e300, 50, 1e300},  // far beyond any fixed digit buffer: unchanged
      {1e-300, 320, 1e-300},
      {1e-300, 299, 0},
      {DBL_MIN, 400, DBL_MIN},
      {4.9406564584124654e-324, 324, 4.9406564584124654e-324},  // 5e-324 is the smallest subnormal again
      {4.9406564584124654e-324, 323, 0},
      {DBL_MAX, 0, DBL_MAX},
      {DBL_MAX, -300, 1.79769313e308},
      {DBL_MAX, -308, inf},  // 2e308 is beyond every double: the nearest is the infinity
      {-DBL_MAX, -308, -inf},
      {inf, 2, inf},
      {-inf, 0, -inf},
  };
  for (const RoundCase& c : cases) {
    EXPECT_EQ(Workpaper::RoundToDecimals(c.value, c.decimals), c.expected) << c.value << " to " << c.decimals;
  }
  EXPECT_TRUE(std::isnan(Workpaper::RoundToDecimals(std::nan(""), 2)));
  EXPECT_FALSE(std::signbit(Workpaper::RoundToDecimals(-0.0, 2)));
}

}  // namespace
