/*
 * Checks the sparse cell array and, on top of it, the workpaper's operations that find and insert
 * cells. The store is addressed by grid position and is given ten rows and ten columns beyond the
 * model's size; Allocate has to come before any insertion, and it drops what was stored. Walking
 * it yields the occupied slots in row order, then column order. The CellLookup tests use a
 * TestWorkpaper and two kinds of position: grid positions, which count the header row and column,
 * and model positions, which are one less in each direction.
 */
#include "model/cell_store.h"

#include <gtest/gtest.h>

#include <climits>
#include <functional>
#include <new>
#include <random>
#include <string>
#include <utility>
#include <vector>

#include "model/load_failure.h"
#include "platform/com/com_error.h"
#include "support/test_workpaper.h"

namespace {

using Position = std::pair<LONG, LONG>;

// Reads the positions from the cells themselves, so a cell that sits in the wrong slot shows up as
// an entry out of order.
std::vector<Position> Walk(const CellStore& store) {
  std::vector<Position> visited;
  for (CellStore::iterator it = store.begin(); it != store.end(); ++it)
    visited.emplace_back(it->GetGridRow(), it->GetGridCol());
  return visited;
}

// The slot is not passed separately: insert takes it from the position the cell carries.
void Store(CellStore& store, LONG gridRow, LONG gridCol) { store.insert(Cell(gridRow, gridCol, nullptr)); }

TEST(CellStore, WithoutAnArrayNothingIsFoundAndBeginIsEnd) {
  CellStore store;
  EXPECT_TRUE(store.begin() == store.end());
  EXPECT_TRUE(store.find(0, 0) == store.end());
  EXPECT_TRUE(store.find(Cell(1, 1, nullptr)) == store.end());
  EXPECT_FALSE(store.Contains(0, 0));
}

TEST(CellStore, AddressesARectangleTenLargerThanTheModel) {
  CellStore store;
  store.Allocate(3, 2);
  // 3 + 10 rows by 2 + 10 columns make 13 x 12 = 156 slots, and (1, 1) lies at 1 x 12 + 1 = 13.
  // The last position is (12, 11).
  EXPECT_EQ(store.RowCapacity(), 13);
  EXPECT_EQ(store.Stride(), 12);
  EXPECT_EQ(store.SlotCount(), 156);
  EXPECT_EQ(store.Index(1, 1), 13);
  EXPECT_TRUE(store.Contains(12, 11));
  // Column 12 of row 0 would compute to slot 12, which belongs to (1, 0), so the column needs a
  // bound of its own. For the INT_MAX pair the computation itself would overflow.
  const Position outside[] = {{13, 0}, {0, 12}, {-1, 0}, {0, -1}, {INT_MAX, INT_MAX}};
  for (const Position& p : outside) {
    EXPECT_FALSE(store.Contains(p.first, p.second)) << p.first << "," << p.second;
    EXPECT_TRUE(store.find(p.first, p.second) == store.end());
  }
  EXPECT_TRUE(store.begin() == store.end());
  EXPECT_TRUE(store.find(1, 1) == store.end());  // the slot exists but holds no cell
}

TEST(CellStore, IteratesBySlotOrderWhateverTheInsertionOrder) {
  CellStore store;
  store.Allocate(3, 2);
  Store(store, 2, 1);
  Store(store, 1, 2);
  Store(store, 1, 1);
  EXPECT_EQ(Walk(store), (std::vector<Position>{{1, 1}, {1, 2}, {2, 1}}));
  CellStore::iterator it = store.find(1, 2);
  ASSERT_TRUE(it != store.end());
  // The postfix form returns the old position, (1, 2), while the iterator moves on to (2, 1).
  CellStore::iterator before = it++;
  EXPECT_EQ(before->GetGridCol(), 2);
  EXPECT_EQ(it->GetGridRow(), 2);
}

TEST(CellStore, CellsInTheColumnsPastTheModelTakeTheirPlacesInTheWalk) {
  // Three rows and two columns: grid columns 3 to 11 lie beyond the model's.
  CellStore store;
  store.Allocate(3, 2);
  for (const Position& p : {Position{1, 11}, {2, 0}, {1, 3}, {1, 2}, {12, 11}, {0, 5}}) Store(store, p.first, p.second);
  EXPECT_EQ(Walk(store), (std::vector<Position>{{0, 5}, {1, 2}, {1, 3}, {1, 11}, {2, 0}, {12, 11}}));
  EXPECT_TRUE(store.find(1, 4) == store.end());
  ASSERT_TRUE(store.find(1, 3) != store.end());
  // A cell's slot can also be worked back from a reference to the cell, and must agree for a
  // column past the model's.
  EXPECT_EQ(store.SlotOf(*store.find(1, 3)), store.Index(1, 3));

  // Emptied through the iterator, a cell of either kind leaves the walk going on behind it.
  std::vector<Position> afterEmptied;
  for (CellStore::iterator it = store.begin(); it != store.end(); ++it) {
    // Column 3 lies past the model's columns and column 0 within them, so (1, 3) and (2, 0) cover
    // both kinds.
    if (it->GetGridCol() == 3 || it->GetGridCol() == 0) {
      *it = Cell();
    } else {
      afterEmptied.emplace_back(it->GetGridRow(), it->GetGridCol());
    }
  }
  EXPECT_EQ(afterEmptied, (std::vector<Position>{{0, 5}, {1, 2}, {1, 11}, {12, 11}}));
  EXPECT_EQ(Walk(store), afterEmptied);
  // An emptied slot can be filled again: four cells were left, and this makes five.
  Store(store, 1, 3);
  EXPECT_EQ(Walk(store).size(), 5u);
}

TEST(CellStore, SkippingEmptySlotsMeetsExactlyTheStoredCells) {
  // Cells scattered over many words of occupancy bits, some slots emptied again by
  // assignment, compared with a test of every slot.
  CellStore store;
  store.Allocate(90, 50);
  // The seed is fixed so that a failure can be repeated. The store has 100 x 60 = 6000 slots.
  std::mt19937 random(7);
  for (int i = 0; i < 400; ++i) {
    Store(store, static_cast<LONG>(random() % store.RowCapacity()), static_cast<LONG>(random() % store.Stride()));
  }
  // The first and the last slot, where a search through the occupancy bits could start late or run
  // past the end.
  Store(store, 0, 0);
  Store(store, store.RowCapacity() - 1, store.Stride() - 1);
  int emptied = 0;
  for (CellStore::iterator it = store.begin(); it != store.end(); ++it) {
    // Every third cell met is emptied during the walk, which must not disturb the iterator.
    if (++emptied % 3 == 0) *it = Cell();
  }
  std::vector<Position> everySlot;
  for (LONG r = 0; r < store.RowCapacity(); ++r) {
    for (LONG c = 0; c < store.Stride(); ++c) {
      if (store.find(r, c) != store.end()) everySlot.emplace_back(r, c);
    }
  }
  EXPECT_EQ(Walk(store), everySlot);
  // Guards against two nearly empty lists agreeing; about two thirds of the roughly 400 cells
  // should remain.
  EXPECT_GT(everySlot.size(), 200u);
}

TEST(CellStore, TooLargeOrNegativeSizesFailAsAllocationFailures) {
  CellStore store;
  store.Allocate(1, 1);
  Store(store, 1, 1);
  // INT_MAX + 10 overflows, and 5010 x 5010 is about 25 million slots. With -11 the row capacity
  // is -1. With -20 twice the capacities are -10 and -10, whose product is a plausible 100, so the
  // signs have to be tested before multiplying.
  const std::pair<LONG, LONG> sizes[] = {{INT_MAX, INT_MAX}, {5000, 5000}, {-11, 5}, {-20, -20}};
  for (const auto& size : sizes) {
    EXPECT_THROW(store.Allocate(size.first, size.second), std::bad_alloc) << size.first << "," << size.second;
    // A failed allocation does not keep the earlier array: the cell stored at (1, 1) is gone too.
    EXPECT_FALSE(store.Contains(0, 0));
    EXPECT_TRUE(store.begin() == store.end());
    EXPECT_EQ(store.SlotCount(), 0);
  }
}

TEST(CellStore, ANewAllocationOrClearReleasesEveryCell) {
  CellStore store;
  store.Allocate(5, 5);
  Store(store, 4, 4);
  store.Allocate(2, 2);
  EXPECT_TRUE(store.begin() == store.end());
  Store(store, 1, 1);
  store.Clear();
  EXPECT_TRUE(store.find(1, 1) == store.end());
  EXPECT_EQ(store.SlotCount(), 0);
}

// --- The control's cell operations ---

const char kFlexError[] = "Bad cell row or column in CTabvineCtl::InsertCellByFlexLoc";
const char kGXError[] = "Bad cell row or column in CTabvineCtl::InsertCellByGXLoc";

// Catches LoadFailure and nothing else, so another kind of exception fails the test instead of
// passing for a message.
std::string FailureText(const std::function<void()>& operation) {
  try {
    operation();
  } catch (const LoadFailure& failure) {
    return Ascii(failure.Message().view());
  }
  return "no failure";
}

TEST(CellLookup, InsertionOutsideGridStoreOrModelFailsWithItsText) {
  TestWorkpaper paper(3, 2);
  paper.AddPlainColumns(2);
  paper.AddPlainRows(3);
  IGridControl& grid = paper.Grid();
  EXPECT_EQ(grid.GetGridRowCount(), 4);
  EXPECT_EQ(FailureText([&] { paper.InsertCellByFlexLoc(4, 1); }), kFlexError);  // at the row count
  EXPECT_EQ(FailureText([&] { paper.InsertCellByFlexLoc(1, 3); }), kFlexError);
  EXPECT_EQ(FailureText([&] { paper.InsertCellByFlexLoc(-1, 1); }), kFlexError);
  EXPECT_TRUE(paper.IsValidCell(paper.InsertCellByFlexLoc(3, 1)));

  // A grid larger than the store: the store's bound holds.
  grid.PutGridRowCount(40);
  // The store has 3 + 10 = 13 rows, so 12 is the last row with a slot, although the grid now has
  // 40.
  EXPECT_TRUE(paper.IsValidCell(paper.InsertCellByFlexLoc(12, 1)));
  EXPECT_EQ(FailureText([&] { paper.InsertCellByFlexLoc(13, 1); }), kFlexError);

  // The model's rows are 0 to 2 and its columns 0 and 1. Outside them an insertion throws, while a
  // lookup merely returns an iterator that is not a valid cell.
  for (const Position& p : std::vector<Position>{{-1, 0}, {3, 0}, {0, 2}, {0, -1}, {13, 0}}) {
    EXPECT_EQ(FailureText([&] { paper.InsertCellByGXLoc(p.first, p.second); }), kGXError) << p.first << "," << p.second;
    EXPECT_FALSE(paper.IsValidCell(paper.FindCellByGXLoc(p.first, p.second)));
  }
}

TEST(CellLookup, BeforeAnyLoadEveryInsertionFails) {
  TestWorkpaper paper(1, 1);
  // Clearing leaves no array, so even (0, 0), which the grid does have, finds no slot.
  paper.Cells().Clear();
  EXPECT_EQ(FailureText([&] { paper.InsertCellByFlexLoc(0, 0); }), kFlexError);
  EXPECT_FALSE(paper.IsValidCell(paper.FindCellByFlexLoc(0, 0)));
}

TEST(CellLookup, InsertionReplacesAStoredCellWithAFreshOne) {
  TestWorkpaper paper(2, 2);
  paper.AddColumn(u"<C N='0' DV='3'/>");
  paper.AddColumn(u"<C N='1'/>");
  paper.AddPlainRows(2);
  Cell& cell = paper.InsertAt(1, 0);
  EXPECT_EQ(cell.GetNumber(), 3);
  // A change that the second insertion has to undo, back to the column's default of 3.
  cell.SetNumber(5, true);
  Cell& fresh = *paper.InsertCellByFlexLoc(cell.GetGridRow(), cell.GetGridCol());
  EXPECT_EQ(&fresh, &cell);  // the same slot
  EXPECT_EQ(fresh.GetNumber(), 3);
  EXPECT_FALSE(fresh.IsDirty());

  // Lookups by grid position and by model position meet the same cell.
  CellStore::iterator byGrid = paper.FindCellByFlexLoc(2, 1);
  ASSERT_TRUE(paper.IsValidCell(byGrid));
  EXPECT_TRUE(byGrid == paper.FindCellByGXLoc(1, 0));
  EXPECT_EQ(byGrid->GetGXRow(), 1);
  EXPECT_EQ(byGrid->GetGXCol(), 0);
}

// A fresh cell goes over whatever the slot holds, which keeps its raw value; a cell that
// cannot be made (a default value no number for a Numeric column) leaves no cell behind.
TEST(CellLookup, InsertionKeepsTheRawValueAFailedOneLeavesTheSlotEmpty) {
  TestWorkpaper paper(1, 2);
  paper.AddColumn(u"<C N='0' DV='none'/>");
  paper.AddColumn(u"<C N='1' DV='2'/>");
  paper.AddPlainRows(1);
  EXPECT_THROW(paper.InsertAt(0, 0), ComError);
  EXPECT_FALSE(paper.IsValidCell(paper.FindCellByGXLoc(0, 0)));
  // The walk is checked besides the lookup, so that no half-made cell remains marked as occupied.
  EXPECT_TRUE(paper.Cells().begin() == paper.Cells().end());

  Cell& cell = paper.InsertAt(0, 1);
  EXPECT_TRUE(cell.GetRawValue().is_null());
  EXPECT_EQ(cell.GetNumber(), 2);
  cell.SetRawValue(paper.Cells().KeepRawValue(u"7"));
  cell.SetNumber(7, true);
  // The number returns to the default 2, while the raw text 7 stays with the slot.
  Cell& again = paper.InsertAt(0, 1);
  EXPECT_EQ(&again, &cell);
  EXPECT_EQ(again.GetRawValue().str(), u"7");
  EXPECT_EQ(again.GetNumber(), 2);
  EXPECT_FALSE(again.IsDirty());
  // Model position (0, 1) is grid position (1, 2); the failed cell at (1, 1) does not appear.
  EXPECT_EQ(Walk(paper.Cells()), (std::vector<Position>{{1, 2}}));
}

TEST(CellLookup, APositionWithoutRowAndColumnHoldsABareCell) {
  TestWorkpaper paper(1, 1);
  paper.AddPlainColumns(1);
  paper.AddPlainRows(1);
  paper.InsertCellByFlexLoc(0, 0);
  CellStore::iterator found = paper.FindCellByFlexLoc(0, 0);
  ASSERT_TRUE(paper.IsValidCell(found));
  // Grid row 0 is the header, which has no row in the model; the cell says so with -1.
  EXPECT_EQ(found->GetGXRow(), -1);
  EXPECT_EQ(found->GetType(), 7);
}

TEST(CellLookup, InsertDefaultCellResetsTheSlotInPlace) {
  TestWorkpaper paper(2, 2);
  Column& column = paper.AddColumn(u"<C N='0' D='Calc' DV='4.5' M='1+1'/>");
  Row& row = paper.AddRow(u"<R N='0'/>");
  paper.AddRow(u"<R N='1'/>");
  // Without a row or a column there is no position to fill: the result is not a valid cell,
  // nothing is thrown and the store stays empty.
  EXPECT_FALSE(paper.IsValidCell(paper.InsertDefaultCell(&row, nullptr)));
  EXPECT_FALSE(paper.IsValidCell(paper.InsertDefaultCell(nullptr, &column)));
  EXPECT_TRUE(paper.Cells().begin() == paper.Cells().end());

  CellStore::iterator made = paper.InsertDefaultCell(&row, &column);
  ASSERT_TRUE(paper.IsValidCell(made));
  EXPECT_EQ(made->GetGridRow(), 1);
  EXPECT_EQ(made->GetGridCol(), 1);
  // The default 4.5 comes out as the whole number 5; rounding halves to even would have given 4.
  EXPECT_EQ(made->GetCalcValue(), 5);
  EXPECT_EQ(made->GetFormula().str(), u"1+1");
  EXPECT_EQ(made->GetFormulaOrigin(), 0);
  EXPECT_EQ(made->GetOwner(), &paper);
  EXPECT_TRUE(made == paper.FindCellByGXLoc(0, 0));
}

}  // namespace
