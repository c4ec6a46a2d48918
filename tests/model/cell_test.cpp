/*
 * Pins down how a cell gets its settings and what its setters, clearing and assignment leave
 * behind. Insertion is covered through OneCell, which builds a one-by-one workpaper from a column
 * and a row fragment and inserts the cell at their crossing, so the expectations show which
 * fragment wins for each setting. The value tests mostly use free-standing cells: Hold puts one
 * into a known state, the operation runs, and Holding renders flags and values as one string to
 * compare. Hold passes false for the dirty argument throughout, so a dirty flag seen afterwards
 * comes from the operation itself.
 */
#include "model/cell.h"

#include <gtest/gtest.h>

#include <stdexcept>
#include <string>

#include "model/format_info.h"
#include "model/painter.h"
#include "platform/com/com_error.h"
#include "platform/gdi/device_context.h"
#include "platform/gdi/raster.h"
#include "support/test_workpaper.h"

namespace {

// A COLORREF holds blue in its high byte, then green, then red: 16711680 is 0xFF0000, so blue 255
// with green and red 0.
constexpr COLORREF kLinkBlue = 16711680;

// The raw values of the cells that no store holds.
RawTextArena rawValues;

// One row and one column, entered from the two fragments; the cell at their crossing.
struct OneCell {
  OneCell(std::u16string_view columnXml, std::u16string_view rowXml) : paper(1, 1) {
    paper.AddColumn(columnXml);
    paper.AddRow(rowXml);
  }
  // Column and row are already in the paper by now, because the constructor adds them. The
  // reference is to a cell of this paper, so use it while the OneCell is still in scope.
  Cell& Insert() { return paper.InsertAt(0, 0); }
  TestWorkpaper paper;
};

struct InitCase {
  const char16_t* column;
  const char16_t* row;
  // Codes seen in these tests: 0 Numeric, 1 Calc, 2 Text, 3 Enum, 4 Date. A number such as -2 is
  // taken as it stands.
  LONG type;
  LONG decimals;
  // Without an A attribute the type decides: 7 for Numeric, 4 for Date, 9 for Text. A formula
  // changes that to 7, and an explicit A beats both: Text with M='1' gives 7, and with
  // A='LeftCenter' added gives 1.
  LONG alignment;
  bool readOnly;
  const char16_t* formula;
  // 0 for the column's formula or for no formula, 1 for the row's. SetFormula on the cell itself
  // gives 2.
  LONG formulaOrigin;
  // A row of type Date brings the mask 90/90/0000 even when the column's Text wins the type, as
  // the second case shows.
  const char16_t* editMask;
};

TEST(CellInit, TakesTypeDecimalsAlignmentFormulaAndMaskFromColumnAndRow) {
  // A setting counts as given when its attribute is present, not when its value is non-zero:
  // DE='0' on the row beats the column's DE='2' and yields 0, while a row without DE leaves the 2
  // in place.
  const InitCase cases[] = {
      // Type: the column's unless none, then the row's, then Numeric.
      {u"<C N='0'/>", u"<R N='0' D='Date'/>", 4, 0, 4, false, u"", 0, u"90/90/0000"},
      {u"<C N='0' D='Text'/>", u"<R N='0' D='Date'/>", 2, 0, 9, false, u"", 0, u"90/90/0000"},
      {u"<C N='0'/>", u"<R N='0'/>", 0, 0, 7, false, u"", 0, u""},
      {u"<C N='0' D='-2'/>", u"<R N='0'/>", -2, 0, 9, false, u"", 0, u""},
      // Decimals: the row's when it gives them (0 included).
      {u"<C N='0' DE='2'/>", u"<R N='0' DE='0'/>", 0, 0, 7, false, u"", 0, u""},
      {u"<C N='0' DE='2'/>", u"<R N='0'/>", 0, 2, 7, false, u"", 0, u""},
      // Formula: the row's wins and records origin 1; a formula right-aligns.
      {u"<C N='0' M='1+1'/>", u"<R N='0' M='2+2'/>", 0, 0, 7, false, u"2+2", 1, u""},
      {u"<C N='0' M='1+1'/>", u"<R N='0'/>", 0, 0, 7, false, u"1+1", 0, u""},
      {u"<C N='0' D='Text' M='1'/>", u"<R N='0'/>", 2, 0, 7, false, u"1", 0, u""},
      {u"<C N='0' D='Text' M='1' A='LeftCenter'/>", u"<R N='0'/>", 2, 0, 1, false, u"1", 0, u""},
      {u"<C N='0' D='Calc' A='LeftTop'/>", u"<R N='0'/>", 1, 0, 0, false, u"", 0, u""},
      // Read-only: the column's lock, else the row's.
      {u"<C N='0' E='0'/>", u"<R N='0'/>", 0, 0, 7, true, u"", 0, u""},
      {u"<C N='0'/>", u"<R N='0' E='0'/>", 0, 0, 7, true, u"", 0, u""},
      // Edit mask: the column's when it has one.
      {u"<C N='0'/>", u"<R N='0' EM='99'/>", 0, 0, 7, false, u"", 0, u"99"},
      {u"<C N='0' EM='00'/>", u"<R N='0' EM='99'/>", 0, 0, 7, false, u"", 0, u"00"},
  };
  for (const InitCase& c : cases) {
    // All cases fail on the same source lines, so the trace adds the fragment pair that identifies
    // the case.
    SCOPED_TRACE(Ascii(c.column) + " " + Ascii(c.row));
    OneCell model(c.column, c.row);
    const Cell& cell = model.Insert();
    EXPECT_EQ(cell.GetType(), c.type);
    EXPECT_EQ(cell.GetDecimals(), c.decimals);
    EXPECT_EQ(cell.GetAlignment(), c.alignment);
    EXPECT_EQ(cell.IsReadOnly(), c.readOnly);
    EXPECT_EQ(cell.GetFormula().str(), c.formula);
    EXPECT_EQ(cell.GetFormulaOrigin(), c.formulaOrigin);
    EXPECT_EQ(cell.GetEditMask().str(), c.editMask);
    // These are the N numbers of the row and the column. A cell that took no row or column reports
    // -1 here, so 0 proves that the lookup succeeded.
    EXPECT_EQ(cell.GetGXRow(), 0);
    EXPECT_EQ(cell.GetGXCol(), 0);
    EXPECT_FALSE(cell.IsDirty());
  }
}

struct DefaultValueCase {
  const char16_t* column;
  const char16_t* row;
  // A Calc default goes to the calculated value and not to the number, so these two flags tell
  // apart where a numeric default landed.
  bool hasNumber;
  double number;
  bool hasCalcValue;
  double calcValue;
  const char16_t* text;  // the value of the cell's own kind, "" for the numeric kinds
  bool readOnly;
};

TEST(CellInit, StoresTheDefaultValueByTypeWithoutMarkingDirty) {
  // Defaults are rounded to the cell's decimals, halves away from zero: 2.5 without DE has 0
  // decimals and becomes 3, and 7.25 with DE='1' becomes 7.3, where rounding to even would give 2
  // and 7.2. The third case also shows the row's DV winning over the column's. A Formula cell
  // ignores its default.
  const DefaultValueCase cases[] = {
      {u"<C N='0' D='Calc' DV='12.345' DE='2'/>", u"<R N='0'/>", false, 0, true, 12.35, u"", false},
      {u"<C N='0' DV='2.5'/>", u"<R N='0'/>", true, 3, false, 0, u"", false},
      {u"<C N='0' DV='1'/>", u"<R N='0' DV='7.25' DE='1'/>", true, 7.3, false, 0, u"", false},
      {u"<C N='0' D='Text' DV='abc'/>", u"<R N='0'/>", false, 0, false, 0, u"abc", false},
      {u"<C N='0' D='Enum' DV='2'/>", u"<R N='0'/>", false, 0, false, 0, u"2", false},
      {u"<C N='0' D='Date' DV='01/02/2003'/>", u"<R N='0'/>", false, 0, false, 0, u"01/02/2003", false},
      {u"<C N='0' D='CheckBox' DV='1'/>", u"<R N='0'/>", false, 0, false, 0, u"1", false},
      {u"<C N='0' D='CheckBox' DV='yes'/>", u"<R N='0'/>", false, 0, false, 0, u"", true},
      {u"<C N='0' D='Formula' DV='5'/>", u"<R N='0'/>", false, 0, false, 0, u"", false},
  };
  for (const DefaultValueCase& c : cases) {
    SCOPED_TRACE(Ascii(c.column) + " " + Ascii(c.row));
    OneCell model(c.column, c.row);
    const Cell& cell = model.Insert();
    EXPECT_EQ(cell.HasNumber(), c.hasNumber);
    // Getters return 0 for a value whose flag is off, which is why the unflagged cases expect 0
    // here.
    EXPECT_DOUBLE_EQ(cell.GetNumber(), c.number);
    EXPECT_EQ(cell.HasCalcValue(), c.hasCalcValue);
    EXPECT_DOUBLE_EQ(cell.GetCalcValue(), c.calcValue);
    // Joining the four getters checks two things at once: the right kind has the value and the
    // others answer empty. If GetText also answered for the Enum case, the result would be "22"
    // instead of "2".
    const std::u16string own =
        cell.GetText().str() + cell.GetEnumValue().str() + cell.GetDate().str() + cell.GetCheckValue().str();
    EXPECT_EQ(own, c.text);
    EXPECT_EQ(cell.IsReadOnly(), c.readOnly);
    EXPECT_FALSE(cell.IsDirty());
  }
  // The joined text is empty both for a missing value and for a rejected one. The flag shows that
  // the rejected "yes" still counts as a check value.
  OneCell checkBox(u"<C N='0' D='CheckBox' DV='yes'/>", u"<R N='0'/>");
  EXPECT_TRUE(checkBox.Insert().HasCheckValue());
}

TEST(CellInit, ADefaultThatIsNoNumberFailsTheInsertionAndStoresNothing) {
  // No D is given, so the type is Numeric and "word" has to convert to a number. The failure
  // leaves InsertAt as a ComError, and the position must then have no valid cell.
  OneCell model(u"<C N='0' DV='word'/>", u"<R N='0'/>");
  EXPECT_THROW(model.Insert(), ComError);
  EXPECT_FALSE(model.paper.IsValidCell(model.paper.FindCellByGXLoc(0, 0)));
}

TEST(CellInit, PainterFormatAndHyperlinksFollowTheirPrecedence) {
  // Painter and format have opposite precedence: the row's CD beats the column's, but the column's
  // FI beats the row's. Both fragments carry both elements so that each winner shows.
  OneCell both(u"<C N='0'><CD UL='65280'/><FI BC='255'/></C>",
               u"<R N='0'><CD UR='255'/><FI BC='65280'/><HL T='Sheet2' L='Next'/></R>");
  const Cell& cell = both.Insert();
  const Row& row = *both.paper.RowByNumber(0);
  ASSERT_NE(cell.GetPainter(), nullptr);
  // The cell needs a painter of its own because its hyperlink turns on the LL marker. On a shared
  // painter that marker would also appear on the row, which the check on the row's LL rules out.
  EXPECT_NE(cell.GetPainter(), row.GetPainter());
  EXPECT_FALSE(cell.GetPainter()->IsMarkerOn(kMarkerUL));  // the row's clone replaced the column's
  EXPECT_EQ(cell.GetPainter()->MarkerColour(kMarkerUR), 255u);
  EXPECT_EQ(cell.GetPainter()->MarkerColour(kMarkerLL), kLinkBlue);
  EXPECT_FALSE(row.GetPainter()->IsMarkerOn(kMarkerLL));
  ASSERT_NE(cell.GetFormat(), nullptr);
  EXPECT_EQ(cell.GetFormat()->BC.str(), u"255");  // the column's format wins
  // The format is a copy too, so the cell and the column do not share one object.
  EXPECT_NE(cell.GetFormat(), both.paper.ColumnByNumber(0)->GetFormat());
  ASSERT_EQ(cell.GetNumLinks(), 1);
  // L supplies the link's text and T its target.
  EXPECT_EQ(cell.GetLinkText(0).str(), u"Next");
  EXPECT_EQ(cell.GetLinkTarget(0).str(), u"Sheet2");

  // With no FI on the column the row's format is used. With no CD and no HL the cell gets neither
  // painter nor links.
  OneCell rowOnly(u"<C N='0'/>", u"<R N='0'><FI BC='65280'/></R>");
  const Cell& plain = rowOnly.Insert();
  ASSERT_NE(plain.GetFormat(), nullptr);
  EXPECT_EQ(plain.GetFormat()->BC.str(), u"65280");
  EXPECT_EQ(plain.GetPainter(), nullptr);
  EXPECT_FALSE(plain.HasLinks());
}

TEST(CellInit, OutlineParentFlagComesFromTheRow) {
  OneCell parent(u"<C N='0'/>", u"<R N='0' SP='1'/>");
  EXPECT_TRUE(parent.Insert().IsOutlineParent());
  OneCell plain(u"<C N='0'/>", u"<R N='0'/>");
  EXPECT_FALSE(plain.Insert().IsOutlineParent());
}

TEST(CellInit, CellsThatInitNeverReachedHoldFixedDefaults) {
  TestWorkpaper paper(1, 1);
  const Cell* cells[] = {&*paper.InsertCellByFlexLoc(0, 0)};  // a position without Row and Column
  // Building a cell with a position sets its grid row and column, but not its GX numbers, which
  // stay at -1. Type 7 is also what an unknown type name gives.
  const Cell key(3, 4, nullptr);
  const Cell slot;
  for (const Cell* cell : {cells[0], &key, &slot}) {
    EXPECT_EQ(cell->GetGXRow(), -1);
    EXPECT_EQ(cell->GetGXCol(), -1);
    EXPECT_EQ(cell->GetType(), 7);
    EXPECT_FALSE(cell->IsReadOnly());
    EXPECT_EQ(cell->GetDecimals(), 0);
    EXPECT_EQ(cell->GetAlignment(), 9);
    EXPECT_EQ(cell->GetFormulaOrigin(), 0);
  }
  EXPECT_EQ(key.GetGridRow(), 3);
  EXPECT_EQ(key.GetGridCol(), 4);
  EXPECT_FALSE(key.IsEmptySlot());
  EXPECT_TRUE(slot.IsEmptySlot());
}

// --- Values ---

enum class Kind { kNone, kNumber, kCalc, kOverride, kText, kEnum, kDate, kCheck, kNumberAndText };

// Cells are copied only by assignment, so the helper fills one in place.
void Hold(Cell& cell, Kind kind) {
  // The raw value is set for kNone as well, so clearing can be seen to remove it even when the
  // cell holds no value.
  cell.SetRawValue(rawValues.Keep(u"raw"));
  switch (kind) {
    case Kind::kNone:
      break;
    case Kind::kNumber:
      cell.SetNumber(5, false);
      break;
    case Kind::kCalc:
      cell.SetCalcValue(4, false);
      break;
    case Kind::kOverride:
      // An override is a number on top of a calculated value, and both are kept: this cell holds 5
      // over 4. A number alone, as in kNumber, is not an override.
      cell.SetCalcValue(4, false);
      cell.SetNumber(5, false);
      break;
    case Kind::kText:
      cell.SetText(bstr_t(u"t"), false);
      break;
    case Kind::kEnum:
      cell.SetEnumValue(bstr_t(u"e"), false);
      break;
    case Kind::kDate:
      cell.SetDate(bstr_t(u"d"), false);
      break;
    case Kind::kCheck:
      cell.SetCheckValue(bstr_t(u"1"), false);
      break;
    case Kind::kNumberAndText:
      cell.SetNumber(5, false);
      cell.SetText(bstr_t(u"t"), false);
      break;
  }
}

// What a cell holds, as one comparable text: the set flags with their values.
std::u16string Holding(const Cell& cell) {
  // The parts come in a fixed order, so the string does not depend on the order of the setter
  // calls. A flagged but empty text shows as text '' and an absent one adds nothing, which keeps
  // the two apart.
  std::u16string out;
  if (cell.HasNumber()) out += u"number " + VarStrFromR8(cell.GetNumber()) + u";";
  if (cell.HasCalcValue()) out += u"calc " + VarStrFromR8(cell.GetCalcValue()) + u";";
  if (cell.HasText()) out += u"text '" + cell.GetText().str() + u"';";
  if (cell.HasEnumValue()) out += u"enum '" + cell.GetEnumValue().str() + u"';";
  if (cell.HasDate()) out += u"date '" + cell.GetDate().str() + u"';";
  if (cell.HasCheckValue()) out += u"check '" + cell.GetCheckValue().str() + u"';";
  return out;
}

// What clearing leaves depends on the kind. A number loses its flag, text, enum and date stay
// flagged with an empty value, and a check value becomes "0". With a number and a text present,
// one call removes the number and leaves the text.
TEST(CellClear, ClearsTheFirstKindOfValueAndTheRawValue) {
  struct Case {
    Kind kind;
    const char16_t* after;
    // Removing just a raw value does not count as a change: kNone loses its raw value and stays
    // clean.
    bool dirty;
  } cases[] = {
      {Kind::kNumber, u"", true},
      {Kind::kCalc, u"number 0;calc 4;", true},  // a zero override covers the calculated value
      {Kind::kOverride, u"calc 4;", true},
      {Kind::kText, u"text '';", true},
      {Kind::kEnum, u"enum '';", true},
      {Kind::kDate, u"date '';", true},
      {Kind::kCheck, u"check '0';", true},
      {Kind::kNumberAndText, u"text 't';", true},
      {Kind::kNone, u"", false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(static_cast<int>(c.kind));
    Cell cell(1, 1, nullptr);
    Hold(cell, c.kind);
    cell.Clear();
    EXPECT_EQ(Holding(cell), c.after);
    EXPECT_EQ(cell.IsDirty(), c.dirty);
    EXPECT_EQ(cell.GetRawValue().str(), u"");
  }
}

// A text value and an enum value share a field until a cell holds both, whichever came first.
TEST(CellValues, ATextAndAnEnumValueAreKeptSideBySide) {
  for (const bool enumFirst : {true, false}) {
    SCOPED_TRACE(enumFirst);
    Cell cell(1, 1, nullptr);
    if (enumFirst) cell.SetEnumValue(bstr_t(u"e"), false);
    cell.SetText(bstr_t(u"t"), false);
    if (!enumFirst) cell.SetEnumValue(bstr_t(u"e"), false);
    EXPECT_EQ(Holding(cell), u"text 't';enum 'e';");

    // Assignment must give the copy its own storage for both values. New values are written to the
    // copy and the source is read again, which would expose shared storage.
    Cell copy;
    copy = cell;
    copy.SetEnumValue(bstr_t(u"f"), false);
    copy.SetText(bstr_t(u"u"), false);
    EXPECT_EQ(Holding(copy), u"text 'u';enum 'f';");
    EXPECT_EQ(Holding(cell), u"text 't';enum 'e';");
    // Text comes before enum in the clearing order, so the enum value survives this call.
    cell.Clear();
    EXPECT_EQ(Holding(cell), u"text '';enum 'e';");
  }
}

// The holdings go from "calc 4;" to "number 0;calc 4;" and back to "calc 4;". The second call
// finds a number first and removes it, which uncovers the calculated value again.
TEST(CellClear, SecondClearOfACalcCellRemovesItsZeroOverride) {
  Cell cell(1, 1, nullptr);
  Hold(cell, Kind::kCalc);
  cell.Clear();
  EXPECT_TRUE(cell.HasOverride());
  cell.Clear();
  EXPECT_FALSE(cell.HasOverride());
  EXPECT_EQ(Holding(cell), u"calc 4;");
}

TEST(CellOverride, ClearOverrideActsOnlyOnAnOverride) {
  Cell number(1, 1, nullptr);
  Hold(number, Kind::kNumber);
  EXPECT_FALSE(number.HasOverride());
  // A refused call returns false and must leave both the number and the dirty flag as they were.
  EXPECT_FALSE(number.ClearOverride());
  EXPECT_EQ(Holding(number), u"number 5;");
  EXPECT_FALSE(number.IsDirty());

  Cell overridden(1, 1, nullptr);
  Hold(overridden, Kind::kOverride);
  EXPECT_TRUE(overridden.HasOverride());
  EXPECT_TRUE(overridden.ClearOverride());
  EXPECT_EQ(Holding(overridden), u"calc 4;");
  // Hold left the cell clean, so ClearOverride itself set the flag.
  EXPECT_TRUE(overridden.IsDirty());
  EXPECT_FALSE(overridden.ClearOverride());
}

TEST(CellValues, GettersAnswerNothingUnflaggedOnlyMarkDirtySetsDirty) {
  Cell cell(1, 1, nullptr);
  EXPECT_EQ(cell.GetNumber(), 0.0);
  EXPECT_EQ(cell.GetText().str(), u"");
  EXPECT_EQ(cell.GetDate().str(), u"");
  EXPECT_EQ(cell.GetCheckValue().str(), u"");
  cell.SetText(bstr_t(u"a"), false);
  EXPECT_FALSE(cell.IsDirty());
  // The second argument asks for the dirty mark. False means leave the flag alone, not reset it,
  // as the SetNumber call below shows; SetDirty(false) is what resets it.
  cell.SetDate(bstr_t(u"d"), true);
  EXPECT_TRUE(cell.IsDirty());
  cell.SetNumber(2, false);
  EXPECT_TRUE(cell.IsDirty());  // no setter clears the flag
  cell.SetDirty(false);
  EXPECT_FALSE(cell.IsDirty());
}

TEST(CellValues, CheckValueKeepsOnlyZeroOrOneAndLocksTheCellOtherwise) {
  // The comparison is exact and nothing is trimmed, so " 1" is rejected like "yes". A rejected
  // text is stored as empty, still sets the value flag and makes the cell read-only.
  struct Case {
    const char16_t* text;
    const char16_t* stored;
    bool readOnly;
  } cases[] = {{u"0", u"0", false}, {u"1", u"1", false}, {u"yes", u"", true}, {u"", u"", true}, {u" 1", u"", true}};
  for (const Case& c : cases) {
    SCOPED_TRACE(Ascii(c.text));
    Cell cell(1, 1, nullptr);
    cell.SetCheckValue(bstr_t(c.text), false);
    EXPECT_TRUE(cell.HasCheckValue());
    EXPECT_EQ(cell.GetCheckValue().str(), c.stored);
    EXPECT_EQ(cell.IsReadOnly(), c.readOnly);
  }
}

TEST(CellSettings, SetTypeParsesNamesAndNumbersAndSetFormulaMakesItOwn) {
  Cell cell(1, 1, nullptr);
  cell.SetType(bstr_t(u"Enum"));
  EXPECT_EQ(cell.GetType(), 3);
  // Type names are case-sensitive: "enum" is not "Enum" and falls to 7.
  cell.SetType(bstr_t(u"enum"));
  EXPECT_EQ(cell.GetType(), 7);
  cell.SetFormula(bstr_t(u"ROW(1)"));
  EXPECT_EQ(cell.GetFormulaOrigin(), 2);
}

TEST(CellSettings, SetAlignmentPutsTheCodeOnItsGridCellAtOnce) {
  OneCell model(u"<C N='0'/>", u"<R N='0'/>");
  Cell& cell = model.Insert();
  IGridControl& grid = model.paper.Grid();
  // The grid is addressed by grid row and column, which are separate from the GX numbers of the
  // cell.
  const variant_t row(static_cast<int>(cell.GetGridRow()));
  const variant_t col(static_cast<int>(cell.GetGridCol()));
  // Read beforehand so that the later check compares with the grid's own starting value:
  // SetAlignment must write GridSettingAlignment and leave this second setting alone.
  const LONG setting4Before = grid.GetGridCellProperty(GridSettingAlignmentB, row, col).ToLong();
  cell.SetAlignment(bstr_t(u"CenterTop"));
  EXPECT_EQ(cell.GetAlignment(), 3);
  EXPECT_EQ(cell.GetAlignmentName().str(), u"CenterTop");
  EXPECT_EQ(grid.GetGridCellProperty(GridSettingAlignment, row, col).ToLong(), 3);
  EXPECT_EQ(grid.GetGridCellProperty(GridSettingAlignmentB, row, col).ToLong(), setting4Before);
  // "12" is not accepted as an alignment code, so both the cell and the grid go to 9 and the
  // earlier 3 is not kept.
  cell.SetAlignment(bstr_t(u"12"));
  EXPECT_EQ(cell.GetAlignment(), 9);
  EXPECT_EQ(grid.GetGridCellProperty(GridSettingAlignment, row, col).ToLong(), 9);
}

TEST(CellSettings, ReadEnumItemsBuildsTheComboListAndTheItemMap) {
  Cell cell(1, 1, nullptr);
  // Direct CI children alone count, so "deep" inside x is skipped, and an item's text includes
  // that of nested elements, so Hi<b>gh</b> reads as High. The repeated V='1' stays twice in the
  // combo list, in document order, but the map keeps the last text: three list entries, two keys.
  cell.ReadEnumItems(
      ParseElement(
          u"<CL><CI V='1'>Low</CI><x><CI V='9'>deep</CI></x><CI V='2'>Hi<b>gh</b></CI><CI V='1'>Again</CI></CL>")
          .get());
  EXPECT_EQ(cell.GetComboList().str(), u"#1;Low|#2;High|#1;Again");
  ASSERT_NE(cell.GetEnumItems(), nullptr);
  EXPECT_EQ(cell.GetEnumItems()->size(), 2u);
  EXPECT_EQ(cell.GetEnumItems()->at(bstr_t(u"1")).str(), u"Again");
  EXPECT_EQ(cell.GetEnumItems()->at(bstr_t(u"2")).str(), u"High");

  Cell none(1, 1, nullptr);
  none.ReadEnumItems(ParseElement(u"<CL/>").get());
  EXPECT_EQ(none.GetComboList().str(), u"");
}

TEST(CellLinks, LinkIndexesOutsideTheListAnswerEmpty) {
  Cell cell(1, 1, nullptr);
  // The first member is the link's text and the second its target.
  cell.AddHyperlink({bstr_t(u"a"), bstr_t(u"A")});
  cell.AddHyperlink({bstr_t(u"b"), bstr_t(u"B")});
  EXPECT_EQ(cell.GetNumLinks(), 2);
  EXPECT_EQ(cell.GetLinkTarget(1).str(), u"B");
  // With two links the valid indexes are 0 and 1. The probes are one below, one past the end and
  // the largest LONG, and each must answer empty instead of throwing.
  for (LONG index : {-1, 2, 0x7FFFFFFF}) {
    EXPECT_EQ(cell.GetLinkText(index).str(), u"");
    EXPECT_EQ(cell.GetLinkTarget(index).str(), u"");
  }
}

TEST(CellPainter, SetPainterMarksLinkedCellsAndIgnoresNull) {
  Cell cell(1, 1, nullptr);
  cell.SetPainter(std::make_unique<SingleLiner>());
  EXPECT_FALSE(cell.GetPainter()->IsMarkerOn(kMarkerLL));
  Painter* first = cell.GetPainter();
  // Null does not remove the painter; the pointer comparison shows that the same object stays in
  // place.
  cell.SetPainter(nullptr);
  EXPECT_EQ(cell.GetPainter(), first);

  // The link is added before the new painter is set, so SetPainter has to notice existing links
  // and turn on the LL marker itself.
  cell.AddHyperlink({bstr_t(u"a"), bstr_t(u"A")});
  cell.SetPainter(std::make_unique<Painter>());
  EXPECT_EQ(cell.GetPainter()->MarkerColour(kMarkerLL), kLinkBlue);
}

// Throws from Paint so that the test can show Cell::Paint letting no exception out to its caller.
class ThrowingPainter : public Painter {
 public:
  std::unique_ptr<Painter> Clone() const override { return std::make_unique<ThrowingPainter>(); }
  void Paint(HDC, LONG, LONG, LONG, LONG, LONG, LONG) const override { throw std::runtime_error("no pen"); }
};

TEST(CellPainter, PaintHandsOverTheRectangleReorderedAndSwallowsFailures) {
  Raster raster(60, 60);
  HDC dc = CreateRasterDC(&raster);
  Cell cell(1, 1, nullptr);
  cell.Paint(dc, 10, 20, 50, 40);  // no painter: nothing
  EXPECT_EQ(raster.Pixel(10, 38), RGB(255, 255, 255));
  cell.SetPainter(std::make_unique<SingleLiner>());
  cell.Paint(dc, 10, 20, 50, 40);  // left, top, right, bottom
  // With left 10, right 50 and bottom 40 the line lies at y 38 and runs from x 10 to 49. The right
  // edge is exclusive, so x 50 stays white; swapped coordinates would miss these pixels.
  EXPECT_EQ(raster.Pixel(10, 38), RGB(0, 0, 0));
  EXPECT_EQ(raster.Pixel(49, 38), RGB(0, 0, 0));
  EXPECT_EQ(raster.Pixel(50, 38), RGB(255, 255, 255));

  Cell failing(1, 1, nullptr);
  failing.SetPainter(std::make_unique<ThrowingPainter>());
  EXPECT_NO_THROW(failing.Paint(dc, 0, 0, 10, 10));
  // The context was created over the address of raster, so it is released while raster is still in
  // scope.
  DeleteDC(dc);
}

TEST(CellAssignment, CopiesAllButRawValueKeepingAPainterTheSourceLacks) {
  Cell source(2, 3, nullptr);
  source.SetNumber(7, true);
  source.SetDate(bstr_t(u"01/01/2001"), false);
  source.SetFormula(bstr_t(u"1+1"));
  source.SetRawValue(rawValues.Keep(u"source raw"));
  source.SetObjectName(bstr_t(u"Obj"));
  source.AddMemberValue(bstr_t(u"m0"));
  // The third argument is the one read back as BC.
  source.SetFormat(
      std::make_unique<FormatInfo>(bstr_t(), bstr_t(), bstr_t(u"255"), bstr_t(), bstr_t(), bstr_t(), bstr_t()));

  Cell target;
  // The target starts with a raw value and a painter different from the source's state, so a wrong
  // copy or a lost painter would show.
  target.SetRawValue(rawValues.Keep(u"kept raw"));
  target.SetPainter(std::make_unique<OverLiner>());
  Painter* ownPainter = target.GetPainter();
  target = source;
  EXPECT_EQ(target.GetGridRow(), 2);
  EXPECT_EQ(target.GetGridCol(), 3);
  EXPECT_FALSE(target.IsEmptySlot());
  EXPECT_EQ(Holding(target), u"number 7;date '01/01/2001';");
  // The dirty flag travels with the values: the source got it from SetNumber(7, true).
  EXPECT_TRUE(target.IsDirty());
  EXPECT_EQ(target.GetFormula().str(), u"1+1");
  EXPECT_EQ(target.GetFormulaOrigin(), 2);
  EXPECT_EQ(target.GetObjectName().str(), u"Obj");
  ASSERT_NE(target.GetMemberValues(), nullptr);
  EXPECT_EQ(target.GetMemberValues()->size(), 1u);
  EXPECT_EQ(target.GetRawValue().str(), u"kept raw");
  // The source has no painter, so the target keeps the very same object, not a clone of it.
  EXPECT_EQ(target.GetPainter(), ownPainter);
  ASSERT_NE(target.GetFormat(), nullptr);
  EXPECT_NE(target.GetFormat(), source.GetFormat());
  EXPECT_EQ(target.GetFormat()->BC.str(), u"255");

  // A source with a painter gives a clone; one without a format takes the target's away.
  Cell painted(2, 3, nullptr);
  painted.SetPainter(std::make_unique<LeftLiner>());
  target = painted;
  ASSERT_NE(target.GetPainter(), nullptr);
  EXPECT_NE(target.GetPainter(), painted.GetPainter());
  // The cast proves that the clone keeps the concrete painter class and is not cut down to a plain
  // Painter.
  EXPECT_NE(dynamic_cast<LeftLiner*>(target.GetPainter()), nullptr);
  // Unlike the painter, a missing format, object name or date in the source overwrites what the
  // target had.
  EXPECT_EQ(target.GetFormat(), nullptr);
  EXPECT_EQ(target.GetObjectName().str(), u"");
  EXPECT_EQ(target.GetDate().str(), u"");
}

}  // namespace
