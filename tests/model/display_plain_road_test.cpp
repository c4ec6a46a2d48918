// The display of numbers and formula results must be exactly the plain road's: the number's
// text from the VARIANT conversion, grouped and filled character by character, and a formula's
// result text read back with the C library's reading before it is formatted.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <iterator>
#include <string>
#include <vector>

#include "platform/crt/ansi_code_page.h"
#include "platform/crt/number_reading.h"
#include "support/display_fixture.h"
#include "support/locale_override.h"
#include "support/number_values.h"

namespace {

// The formatting written out plainly, within the 255 characters of the display buffer.
std::u16string PlainFormat(double value, LONG decimals, bool zeroFill) {
  // The negative sign is taken from the number and not from its text. Minus zero is not below 0.0,
  // so it gets no brackets.
  std::string text = PlainText(value);
  const bool negative = value < 0.0;
  if (negative && !text.empty() && text[0] == '-') text.erase(0, 1);
  std::string shown = negative ? "(" : "";
  // An exponent form passes through as it is: grouping or zeros after the E would change the
  // number that is read.
  if (text.find('E') != std::string::npos) {
    shown += text;
  } else {
    // The integer part ends at the point, or at the end of the text when there is none.
    const size_t point = text.rfind('.');
    const size_t integerEnd = point == std::string::npos ? text.size() : point;
    for (size_t j = 0; j < text.size(); ++j) {
      shown += text[j];
      // A comma follows a digit when the digits left in the integer part are a multiple of three.
      // For "1234.5" the integer part ends at 4 and (4 - 1) % 3 is 0, so the comma comes after j =
      // 0 and gives "1,234.5". The first condition keeps one from following the last integer
      // digit.
      if (j + 1 < integerEnd && j % 3 == (integerEnd - 1) % 3) shown += ',';
    }
    // Signed, so that a negative number of decimals compares as less than 0 given digits and fills
    // nothing.
    const int64_t given = point == std::string::npos ? 0 : static_cast<int64_t>(text.size() - point - 1);
    const auto fillZeros = [&shown](bool hasPoint, int64_t missing) {
      constexpr size_t kRoom = 254;  // the closing character still follows
      if (!hasPoint) {
        // Without room for the point no zeros may follow either.
        if (shown.size() >= kRoom) return;
        shown += '.';
      }
      // For 1 with 300 decimals, "1." takes 2 places, so 252 of the 300 zeros fit and the closing
      // character makes 255.
      const int64_t space = static_cast<int64_t>(kRoom) - static_cast<int64_t>(shown.size());
      if (space > 0) shown.append(static_cast<size_t>(std::min(missing, space)), '0');
    };
    if (zeroFill && given < decimals) fillZeros(point != std::string::npos, decimals - given);
  }
  shown += negative ? ')' : ' ';
  return FromAnsi(shown);
}

void ExpectFormatsAsPlain(uint32_t firstSeed, int seeds, int valuesPerSeed) {
  // Decimals of -2 and 0 ask for no zeros. 300 runs into the length limit wherever zeros are
  // filled, 240 only behind a long integer part: 15 digits, four commas and the point leave room
  // for 234.
  static constexpr LONG kDecimals[] = {-2, 0, 1, 2, 3, 5, 15, 17, 240, 300};
  DisplayPaper paper(1, 1);
  Cell& cell = paper.SingleCell();
  for (uint32_t seed = firstSeed; seed < firstSeed + static_cast<uint32_t>(seeds); ++seed) {
    NumberValues values(seed);
    // The boundary numbers run again under each seed, paired with other decimals and another SZ.
    std::vector<double> numbers = NumberValues::Boundaries();
    for (int i = 0; i < valuesPerSeed; ++i) numbers.push_back(values.Next());
    for (const double number : numbers) {
      const LONG decimals = kDecimals[values.Pick(0, static_cast<int>(std::size(kDecimals)) - 1)];
      const LONG sz = values.Pick(0, 1);
      paper.SetSZ(sz);
      cell.SetDecimals(decimals);
      ASSERT_EQ(cell.FormatNumber(number).str(), PlainFormat(number, decimals, sz == 0))
          << number << " with " << decimals << " decimals, SZ " << sz << ", seed " << seed;
    }
  }
}

// Takes the seeds 1 to 20, so it shares none with the runs in other locales, which start at 500.
TEST(DisplayPlainRoad, NumbersFormatAsOnThePlainRoad) { ExpectFormatsAsPlain(1, 20, 5000); }

TEST(DisplayPlainRoad, NumbersFormatAsOnThePlainRoadInOtherLocales) {
  for (const char16_t decimal : {u',', u'\u00B7'}) {
    // Stands in the loop body, so the cell's text and the expected one are both built under the
    // same decimal character.
    LocaleOverride locale(decimal);
    ExpectFormatsAsPlain(500, 2, 2000);
  }
}

// Formula cells over random numbers show their result text read back and formatted.
TEST(DisplayPlainRoad, FormulaResultsShowAsTheirTextsReadBack) {
  // Column 3 draws from these, and some read column 3 or 4, which lead back to the cell itself.
  // The test expects no fixed result for them, only that the grid shows what the evaluation
  // returns.
  static constexpr const char16_t* kFormulas[] = {
      u"COL(0)*COL(1)", u"COL(0)/COL(1)", u"(COL(0))-COL(1)", u"COL(0)+COL(1)*COL(2)",
      u"SUM(0:3)",      u"SUM(0:2)/3",    u"COL(3)*COL(4)",   u"0.1+0.2",
      u"007",           u"1.2.3",         u"(COL(4))-0.3",    u"COL(1)",
      u"COL(3)+0",
  };
  for (uint32_t seed = 1; seed <= 30; ++seed) {
    SCOPED_TRACE("seed " + std::to_string(seed));
    NumberValues values(seed);
    constexpr LONG kRows = 6;
    constexpr LONG kColumns = 6;
    DisplayPaper paper(kRows, kColumns, values.Pick(0, 1));
    for (LONG c = 0; c < kColumns; ++c) {
      // Decimals are given by column, so the formula cells of one column share them.
      const std::u16string decimals = VarStrFromI4(values.Pick(0, 4));
      paper.AddColumn(u"<C N='" + VarStrFromI4(c) + u"' DE='" + decimals + u"'/>");
    }
    paper.AddPlainRows(kRows);
    for (LONG r = 0; r < kRows; ++r) {
      for (LONG c = 0; c < kColumns; ++c) {
        Cell& cell = paper.InsertAt(r, c);
        if (c < 3) {
          cell.SetNumber(values.Next(), false);
        } else if (c == 3) {
          cell.SetFormula(bstr_t(kFormulas[values.Pick(0, static_cast<int>(std::size(kFormulas)) - 1)]));
        } else {
          cell.SetFormula(bstr_t(u"COL(3)*COL(0)"));
        }
      }
    }
    // Comes after the last insertion, because the formulas read cells of other columns, some of
    // them inserted later in the row.
    paper.Recalculate(-1);
    for (LONG r = 0; r < kRows; ++r) {
      for (LONG c = 3; c < kColumns; ++c) {
        Cell& cell = *paper.FindCellByGXLoc(r, c);
        // Evaluated afresh, so the shown text is checked against the formula and not against
        // something the cell stored.
        const std::string result = ToAnsi(cell.EvaluateFormula(cell.GetFormula()).view());
        // ERROR and the empty text are shown as they are; reading them as numbers would turn them
        // into a formatted 0. Other texts are read up to the first character that does not fit, so
        // "1.2.3" would count as 1.2.
        const std::u16string expected =
            result == "ERROR" ? u"ERROR"
            : result.empty()  ? u""
                              : PlainFormat(CrtStrtod(result), cell.GetDecimals(), paper.ZeroFillSuppressed() == 0);
        ASSERT_EQ(paper.Shown(cell), expected) << ToAnsi(cell.GetFormula().view()) << " at " << r << "," << c;
      }
    }
  }
}

}  // namespace
