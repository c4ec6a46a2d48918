// Read-only ranges set by the host: which cells a range reaches, what the flag does to a stored
// cell, a range that runs out of the store, and the user's edit of a read-only cell.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>

#include "support/capture.h"
#include "support/loaded_control.h"

namespace {

// Three data rows and three data columns; only (1, 1) and (2, 2) are stored cells.
constexpr std::u16string_view kSmallWorkpaper =
    uR"(<G NC="3" NR="3" SZ="0">
  <O/>
  <Cols>
    <C N="0" D="Numeric" DE="2"/>
    <C N="1" D="Text"/>
    <C N="2" D="Numeric"/>
  </Cols>
  <Rows>
    <R N="0"/>
    <R N="1"/>
    <R N="2"/>
  </Rows>
  <Cells>
    <CL R="0" C="0" V="10"/>
    <CL R="1" C="1" V="note"/>
  </Cells>
</G>)";

class ReadOnlyTest : public testing::Test {
 protected:
  // The grid positions of the read-only stored cells, as "r,c" in grid order.
  std::string ReadOnlyCells() const {
    std::string cells;
    for (LONG r = 0; r < 5; ++r)
      for (LONG c = 0; c < 5; ++c)
        if (const Cell* cell = control_.CellAt(r, c); cell && cell->IsReadOnly())
          cells += (cells.empty() ? "" : " ") + std::to_string(r) + "," + std::to_string(c);
    return cells;
  }

  LoadedControl control_{kSmallWorkpaper};
};

struct RangeCase {
  const char* name;
  LONG r1, c1, r2, c2;
  const char* readOnly;
};

const RangeCase kRanges[] = {
    {"OneCell", 2, 3, -1, -1, "2,3"},
    {"ARange", 1, 2, 2, 3, "1,2 1,3 2,2 2,3"},
    {"RowsTheWrongWayRoundReachNothing", 3, 1, 1, 3, ""},
    {"ColumnsTheWrongWayRoundReachNothing", 1, 3, 3, 1, ""},
    // -1 as a first position stands for every data row or column, whatever the second one is.
    {"EveryDataCell", -1, -1, -1, -1, "1,1 1,2 1,3 2,1 2,2 2,3 3,1 3,2 3,3"},
    {"EveryDataRowOfOneColumn", -1, 2, 1, -1, "1,2 2,2 3,2"},
    {"EveryDataColumnOfTwoRows", 2, -1, 3, 1, "2,1 2,2 2,3 3,1 3,2 3,3"},
    {"TheHeaderRowIsAPositionLikeAnyOther", 0, 1, -1, -1, "0,1"},
};

class ReadOnlyRanges : public ReadOnlyTest, public testing::WithParamInterface<RangeCase> {};

// Sets the read-only flag of exactly the cells of the range.
TEST_P(ReadOnlyRanges, Flags) {
  const RangeCase& range = GetParam();
  EXPECT_EQ(control_->SetReadOnly(1, range.r1, range.c1, range.r2, range.c2), S_OK);
  EXPECT_EQ(ReadOnlyCells(), range.readOnly);
  EXPECT_EQ(control_->SetReadOnly(0, range.r1, range.c1, range.r2, range.c2), S_OK);
  EXPECT_EQ(ReadOnlyCells(), "");
}

void PrintTo(const RangeCase& range, std::ostream* out) { *out << range.name; }

INSTANTIATE_TEST_SUITE_P(Ranges, ReadOnlyRanges, testing::ValuesIn(kRanges),
                         [](const testing::TestParamInfo<RangeCase>& test) { return std::string(test.param.name); });

TEST_F(ReadOnlyTest, AStoredCellKeepsItsValuesAnEmptyOneGetsADefault) {
  ASSERT_EQ(control_.Stored(2, 2), "text \"note\"");
  ASSERT_EQ(control_.CellAt(3, 3), nullptr);
  EXPECT_EQ(control_->SetReadOnly(1, 2, 2, 3, 3), S_OK);
  EXPECT_EQ(control_.Stored(2, 2), "text \"note\"");
  EXPECT_EQ(control_.Stored(3, 3), "nothing");
  EXPECT_EQ(control_.Text(2, 2), "note");  // nothing redisplayed, nothing cleared
}

TEST_F(ReadOnlyTest, ARangeRunningOutOfTheStoreFailsWhereItLeavesIt) {
  DebugOutputCapture debug;
  EXPECT_EQ(control_->SetReadOnly(1, 3, 2, 4, 3), E_FAIL);
  EXPECT_EQ(ReadOnlyCells(), "3,2 3,3");
  ASSERT_EQ(debug.Records().size(), 1u);
  EXPECT_EQ(debug.Records()[0], u"Bad cell row or column in CTabvineCtl::InsertCellByFlexLoc");

  // Row 1 fails at column 4, before row 3 is reached; a range to the largest row ends there.
  EXPECT_EQ(control_->SetReadOnly(0, 1, 1, INT32_MAX, INT32_MAX), E_FAIL);
  EXPECT_EQ(ReadOnlyCells(), "3,2 3,3");
  EXPECT_EQ(control_->SetReadOnly(0, 3, 1, INT32_MAX, 3), E_FAIL);
  EXPECT_EQ(control_->SetReadOnly(1, -5, 1, -5, 1), E_FAIL);
  EXPECT_EQ(control_->SetReadOnly(1, INT32_MAX, INT32_MAX, INT32_MAX, INT32_MAX), E_FAIL);
  EXPECT_EQ(ReadOnlyCells(), "");
}

TEST_F(ReadOnlyTest, AllRowsOfNoColumnEndAtOnce) {
  EXPECT_EQ(control_->SetReadOnly(1, 1, 3, INT32_MAX, 1), S_OK);
  EXPECT_EQ(control_->SetReadOnly(1, INT32_MIN, 3, INT32_MAX, 2), S_OK);
  EXPECT_EQ(ReadOnlyCells(), "");
}

TEST_F(ReadOnlyTest, TheUserCannotEditAReadOnlyCell) {
  ASSERT_EQ(control_->SetReadOnly(1, 1, 1, -1, -1), S_OK);
  EXPECT_FALSE(control_.User().TypeIntoCell(1, 1, u"99"));
  EXPECT_EQ(control_.Stored(1, 1), "number 10");
  ASSERT_EQ(control_->SetReadOnly(0, 1, 1, -1, -1), S_OK);
  EXPECT_TRUE(control_.User().TypeIntoCell(1, 1, u"99"));
  EXPECT_EQ(control_.Stored(1, 1), "number 99 dirty");
}

TEST(ReadOnlyWithoutContent, FailsAtTheFirstPosition) {
  DebugOutputCapture debug;
  ActivatedControl control;
  EXPECT_EQ(control->SetReadOnly(1, 1, 1, -1, -1), E_FAIL);
}

}  // namespace
