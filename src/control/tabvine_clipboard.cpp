// Cut, copy and paste through the clipboard, auto-fill along a row and clearing overrides:
// the host's ITabvine members and the context menu's commands behind them.
//
// ReadOnly is not looked at here: the menu grays these commands, and a host that calls them
// directly is not refused. Read-only cells are. Each operation that changes values ends with
// the redisplay of every stored cell, and cut, paste and auto-fill then tell the host once,
// naming the last cell reached in the numbering of an edit of that cell. A failure outside the
// per-field guards ends the operation where it happened with E_FAIL; the cells changed before
// it keep their values, and neither the redisplay nor the event follows.
#include <algorithm>
#include <cstdint>
#include <string_view>
#include <utility>

#include "control/cell_input_validation.h"
#include "control/cell_lookup.h"
#include "control/clipboard.h"
#include "control/method_boundary.h"
#include "control/tabvine_ctl.h"
#include "exchange/clipboard_text.h"
#include "platform/com/com_error.h"
#include "platform/com/number_text.h"
#include "platform/crt/ansi_code_page.h"

namespace {

// Any failure of these operations answers E_FAIL, whatever raised it.
template <class Operation>
HRESULT FailingAsEFail(Operation&& operation) {
  const HRESULT hr = AtMethodBoundary(std::forward<Operation>(operation));
  return FAILED(hr) ? E_FAIL : hr;
}

// Stores a pasted or auto-filled text by the cell's type, dirty. A number is read by the VARIANT
// conversion and kept as read, not rounded to the cell's decimals; a text that does not read as
// one (the empty text among them) raises ComError and stores nothing. A Calc cell so gets an
// override.
void StoreByType(Cell& cell, const bstr_t& text) {
  switch (cell.GetType()) {
    case kTypeText:
      cell.SetText(text, true);
      break;
    case kTypeEnum:
      cell.SetEnumValue(text, true);
      break;
    case kTypeDate:
      cell.SetDate(text, true);
      break;
    case kTypeCheckBox:
      cell.SetCheckValue(text, true);
      break;
    default: {
      double number = 0;
      ThrowIfFailed(VarR8FromStr(text.view(), &number));
      cell.SetNumber(number, true);
      break;
    }
  }
}

bstr_t Widened(std::string_view narrow) { return bstr_t(std::u16string_view(FromAnsi(narrow))); }

}  // namespace

LONG CTabvineCtl::ResolvedRow(LONG row) { return row < 0 ? Grid().GetGridCurrentRow() : row; }

LONG CTabvineCtl::ResolvedColumn(LONG col) { return col < 0 ? Grid().GetGridCurrentColumn() : col; }

// A block without any stored and shown cell gives the empty text, which empties the clipboard.
HRESULT CTabvineCtl::CopyCell(LONG row1, LONG col1, LONG row2, LONG col2) {
  return FailingAsEFail([&] {
    row1 = ResolvedRow(row1);
    col1 = ResolvedColumn(col1);
    Clipboard().SetText(ClipboardTextOf(*this, StoredPartOf(cells_, row1, col1, row2, col2)));
  });
}

// Read-only cells are copied but not cleared. A cut clears only what is on the clipboard: when
// the copy fails (a grid call) or the clipboard does not take it (it cannot be opened), nothing
// is cleared and the cut fails.
HRESULT CTabvineCtl::CutCell(LONG row1, LONG col1, LONG row2, LONG col2) {
  return FailingAsEFail([&] {
    row1 = ResolvedRow(row1);
    col1 = ResolvedColumn(col1);
    if (!Clipboard().SetText(ClipboardTextOf(*this, StoredPartOf(cells_, row1, col1, row2, col2))))
      ThrowIfFailed(E_FAIL);
    IGridControl& grid = Grid();
    const GridBlock block = StoredPartOf(cells_, row1, col1, row2, col2);
    bool cleared = false;
    bstr_t lastClearedText;
    for (int64_t row = block.row1; row <= block.row2; ++row) {
      for (int64_t col = block.col1; col <= block.col2; ++col) {
        const auto r = static_cast<LONG>(row);
        const auto c = static_cast<LONG>(col);
        Cell* cell = FoundOnly(*this, r, c);
        if (!cell || cell->IsReadOnly() || grid.GetGridColumnHidden(c) != 0) continue;
        lastClearedText = grid.GetGridCellText(r, c);
        cell->Clear();
        cleared = true;
      }
    }
    if (!cleared) return;
    Recalculate(-1);
    Fire_OnAfterEdit(row2 - numColHeaders_, col2 - numRowHeaders_, lastClearedText, bstr_t(u""));
  });
}

