// The cells of a load: default cells from columns and rows, each CL read into its cell in
// order, and the outline rows' cells taking decimals and format from their parent row's cell.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <typeinfo>
#include <vector>

#include "model/cell.h"
#include "model/format_info.h"
#include "model/hyperlink.h"
#include "model/painter.h"
#include "support/com_testing.h"
#include "support/content_parts.h"
#include "support/grid_readers.h"
#include "support/loading_workpaper.h"

namespace {

// A test may load several times into the one workpaper. The later loads then also show that
// nothing of the load before shines through.
class CellsLoading : public testing::Test {
 protected:
  // A content with the given columns, rows and (when not null) cells, sized from their counts.
  HRESULT Load(std::u16string_view cols, std::u16string_view rows, const char16_t* cells,
               std::u16string_view objects = u"") {
    // Null leaves the Cells element out, while the empty text gives an empty one. The difference
    // matters, because the outline pass depends on the element being there.
    return workpaper_.Load(ContentOf({.g = u"NC='4' NR='4'",
                                      .objects = u"<O>" + std::u16string(objects) + u"</O>",
                                      .cols = cols,
                                      .rows = rows,
                                      .cells = cells ? std::optional<std::u16string_view>(cells) : std::nullopt}));
  }
  // One plain row and the columns given, with these cells.
  HRESULT LoadCells(std::u16string_view cols, const char16_t* cells) {
    // Rows 0 and 1 both exist, so a CL may name either of them; a higher row makes the load fail.
    return Load(cols, u"<R N='0'/><R N='1'/>", cells);
  }

  const Cell* At(LONG row, LONG col) {
    // Takes model numbers. The iterator must pass IsValidCell before it is dereferenced, and null
    // tells the caller that no cell is stored at the place.
    const CellStore::iterator it = workpaper_.FindCellByGXLoc(row, col);
    return workpaper_.IsValidCell(it) ? &*it : nullptr;
  }
  int StoredCells() const {
    // Walks the store, so places of the grid without a stored cell do not count.
    int count = 0;
    for ([[maybe_unused]] const Cell& cell : workpaper_.Cells()) ++count;
    return count;
  }
  // Takes grid positions, which here are one higher than the model numbers because of the header
  // row and column: model cell 0,0 is grid cell 1,1.
  LONG BackColour(LONG gridRow, LONG gridCol) {
    return CellLong(workpaper_.TheGrid(), GridSettingBackColor, gridRow, gridCol);
  }

