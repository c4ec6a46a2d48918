// A Cells element large enough to have its CLs read ahead of the cells being built loads as a
// small one does: each cell as it would stand alone, and a bad CL fails at that very CL with
// its own message, wherever it stands among the others.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "model/attributes_ahead.h"
#include "platform/com/com_error.h"
#include "support/capture.h"
#include "support/com_testing.h"
#include "support/grid_readers.h"
#include "support/loading_workpaper.h"

namespace {

std::u16string Number(size_t n) {
  const std::string digits = std::to_string(n);
  return std::u16string(digits.begin(), digits.end());
}

constexpr size_t kColumns = 10;

// A content of kColumns columns and the given rows, with the CLs given.
std::u16string Content(size_t rows, const std::vector<std::u16string>& cls) {
  std::u16string text = u"<G NC='" + Number(kColumns) + u"' NR='" + Number(rows) + u"'><O/><Cols>";
  for (size_t c = 0; c < kColumns; ++c) text += u"<C N='" + Number(c) + u"' D='Numeric' DE='2'/>";
  text += u"</Cols><Rows>";
  for (size_t r = 0; r < rows; ++r) text += u"<R N='" + Number(r) + u"'/>";
  text += u"</Rows><Cells>";
  for (const std::u16string& cl : cls) text += cl;
  return text + u"</Cells></G>";
}

// One row of cells of every kind: types, decimals, a locked cell, alignment, a null value, and
// children (choices, a format, a link, a marker) whose element objects are made while the
// following CLs are being read.
std::vector<std::u16string> PatternRow(size_t row) {
  const std::u16string r = u"R='" + Number(row) + u"' ";
  return {
      u"<CL " + r + u"C='0' V='12.345'/>",
      u"<CL " + r + u"C='1' D='Text' V='caf&#233; &amp; tea' A='LeftCenter'/>",
      u"<CL " + r + u"C='2' D='CheckBox' V='1'/>",
      u"<CL " + r + u"C='3' D='Enum' V='2'><CI V='1'>one</CI><CI V='2'>two</CI></CL>",
      u"<CL " + r + u"C='4' E='0' DE='1' V='7'><FI B='1' BC='255'/></CL>",
      u"<CL " + r + u"C='5' D='Text' V='see'><HL T='https://example.org/a' L='A'/></CL>",
      u"<CL " + r + u"C='6' V='-3'><CD UR='255'/></CL>",
      u"<CL " + r + u"C='7' D='Formula' DE='0' M='1+2'/>",
      u"<CL " + r + u"C='8' V='NULL'/>",
      u"<CL " + r + u"C='9' E='1' DE='3' V='0.125'/>",
  };
}

// What the grid and the model hold of a row's cells.
std::vector<std::u16string> RowState(LoadingWorkpaper& workpaper, LONG row) {
  std::vector<std::u16string> state;
  IGridControl& grid = workpaper.TheGrid();
  for (LONG c = 0; c < static_cast<LONG>(kColumns); ++c) {
    const CellStore::iterator cell = workpaper.FindCellByGXLoc(row, c);
    if (!workpaper.IsValidCell(cell)) {
      state.push_back(u"<no cell>");
      continue;
    }
    const LONG gridRow = cell->GetGridRow();
    const LONG gridCol = cell->GetGridCol();
    state.push_back(CellText(grid, gridRow, gridCol));
    for (const LONG setting : {2, 4, 5, 6, 7, 13})
      state.push_back(CellSetting(grid, setting, gridRow, gridCol).ToBstr().str());
    state.push_back(cell->GetRawValue().str());
    state.push_back(Number(static_cast<size_t>(cell->GetType())) + u"/" + Number(cell->GetDecimals()) + u"/" +
                    (cell->IsReadOnly() ? u"locked" : u"open") + u"/" + Number(cell->GetNumLinks()) + u"/" +
                    (cell->GetPainter() ? u"painter" : u"none"));
  }
  return state;
}

TEST(LoadingLargeCells, EveryRowLoadsAsItDoesAlone) {
  constexpr size_t kRows = 450;  // 4,500 CLs
  std::vector<std::u16string> cls;
  for (size_t r = 0; r < kRows; ++r) {
    for (std::u16string& cl : PatternRow(r)) cls.push_back(std::move(cl));
  }
  LoadingWorkpaper alone;
  ASSERT_EQ(Hr{alone.Load(Content(1, PatternRow(0)))}, Hr{S_OK});
  const std::vector<std::u16string> expected = RowState(alone, 0);
  LoadingWorkpaper large;
  ASSERT_EQ(Hr{large.Load(Content(kRows, cls))}, Hr{S_OK});
  for (LONG r = 0; r < static_cast<LONG>(kRows); ++r) {
    SCOPED_TRACE(r);
    ASSERT_EQ(RowState(large, r), expected);
  }
}

struct BadCell {
  const char* what;
  std::u16string cl;  // in place of the CL at the place; each % stands for its row, then its column
  HRESULT result;
  std::vector<std::u16string> output;
  bool stored;  // whether the bad cell itself was stored before it failed
};

TEST(LoadingLargeCells, ABadCellFailsAtItsPlaceWithItsOwnMessage) {
  constexpr size_t kRows = 600;  // 6,000 CLs
  const std::vector<std::u16string> mismatch = {u"", SystemMessageText(DISP_E_TYPEMISMATCH)};
  const std::vector<BadCell> bad = {
      {"row without a Row",
       u"<CL R='9999' C='0'/>",
       E_FAIL,
       {u"Bad cell row or column in CTabvineCtl::InsertCellByGXLoc"},
       false},
      {"column that is no number", u"<CL R='%' C='x' V='1'/>", DISP_E_TYPEMISMATCH, mismatch, false},
      {"value that is no number", u"<CL R='%' C='%' V='ten'/>", DISP_E_TYPEMISMATCH, mismatch, true},
      {"format colour that is no number", u"<CL R='%' C='%'><FI BC='red'/></CL>", DISP_E_TYPEMISMATCH, mismatch, true},
  };
  constexpr size_t kStep = AttributesAhead<1, 0>::kStep;
  constexpr size_t kRing = AttributesAhead<1, 0>::kRingReads;
  for (const size_t place : {size_t{0}, kStep + 20, 5 * kStep - 1, 5 * kStep, kRing, kRows * kColumns - 1}) {
    for (const BadCell& b : bad) {
      SCOPED_TRACE(std::string(b.what) + " at " + std::to_string(place));
      std::vector<std::u16string> cls;
      for (size_t i = 0; i < kRows * kColumns; ++i) {
        const std::u16string r = Number(i / kColumns), c = Number(i % kColumns);
        cls.push_back(u"<CL R='" + r + u"' C='" + c + u"' V='" + Number(i) + u"'/>");
      }
      std::u16string cl = b.cl;
      for (const size_t n : {place / kColumns, place % kColumns})
        if (const size_t at = cl.find(u'%'); at != std::u16string::npos) cl.replace(at, 1, Number(n));
      cls[place] = cl;

      LoadingWorkpaper workpaper;
      DebugOutputCapture output;
      EXPECT_EQ(Hr{workpaper.Load(Content(kRows, cls))}, Hr{b.result});
      EXPECT_EQ(output.Records(), b.output);
      size_t cells = 0;
      for ([[maybe_unused]] const Cell& cell : workpaper.Cells()) ++cells;
      EXPECT_EQ(cells, place + (b.stored ? 1 : 0));
      if (place > 0) {
        const CellStore::iterator before = workpaper.FindCellByGXLoc((place - 1) / kColumns, (place - 1) % kColumns);
        ASSERT_TRUE(workpaper.IsValidCell(before));
        EXPECT_EQ(before->GetRawValue().str(), Number(place - 1));
      }
    }
  }
}

}  // namespace
