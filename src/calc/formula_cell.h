// What formulas read of the cells they name and of the workpaper those stand in. calc declares
// it and the model's Cell and Workpaper answer it, so calc includes nothing of the model. The
// evaluator, its scope and the result cache are templates over the cell type rather than
// callers of an abstract interface: SUM reads each addend inline, as a loop over the model
// would.
#pragma once
#include <concepts>
#include <cstdint>
#include <string_view>
#include <type_traits>
#include <utility>

#include "platform/base/types.h"

// The workpaper a cell stands in, as its GetOwner names it.
template <class C>
using FormulaSheetOf = std::remove_pointer_t<decltype(std::declval<const C&>().GetOwner())>;

template <class C>
concept FormulaCell = requires(const C& cell, const FormulaSheetOf<C>& sheet, LONG number) {
  // --- The operand ---
  { cell.GetFormula().view() } -> std::convertible_to<std::u16string_view>;
  // 0: the formula is its column's, 1: its row's, 2: the cell's own (SUM then names its direction).
  { cell.GetFormulaOrigin() } -> std::convertible_to<LONG>;
  // Every operator's result is rounded to these.
  { cell.GetDecimals() } -> std::convertible_to<LONG>;
  // The model position, which anchors ROW, COL and SUM.
  { cell.GetGXRow() } -> std::convertible_to<LONG>;
  { cell.GetGXCol() } -> std::convertible_to<LONG>;
  { cell.HasNumber() } -> std::convertible_to<bool>;
  { cell.GetNumber() } -> std::convertible_to<double>;
  { cell.HasCalcValue() } -> std::convertible_to<bool>;
  { cell.GetCalcValue() } -> std::convertible_to<double>;
  // Null for a cell that stands in no workpaper: it finds no other cell.
  { cell.GetOwner() } -> std::convertible_to<const FormulaSheetOf<C>*>;

  // --- The workpaper ---
  { sheet.GetNumRows() } -> std::convertible_to<LONG>;
  { sheet.GetNumColumns() } -> std::convertible_to<LONG>;
  // The stored cell at a model position, or null.
  { sheet.StoredCellAt(number, number) } -> std::convertible_to<const C*>;
  // The walk of SUM: the cells of one model row by column number, of one model column by row
  // number, each the stored cell there or null. A line of a missing row or column is false
  // and holds no cell.
  { sheet.CellsOfRow(number).At(number) } -> std::convertible_to<const C*>;
  { sheet.CellsOfColumn(number).At(number) } -> std::convertible_to<const C*>;
  requires std::constructible_from<bool, decltype(sheet.CellsOfRow(number))>;
  // The result cache's entries by slot: -1 for a cell that is not the one stored at its place.
  { sheet.Cells().SlotOf(cell) } -> std::convertible_to<int64_t>;
  { sheet.Cells().SlotCount() } -> std::convertible_to<int64_t>;
};
