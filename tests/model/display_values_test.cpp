// Number formatting and the display of each kind of value.
#include <gtest/gtest.h>

#include <string>

#include "model/format_info.h"
#include "support/display_fixture.h"

namespace {

// Windows colours hold blue in the third byte, 0x00BBGGRR, so this is pure blue and not red.
constexpr LONG kBlue = 0xFF0000;

struct FormatCase {
  double value;
  LONG decimals;
  LONG sz;
  const char16_t* shown;
};

TEST(FormatNumber, GroupsDigitsFillsDecimalsAndMarksNegatives) {
  // A number that is not negative ends in a space where a negative one has its closing bracket, so
  // digits line up in a right-aligned column. The decimals are a minimum: 1234.5 gets one zero for
  // 2 decimals, while 1234567.891 keeps its three digits. The number's text has at most 15
  // significant digits, which is why the last case ends in 346.
  const FormatCase cases[] = {
      {1234.5, 2, 0, u"1,234.50 "},
      {-1234, 2, 0, u"(1,234.00)"},
      {0, 2, 0, u"0.00 "},
      {-0.0, 2, 0, u"0.00 "},
      {0.5, 2, 0, u"0.50 "},
      {999, 2, 0, u"999.00 "},
      {1000000, 2, 0, u"1,000,000.00 "},
      {1234567.891, 2, 0, u"1,234,567.891 "},  // digits beyond the decimals stay
      {12345, 1, 0, u"12,345.0 "},
      {-123456.25, 1, 0, u"(123,456.25)"},
      {1234, 0, 0, u"1,234 "},
      {-5, 0, 0, u"(5)"},
      {5, -3, 0, u"5 "},
      // SZ set: no zero-filling.
      {1234.5, 2, 1, u"1,234.5 "},
      {-0.5, 2, 1, u"(0.5)"},
      {1234, 2, 1, u"1,234 "},
      {1234.567, 2, 1, u"1,234.567 "},
      // Exponent form: no grouping, no filling.
      {1e20, 2, 0, u"1E+20 "},
      {-1.5e-7, 2, 0, u"(1.5E-07)"},
      {123456789012345678.0, 0, 0, u"1.23456789012346E+17 "},
  };
  for (const FormatCase& c : cases) {
    // SZ is given when the paper is built, so each case has a paper of its own.
    DisplayPaper paper(1, 1, c.sz);
    Cell& cell = paper.SingleCell();
    cell.SetDecimals(c.decimals);
    EXPECT_EQ(cell.FormatNumber(c.value).str(), c.shown)
        << c.value << " with " << c.decimals << " decimals, SZ " << c.sz;
  }
}

TEST(FormatNumber, ZeroFillingStopsAt255Characters) {
  DisplayPaper paper(1, 1);
  Cell& cell = paper.SingleCell();
  // Far more decimals than fit, so that the length limit and not the decimals ends the filling.
  cell.SetDecimals(100000);
  const std::u16string positive = cell.FormatNumber(1).str();
  // The digit and the point take 2 places, 252 zeros follow and the space is the 255th character.
  EXPECT_EQ(positive, u"1." + std::u16string(252, u'0') + u" ");
  const std::u16string negative = cell.FormatNumber(-1234.5).str();
  // Here "(1,234.5" takes 8 places, which leaves 246 zeros before the bracket.
  EXPECT_EQ(negative, u"(1,234.5" + std::u16string(246, u'0') + u")");
  EXPECT_EQ(negative.size(), 255u);
}

// One cell of the given column and row, the grid at its position starting with "old".
struct OneCell {
  OneCell(std::u16string_view columnXml, std::u16string_view rowXml = u"<R N='0'/>") : paper(1, 1) {
    // The column and the row go in before the cell, which takes its type, decimals and alignment
    // from the column.
    paper.AddColumn(columnXml);
    paper.AddRow(rowXml);
    cell = &paper.InsertAt(0, 0);
    // A known text tells a Display that writes nothing from one that writes the empty text.
    paper.PutText(*cell, u"old");
  }
  // Returns what the grid holds afterwards, so a value that never reaches the grid shows up as
  // "old".
  std::u16string Displayed() {
    cell->Display(paper.TheGrid());
    return paper.Shown(*cell);
  }
  DisplayPaper paper;
  // Points into this struct's own paper, so a copied OneCell would still refer to the cell of the
  // first one.
  Cell* cell;
};

TEST(CellDisplay, ShowsTheValueOfItsKind) {
  OneCell numeric(u"<C N='0' DE='2'/>");
  // The false marks a plain value; true would store it as an override, as in the test of
  // calculated values below.
  numeric.cell->SetNumber(1234.5, false);
  EXPECT_EQ(numeric.Displayed(), u"1,234.50 ");

  OneCell text(u"<C N='0' D='Text'/>");
  text.cell->SetText(bstr_t(u"plain words"), false);
  EXPECT_EQ(text.Displayed(), u"plain words");

  OneCell enumeration(u"<C N='0' D='Enum'/>");
  enumeration.cell->SetEnumValue(bstr_t(u"Second"), false);
  EXPECT_EQ(enumeration.Displayed(), u"Second");

  OneCell date(u"<C N='0' D='Date'/>");
  date.cell->SetDate(bstr_t(u"12/24/2025"), false);
  EXPECT_EQ(date.Displayed(), u"12/24/2025");
}

TEST(CellDisplay, ACalculatedValueIsBlueUnlessTheCellHasAFormat) {
  OneCell plain(u"<C N='0' D='Calc' DE='1'/>");
  plain.cell->SetCalcValue(42, false);
  EXPECT_EQ(plain.Displayed(), u"42.0 ");
  EXPECT_EQ(plain.paper.Setting(*plain.cell, GridSettingForeColor), kBlue);

  OneCell formatted(u"<C N='0' D='Calc' DE='1'/>");
  // Seven empty members put nothing on the grid, yet the format's mere presence is enough to keep
  // the blue away.
  formatted.cell->SetFormat(
      std::make_unique<FormatInfo>(bstr_t(), bstr_t(), bstr_t(), bstr_t(), bstr_t(), bstr_t(), bstr_t()));
  formatted.cell->SetCalcValue(42, false);
  // An arbitrary colour put before the display, so that reading it back proves that Display did
  // not write one.
  formatted.paper.PutSetting(*formatted.cell, GridSettingForeColor, 0x123456);
  EXPECT_EQ(formatted.Displayed(), u"42.0 ");
  EXPECT_EQ(formatted.paper.Setting(*formatted.cell, GridSettingForeColor), 0x123456);

  // Cleared: the empty text, and still the colour.
  OneCell cleared(u"<C N='0' D='Calc'/>");
  cleared.cell->SetDirty(true);
  EXPECT_EQ(cleared.Displayed(), u"");
  EXPECT_EQ(cleared.paper.Setting(*cleared.cell, GridSettingForeColor), kBlue);

  // An override shows through ShowNumber, which leaves the colour alone.
  OneCell overridden(u"<C N='0' D='Calc'/>");
  overridden.cell->SetCalcValue(42, false);
  // The cell now holds both values, and the override wins: 7 is shown and not 42, without decimals
  // because the column gives no DE.
  overridden.cell->SetNumber(7, true);
  overridden.paper.PutSetting(*overridden.cell, GridSettingForeColor, 0x123456);
  EXPECT_EQ(overridden.Displayed(), u"7 ");
  EXPECT_EQ(overridden.paper.Setting(*overridden.cell, GridSettingForeColor), 0x123456);
}

TEST(CellDisplay, ACheckBoxSetsItsCheckStateAndNoText) {
  const struct {
    const char16_t* value;  // null: none, the cell only dirty
    LONG state;
  } cases[] = {{u"1", 1}, {u"0", 2}, {u"yes", 0}, {nullptr, 0}};
  for (const auto& c : cases) {
    OneCell box(u"<C N='0' D='CheckBox'/>");
    // Starting from the checked state makes the writes of 2 and 0 visible. A value that is neither
    // "1" nor "0" gives 0, the same as a dirty box without a value.
    box.paper.PutSetting(*box.cell, GridSettingCheckState, 1);
    if (c.value) {
      box.cell->SetCheckValue(bstr_t(c.value), false);
    } else {
      box.cell->SetDirty(true);
    }
    // The check box speaks through its state alone, so the text from the set-up must survive.
    EXPECT_EQ(box.Displayed(), u"old");
    EXPECT_EQ(box.paper.Setting(*box.cell, GridSettingCheckState), c.state) << (c.value ? Ascii(c.value) : "none");
  }
}

TEST(CellDisplay, ADirtyEmptyCellBlanksTheGridAndACleanOneLeavesIt) {
  // For these types the dirty flag alone decides whether an empty cell writes: a clean one must
  // not wipe what the grid already shows.
  const char16_t* const types[] = {u"Numeric", u"Calc", u"Text", u"Enum", u"Date"};
  for (const char16_t* type : types) {
    OneCell clean(u"<C N='0' D='" + std::u16string(type) + u"'/>");
    EXPECT_EQ(clean.Displayed(), u"old") << Ascii(type);
    OneCell dirty(u"<C N='0' D='" + std::u16string(type) + u"'/>");
    dirty.cell->SetDirty(true);
    EXPECT_EQ(dirty.Displayed(), u"") << Ascii(type);
  }
  // A Formula cell shows only through its formula.
  OneCell formula(u"<C N='0' D='Formula'/>");
  formula.cell->SetDirty(true);
  EXPECT_EQ(formula.Displayed(), u"old");
  // A cleared number over a Numeric cell.
  OneCell cleared(u"<C N='0'/>");
  cleared.cell->SetNumber(5, false);
  // No SetDirty is needed here: SetNumber and Clear together leave the cell in the state that
  // blanks its text.
  cleared.cell->Clear();
  EXPECT_EQ(cleared.Displayed(), u"");
}

TEST(CellDisplay, WritesAlignmentsOtherThanRightCenter) {
  OneCell left(u"<C N='0' D='Text' A='LeftCenter'/>");
  // Both settings start at 3, which neither column asks for, so a 3 read back afterwards means
  // that nothing was written.
  left.paper.PutSetting(*left.cell, GridSettingAlignment, 3);
  left.paper.PutSetting(*left.cell, GridSettingAlignmentB, 3);
  left.Displayed();
  EXPECT_EQ(left.paper.Setting(*left.cell, GridSettingAlignment), kAlignLeftCenter);
  EXPECT_EQ(left.paper.Setting(*left.cell, GridSettingAlignmentB), kAlignLeftCenter);

  // This column gives no A, and its cell stands at RightCenter, the one alignment that Display
  // does not put.
  OneCell right(u"<C N='0'/>");
  right.paper.PutSetting(*right.cell, GridSettingAlignment, 3);
  right.paper.PutSetting(*right.cell, GridSettingAlignmentB, 3);
  right.Displayed();
  EXPECT_EQ(right.paper.Setting(*right.cell, GridSettingAlignment), 3);
  EXPECT_EQ(right.paper.Setting(*right.cell, GridSettingAlignmentB), 3);
}

}  // namespace
