/*
 * Builds a dialog window from a template, then one child window per item, each meant to host a
 * control created by CLSID. A control that fails leaves the other items and the dialog standing.
 * The static set of omitted ids is read only while items are created, so changing it does not
 * alter existing dialogs.
 */
#include "platform/win/dialog.h"

#include <set>
#include <utility>

#include "platform/com/class_table.h"
#include "platform/com/com_ptr.h"
#include "platform/win/hosted_control.h"

namespace {

std::set<int>& OmittedItems() {
  static std::set<int> ids;
  return ids;
}

RECT ItemRectInPixels(const DialogItemRect& dlu) {
  LONG left = DialogUnitsToPixelsX(dlu.x);
  LONG top = DialogUnitsToPixelsY(dlu.y);
  // Position and size are rounded separately and then added: x = 1 and cx = 1 give 2 + 2 = 4,
  // where converting a right edge of 2 would give 3.
  return {left, top, left + DialogUnitsToPixelsX(dlu.cx), top + DialogUnitsToPixelsY(dlu.cy)};
}

void HostControl(HWND itemWindow, const DialogItemTemplate& item) {
  ComPtr<IUnknown> control;
  if (FAILED(CoCreateInstance(item.clsid, nullptr, IID_IUnknown, control.put_void())) || !control) return;
  if (auto hosted = control.As<IHostedControl>()) {
    auto size = static_cast<UINT>(item.initialData.size());
    if (FAILED(hosted->AttachWindow(itemWindow, item.initialData.data(), size))) return;
  }
  SetHostedControl(itemWindow, control.get());
}

void CreateItem(HWND dialog, const DialogItemTemplate& item) {
  HWND itemWindow = CreateStandInWindow(dialog, ItemRectInPixels(item.rectDlu), nullptr);
  SetDlgCtrlID(itemWindow, item.id);
  HostControl(itemWindow, item);
}

}  // namespace

HWND CreateDialogFromTemplate(const DialogTemplate& dialog, HWND parent, WindowHandler dialogHandler,
                              LPARAM initParam) {
  if (dialog.cx < 0 || dialog.cy < 0) return nullptr;
  SIZE size = DialogUnitsToPixels({dialog.cx, dialog.cy});
  HWND window = CreateStandInWindow(parent, {0, 0, size.cx, size.cy}, std::move(dialogHandler));
  if (!window) return nullptr;
  for (const DialogItemTemplate& item : dialog.items)
    if (!OmittedItems().contains(item.id)) CreateItem(window, item);
  // Sent after the loop so that the handler can already find the items by id.
  SendMessage(window, WM_INITDIALOG, 0, initParam);
  return window;
}

SIZE DialogExtentHimetric(const DialogTemplate& dialog) {
  // Going through whole pixels matches the real window: a height of 300 gives 488 pixels and
  // 12912, while the unrounded 487.5 would give 12898.
  return PixelsToHimetric(DialogUnitsToPixels({dialog.cx, dialog.cy}));
}

void SetDialogItemOmitted(int id, bool omitted) {
  if (omitted)
    OmittedItems().insert(id);
  else
    OmittedItems().erase(id);
}

void ResetDialogItemOmissions() { OmittedItems().clear(); }
