// FormulaReferences: every model position that a formula may read, found in its text without
// evaluating it, for an index of which cells depend on which.
//
// The evaluator reads a cell only through a call, and a call's name is the first three
// characters of its text: ROW(, COL(, CELL( or SUM( must stand there. So every place of the text
// where one of these begins is taken for a call, running to the first ")" behind it, as the
// evaluator reads one, whatever stands before it; the text is read with its ASCII letters in
// upper case, as the display makes them before long. That finds every reference of every
// evaluation of the text, and at most a few more (a call inside a number's text, which the
// evaluator refuses), which only makes an index conservative.
//
// ROW(n) names (n, the cell's column), COL(n) (the cell's row, n), CELL(r,c) itself; SUM names a
// range of its line (the cell's model row across columns, or its model column down rows, by the
// formula's origin and, in a cell's own formula, its direction letter), from start to start +
// count. Arguments that the evaluator refuses name nothing.
#pragma once
#include <cstdint>
#include <string_view>

#include "platform/base/types.h"

class FormulaReferences final {
 public:
  // What a formula may read.
  class Visitor {
   public:
    virtual void Point(LONG row, LONG col) = 0;
    // Model rows [start, end) of one model column.
    virtual void Down(LONG col, int64_t start, int64_t end) = 0;
    // Model columns [start, end) of one model row.
    virtual void Across(LONG row, int64_t start, int64_t end) = 0;

   protected:
    ~Visitor() = default;
  };

  // The references of a formula evaluated for the cell at (row, col) with that formula origin
  // (0 its column's, 1 its row's, 2 its own).
  static void Find(std::u16string_view formula, LONG origin, LONG row, LONG col, Visitor& visitor);
};
