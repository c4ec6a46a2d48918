// Dialogs built from templates whose items are hosted controls.
//
// Creating a dialog makes its window (sized from the template's dialog units), then for each
// item a child window carrying the item's id, then the item's control by CLSID. The control is
// asked for IHostedControl and given its item window and initial property data; the item window
// then hosts it (GetHostedControl). A control that cannot be created, or that refuses its window,
// leaves the item window without a control; one without IHostedControl is hosted as it is.
// Last, WM_INITDIALOG (lParam: the creation's initParam) goes to the dialog's handler.
// Destroying the dialog window detaches and releases every hosted control before any window of
// it goes (DestroyWindow).
#pragma once
#include <string>
#include <vector>

#include "platform/com/guid.h"
#include "platform/win/dialog_units.h"
#include "platform/win/window.h"

// Position and size of an item, in dialog units.
struct DialogItemRect {
  LONG x = 0;
  LONG y = 0;
  LONG cx = 0;
  LONG cy = 0;
};

struct DialogItemTemplate {
  int id = 0;
  CLSID clsid;
  DialogItemRect rectDlu;
  std::vector<BYTE> initialData;
};

struct DialogTemplate {
  int id = 0;
  int cx = 0;  // dialog units
  int cy = 0;
  std::u16string fontName;  // recorded only: the base units are fixed (dialog_units.h)
  int pointSize = 0;
  std::vector<DialogItemTemplate> items;
};

// The dialog window, a child of parent (null: top level) at (0, 0); null when the parent is not a
// window or the template has a negative size.
HWND CreateDialogFromTemplate(const DialogTemplate& dialog, HWND parent, WindowHandler dialogHandler, LPARAM initParam);

// The dialog's size in HIMETRIC, the extent a control whose window is this dialog reports.
SIZE DialogExtentHimetric(const DialogTemplate& dialog);

// Test switch: dialogs created while an id is omitted have no item of that id.
void SetDialogItemOmitted(int id, bool omitted);
void ResetDialogItemOmissions();
