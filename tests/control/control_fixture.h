// ActivatedControl: a control as a host holds it. It is created through its class factory,
// initialised new or loaded from a property bag, and activated in a top-level host window, so
// that the dialog, the hosted grid and printer and the grid's event connection all exist.
// Destruction deactivates the control, lets it go and destroys the host window.
#pragma once
#include <gtest/gtest.h>

#include <ostream>
#include <vector>

#include "control/itabvine.h"
#include "control/ole_activation.h"
#include "control/tabvine_ctl.h"
#include "hosted/grid/grid_control_object.h"
#include "hosted/grid/grid_user.h"
#include "platform/com/com_ptr.h"
#include "platform/com/persist.h"
#include "platform/win/window.h"

// Creates a control through the class factory of its class, as a host does (after the module
// start); null when the factory fails, with the code in *hr.
ComPtr<ITabvine> CreateControl(HRESULT* hr = nullptr);

// The CTabvineCtl behind a control's ITabvine.
inline CTabvineCtl& ControlObject(ITabvine* control) { return *static_cast<CTabvineCtl*>(control); }

// A property bag holding the given VT_UI4 and VT_BOOL values.
struct PersistedValues {
  ULONG cx = 15875;
  ULONG cy = 12912;
  ULONG numRows = 0;
  ULONG numColumns = 0;
  VARIANT_BOOL enabled = VARIANT_TRUE;
  VARIANT_BOOL printPreviewMode = VARIANT_FALSE;
  friend bool operator==(const PersistedValues&, const PersistedValues&) = default;
};
std::ostream& operator<<(std::ostream& out, const PersistedValues& values);
ComPtr<IPropertyBag> MakePropertyBag(const PersistedValues& values);
// What the bag holds under the six names (a missing one reads as 0).
PersistedValues ReadPropertyBag(IPropertyBag* bag);

class ActivatedControl {
 public:
  struct Options {
    LONG width = 800;
    LONG height = 600;
    IPropertyBag* load = nullptr;  // null: initialised new
  };

  ActivatedControl() : ActivatedControl(Options{}) {}
  explicit ActivatedControl(const Options& options);
  ~ActivatedControl();
  ActivatedControl(const ActivatedControl&) = delete;
  ActivatedControl& operator=(const ActivatedControl&) = delete;

  ITabvine* operator->() const { return control_.get(); }
  ITabvine* Interface() const { return control_.get(); }
  CTabvineCtl& Object() const { return ControlObject(control_.get()); }
  template <class T>
  ComPtr<T> As() const {
    return control_.As<T>();
  }

  HWND HostWindow() const { return host_; }
  HWND Window() const;  // the control's window, the dialog
  HWND GridWindow() const;
  HWND PrinterWindow() const;
  // The hosted grid; null when the dialog has no grid item or the item hosts none.
  GridControl* Grid() const { return grid_.get(); }
  GridUser User() const { return GridUser(*grid_.get()); }

  HRESULT Deactivate();

 private:
  ComPtr<ITabvine> control_;
  ComPtr<GridControl> grid_;
  HWND host_ = nullptr;
};

// Leaves dialog items out of the dialogs created while it lives.
class OmittedDialogItems {
 public:
  explicit OmittedDialogItems(const std::vector<int>& ids);
  ~OmittedDialogItems();
  OmittedDialogItems(const OmittedDialogItems&) = delete;
  OmittedDialogItems& operator=(const OmittedDialogItems&) = delete;
};

// The rectangle of a window in its parent's client coordinates.
RECT WindowRect(HWND window);
bool operator==(const RECT& a, const RECT& b);
std::ostream& operator<<(std::ostream& out, const RECT& rect);