  LoadingWorkpaper workpaper_;
};

TEST_F(CellsLoading, ColumnsAndRowsWithSomethingToGiveMakeDefaultCells) {
  const std::u16string cols = u"<C N='0' D='Numeric' DV='7'/><C N='1'/><C N='2'/>";
  const std::u16string rows = u"<R N='0'><HL T='https://example.org/a' L='A'/></R><R N='1'/>";
  // No Cells element at all: default cells come from the columns and rows alone.
  ASSERT_EQ(Hr{Load(cols, rows, nullptr)}, Hr{S_OK});
  // Column 0 in every row, the linked row in every other column, nothing where neither gives.
  EXPECT_EQ(StoredCells(), 4);
  ASSERT_NE(At(1, 0), nullptr);
  EXPECT_EQ(At(1, 0)->GetNumber(), 7);
  // This place gets something from both sides: the column's default value and the row's link meet
  // in one cell.
  EXPECT_EQ(At(0, 0)->GetNumLinks(), 1);
  // Column 1 and 2 give nothing themselves, so their cells exist in the linked row 0 and not in
  // row 1.
  for (LONG col : {1, 2}) {
    ASSERT_NE(At(0, col), nullptr) << col;
    EXPECT_EQ(At(0, col)->GetLinkTarget(0), u"https://example.org/a");
    EXPECT_EQ(At(0, col)->GetPainter(), nullptr) << "a default cell gets no plain painter";
    EXPECT_EQ(At(1, col), nullptr) << col;
  }
}

TEST_F(CellsLoading, TheOutlinePassRunsOnlyWithACellsElement) {
  const std::u16string cols = u"<C N='0' D='Numeric' DE='2' DV='7'/>";
  // Row 1 is the outline child of row 0, which has decimals of 0 and a back colour to pass on.
  const std::u16string rows = u"<R N='0' L='1' SP='1' DE='0'><FI BC='255'/></R><R N='1' L='2' S='1'/>";
  ASSERT_EQ(Hr{Load(cols, rows, nullptr)}, Hr{S_OK});
  // Without the pass, the child's cell keeps the 2 decimals of its column and has no format.
  EXPECT_EQ(At(1, 0)->GetDecimals(), 2);
  EXPECT_EQ(At(1, 0)->GetFormat(), nullptr);

  // The same columns and rows with an empty Cells element: now the child's cell takes the 0
  // decimals and the colour 255 from the parent row's cell.
  ASSERT_EQ(Hr{Load(cols, rows, u"")}, Hr{S_OK});
  EXPECT_EQ(At(1, 0)->GetDecimals(), 0);
  ASSERT_NE(At(1, 0)->GetFormat(), nullptr);
  EXPECT_EQ(At(1, 0)->GetFormat()->BC, u"255");
  EXPECT_EQ(BackColour(2, 1), 255);
}

TEST_F(CellsLoading, OutlineChildTakesParentDecimalsAndFormatOverItsOwn) {
  // Three levels, with row 1 both a child of row 0 and the parent of row 2. Row 2 must end with
  // the 0 decimals of row 0 and not with the 3 of row 1's CL, so a parent's cell has to be settled
  // before its child takes from it.
  const std::u16string rows = u"<R N='0' L='1' SP='1'/><R N='1' L='2' S='1' SP='1'/><R N='2' L='3' S='1'/>";
  ASSERT_EQ(Hr{Load(u"<C N='0' D='Numeric' DE='2'/>", rows,
                    u"<CL R='0' C='0' DE='0' V='1'><FI BC='255'/></CL>"
                    u"<CL R='1' C='0' DE='3' V='2'><FI BC='1' B='1'/></CL>"
                    u"<CL R='2' C='0' DE='4' V='3'/>")},
            Hr{S_OK});
  for (LONG row : {1, 2}) {
    SCOPED_TRACE(row);
    EXPECT_EQ(At(row, 0)->GetDecimals(), 0);
    EXPECT_EQ(At(row, 0)->GetFormat()->BC, u"255");
    // The parent's format replaces the child's as a whole and is not merged into it: the bold that
    // row 1 brought along is gone.
    EXPECT_TRUE(At(row, 0)->GetFormat()->B.empty());
    // Equal in content but not the same object, so changing one cell's format later leaves the
    // other alone.
    EXPECT_NE(At(row, 0)->GetFormat(), At(0, 0)->GetFormat());
    EXPECT_EQ(BackColour(row + 1, 1), 255);
  }
}

TEST_F(CellsLoading, ANumberIsRoundedToTheDecimalsAndKeepsItsText) {
  ASSERT_EQ(Hr{LoadCells(u"<C N='0'/><C N='1' D='Numeric' DE='2'/>", u"<CL R='0' C='1' V='12.3456'/>")}, Hr{S_OK});
  const Cell* cell = At(0, 1);
  ASSERT_NE(cell, nullptr);
  // 12.3456 is rounded to the column's 2 decimals for the number, while the raw value keeps the
  // text as it stood in V.
  EXPECT_DOUBLE_EQ(cell->GetNumber(), 12.35);
  EXPECT_EQ(cell->GetRawValue(), u"12.3456");
  // A value read by the load is the starting state and does not count as a change.
  EXPECT_FALSE(cell->IsDirty());
  // The cell brings no format, so it is given one with the back colour of an editable cell, which
  // must also reach the grid.
  EXPECT_EQ(cell->GetFormat()->BC, u"16777215");
  EXPECT_EQ(BackColour(1, 2), 16777215);
}

TEST_F(CellsLoading, ReadsEachAttributeInItsOrder) {
  // One CL at place 0,0 in a column of its own kind; the check looks at the cell after the load.
  struct Case {
    const char* what;
    const char16_t* cols;
    const char16_t* cell;
    std::function<void(const Cell&)> check;
  };
  // The first two cases depend on the order of reading. With DE='1' read first, 1.26 becomes 1.3,
  // whereas the column's 2 decimals would leave it at 1.26. Likewise "abc" has to find the type
  // already changed to Text to be kept as a text.
  const Case cases[] = {
      {"decimals before the value", u"<C N='0' D='Numeric' DE='2'/>", u"<CL R='0' C='0' DE='1' V='1.26'/>",
       [](const Cell& c) { EXPECT_DOUBLE_EQ(c.GetNumber(), 1.3); }},
      {"the type before the value", u"<C N='0' D='Numeric'/>", u"<CL R='0' C='0' D='Text' V='abc'/>",
       [](const Cell& c) {
         // The CL's D replaces the Numeric of the column for this one cell.
         EXPECT_EQ(c.GetType(), kTypeText);
         EXPECT_EQ(c.GetText(), u"abc");
       }},
      {"a Calc value", u"<C N='0' D='Calc' DE='1'/>", u"<CL R='0' C='0' V='2.26'/>",
       [](const Cell& c) { EXPECT_DOUBLE_EQ(c.GetCalcValue(), 2.3); }},
      {"NULL sets only the null flag", u"<C N='0' D='Numeric'/>", u"<CL R='0' C='0' V='NULL'/>",
       [](const Cell& c) {
         // The word NULL is a mark and not a value, so neither a number nor a raw text may remain
         // from it.
         EXPECT_TRUE(c.IsNull());
         EXPECT_FALSE(c.HasNumber());
         EXPECT_TRUE(c.GetRawValue().empty());
       }},
      {"no V keeps the default value", u"<C N='0' D='Numeric' DV='7'/>", u"<CL R='0' C='0'/>",
       [](const Cell& c) {
         // The number comes from the column's DV, but the raw value is filled from V alone and
         // stays empty.
         EXPECT_EQ(c.GetNumber(), 7);
         EXPECT_TRUE(c.GetRawValue().empty());
       }},
      {"a date", u"<C N='0' D='Date'/>", u"<CL R='0' C='0' V='01/31/2027'/>",
       [](const Cell& c) { EXPECT_EQ(c.GetDate(), u"01/31/2027"); }},
      {"a text beyond ASCII keeps every character", u"<C N='0' D='Text'/>",
       u"<CL R='0' C='0' V='Caf\u00e9 \u20ac \U0001D11E'/>",
       [](const Cell& c) {
         // The last character lies beyond the 16-bit range and takes two UTF-16 units, which must
         // not be split or lost.
         EXPECT_EQ(c.GetText(), u"Caf\u00e9 \u20ac \U0001D11E");
         EXPECT_EQ(c.GetRawValue(), u"Caf\u00e9 \u20ac \U0001D11E");
       }},
      {"a number longer than a short text", u"<C N='0' D='Numeric'/>",
       u"<CL R='0' C='0' DE='1' V='0000000000000000000000000000000012.34'/>",
       [](const Cell& c) {
         // The leading zeros do not affect the number, which is rounded to 12.3, but the raw value
         // keeps them all.
         EXPECT_DOUBLE_EQ(c.GetNumber(), 12.3);
         EXPECT_EQ(c.GetRawValue(), u"0000000000000000000000000000000012.34");
       }},
      {"a check box", u"<C N='0' D='CheckBox'/>", u"<CL R='0' C='0' V='1'/>",
       [](const Cell& c) { EXPECT_EQ(c.GetCheckValue(), u"1"); }},
      {"a formula cell keeps only the raw value", u"<C N='0' D='Formula'/>", u"<CL R='0' C='0' V='3' M='1+2'/>",
       [](const Cell& c) {
         // V does not become a number here: a Formula cell gets what it shows from its formula,
         // and M on the CL is recorded as the origin 2.
         EXPECT_EQ(c.GetRawValue(), u"3");
         EXPECT_FALSE(c.HasNumber());
         EXPECT_EQ(c.GetFormula(), u"1+2");
         EXPECT_EQ(c.GetFormulaOrigin(), 2);
       }},
      {"an edit mask", u"<C N='0' D='Text'/>", u"<CL R='0' C='0' EM='99-99'/>",
       [](const Cell& c) { EXPECT_EQ(c.GetEditMask(), u"99-99"); }},
      {"E 0 makes it read-only", u"<C N='0'/>", u"<CL R='0' C='0' E='0'/>",
       [](const Cell& c) { EXPECT_TRUE(c.IsReadOnly()); }},
      {"E 1 makes a locked column's cell editable", u"<C N='0' E='0'/>", u"<CL R='0' C='0' E='1'/>",
       [](const Cell& c) { EXPECT_FALSE(c.IsReadOnly()); }},
      {"another E changes nothing", u"<C N='0' E='0'/>", u"<CL R='0' C='0' E='true'/>",
       [](const Cell& c) { EXPECT_TRUE(c.IsReadOnly()); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // Each case loads anew, so nothing the case before set can satisfy the check.
    ASSERT_EQ(Hr{LoadCells(c.cols, c.cell)}, Hr{S_OK});
    ASSERT_NE(At(0, 0), nullptr);
    c.check(*At(0, 0));
  }
}

TEST_F(CellsLoading, AnEnumValueNamesAnItemOrStandsAsItIs) {
  struct Case {
    const char16_t* cell;
    const char16_t* value;
    const char16_t* list;
    bool dirty;
  };
  // V='2' is looked up among the items and stored as the item's text, "High". V='3' matches no
  // item and gives the empty text. Without items there is nothing to look up, so "2" stands as it
  // is and the cell is left dirty.
  const Case cases[] = {
      {u"<CL R='0' C='0' V='2'><CI V='1'>Low</CI><CI V='2'>High</CI></CL>", u"High", u"#1;Low|#2;High", false},
      {u"<CL R='0' C='0' V='3'><CI V='1'>Low</CI><CI V='2'>High</CI></CL>", u"", u"#1;Low|#2;High", false},
      {u"<CL R='0' C='0' V='2'/>", u"2", u"", true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(Narrow(c.cell));
    ASSERT_EQ(Hr{LoadCells(u"<C N='0' D='Enum'/>", c.cell)}, Hr{S_OK});
    const Cell* cell = At(0, 0);
    EXPECT_EQ(cell->GetEnumValue(), c.value);
    // Holds for the unmatched V too: the cell has an enum value that is empty, which differs from
    // having none.
    EXPECT_TRUE(cell->HasEnumValue());
    // The list joins the items in their order, each as # with its value, a semicolon and its text,
    // with a bar between them.
    EXPECT_EQ(cell->GetComboList(), c.list);
    EXPECT_EQ(cell->IsDirty(), c.dirty);
  }
}

TEST_F(CellsLoading, ACellWithoutAlignmentTakesOneByItsType) {
  struct Case {
    const char16_t* cols;
    const char16_t* cell;
    LONG alignment;
  };
  // An A on the CL, by name or by number, comes before the default of the type, and so does the
  // column's A: RightBottom stays for a text that would otherwise stand left. Where neither gives
  // one, the type decides, and a formula moves an Enum cell to the right but not a Text cell.
  const Case cases[] = {
      {u"<C N='0' D='Text'/>", u"<CL R='0' C='0' V='a'/>", kAlignLeftCenter},
      {u"<C N='0' D='Text'/>", u"<CL R='0' C='0' M='1+1'/>", kAlignLeftCenter},  // RightCenter first, then LeftCenter
      {u"<C N='0' D='Enum'/>", u"<CL R='0' C='0' M='1+1'/>", kAlignRightCenter},
      {u"<C N='0' D='CheckBox'/>", u"<CL R='0' C='0'/>", kAlignCenterCenter},
      {u"<C N='0' D='Enum'/>", u"<CL R='0' C='0'/>", kAlignGeneral},
      {u"<C N='0' D='Date'/>", u"<CL R='0' C='0'/>", kAlignCenterCenter},  // no longer General after Init
      {u"<C N='0' D='Text'/>", u"<CL R='0' C='0' A='LeftTop'/>", kAlignLeftTop},
      {u"<C N='0' D='Numeric'/>", u"<CL R='0' C='0' A='3'/>", kAlignCenterTop},
      {u"<C N='0' D='Text' A='RightBottom'/>", u"<CL R='0' C='0' V='a'/>", kAlignRightBottom},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(Narrow(c.cols) + Narrow(c.cell));
    ASSERT_EQ(Hr{LoadCells(c.cols, c.cell)}, Hr{S_OK});
    EXPECT_EQ(At(0, 0)->GetAlignment(), c.alignment);
  }
}

TEST_F(CellsLoading, TheBackColourFollowsTheCellsReadOnlyFlag) {
  struct Case {
    const char* what;
    const char16_t* cols;
    const char16_t* cell;
    const char16_t* back;
    LONG shown;
  };
  // An editable cell without its own FI turns white even in a coloured column, and a read-only one
  // keeps the column's colour or, without one, takes 13434879. A cell with its own FI is left as
  // it is. The check box becomes read-only through its value, too late to change the colour chosen
  // before.
  const Case cases[] = {
      {"read-only without a format", u"<C N='0'/>", u"<CL R='0' C='0' E='0'/>", u"13434879", 13434879},
      {"editable in a coloured column", u"<C N='0'><FI BC='255' B='1'/></C>", u"<CL R='0' C='0'/>", u"16777215",
       16777215},
      {"read-only in a coloured column", u"<C N='0'><FI BC='255'/></C>", u"<CL R='0' C='0' E='0'/>", u"255", 255},
      {"read-only in a locked column", u"<C N='0' E='0'/>", u"<CL R='0' C='0'/>", u"13434879", 13434879},
      {"its own format", u"<C N='0'><FI BC='255'/></C>", u"<CL R='0' C='0'><FI FC='1'/></CL>", u"", 255},
      {"a check box made read-only by its value", u"<C N='0' D='CheckBox'/>", u"<CL R='0' C='0' V='x'/>", u"16777215",
       16777215},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    ASSERT_EQ(Hr{LoadCells(c.cols, c.cell)}, Hr{S_OK});
    ASSERT_NE(At(0, 0)->GetFormat(), nullptr);
    EXPECT_EQ(At(0, 0)->GetFormat()->BC, c.back);
    // The grid and the cell's format can differ: with its own format, which names no back colour,
    // BC is empty and the column's 255 still shows.
    EXPECT_EQ(BackColour(1, 1), c.shown);
  }
  // Looks at the last case, whose load is still in place: the cell is read-only although it shows
  // the editable colour.
  EXPECT_TRUE(At(0, 0)->IsReadOnly());
}

// Cells without a format of their own start from the same back colour; changing one cell's
// format leaves the others and the next load as they were.
TEST_F(CellsLoading, TheFreshFormatsOfCellsStayApart) {
  // Column 0 holds two editable cells and column 1 two read-only ones, so both starting colours
  // are given out twice.
  const char16_t* cells = u"<CL R='0' C='0'/><CL R='1' C='0'/><CL R='0' C='1' E='0'/><CL R='1' C='1' E='0'/>";
  ASSERT_EQ(Hr{LoadCells(u"<C N='0'/><C N='1'/>", cells)}, Hr{S_OK});
  FormatInfo* changed = At(0, 0)->GetFormat();
  ASSERT_NE(changed, nullptr);
  EXPECT_NE(changed, At(1, 0)->GetFormat());
  changed->BC = bstr_t(u"255");
  // The same change for the read-only colour, this time without looking at the pointer first.
  At(0, 1)->GetFormat()->BC = bstr_t(u"1");
  EXPECT_EQ(At(1, 0)->GetFormat()->BC, u"16777215");
  EXPECT_EQ(At(1, 1)->GetFormat()->BC, u"13434879");

  // A change that had reached the common starting colours would show again in this second load.
  ASSERT_EQ(Hr{LoadCells(u"<C N='0'/><C N='1'/>", cells)}, Hr{S_OK});
  EXPECT_EQ(At(0, 0)->GetFormat()->BC, u"16777215");
  EXPECT_EQ(At(0, 1)->GetFormat()->BC, u"13434879");
}

// The back colours of cells without a format reach each grid cell in the order of the CL
// elements, whatever runs of neighbours they come in: a second CL at a place, a cell with a
// format of its own and an editable cell amid read-only ones each show their own colour, and
// a load that fails at a later CL leaves the colours of the cells read before it.
TEST_F(CellsLoading, BackColoursReachEachCellInTheOrderOfItsElements) {
  const char16_t* cols = u"<C N='0'/><C N='1'/><C N='2'/><C N='3'/>";
  // U is no colour but a mark in the tables below; the comparison replaces it with what an
  // unwritten grid cell really reads.
  constexpr LONG L = 13434879, W = 16777215, U = -1;  // read-only, editable, nothing written
  struct Case {
    const char* what;
    const char16_t* cells;
    LONG shown[2][4];  // grid rows 1 and 2, columns 1 to 4
  };
  // The shapes set the second row against the first in start, length, gap and colour. A colour
  // written to a rectangle that is too large would spill into a place marked U. In the case with
  // later elements, place 0,1 goes from L to its own 255, and place 0,0 goes from L to W because
  // its second CL has no E.
  const Case cases[] = {
      {"one run per row",
       u"<CL R='0' C='0' E='0'/><CL R='0' C='1' E='0'/><CL R='0' C='2' E='0'/><CL R='1' C='3' E='0'/>",
       {{L, L, L, U}, {U, U, U, L}}},
      {"an editable cell amid read-only ones",
       u"<CL R='0' C='0' E='0'/><CL R='0' C='1'/><CL R='0' C='2' E='0'/><CL R='0' C='3' E='0'/>",
       {{L, W, L, L}, {U, U, U, U}}},
      {"later CL elements at places of the run",
       u"<CL R='0' C='0' E='0'/><CL R='0' C='1' E='0'/><CL R='0' C='1'><FI BC='255'/></CL><CL R='0' C='0'/>",
       {{W, 255, U, U}, {U, U, U, U}}},
      {"backwards", u"<CL R='1' C='3' E='0'/><CL R='1' C='2'/><CL R='1' C='1' E='0'/>", {{U, U, U, U}, {U, L, W, L}}},
      {"rows over the same columns",
       u"<CL R='0' C='1' E='0'/><CL R='0' C='2' E='0'/><CL R='1' C='1' E='0'/><CL R='1' C='2' E='0'/>",
       {{U, L, L, U}, {U, L, L, U}}},
      {"a shorter row below",
       u"<CL R='0' C='0' E='0'/><CL R='0' C='1' E='0'/><CL R='0' C='2' E='0'/><CL R='1' C='0' E='0'/>"
       u"<CL R='1' C='1' E='0'/>",
       {{L, L, L, U}, {L, L, U, U}}},
      {"a longer row below",
       u"<CL R='0' C='0' E='0'/><CL R='0' C='1' E='0'/><CL R='1' C='0' E='0'/><CL R='1' C='1' E='0'/>"
       u"<CL R='1' C='2' E='0'/><CL R='1' C='3' E='0'/>",
       {{L, L, U, U}, {L, L, L, L}}},
      {"a row below starting further on",
       u"<CL R='0' C='0' E='0'/><CL R='0' C='1' E='0'/><CL R='1' C='1' E='0'/><CL R='1' C='2' E='0'/>",
       {{L, L, U, U}, {U, L, L, U}}},
      {"a row below with a gap",
       u"<CL R='0' C='0' E='0'/><CL R='0' C='1' E='0'/><CL R='1' C='0' E='0'/><CL R='1' C='2' E='0'/>",
       {{L, L, U, U}, {L, U, L, U}}},
      {"the row below in another colour",
       u"<CL R='0' C='0' E='0'/><CL R='0' C='1' E='0'/><CL R='1' C='0'/><CL R='1' C='1'/>",
       {{L, L, U, U}, {W, W, U, U}}},
      {"a later CL in the row above",
       u"<CL R='0' C='0' E='0'/><CL R='0' C='1' E='0'/><CL R='1' C='0' E='0'/><CL R='1' C='1' E='0'/>"
       u"<CL R='0' C='1'/>",
       {{L, W, U, U}, {L, L, U, U}}},
  };
  // A load with no CL leaves the grid cells without a written back colour, so this gives the value
  // that U stands for.
  ASSERT_EQ(Hr{LoadCells(cols, u"")}, Hr{S_OK});
  const LONG unwritten = BackColour(1, 1);
  // If an unwritten cell read like a read-only one, the U places could not show a colour that
  // spilled over.
  ASSERT_NE(unwritten, L);
  const auto expectShown = [&](const LONG(&shown)[2][4]) {
    for (LONG r = 0; r < 2; ++r) {
      for (LONG c = 0; c < 4; ++c)
        EXPECT_EQ(BackColour(r + 1, c + 1), shown[r][c] == U ? unwritten : shown[r][c]) << r << "," << c;
    }
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // The places marked U must read as unwritten although an earlier case may have coloured them,
    // so a load has to start from a cleared grid.
    ASSERT_EQ(Hr{LoadCells(cols, c.cells)}, Hr{S_OK});
    expectShown(c.shown);
  }

  // No row has the number 7, so the load fails at the fourth CL. The colours of the first three
  // must be on the grid by then, including any that were still waiting to be written together.
  EXPECT_EQ(Hr{LoadCells(cols, u"<CL R='0' C='0'/><CL R='0' C='1' E='0'/><CL R='0' C='2' E='0'/><CL R='7' C='3'/>")},
            Hr{E_FAIL});
  expectShown({{W, L, L, U}, {U, U, U, U}});
  // The same with a run over two rows: the second row is still one cell short of the first when
  // the load fails.
  EXPECT_EQ(Hr{LoadCells(cols,
                         u"<CL R='0' C='1' E='0'/><CL R='0' C='2' E='0'/><CL R='1' C='1' E='0'/>"
                         u"<CL R='7' C='3'/>")},
            Hr{E_FAIL});
  expectShown({{U, L, L, U}, {U, L, U, U}});
}

TEST_F(CellsLoading, ALaterCellAtTheSamePlaceStartsAfresh) {
  // The second CL names the same place but gives neither V, E nor M, so the value, the read-only
  // flag and the formula of the first must all be gone.
  ASSERT_EQ(Hr{LoadCells(u"<C N='0' D='Numeric'/>", u"<CL R='0' C='0' V='5' E='0' M='1+1'/><CL R='0' C='0' DE='3'/>")},
            Hr{S_OK});
  const Cell* cell = At(0, 0);
  EXPECT_FALSE(cell->HasNumber());
  EXPECT_FALSE(cell->IsReadOnly());
  EXPECT_TRUE(cell->GetFormula().empty());
  EXPECT_EQ(cell->GetDecimals(), 3);
  // The new cell takes the place of the old one and is not stored beside it.
  EXPECT_EQ(StoredCells(), 1);
}

// The highest column number stands one grid column past the store: its default cells are left
// out, and a CL of its own fails as a position outside.
TEST_F(CellsLoading, ACellOfTheHighestColumnNumberHasNoSlot) {
  // Column number 10 is the highest that NC='11' allows, and its DV would normally make a default
  // cell in row 0.
  const ContentParts parts{.g = u"NC='11' NR='1'", .cols = u"<C N='10' DV='7'/>", .rows = u"<R N='0'/>"};
  ASSERT_EQ(Hr{workpaper_.Load(ContentOf(parts))}, Hr{S_OK});
  // The load still succeeds: a default cell without a slot is passed over without an error.
  EXPECT_EQ(StoredCells(), 0);

  // Differs from the content above by the CL alone, so the failure must come from that cell.
  ContentParts withCell = parts;
  withCell.cells = u"<CL R='0' C='10' V='1'/>";
  EXPECT_EQ(Hr{workpaper_.Load(ContentOf(withCell))}, Hr{E_FAIL});
}

TEST_F(CellsLoading, HyperlinksFollowTheRowsAndBringAPlainPainter) {
  ASSERT_EQ(Hr{Load(u"<C N='0'/><C N='1'/>", u"<R N='0'><HL T='row' L='Row'/></R>",
                    u"<CL R='0' C='0'><HL T='own' L='Own'/><HL T='second'/></CL>"
                    u"<CL R='0' C='1'><CD T='line' UR='255'/></CL>")},
            Hr{S_OK});
  const Cell* linked = At(0, 0);
  // One link from the row and two from the CL. The row's comes first, so the indexes of the cell's
  // own links are shifted by one.
  ASSERT_EQ(linked->GetNumLinks(), 3);
  EXPECT_EQ(linked->GetLinkTarget(0), u"row");
  EXPECT_EQ(linked->GetLinkTarget(1), u"own");
  // This link has no L, so its target serves as its text.
  EXPECT_EQ(linked->GetLinkText(2), u"second");
  ASSERT_NE(linked->GetPainter(), nullptr);
  // Compares the exact class: links alone bring the plain Painter and not one derived from it. A
  // default cell with the same link gets no painter at all.
  EXPECT_EQ(typeid(*linked->GetPainter()), typeid(Painter));
  // The lower left marker is what shows that the cell has links.
  EXPECT_TRUE(linked->GetPainter()->IsMarkerOn(kMarkerLL));

  const Painter* painter = At(0, 1)->GetPainter();
  ASSERT_NE(painter, nullptr);
  // The CD element brings a painter of a derived class, so the cast must succeed, and the marker
  // for the row's link is then set on that painter and not on a second one.
  EXPECT_NE(dynamic_cast<const SingleLiner*>(painter), nullptr);
  EXPECT_EQ(painter->MarkerColour(kMarkerUR), 255U);
  EXPECT_TRUE(painter->IsMarkerOn(kMarkerLL)) << "the row's link marks the painter";
}

TEST_F(CellsLoading, AnObjectGivesOneMemberValuePerMemberName) {
  // Three member names, so a cell of this object has exactly three member values.
  const std::u16string objects = u"<Account M0='Code' M1='Owner' M2='Note'/>";
  ASSERT_EQ(Hr{Load(u"<C N='0'/><C N='1'/>", u"<R N='0'/>",
                    u"<CL R='0' C='0' O='Account' VM='vm' M0='a' M2='c' M3='d'/><CL R='0' C='1' O='Unknown' M0='a'/>",
                    objects)},
            Hr{S_OK});
  const Cell* cell = At(0, 0);
  EXPECT_EQ(cell->GetObjectName(), u"Account");
  EXPECT_EQ(cell->GetVMText(), u"vm");
  ASSERT_NE(cell->GetMemberValues(), nullptr);
  // The index of a value is the number of its member: the missing M1 leaves an empty text in its
  // place so that "c" stays at 2, and M3, for which the object has no name, is dropped.
  EXPECT_EQ(*cell->GetMemberValues(), (std::vector<bstr_t>{bstr_t(u"a"), bstr_t(u""), bstr_t(u"c")}));
  // A name that no object carries is still kept in the cell, but without member names there is
  // nothing to count the values by.
  EXPECT_EQ(At(0, 1)->GetObjectName(), u"Unknown");
  // No list and an empty list mean the same here, so both are accepted.
  EXPECT_TRUE(!At(0, 1)->GetMemberValues() || At(0, 1)->GetMemberValues()->empty());
}

}  // namespace
