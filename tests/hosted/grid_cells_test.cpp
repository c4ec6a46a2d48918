// The grid's counts, cells, settings over rectangles, rows and columns, as the control reads
// them back.
#include <chrono>
#include <functional>
#include <map>
#include <random>
#include <string>
#include <tuple>

#include "platform/com/com_error.h"
#include "support/grid_test_fixture.h"

namespace {

// Runs the grid through the calls a control makes: each test sizes it with Shape, puts texts or
// settings, and compares what the Get calls answer afterwards. A cell without a setting of its own
// answers the column's or the grid's, so many tests mix range puts, count changes and clears to
// see which layer wins. Refusals are compared as HRESULTs through FailureOf, which runs a call,
// turns a thrown ComError into its code and answers S_OK when the call returns. An exception of
// another type passes through it and fails the test.
HRESULT FailureOf(const std::function<void()>& call) {
  try {
    call();
  } catch (const ComError& error) {
    return error.Error();
  }
  return S_OK;
}

// Adds nothing to GridTest; the type gives these tests a suite name of their own.
class GridCellsTest : public GridTest {};

TEST_F(GridCellsTest, CountsReadBackAndSmallerCountsDropRowsAndColumns) {
  Shape(5, 4);
  EXPECT_EQ(Grid().GetGridRowCount(), 5);
  EXPECT_EQ(Grid().GetGridColumnCount(), 4);
  EXPECT_EQ(Grid().GetGridFixedRowCount(), 1);
  EXPECT_EQ(Grid().GetGridFixedColumnCount(), 1);

  // Cell (4, 3) is the last one of the 5 by 4 grid, so the smaller counts cut off both its row and
  // its column. Growing back has to bring an empty text and the default height, not the values
  // from before the cut.
  Grid().PutGridCellText(4, 3, bstr_t(u"last"));
  Grid().PutGridRowHeight(4, 40);
  Grid().PutGridRowCount(3);
  Grid().PutGridColumnCount(2);
  Grid().PutGridRowCount(5);
  Grid().PutGridColumnCount(4);
  EXPECT_EQ(Text(4, 3), u"");
  EXPECT_EQ(Grid().GetGridRowHeight(4), kGridDefaultRowHeight);
}

TEST_F(GridCellsTest, CountsOutsideTheLimitsFailAndChangeNothing) {
  Shape(3, 100);
  // Each entry breaks one limit. The last passes the row limit taken alone and is refused only for
  // rows times columns, so the check has to use the column count already in the grid.
  const std::function<void()> puts[] = {
      [&] { Grid().PutGridRowCount(-1); },
      [&] { Grid().PutGridColumnCount(-1); },
      [&] { Grid().PutGridRowCount(GridCellStore::kMaxRows + 1); },
      [&] { Grid().PutGridColumnCount(GridCellStore::kMaxColumns + 1); },
      [&] { Grid().PutGridRowCount(GridCellStore::kMaxRows); },  // with 100 columns: too many cells
  };
  for (const auto& put : puts) EXPECT_EQ(Hr(FailureOf(put)), Hr(E_INVALIDARG));
  // The counts still read 3 and 100 after five refusals, so a put has to check its argument before
  // it drops or adds anything.
  EXPECT_EQ(Grid().GetGridRowCount(), 3);
  EXPECT_EQ(Grid().GetGridColumnCount(), 100);
  // Zero is the lowest count taken, next to the -1 refused above; it leaves a grid without rows,
  // not an error.
  Grid().PutGridRowCount(0);
  EXPECT_EQ(Grid().GetGridRowCount(), 0);
}

TEST_F(GridCellsTest, EveryPositionOperationRefusesPositionsOutsideTheGrid) {
  Shape(3, 4);
  const variant_t missing = vtMissing;
  using Call = std::function<void(LONG)>;
  // The name goes into the failure message only, since one loop runs all the calls and the
  // expectation's line would not tell which one failed.
  struct Case {
    const char* name;
    Call call;
  };
  // Each call takes the position under test; the other coordinate is a valid one.
  const Case rowCases[] = {
      {"GetGridCellText", [&](LONG r) { Grid().GetGridCellText(r, 1); }},
      {"PutGridCellText", [&](LONG r) { Grid().PutGridCellText(r, 1, bstr_t(u"x")); }},
      {"GetGridCellValue", [&](LONG r) { Grid().GetGridCellValue(r, 1); }},
      {"GetGridCellProperty", [&](LONG r) { Grid().GetGridCellProperty(0, I4(r), I4(1)); }},
      {"PutGridCellProperty", [&](LONG r) { Grid().PutGridCellProperty(0, I4(r), I4(1), I4(r), I4(1), I4(1)); }},
      {"GridSelect", [&](LONG r) { Grid().GridSelect(r, 1); }},
      {"GridSelect, second corner", [&](LONG r) { Grid().GridSelect(1, 1, I4(r), I4(1)); }},
      {"PutGridCurrentRow", [&](LONG r) { Grid().PutGridCurrentRow(r); }},
      {"PutGridRowHeight", [&](LONG r) { Grid().PutGridRowHeight(r, 20); }},
      {"GetGridRowHidden", [&](LONG r) { Grid().GetGridRowHidden(r); }},
      {"PutGridRowOutlineLevel", [&](LONG r) { Grid().PutGridRowOutlineLevel(r, 1); }},
      {"PutGridRowOutlineState", [&](LONG r) { Grid().PutGridRowOutlineState(r, 2); }},
      {"PutGridRowOption", [&](LONG r) { Grid().PutGridRowOption(r, VARIANT_TRUE); }},
  };
  // PutGridColumnAlignment takes -1 to mean all columns, so its entry turns the -1 under test into
  // -2, which names no column.
  const Case columnCases[] = {
      {"GetGridCellText", [&](LONG c) { Grid().GetGridCellText(1, c); }},
      {"PutGridCellProperty", [&](LONG c) { Grid().PutGridCellProperty(0, I4(1), I4(c), missing, missing, I4(1)); }},
      {"GridSelect", [&](LONG c) { Grid().GridSelect(1, c); }},
      {"PutGridCurrentColumn", [&](LONG c) { Grid().PutGridCurrentColumn(c); }},
      {"PutGridColumnHidden", [&](LONG c) { Grid().PutGridColumnHidden(c, VARIANT_TRUE); }},
      {"GetGridColumnWidth", [&](LONG c) { Grid().GetGridColumnWidth(c); }},
      {"PutGridColumnAlignment", [&](LONG c) { Grid().PutGridColumnAlignment(c == -1 ? -2 : c, 1); }},
      {"PutGridColumnEditMask", [&](LONG c) { Grid().PutGridColumnEditMask(c, bstr_t(u"#")); }},
      {"PutGridColumnComboList", [&](LONG c) { Grid().PutGridColumnComboList(c, bstr_t(u"a|b")); }},
      {"GridAutoSize", [&](LONG c) { Grid().GridAutoSize(c); }},
  };
  // The positions tried are the nearest ones outside: with 3 rows numbered 0 to 2 these are -1 and
  // 3, and with 4 columns numbered 0 to 3 they are -1 and 4. An off-by-one in a bounds check shows
  // at the upper one.
  for (const Case& test : rowCases)
    for (LONG row : {-1, 3})
      EXPECT_EQ(Hr(FailureOf([&] { test.call(row); })), Hr(DISP_E_BADINDEX)) << test.name << " at row " << row;
  for (const Case& test : columnCases)
    for (LONG col : {-1, 4})
      EXPECT_EQ(Hr(FailureOf([&] { test.call(col); })), Hr(DISP_E_BADINDEX)) << test.name << " at column " << col;
  // The refused puts aimed at row 1 or column 1 have left no text behind, and the refused
  // selections and moves of the current cell have raised no event: the check comes before any
  // effect.
  EXPECT_EQ(Text(1, 1), u"");
  EXPECT_TRUE(EventNames().empty());
}

TEST_F(GridCellsTest, TextsAreStoredPerCellAndSharedWithSettingZero) {
  Shape(3, 3);
  EXPECT_EQ(Text(2, 2), u"");
  Grid().PutGridCellText(1, 2, bstr_t(u"twelve"));
  EXPECT_EQ(Text(1, 2), u"twelve");
  // The cell text and the text setting are one value seen through two calls. The text goes in by
  // one and is read by the other here, and the other way round below with a rectangle over two
  // cells of row 2.
  EXPECT_EQ(Grid().GetGridCellProperty(GridSettingText, I4(1), I4(2)).ToBstr(), u"twelve");
  Grid().PutGridCellProperty(GridSettingText, I4(2), I4(1), I4(2), I4(2), variant_t(u"row two"));
  EXPECT_EQ(Text(2, 1), u"row two");
  EXPECT_EQ(Text(2, 2), u"row two");

  // The current row and column are put one at a time and together choose the cell that the
  // current-cell text works on, here (0, 2).
  Grid().PutGridCurrentRow(0);
  Grid().PutGridCurrentColumn(2);
  Grid().PutGridCurrentCellText(bstr_t(u"label"));
  EXPECT_EQ(Text(0, 2), u"label");
  EXPECT_EQ(Grid().GetGridCurrentCellText(), u"label");
}

TEST_F(GridCellsTest, CellValueReadsDisplayTextsAndAnswersZeroForTheRest) {
  Shape(2, 2);
  // Reading a value accepts display forms: a thousands separator, blanks on either side, an
  // exponent, and brackets for a negative, so "(1.00)" gives -1. A text that is no number gives 0
  // and no error, which a caller cannot tell from a real zero.
  const struct {
    const char16_t* text;
    double value;
  } cases[] = {
      {u"1,234.50 ", 1234.5}, {u"(1.00)", -1}, {u"abc", 0}, {u"", 0}, {u"  -7.25", -7.25}, {u"1E+3", 1000},
  };
  // Every text goes into the same cell, so each value must follow from the newest text and not
  // from one worked out for the text before.
  for (const auto& c : cases) {
    Grid().PutGridCellText(1, 1, bstr_t(c.text));
    EXPECT_DOUBLE_EQ(Grid().GetGridCellValue(1, 1), c.value) << Narrow(c.text);
  }
  EXPECT_DOUBLE_EQ(Grid().GetGridCellValue(0, 0), 0);  // never written
}

TEST_F(GridCellsTest, APutOverARectangleReadsBackInEachCellAndNowhereElse) {
  Shape(5, 5);
  Grid().PutGridCellProperty(GridSettingBackColor, I4(1), I4(1), I4(3), I4(2), I4(0xCCFFFF));
  for (LONG row = 0; row < 5; ++row) {
    for (LONG col = 0; col < 5; ++col) {
      // Both corners belong to the rectangle: rows 1 to 3 and columns 1 to 2 make 6 of the 25
      // cells. The loops visit all 25, so a put that spills over an edge shows as well as one that
      // falls short.
      bool inside = row >= 1 && row <= 3 && col >= 1 && col <= 2;
      variant_t value = Grid().GetGridCellProperty(GridSettingBackColor, I4(row), I4(col), I4(row), I4(col));
      EXPECT_EQ(value.vt, VT_I4);
      EXPECT_EQ(value.lVal, inside ? 0xCCFFFF : 0xFFFFFF) << row << ", " << col;
    }
  }
  // A rectangle read answers its top-left cell, in whichever order the corners come.
  Grid().PutGridCellProperty(GridSettingForeColor, I4(1), I4(1), vtMissing, vtMissing, I4(255));
  // Cell (4, 4) has no colour put and would answer 0, so 255 from both reads shows that the
  // corners are put in order before the cell is chosen.
  EXPECT_EQ(Grid().GetGridCellProperty(GridSettingForeColor, I4(1), I4(1), I4(4), I4(4)).lVal, 255);
  EXPECT_EQ(Grid().GetGridCellProperty(GridSettingForeColor, I4(4), I4(4), I4(1), I4(1)).lVal, 255);
}

// A put treats reversed corners differently from a read: it does not swap them but does nothing.
// The order has to be looked at before the bounds, because column 1 lies outside this one-column
// grid and would otherwise fail with DISP_E_BADINDEX.
TEST_F(GridCellsTest, AReversedRectangleDoesNothingAndSucceedsEvenOutside) {
  Shape(3, 1);
  // The bounds a row format computes on a grid without data columns: col1 = 1, col2 = 0.
  Grid().PutGridCellProperty(GridSettingFontName, I4(1), I4(1), I4(1), I4(0), variant_t(u"Courier New"));
  // The first put was reversed in its columns, this one in its rows; either is enough to make the
  // rectangle empty.
  Grid().PutGridCellProperty(GridSettingBackColor, I4(2), I4(0), I4(1), I4(0), I4(1));
  EXPECT_EQ(Grid().GetGridCellProperty(GridSettingFontName, I4(1), I4(0)).ToBstr(), u"Arial");
  EXPECT_EQ(Grid().GetGridCellProperty(GridSettingBackColor, I4(2), I4(0)).lVal, 0xFFFFFF);
}

TEST_F(GridCellsTest, EachSettingAnswersItsOwnTypeAndItsDefault) {
  Shape(3, 3);
  // These four puts move defaults away from their initial values, so the table below can tell a
  // cell that follows the grid or its column from one that answers a constant. Background
  // 0xABCDEF, for example, has to read as 11259375.
  Grid().PutGridBackColor(0xABCDEF);
  Grid().PutGridFontBold(1);
  Grid().PutGridColumnAlignment(-1, 7);
  Grid().PutGridColumnFixedAlignment(2, 4);
  const struct {
    LONG setting;
    LONG row;
    VARTYPE type;
    const char16_t* text;  // the default read as text
  } defaults[] = {
      {GridSettingText, 1, VT_BSTR, u""},
      {GridSettingAlignment, 1, VT_I4, u"7"},
      {GridSettingAlignmentB, 0, VT_I4, u"4"},
      {GridSettingCleared, 1, VT_EMPTY, u""},
      {GridSettingCheckState, 1, VT_I4, u"0"},
      {GridSettingBackColor, 1, VT_I4, u"11259375"},
      {GridSettingForeColor, 1, VT_I4, u"0"},
      {GridSetting8, 1, VT_I4, u"0"},
      {GridSetting9, 1, VT_I4, u"0"},
      {GridSettingFontName, 1, VT_BSTR, u"Arial"},
      {GridSettingFontSize, 1, VT_R4, u"8"},
      {GridSettingBold, 1, VT_BOOL, u"True"},
      {GridSettingItalic, 1, VT_BOOL, u"False"},
  };
  for (const auto& d : defaults) {
    // Column 2 is read because the fixed alignment was put for that column alone; row 0 picks up
    // its 4, while the ordinary alignment 7 was put for all columns and is read in row 1.
    variant_t value = Grid().GetGridCellProperty(d.setting, I4(d.row), I4(2));
    EXPECT_EQ(value.vt, d.type) << "setting " << d.setting;
    // A boolean is compared by whether boolVal is non-zero, not as text, and an empty variant by
    // its type alone.
    if (d.type == VT_BOOL) {
      EXPECT_EQ(value.boolVal != 0, std::u16string(d.text) == u"True") << "setting " << d.setting;
    } else if (d.type != VT_EMPTY) {
      EXPECT_EQ(value.ToBstr(), d.text) << "setting " << d.setting;
    }
  }

  // Puts convert to the setting's type: a size given as text reads back as a float.
  Grid().PutGridCellProperty(GridSettingFontSize, I4(1), I4(1), vtMissing, vtMissing, variant_t(u"8"));
  variant_t size = Grid().GetGridCellProperty(GridSettingFontSize, I4(1), I4(1));
  EXPECT_EQ(size.vt, VT_R4);
  EXPECT_FLOAT_EQ(size.fltVal, 8.0f);
  // Italic goes over two cells and is then taken back in the second. The first must stay italic,
  // which fails if cells that got their setting in one put go on sharing it after one of them
  // changes.
  Grid().PutGridCellProperty(GridSettingItalic, I4(1), I4(1), I4(1), I4(2), variant_t(true));
  EXPECT_EQ(Grid().GetGridCellProperty(GridSettingItalic, I4(1), I4(2)).boolVal, VARIANT_TRUE);
  Grid().PutGridCellProperty(GridSettingItalic, I4(1), I4(2), vtMissing, vtMissing, variant_t(false));
  EXPECT_EQ(Grid().GetGridCellProperty(GridSettingItalic, I4(1), I4(2)).boolVal, VARIANT_FALSE);
  EXPECT_EQ(Grid().GetGridCellProperty(GridSettingItalic, I4(1), I4(1)).boolVal, VARIANT_TRUE);
}

// A value in its setting's own type is taken as it stands; any other, a reference among them,
// goes through the conversion.
TEST_F(GridCellsTest, PutValuesOfAnyTypeReadBackInTheSettingsType) {
  Shape(3, 3);
  // The variant below holds a pointer to this local, not its number, so the local has to outlive
  // every use of the variant.
  LONG referenced = 4660;
  VARIANT byReference;
  VariantInit(&byReference);
  byReference.vt = VT_I4 | VT_BYREF;
  byReference.plVal = &referenced;
  // A VT_BSTR with a null pointer is COM's other form of the empty string; it has to be taken as
  // an empty text and not as a missing or mistyped value.
  VARIANT nullText;
  VariantInit(&nullText);
  nullText.vt = VT_BSTR;
  nullText.bstrVal = nullptr;
  // Each row pairs a value with what the setting makes of it: text "12" becomes the number 12 as a
  // colour, 12 becomes the text "12" as a font name, and 2.5 put as a colour reads back as the
  // whole number 2.
  const struct {
    LONG setting;
    variant_t value;
    const char16_t* text;  // read back as text
  } cases[] = {
      {GridSettingBackColor, I4(255), u"255"},         {GridSettingBackColor, variant_t(byReference), u"4660"},
      {GridSettingBackColor, variant_t(u"12"), u"12"}, {GridSettingBackColor, variant_t(2.5), u"2"},
      {GridSettingFontName, variant_t(nullText), u""}, {GridSettingFontName, I4(12), u"12"},
      {GridSettingText, variant_t(nullText), u""},     {GridSettingText, variant_t(1.5), u"1.5"},
      {GridSettingFontSize, variant_t(9.5), u"9.5"},   {GridSettingBold, I4(1), u"True"},
      {GridSettingBold, variant_t(false), u"False"},
  };
  for (const auto& c : cases) {
    // The rectangle covers rows 1 and 2 of column 1 and both are read, so the converted value has
    // to reach every cell of it, not just the first.
    Grid().PutGridCellProperty(c.setting, I4(1), I4(1), I4(2), I4(1), c.value);
    for (LONG row : {1, 2}) {
      variant_t read = Grid().GetGridCellProperty(c.setting, I4(row), I4(1));
      if (read.vt == VT_BOOL) {
        EXPECT_EQ(read.boolVal != 0, std::u16string(c.text) == u"True") << "setting " << c.setting;
      } else {
        EXPECT_EQ(read.ToBstr(), c.text) << "setting " << c.setting << ", row " << row;
      }
    }
  }
  EXPECT_FALSE(Grid().GetGridCellText(1, 1).is_null());
}

// Rows keep the cells they had when the columns grow; a rectangle reaches the new columns too.
// All settings of one cell side by side: a put of one never shows in another.
TEST_F(GridCellsTest, EverySettingOfOneCellKeepsItsOwnValue) {
  Shape(3, 3);
  // The whole-number settings get the different values 1 to 7, so a put landing in a neighbouring
  // setting changes an answer instead of going unnoticed.
  const struct {
    LONG setting;
    variant_t value;
  } puts[] = {
      {GridSettingText, variant_t(u"text")},
      {GridSettingAlignment, I4(1)},
      {GridSettingAlignmentB, I4(2)},
      {GridSettingCheckState, I4(3)},
      {GridSettingBackColor, I4(4)},
      {GridSettingForeColor, I4(5)},
      {GridSetting8, I4(6)},
      {GridSetting9, I4(7)},
      {GridSettingFontName, variant_t(u"Courier")},
      {GridSettingFontSize, variant_t(9.5f)},
      {GridSettingBold, variant_t(true)},
      {GridSettingItalic, variant_t(false)},
      {GridSettingUnderline, variant_t(true)},
  };
  for (const auto& p : puts) Grid().PutGridCellProperty(p.setting, I4(1), I4(1), vtMissing, vtMissing, p.value);
  // Put after all the others and kept out of the list: the reads that follow show that this put
  // wipes none of the settings already on the cell.
  Grid().PutGridCellProperty(GridSettingCleared, I4(1), I4(1), vtMissing, vtMissing, I4(8));
  for (const auto& p : puts)
    EXPECT_EQ(Grid().GetGridCellProperty(p.setting, I4(1), I4(1)).ToBstr(), variant_t(p.value).ToBstr())
        << "setting " << p.setting;
}

TEST_F(GridCellsTest, ARectangleReachesColumnsAddedAfterItsRowsWereWritten) {
  Shape(4, 2);
  // Row 1 gets its cells while the grid has two columns, and row 2 has none at the time of the
  // rectangle put. The same put over columns 1 to 4 therefore has to work on a row that is too
  // short and on a row with no cells.
  Grid().PutGridCellText(1, 1, bstr_t(u"a"));
  Grid().PutGridColumnCount(5);
  Grid().PutGridCellProperty(GridSettingForeColor, I4(1), I4(1), I4(2), I4(4), I4(255));
  // Row 3 gets its cells after the colour put and lies just below the rectangle, so it must still
  // read 0 everywhere.
  Grid().PutGridCellText(3, 4, bstr_t(u"z"));
  for (LONG row = 0; row < 4; ++row) {
    for (LONG col = 0; col < 5; ++col) {
      const bool inside = row >= 1 && row <= 2 && col >= 1;
      EXPECT_EQ(Grid().GetGridCellProperty(GridSettingForeColor, I4(row), I4(col)).lVal, inside ? 255 : 0)
          << row << ", " << col;
    }
  }
  EXPECT_EQ(Text(1, 1), u"a");
  EXPECT_EQ(Text(3, 4), u"z");
}

// Cells that have put the same settings share them; a later put over some of them changes those
// alone, whichever cells had them before. Random puts over random rectangles, some giving rows
// their cells, against a record of every cell's settings. Settings of every kind, with more
// distinct changes than a style table remembers, and a clear now and then, after which every
// style is numbered afresh.
TEST_F(GridCellsTest, SharedSettingsChangeOnlyInTheCellsPutTo) {
  constexpr LONG kRows = 9, kCols = 5;
  Shape(kRows, kCols);
  const LONG settings[] = {GridSettingBackColor, GridSettingCheckState, GridSettingFontName,
                           GridSettingBold,      GridSettingItalic,     GridSettingFontSize};
  constexpr LONG kSettings = std::size(settings);
  // Answers are compared as text, so that one map can hold numbers, font names, sizes and booleans
  // alike.
  const auto read = [&](LONG setting, LONG row, LONG col) {
    return Grid().GetGridCellProperty(setting, I4(row), I4(col)).ToBstr().str();
  };
  std::map<std::tuple<LONG, LONG, LONG>, std::u16string> expected;
  // Records what the grid answers now as the expectation for all 270 entries, 6 settings in 45
  // cells. It is right only where no put has to be remembered: before the first one and just after
  // a clear.
  const auto readAll = [&] {
    for (LONG setting : settings)
      for (LONG row = 0; row < kRows; ++row)
        for (LONG col = 0; col < kCols; ++col) expected[{setting, row, col}] = read(setting, row, col);
  };
  readAll();

  // The fixed seed gives the same sequence of puts on every run, so the step number in a failure
  // message is enough to reach the same state again.
  std::mt19937 random(11);
  // Answers 0 to below - 1 and needs below to be at least 1, since it is a remainder. The calls
  // for the second corner keep to that: the first corner is at most the last row or column, which
  // leaves 1.
  const auto pick = [&](LONG below) { return static_cast<LONG>(random() % static_cast<unsigned>(below)); };
  for (int step = 0; step < 1200; ++step) {
    const LONG row1 = pick(kRows), col1 = pick(kCols);
    // The second corner is counted on from the first, so a rectangle is never reversed and never
    // leaves the grid: from row1 = 8 only pick(1) = 0 is left and row2 is 8 too.
    const LONG row2 = row1 + pick(kRows - row1), col2 = col1 + pick(kCols - col1);
    // Clears at steps 299, 599, 899 and 1199. The record is read afresh afterwards, since the
    // settings put so far are gone from the grid.
    if (step % 300 == 299) {
      Grid().GridClear();
      readAll();
      continue;
    }
    // A text gives its row cells without touching any recorded setting, so the expectations stay
    // as they are; the next setting put compares them all and would show a setting lost on the
    // way.
    if (step % 7 == 0) {
      Grid().PutGridCellText(pick(kRows), pick(kCols), bstr_t(u"t"));
      continue;
    }
    const LONG setting = settings[pick(kSettings)];
    // With 40 choices the sizes run from 6.0 to 25.5 in halves and the numbers from 0 to 3900,
    // while font names keep to A, B and C. Some puts thus bring a new combination of settings and
    // others meet one already in use.
    const LONG choice = pick(40);
    variant_t value;
    if (setting == GridSettingFontName) {
      const std::u16string name(1, static_cast<char16_t>(u'A' + choice % 3));
      value = variant_t(std::u16string_view(name));
    } else if (setting == GridSettingBold || setting == GridSettingItalic) {
      value = variant_t(choice % 2 == 1);
    } else if (setting == GridSettingFontSize) {
      value = variant_t(6.0f + 0.5f * static_cast<float>(choice));
    } else {
      value = I4(choice * 100);
    }
    Grid().PutGridCellProperty(setting, I4(row1), I4(col1), I4(row2), I4(col2), value);
    // The rectangle is recorded as its top-left cell reads after the put, already in the setting's
    // own type. The comparison below then asks the same of its other cells and the earlier text of
    // every cell outside it.
    for (LONG row = row1; row <= row2; ++row)
      for (LONG col = col1; col <= col2; ++col) expected[{setting, row, col}] = read(setting, row1, col1);
    for (const auto& [at, text] : expected) {
      const auto [s, row, col] = at;
      ASSERT_EQ(read(s, row, col), text) << "step " << step << ": setting " << s << " at " << row << ", " << col;
    }
  }
}

// Settings over several rows reach rows that get their cells only later, in the order they
// were put, and a cell's own later setting still wins; rows and columns dropped and added
// again start fresh.
TEST_F(GridCellsTest, SettingsOverManyRowsReadAsIfWrittenCellByCell) {
  Shape(6, 4);
  auto back = [&](LONG row, LONG col) {
    return Grid().GetGridCellProperty(GridSettingBackColor, I4(row), I4(col)).lVal;
  };
  Grid().PutGridCellText(1, 1, bstr_t(u"a"));  // row 1 has cells before any setting
  // This range covers all six rows, of which only row 1 has cells. It has to change those cells
  // directly and also hold for the other rows, whether or not they get cells later.
  Grid().PutGridCellProperty(GridSettingBackColor, I4(0), I4(0), I4(5), I4(3), I4(1));
  Grid().PutGridCellProperty(GridSettingBackColor, I4(2), I4(2), I4(4), I4(3), I4(2));
  Grid().PutGridCellProperty(GridSettingBackColor, I4(3), I4(3), vtMissing, vtMissing, I4(3));
  Grid().PutGridCellText(4, 1, bstr_t(u"b"));  // row 4 gets its cells after both ranges
  Grid().PutGridCellProperty(GridSettingBold, I4(1), I4(1), I4(5), I4(1), variant_t(true));

  // Later puts win cell by cell. Row 3 reads 1, 1, 2, 3: the whole-grid put, then the range from
  // column 2, then the cell's own put at column 3. Row 4 got its cells after both ranges and must
  // read 1, 1, 2, 2, just like row 2, which never got a text.
  const LONG expected[6][4] = {{1, 1, 1, 1}, {1, 1, 1, 1}, {1, 1, 2, 2}, {1, 1, 2, 3}, {1, 1, 2, 2}, {1, 1, 1, 1}};
  for (LONG row = 0; row < 6; ++row)
    for (LONG col = 0; col < 4; ++col) EXPECT_EQ(back(row, col), expected[row][col]) << row << ", " << col;
  EXPECT_EQ(Grid().GetGridCellProperty(GridSettingBold, I4(5), I4(1)).boolVal, VARIANT_TRUE);
  EXPECT_EQ(Grid().GetGridCellProperty(GridSettingBold, I4(5), I4(2)).boolVal, VARIANT_FALSE);

  // The cut keeps rows 0 to 2 and columns 0 to 1. Cell (2, 1) survives it with its 1, while column
  // 3 and row 5 come back white although the first range once covered both: a range must not reach
  // rows or columns added after it.
  Grid().PutGridRowCount(3);
  Grid().PutGridColumnCount(2);
  Grid().PutGridRowCount(6);
  Grid().PutGridColumnCount(4);
  EXPECT_EQ(back(2, 1), 1);
  EXPECT_EQ(back(2, 3), 0xFFFFFF);
  EXPECT_EQ(back(5, 1), 0xFFFFFF);
  // A clear has to drop the settings held for whole ranges as well as those held in cells, or (2,
  // 1) would still read 1.
  Grid().GridClear();
  EXPECT_EQ(back(2, 1), 0xFFFFFF);
}

// Rows that get their cells one after another take what the range settings over each of them
// give at that time: a setting put again over the same rows replaces the one before it for the
// rows still without cells, and rows outside a range do not take it.
TEST_F(GridCellsTest, RowsGettingTheirCellsLaterTakeTheSettingsOverThemThen) {
  Shape(8, 3);
  auto back = [&](LONG row, LONG col) {
    return Grid().GetGridCellProperty(GridSettingBackColor, I4(row), I4(col)).lVal;
  };
  Grid().PutGridCellProperty(GridSettingBackColor, I4(1), I4(0), I4(5), I4(2), I4(1));
  Grid().PutGridCellProperty(GridSettingBackColor, I4(4), I4(1), I4(7), I4(2), I4(4));
  // Rows 2, 3, 4 and 6 get their cells between the range puts. Row 4 lies under both ranges and
  // takes 1, 4, 4 at this point; the next range put has to overwrite those cells too.
  Grid().PutGridCellText(2, 0, bstr_t(u"a"));
  Grid().PutGridCellText(3, 0, bstr_t(u"b"));
  Grid().PutGridCellText(4, 0, bstr_t(u"c"));
  Grid().PutGridCellText(6, 0, bstr_t(u"d"));
  Grid().PutGridCellProperty(GridSettingBackColor, I4(1), I4(0), I4(5), I4(2), I4(2));  // replaces the first
  // Rows 1, 5, 7 and 0 get their cells only after the last range put. Row 5 lies under all three
  // ranges and must take the newest, 2, not the 4 put before it; row 0 lies under none and stays
  // white.
  Grid().PutGridCellText(1, 0, bstr_t(u"e"));
  Grid().PutGridCellText(5, 0, bstr_t(u"f"));
  Grid().PutGridCellText(7, 0, bstr_t(u"g"));
  Grid().PutGridCellText(0, 0, bstr_t(u"h"));
  const LONG white = 0xFFFFFF;
  // Rows 6 and 7 read white, 4, 4 because the second range starts at column 1 and the others end
  // at row 5. Row 6 got its cells before the last range put and row 7 after it, and the two must
  // not differ.
  const LONG expected[8][3] = {{white, white, white}, {2, 2, 2},    {2, 2, 2}, {2, 2, 2}, {2, 2, 2}, {2, 2, 2},
                               {white, 4, 4},         {white, 4, 4}};
  for (LONG row = 0; row < 8; ++row)
    for (LONG col = 0; col < 3; ++col) EXPECT_EQ(back(row, col), expected[row][col]) << row << ", " << col;
}

// A grid of the most cells the grid takes, set as a load sets fonts over all of it: without a
// record per cell this costs next to nothing.
TEST_F(GridCellsTest, AGridWideSettingOnTheLargestGridReadsBackEverywhere) {
  // The whole-number division rounds down, so rows times columns stays within the cell limit at
  // the greatest row count.
  Shape(GridCellStore::kMaxRows, static_cast<LONG>(GridCellStore::kMaxCells / GridCellStore::kMaxRows));
  const variant_t lastRow = I4(Grid().GetGridRowCount() - 1), lastCol = I4(Grid().GetGridColumnCount() - 1);
  for (int repeat = 0; repeat < 3; ++repeat) {
    Grid().PutGridCellProperty(GridSettingFontName, I4(0), I4(0), lastRow, lastCol, variant_t(u"Courier New"));
    Grid().PutGridCellProperty(GridSettingFontSize, I4(0), I4(0), lastRow, lastCol, variant_t(9.0f));
  }
  // This row gets its cells after the grid-wide puts and has to take font and size from them. The
  // reads below cover the written cell, its unwritten neighbour and the far corner, whose row has
  // no text.
  Grid().PutGridCellText(500000, 7, bstr_t(u"x"));
  EXPECT_EQ(Grid().GetGridCellProperty(GridSettingFontName, lastRow, lastCol).ToBstr(), u"Courier New");
  EXPECT_EQ(Grid().GetGridCellProperty(GridSettingFontName, I4(500000), I4(7)).ToBstr(), u"Courier New");
  EXPECT_EQ(Grid().GetGridCellProperty(GridSettingFontSize, I4(500000), I4(8)).fltVal, 9.0f);
}

TEST_F(GridCellsTest, CheckStatesAreZeroUntilSetAndReadAsText) {
  Shape(3, 3);
  EXPECT_EQ(Grid().GetGridCellProperty(GridSettingCheckState, I4(2), I4(2)).ToBstr(), u"0");
  Grid().PutGridCellProperty(GridSettingCheckState, I4(1), I4(1), I4(1), I4(1), I4(2));
  EXPECT_EQ(Grid().GetGridCellProperty(GridSettingCheckState, I4(1), I4(1)).ToBstr(), u"2");
  // A check state is a setting of its own and does not show up in the cell's text.
  EXPECT_EQ(Text(1, 1), u"");
}

TEST_F(GridCellsTest, BadSettingsAndValuesFailWithoutWriting) {
  Shape(3, 3);
  // The cell is a valid one, so the setting number alone causes the refusal; reading and putting
  // have to reject the same numbers.
  for (LONG unknown : {-1, 1, 10, 16, 0x7FFFFFFF}) {
    EXPECT_EQ(Hr(FailureOf([&] { Grid().GetGridCellProperty(unknown, I4(1), I4(1)); })), Hr(E_INVALIDARG)) << unknown;
    EXPECT_EQ(Hr(FailureOf([&] { Grid().PutGridCellProperty(unknown, I4(1), I4(1), vtMissing, vtMissing, I4(0)); })),
              Hr(E_INVALIDARG))
        << unknown;
  }
  EXPECT_EQ(Hr(FailureOf([&] {
              Grid().PutGridCellProperty(GridSettingBackColor, I4(1), I4(1), vtMissing, vtMissing, variant_t(u"white"));
            })),
            Hr(DISP_E_TYPEMISMATCH));
  // A row that cannot be turned into a number is a type mismatch, unlike a number outside the
  // grid, which fails with DISP_E_BADINDEX.
  EXPECT_EQ(Hr(FailureOf([&] {
              Grid().PutGridCellProperty(GridSettingText, variant_t(u"row"), I4(1), vtMissing, vtMissing, I4(1));
            })),
            Hr(DISP_E_TYPEMISMATCH));
  // The failed conversion of "white" must come before the write, so the cell still answers the
  // default.
  EXPECT_EQ(Grid().GetGridCellProperty(GridSettingBackColor, I4(1), I4(1)).lVal, 0xFFFFFF);
}

TEST_F(GridCellsTest, ClearResetsCellsButKeepsCountsRowsAndColumns) {
  Shape(4, 3);
  Grid().PutGridCellText(1, 1, bstr_t(u"a"));
  Grid().PutGridCellProperty(GridSettingCheckState, I4(2), I4(2), vtMissing, vtMissing, I4(1));
  // The font is put over all the cells as a range, next to the settings of single cells above, so
  // the clear has to remove both kinds. What follows belongs to rows and columns, not cells, and
  // must outlive it.
  Grid().PutGridCellProperty(GridSettingFontName, I4(0), I4(0), I4(3), I4(2), variant_t(u"Courier New"));
  Grid().PutGridRowHidden(2, VARIANT_TRUE);
  Grid().PutGridRowOutlineLevel(3, 2);
  Grid().PutGridRowHeight(1, 33);
  Grid().PutGridColumnHidden(2, VARIANT_TRUE);

  Grid().GridClear();
  EXPECT_EQ(Text(1, 1), u"");
  EXPECT_EQ(Grid().GetGridCellProperty(GridSettingCheckState, I4(2), I4(2)).lVal, 0);
  EXPECT_EQ(Grid().GetGridCellProperty(GridSettingFontName, I4(3), I4(2)).ToBstr(), u"Arial");
  EXPECT_EQ(Grid().GetGridRowCount(), 4);
  EXPECT_EQ(Grid().GetGridColumnCount(), 3);
  EXPECT_NE(Grid().GetGridRowHidden(2), 0);
  EXPECT_EQ(Grid().GetGridRowOutlineLevel(3), 2);
  EXPECT_EQ(Grid().GetGridRowHeight(1), 33);
  EXPECT_NE(Grid().GetGridColumnHidden(2), 0);

  // A cleared grid fills again, also in another shape.
  Grid().PutGridColumnCount(2);
  // Put while the grid has two columns. The row written after the widening to six must keep 7 in
  // column 1 and stay white in column 5, although the put once reached the last column.
  Grid().PutGridCellProperty(GridSettingBackColor, I4(0), I4(0), I4(3), I4(1), I4(7));
  Grid().PutGridColumnCount(6);
  Grid().PutGridCellText(3, 5, bstr_t(u"z"));
  EXPECT_EQ(Text(3, 5), u"z");
  EXPECT_EQ(Text(1, 1), u"");
  EXPECT_EQ(Grid().GetGridCellProperty(GridSettingBackColor, I4(3), I4(1)).lVal, 7);
  EXPECT_EQ(Grid().GetGridCellProperty(GridSettingBackColor, I4(3), I4(5)).lVal, 0xFFFFFF);
}

TEST_F(GridCellsTest, RowAndColumnSettingsReadBack) {
  Shape(3, 4);
  // Flags are put as 1, -1 or VARIANT_TRUE and checked only for being non-zero, so a test does not
  // depend on which true value comes back.
  Grid().PutGridRowHidden(1, 1);
  EXPECT_NE(Grid().GetGridRowHidden(1), 0);
  EXPECT_EQ(Grid().GetGridRowHidden(2), 0);
  Grid().PutGridColumnHidden(3, 1);
  EXPECT_NE(Grid().GetGridColumnHidden(3), 0);
  Grid().PutGridRowOutlineLevel(2, -3);
  EXPECT_EQ(Grid().GetGridRowOutlineLevel(2), -3);
  Grid().PutGridRowOption(1, -1);
  EXPECT_NE(Grid().GetGridRowOption(1), 0);
  // A height below zero on a valid row is a bad value and gives E_INVALIDARG, not the index error
  // of a bad row.
  EXPECT_EQ(Hr(FailureOf([&] { Grid().PutGridRowHeight(1, -1); })), Hr(E_INVALIDARG));

  Grid().PutGridColumnStartupValue(0, 3500);
  // Column -1 stands for all columns. Column 1 then reads 9 from it, while column 2 reads the 3
  // put for it alone afterwards.
  Grid().PutGridColumnAlignment(-1, 9);
  Grid().PutGridColumnAlignment(2, 3);
  Grid().PutGridColumnFixedAlignment(-1, 4);
  Grid().PutGridColumnEditMask(1, bstr_t(u"##/##/####"));
  Grid().PutGridColumnComboList(2, bstr_t(u"#1;One|#2;Two"));
  EXPECT_EQ(Grid().GetGridColumnStartupValue(0), 3500);
  EXPECT_EQ(Grid().GetGridColumnAlignment(1), 9);
  EXPECT_EQ(Grid().GetGridColumnAlignment(2), 3);
  EXPECT_EQ(Grid().GetGridColumnFixedAlignment(3), 4);
  EXPECT_EQ(Grid().GetGridColumnEditMask(1), u"##/##/####");
  EXPECT_EQ(Grid().GetGridColumnComboList(2), u"#1;One|#2;Two");
  EXPECT_EQ(Grid().GetGridColumnComboList(3), u"");
}

TEST_F(GridCellsTest, GridWideSettingsReadBackAsPut) {
  Shape(2, 2);
  // These reads come before any put and fix the initial values: the grid starts enabled, with the
  // outline setting and the first display option at 0.
  EXPECT_NE(Grid().GetGridEnabled(), 0);
  EXPECT_EQ(Grid().GetGridOutlineSetting(), 0);
  EXPECT_EQ(Grid().GetGridDisplayOptionA(), 0);
  Grid().PutGridEnabled(VARIANT_FALSE);
  Grid().PutGridStartupOptionA(1);
  Grid().PutGridStartupOptionB(1400);
  Grid().PutGridStartupOptionE(VARIANT_TRUE);
  Grid().PutGridDisplayOptionA(2);
  Grid().PutGridDisplayOptionB(3);
  Grid().PutGridColorOption(16777215);
  Grid().PutGridOutlineSetting(5);
  Grid().PutGridFCOption(7);
  Grid().PutGridFontName(bstr_t(u"Courier New"));
  Grid().PutGridFontSize(9.5f);
  Grid().PutGridFontItalic(1);
  Grid().PutGridForeColor(255);
  Grid().PutGridRedraw(0);
  Grid().PutGridPictureAlignment(4);
  Grid().PutGridEditComboList(bstr_t(u"a|b"));
  Grid().PutGridEditMask(bstr_t(u"999"));
  Grid().GridCurrentCellMarking(0x7D7D7D, 0, 0, 0, 1, 0, 0);
  EXPECT_EQ(Grid().GetGridEnabled(), 0);
  EXPECT_EQ(Grid().GetGridStartupOptionA(), 1);
  EXPECT_EQ(Grid().GetGridStartupOptionB(), 1400);
  EXPECT_NE(Grid().GetGridStartupOptionE(), 0);
  EXPECT_EQ(Grid().GetGridDisplayOptionA(), 2);
  EXPECT_EQ(Grid().GetGridDisplayOptionB(), 3);
  EXPECT_EQ(Grid().GetGridColorOption(), 16777215);
  EXPECT_EQ(Grid().GetGridOutlineSetting(), 5);
  EXPECT_EQ(Grid().GetGridFCOption(), 7);
  EXPECT_EQ(Grid().GetGridFontName(), u"Courier New");
  EXPECT_FLOAT_EQ(Grid().GetGridFontSize(), 9.5f);
  EXPECT_EQ(Grid().GetGridFontItalic(), 1);
  EXPECT_EQ(Grid().GetGridForeColor(), 255);
  EXPECT_EQ(Grid().GetGridRedraw(), 0);
  EXPECT_EQ(Grid().GetGridPictureAlignment(), 4);
  EXPECT_EQ(Grid().GetGridEditComboList(), u"a|b");
  EXPECT_EQ(Grid().GetGridEditMask(), u"999");
  // The colour is kept apart from the other six arguments, which are numbered from 0: the 1 was
  // passed as the fifth argument and so stands at values[3].
  GridCellMarking marking = Grid().GetGridCurrentCellMarking();
  EXPECT_EQ(marking.color, 0x7D7D7D);
  EXPECT_EQ(marking.values[3], 1);
  // A cell without a colour of its own shows the grid's.
  EXPECT_EQ(Grid().GetGridCellProperty(GridSettingForeColor, I4(1), I4(1)).lVal, 255);
}

TEST_F(GridCellsTest, AMillionRowsCostNoCellsAndALoadSizedWriteIsFast) {
  Shape(GridCellStore::kMaxRows, 2);
  // Writing the very last row must not need cells for the million rows before it.
  Grid().PutGridCellText(GridCellStore::kMaxRows - 1, 1, bstr_t(u"end"));
  EXPECT_EQ(Text(GridCellStore::kMaxRows - 1, 1), u"end");

  // A load writes about 200,000 cells with several settings each, many over the whole grid.
  const auto start = std::chrono::steady_clock::now();
  // The shrink from the largest row count falls inside the measured time, so dropping the rows has
  // to be quick as well. 20001 rows and 11 columns leave 20,000 by 10 cells beside row 0 and
  // column 0.
  Grid().PutGridRowCount(20001);
  Grid().PutGridColumnCount(11);
  const variant_t last = I4(20000), lastCol = I4(10);
  Grid().PutGridCellProperty(GridSettingFontName, I4(1), I4(1), last, lastCol, variant_t(u"Courier New"));
  Grid().PutGridCellProperty(GridSettingFontSize, I4(0), I4(0), last, lastCol, variant_t(8.0f));
  Grid().PutGridCellProperty(GridSettingAlignment, I4(1), I4(1), last, lastCol, I4(7));
  for (LONG row = 1; row <= 20000; ++row) {
    for (LONG col = 1; col <= 10; ++col) {
      Grid().PutGridCellText(row, col, bstr_t(u"1,234.00 "));
      Grid().PutGridCellProperty(GridSettingBackColor, I4(row), I4(col), I4(row), I4(col), I4(0xFFFFFF));
    }
  }
  const auto elapsed = std::chrono::steady_clock::now() - start;
  // The cast drops fractions, so anything short of 10 full seconds passes. The limit is wide
  // enough for a slow machine and still catches a cost per put that grows with the number of rows.
  EXPECT_LT(std::chrono::duration_cast<std::chrono::seconds>(elapsed).count(), 10);
  // The last cell took its font from the range put before the loop; its own text and colour, put
  // later, must not have displaced it.
  EXPECT_EQ(Grid().GetGridCellProperty(GridSettingFontName, I4(20000), I4(10)).ToBstr(), u"Courier New");
}

}  // namespace