// The fields of the clipboard's text go to the cells from (row1, col1) on, a CR starting the
// next row at col1. A hidden column takes no field; a read-only cell drops its field; a field
// that the cell's type rejects is dropped, and so is one whose storing fails, and the paste goes
// on. A block that reaches beyond the data area stops there: the cells set so far keep their
// values and are shown, but the host hears nothing.
HRESULT CTabvineCtl::PasteCell(LONG row1, LONG col1) {
  return FailingAsEFail([&] {
    row1 = ResolvedRow(row1);
    col1 = ResolvedColumn(col1);
    Clipboard clipboard;
    ClipboardFieldReader fields(clipboard.GetText());
    IGridControl& grid = Grid();
    int64_t row = row1, col = col1;
    LONG fieldRow = row1, fieldCol = col1;
    bool changed = false;
    bstr_t formerText, lastField;
    for (;;) {
      if (row > numRows_ || col > numColumns_) {
        Recalculate(-1);
        return;
      }
      const auto r = static_cast<LONG>(row);
      const auto c = static_cast<LONG>(col);
      if (grid.GetGridColumnHidden(c) != 0) {
        ++col;
        continue;
      }
      Cell& cell = FoundOrInserted(*this, r, c);
      const ClipboardField field = fields.Next();
      fieldRow = r;
      fieldCol = c;
      lastField = Widened(field.text);
      if (!cell.IsReadOnly()) {
        try {
          formerText = grid.GetGridCellText(r, c);
          if (lastField.empty()) {
            cell.Clear();
            changed = true;
          } else if (IsValidCellInput(lastField, cell.GetType())) {
            StoreByType(cell, lastField);
            changed = true;
          }
        } catch (const ComError&) {
          // This field is dropped; the next one goes on.
        }
      }
      ++col;
      if (field.endsRow) {
        ++row;
        col = col1;
      }
      if (field.endsText) break;
    }
    if (!changed) return;
    Recalculate(-1);
    Fire_OnAfterEdit(fieldRow - numColHeaders_, fieldCol - numRowHeaders_, formerText, lastField);
  });
}

// The source's own column and hidden columns are filled too. A check box passes its check value,
// every other cell the text the grid shows; a target whose type rejects the value, or that
// cannot store it, is skipped.
HRESULT CTabvineCtl::AutoFillRow(LONG row, LONG col) {
  return FailingAsEFail([&] {
    row = ResolvedRow(row);
    col = ResolvedColumn(col);
    const Cell* source = FoundOnly(*this, row, col);
    if (!source) return;
    IGridControl& grid = Grid();
    const bstr_t value = source->GetType() == kTypeCheckBox ? source->GetCheckValue() : grid.GetGridCellText(row, col);
    bool changed = false;
    bstr_t formerText;
    for (LONG c = numRowHeaders_; c <= numColumns_; ++c) {
      Cell& cell = FoundOrInserted(*this, row, c);
      if (cell.IsReadOnly()) continue;
      try {
        formerText = grid.GetGridCellText(row, c);
        if (IsValidCellInput(value, cell.GetType())) {
          StoreByType(cell, value);
          changed = true;
        }
      } catch (const ComError&) {
        // This cell is skipped; the fill goes on.
      }
    }
    if (!changed) return;
    Recalculate(-1);
    Fire_OnAfterEdit(row - numColHeaders_, numColumns_ - numRowHeaders_, formerText, value);
  });
}

// Read-only cells lose their overrides too. The redisplay shows the calculated values again;
// the host is not told.
HRESULT CTabvineCtl::ClearOverride(LONG brow, LONG bcol, LONG erow, LONG ecol) {
  return FailingAsEFail([&] {
    const int64_t firstRow = std::max<int64_t>(brow, numColHeaders_);
    const int64_t firstCol = std::max<int64_t>(bcol, numRowHeaders_);
    const int64_t lastRow = erow < 0 ? int64_t{numColHeaders_} + numRows_ : erow;
    const int64_t lastCol = ecol < 0 ? int64_t{numRowHeaders_} + numColumns_ : ecol;
    for (Cell& cell : cells_) {
      const LONG r = cell.GetGridRow();
      const LONG c = cell.GetGridCol();
      if (firstRow <= r && r <= lastRow && firstCol <= c && c <= lastCol) cell.ClearOverride();
    }
    Recalculate(-1);
  });
}
