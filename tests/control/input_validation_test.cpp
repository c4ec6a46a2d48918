// Whether a typed, pasted or auto-filled text fits a cell's type.
#include <gtest/gtest.h>

#include <string>

#include "control/cell_input_validation.h"
#include "model/key_constants.h"
#include "platform/com/number_text.h"
#include "support/com_testing.h"

namespace {

// Runs tables of texts through IsValidCellInput and IsValidDateText and compares each answer with
// the one stored in the case. What the cell check demands depends on the type: numeric and calc
// cells need a readable number within limits, text, enum, formula and check box cells take every
// sample given, and date cells need a date. Numbers are read by the current locale, while a date
// is read from fixed character positions, which lets some odd-looking texts through.
struct InputCase {
  std::u16string text;
  LONG type;
  bool valid;
};

// googletest uses this operator to print the parameter of a failing case, so the message shows the
// text, the type and the expected answer.
std::ostream& operator<<(std::ostream& out, const InputCase& c) {
  return out << "\"" << Narrow(c.text) << "\" as type " << c.type << (c.valid ? " valid" : " invalid");
}

class CellInputTest : public testing::TestWithParam<InputCase> {};

TEST_P(CellInputTest, AnswersWhetherTheTextFitsTheType) {
  EXPECT_EQ(IsValidCellInput(bstr_t(GetParam().text), GetParam().type), GetParam().valid);
}

// The limit is 1000000000000000 on either side of zero and is itself allowed; one more is refused.
// 1e999 is too large for a double and is refused just as 1e300 is. An empty text passes, but one
// made only of blanks does not.
INSTANTIATE_TEST_SUITE_P(
    Numbers, CellInputTest,
    testing::Values(InputCase{u"", kTypeNumeric, true}, InputCase{u"", kTypeCalc, true},
                    InputCase{u"12.5", kTypeNumeric, true}, InputCase{u"abc", kTypeNumeric, false},
                    InputCase{u"abc", kTypeCalc, false}, InputCase{u"1000000000000000", kTypeNumeric, true},
                    InputCase{u"-1000000000000000", kTypeCalc, true},
                    InputCase{u"1000000000000001", kTypeNumeric, false},
                    InputCase{u"-1000000000000001", kTypeNumeric, false}, InputCase{u"1e300", kTypeNumeric, false},
                    InputCase{u"1e999", kTypeNumeric, false},
                    // The displayed forms of numbers come back by paste.
                    InputCase{u"(1,234.00)", kTypeNumeric, true}, InputCase{u" 1,234.50 ", kTypeCalc, true},
                    InputCase{u"   ", kTypeNumeric, false},
                    // No type, and numbers that name no type, check as numbers.
                    InputCase{u"abc", kTypeNone, false}, InputCase{u"7", kTypeNone, true}, InputCase{u"abc", 42, false},
                    InputCase{u"abc", -1, false}));

INSTANTIATE_TEST_SUITE_P(AnyText, CellInputTest,
                         testing::Values(InputCase{u"abc", kTypeText, true}, InputCase{u"", kTypeText, true},
                                         InputCase{u"abc", kTypeEnum, true}, InputCase{u"", kTypeEnum, true},
                                         InputCase{u"=?", kTypeFormula, true}, InputCase{u"", kTypeFormula, true},
                                         InputCase{u"x", kTypeCheckBox, true}, InputCase{u"", kTypeCheckBox, true}));

// A date cell refuses the empty text, unlike the other types tested here.
INSTANTIATE_TEST_SUITE_P(Dates, CellInputTest,
                         testing::Values(InputCase{u"12/31/2000", kTypeDate, true}, InputCase{u"", kTypeDate, false},
                                         InputCase{u"abc", kTypeDate, false}));

TEST(CellInputLocaleTest, NumbersAreReadInTheUserLocale) {
  EXPECT_TRUE(IsValidCellInput(bstr_t(u"$5"), kTypeNumeric));
  SetNumberLocale({u',', u'.', u"kr"});
  // Both answers are taken while the changed locale is in force and checked after the defaults are
  // back, so nothing after this test runs with the wrong separators. The "$5" accepted above is
  // refused once the currency is "kr".
  const bool ownCurrency = IsValidCellInput(bstr_t(u"kr1,5"), kTypeNumeric);
  const bool otherCurrency = IsValidCellInput(bstr_t(u"$5"), kTypeNumeric);
  SetNumberLocale({});
  EXPECT_TRUE(ownCurrency);
  EXPECT_FALSE(otherCurrency);
}

struct DateCase {
  std::u16string text;
  bool valid;
};

std::ostream& operator<<(std::ostream& out, const DateCase& c) { return out << "\"" << Narrow(c.text) << "\""; }

class DateTextTest : public testing::TestWithParam<DateCase> {};

TEST_P(DateTextTest, AcceptsMonthDayYearAsTheSlicesRead) {
  EXPECT_EQ(IsValidDateText(bstr_t(GetParam().text)), GetParam().valid);
}

// The earliest date accepted is 01/01/1753, the day after the refused 12/31/1752. Months and days
// start at 1, and each of the four months with 30 days is tried with a 31st.
INSTANTIATE_TEST_SUITE_P(
    Calendar, DateTextTest,
    testing::Values(DateCase{u"12/31/2000", true}, DateCase{u"01/01/1753", true}, DateCase{u"12/31/1752", false},
                    DateCase{u"13/01/2000", false}, DateCase{u"00/10/2000", false}, DateCase{u"01/00/2000", false},
                    DateCase{u"01/32/2000", false}, DateCase{u"04/31/2000", false}, DateCase{u"04/30/2000", true},
                    DateCase{u"06/31/2000", false}, DateCase{u"09/31/2000", false}, DateCase{u"11/31/2000", false},
                    DateCase{u"07/31/2000", true},
                    // Every year divisible by four has February 29, centuries included.
                    DateCase{u"02/29/1900", true}, DateCase{u"02/29/2000", true}, DateCase{u"02/29/2100", true},
                    DateCase{u"02/29/2001", false}, DateCase{u"02/28/2001", true}, DateCase{u"02/30/2000", false}));

// The month is read from positions 0 and 1, the day from 3 and 4, the year from 6 on. So "1a"
// gives month 1, while "ab" gives 0 and "-1" gives -1, both out of range. In the last case the
// pair becomes one '?', the text reads "1?/31/2000" and the day is 31; two characters in its place
// would shift the day slice to "/3", which reads as 0 and would be refused.
INSTANTIATE_TEST_SUITE_P(Form, DateTextTest,
                         testing::Values(DateCase{u"", false}, DateCase{u"1/2/2000", false},
                                         DateCase{u"01/02/200", false},
                                         // An edit mask's placeholder anywhere, even after the tenth character.
                                         DateCase{u"12/3_/2000", false}, DateCase{u"12/31/2000_", false},
                                         // Only the presence of a '/' counts; positions 2 and 5 take any character.
                                         DateCase{u"12-31/2000", true}, DateCase{u"12-31-2000", false},
                                         DateCase{u"12x31x2000/", true}, DateCase{u"12/31/2000 and more", true},
                                         // Each slice reads as atoi does: blanks and a sign first, then digits.
                                         DateCase{u" 1/ 2/2000", true}, DateCase{u"+1/+2/2000", true},
                                         DateCase{u"1a/02/2000", true}, DateCase{u"ab/02/2000", false},
                                         DateCase{u"12/31/20000", true}, DateCase{u"-1/02/2000", false},
                                         // A character the narrow code page lacks is one '?', even a surrogate pair.
                                         DateCase{u"1\U0001F600/31/2000", true}));

}  // namespace
