// The cell's part of the context menu: which items it offers and which of them are grayed.
// Nothing here runs a command; the control dispatches the chosen id.
#include <algorithm>

#include "model/cell.h"
#include "model/context_menu_commands.h"
#include "model/workpaper.h"
#include "platform/com/com_error.h"
#include "platform/crt/ansi_code_page.h"
#include "platform/win/clipboard.h"
#include "platform/win/popup_menu.h"

namespace {

void AppendCommand(HMENU menu, LONG id, const char* text, bool grayed) {
  AppendMenuA(menu, grayed ? MF_STRING | MF_GRAYED : MF_STRING, static_cast<UINT>(id), text);
}

void AppendSeparator(HMENU menu) { AppendMenuA(menu, MF_SEPARATOR, 0, nullptr); }

bool Within(LONG row, LONG col, LONG row1, LONG col1, LONG row2, LONG col2) {
  return row1 <= row && row <= row2 && col1 <= col && col <= col2;
}

}  // namespace

bool Cell::BuildContextMenu(HMENU menu, IGridControl& grid, LONG readOnly,
                            const std::map<LONG, bstr_t>& customItems) const {
  if (!customItems.empty()) {
    for (const auto& [id, text] : customItems)
      AppendMenuA(menu, MF_STRING, static_cast<UINT>(id), ToAnsi(text.view()).c_str());
    AppendSeparator(menu);
  }
  if (HasLinks()) {
    HMENU links = CreatePopupMenu();
    const LONG listed = std::min(GetNumLinks(), kMaxMenuLinks);
    for (LONG i = 0; i < listed; ++i)
      AppendMenuA(links, MF_STRING, static_cast<UINT>(kMenuFirstLink + i), ToAnsi(GetLinkText(i).view()).c_str());
    // A submenu the menu did not take would outlive it.
    if (!AppendMenuA(menu, MF_POPUP, reinterpret_cast<UINT_PTR>(links), "Hyperlinks")) DestroyMenu(links);
    AppendSeparator(menu);
  }
  AppendEditMenuItems(menu, gridRow_, gridCol_, grid, readOnly);
  if (HasOverride()) {
    AppendSeparator(menu);
    AppendCommand(menu, kMenuClearOverride, "Clear Override", false);
  }
  return true;
}

// Copy needs something to copy: a text in the clicked cell or a selection around it. The
// changing commands also need a writable control and cell; paste needs text on the clipboard,
// auto-fill a value in the grid's current cell, whose row it fills.
bool Cell::AppendEditMenuItems(HMENU menu, LONG row, LONG col, IGridControl& grid, LONG readOnly) const {
  LONG row1 = 0, col1 = 0, row2 = 0, col2 = 0;
  grid.GridGetSelection(&row1, &col1, &row2, &col2);
  const bool inSelection = Within(row, col, row1, col1, row2, col2);
  const bool nothingToCopy = grid.GetGridCellText(row, col).empty() && !inSelection;
  const bool locked = readOnly != 0 || IsReadOnly();

  LONG currentRow = 0, currentCol = 0;
  try {
    currentRow = grid.GetGridCurrentRow();
    currentCol = grid.GetGridCurrentColumn();
  } catch (const ComError&) {
    // The corner cell then stands for the current one; auto-fill is grayed unless it shows text.
  }
  CellStore::iterator current = owner_->Cells().find(currentRow, currentCol);
  const bool currentIsCheckBox = current != owner_->Cells().end() && current->GetType() == kTypeCheckBox;
  const bool nothingToFill = grid.GetGridCellText(currentRow, currentCol).empty() && !currentIsCheckBox;

  AppendCommand(menu, kMenuCut, "Cu&t", nothingToCopy || locked);
  AppendCommand(menu, kMenuCopy, "&Copy", nothingToCopy);
  AppendCommand(menu, kMenuPaste, "&Paste", !IsClipboardFormatAvailable(CF_TEXT) || locked);
  AppendCommand(menu, kMenuAutoFill, "&AutoFill Row", nothingToFill || locked);
  return true;
}
