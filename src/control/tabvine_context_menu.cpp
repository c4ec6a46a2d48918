// The context menu that a right click on the grid opens for the cell under the mouse.
//
// The menu runs host code twice over: the selection of a clicked cell outside the selection
// raises the grid's cell-changed event, and the user's choice may come from a host that calls
// back into the control while the menu is tracked, new content included. So the grid is asked
// for afresh after each of those, and the clicked cell is looked up again before its hyperlinks
// are read.
#include <algorithm>
#include <cstdint>

#include "control/cell_lookup.h"
#include "control/tabvine_ctl.h"
#include "model/context_menu_commands.h"
#include "platform/win/popup_menu.h"

namespace {

// Destroys the menu, and the submenus it holds, on every way out.
class OwnedMenu {
 public:
  OwnedMenu() : menu_(CreatePopupMenu()) {}
  ~OwnedMenu() { DestroyMenu(menu_); }
  OwnedMenu(const OwnedMenu&) = delete;
  OwnedMenu& operator=(const OwnedMenu&) = delete;
  HMENU get() const { return menu_; }

 private:
  HMENU menu_;
};

}  // namespace

// The host hears of every menu that was tracked, with id 0 when nothing was chosen, after the
// chosen command has run (a command's failure is its own and does not keep the event back).
// A click outside the selection selects the clicked cell and works on it alone; a click on a
// position without a stored cell shows a menu only inside the selection, and an empty one.
void CTabvineCtl::ShowContextMenu(float x, float y) {
  OwnedMenu menu;
  const LONG row = Grid().GetGridMouseRow();
  const LONG col = Grid().GetGridMouseColumn();
  LONG row1 = 0, col1 = 0, row2 = 0, col2 = 0;
  Grid().GridGetSelection(&row1, &col1, &row2, &col2);
  const bool inside = row1 <= row && row <= row2 && col1 <= col && col <= col2;
  if (!inside) {
    row1 = row2 = row;
    col1 = col2 = col;
    Grid().GridSelect(row, col);
  }
  if (const Cell* cell = FoundOnly(*this, row, col))
    cell->BuildContextMenu(menu.get(), Grid(), readOnly_, customMenuItems_);
  if (GetMenuItemCount(menu.get()) <= 0 && !inside) return;

  const LONG chosen = TrackPopupMenu(menu.get(), TPM_RETURNCMD, static_cast<int>(x), static_cast<int>(y), 0,
                                     LongToHwnd(Grid().GetGridWindowHandle()), nullptr);
  switch (chosen) {
    case kMenuCopy:
      CopyCell(row1, col1, row2, col2);
      break;
    case kMenuCut:
      CutCell(row1, col1, row2, col2);
      break;
    case kMenuPaste:
      PasteCell(row, col);
      break;
    case kMenuAutoFill:
      AutoFillRow(row, col);
      break;
    case kMenuClearOverride:
      ClearOverride(row, col, row, col);
      break;
    default:
      if (const Cell* cell = FoundOnly(*this, row, col)) {
        const int64_t link = int64_t{chosen} - kMenuFirstLink;
        if (link >= 0 && link < std::min(cell->GetNumLinks(), kMaxMenuLinks)) {
          const bstr_t text = cell->GetLinkText(static_cast<LONG>(link));
          const bstr_t target = cell->GetLinkTarget(static_cast<LONG>(link));
          Fire_OnInvokeLink(text, target, row - numColHeaders_, col - numRowHeaders_);
        }
      }
      break;
  }
  Fire_OnMenuItem(chosen, row - numColHeaders_, col - numRowHeaders_);
}
