// A long formula of nested groups in a column costs each cell's display its length, not its
// length times its depth: a sheet of them loads and shows its values at once.
#include <gtest/gtest.h>

#include <chrono>
#include <string>

#include "model/cell.h"
#include "platform/crt/utf8.h"
#include "support/com_testing.h"
#include "support/loaded_control.h"

namespace {

std::u16string Repeated(std::u16string_view part, int times) {
  std::u16string text;
  for (int i = 0; i < times; ++i) text += part;
  return text;
}

// (CELL(0,0)+(CELL(0,0)+( ... 0))): depth groups that each add cell (0, 0), which holds 1.
std::u16string NestedSum(int depth) { return Repeated(u"(CELL(0,0)+", depth) + u"0" + Repeated(u")", depth); }

// Column 0 holds 1 in row 0; column 1 carries the formula in each of its rows.
std::u16string SheetWithColumnFormula(const std::u16string& formula, int rows) {
  std::u16string content = u"<G NC=\"2\" NR=\"" + Utf8ToUtf16(std::to_string(rows)) +
                           u"\"><O/><Cols><C N=\"0\" D=\"Numeric\" DE=\"0\"/>"
                           u"<C N=\"1\" D=\"Formula\" DE=\"0\" M=\"" +
                           formula + u"\"/></Cols><Rows>";
  for (int r = 0; r < rows; ++r) content += u"<R N=\"" + Utf8ToUtf16(std::to_string(r)) + u"\"/>";
  return content + u"</Rows><Cells><CL R=\"0\" C=\"0\" V=\"1\"/></Cells></G>";
}

TEST(LongFormula, NestedGroupsInAColumnFormulaShowTheirValue) {
  const int depth = 990;
  LoadedControl control(SheetWithColumnFormula(NestedSum(depth), 200));
  for (LONG row : {1, 100, 200}) EXPECT_EQ(control.Text(row, 2), std::to_string(depth) + " ") << row;
}

// Scanning for each group's ")" made this load take minutes; it takes about a second (under
// the sanitizers), so the bound is loose.
TEST(LongFormula, DeeplyNestedGroupsShowTheirValueAtOnce) {
  const std::u16string content = SheetWithColumnFormula(NestedSum(5000), 100);
  ActivatedControl control;
  const auto start = std::chrono::steady_clock::now();
  EXPECT_EQ(Hr{control.Load(content)}, Hr{S_OK});
  EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(30));
  for (LONG row : {1, 50, 100}) EXPECT_EQ(CellText(*control.Grid(), row, 2), u"5,000 ") << row;
}

}  // namespace
