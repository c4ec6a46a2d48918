// Any formula on a cell of a small loaded sheet, then the redisplay of every cell. The first
// input byte picks the cell (and so the formula's origin and the cells around it), the rest is
// the formula, one byte per character; the cell's own formula is put back afterwards.
#include <cstddef>
#include <cstdint>
#include <string>

#include "fuzz_control.h"
#include "model/cell.h"

namespace {

// Three columns, three rows: numbers, a calculated value, a column formula, a row formula and
// cells' own formulas that refer to each other, so a fuzzed formula reaches formulas too.
constexpr std::u16string_view kSheet =
    uR"xml(<G NC="3" NR="3">
  <O/>
  <Cols>
    <C N="0" D="Numeric" DE="2"/>
    <C N="1" D="Calc" DE="0"/>
    <C N="2" D="Formula" DE="2" M="COL(0)+COL(1)"/>
  </Cols>
  <Rows>
    <R N="0"/>
    <R N="1"/>
    <R N="2" M="SUM(0:2)"/>
  </Rows>
  <Cells>
    <CL R="0" C="0" V="10"/>
    <CL R="0" C="1" V="2.5"/>
    <CL R="1" C="0" M="CELL(0,0)/4" DE="0"/>
    <CL R="1" C="1" V="4"/>
    <CL R="2" C="0" M="SUM(C1:2)"/>
  </Cells>
</G>)xml";

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static FuzzControl control;
  static const bool loaded = control.SetContent(kSheet) == S_OK;
  if (!loaded || size == 0) return 0;
  CTabvineCtl& sheet = control.Object();
  const CellStore::iterator it = sheet.FindCellByGXLoc(data[0] % 3, data[0] / 3 % 3);
  if (!sheet.IsValidCell(it)) return 0;
  std::u16string formula(data + 1, data + size);
  const bstr_t kept = it->GetFormula();
  it->SetFormula(bstr_t(formula));
  sheet.Recalculate(-1);
  it->SetFormula(kept);
  return 0;
}
