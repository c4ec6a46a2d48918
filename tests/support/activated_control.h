// ActivatedControl: a control as a host holds it. It is created through its class factory,
// initialised new or loaded from a property bag, and activated in a top-level host window, so
// that the dialog, the hosted grid and printer and the grid's event connection all exist.
// Destruction deactivates the control, lets it go and destroys the host window.
#pragma once
#include <string_view>

#include "control/itabvine.h"
#include "control/ole_activation.h"
#include "control/tabvine_ctl.h"
#include "hosted/grid/grid_control.h"
#include "hosted/grid/grid_user.h"
#include "platform/com/com_ptr.h"
#include "platform/com/persist.h"
#include "platform/win/window.h"

// Creates a control through the class factory of its class, as a host does (after the module
// start); null when the factory fails, with the code in *hr.
ComPtr<ITabvine> CreateControl(HRESULT* hr = nullptr);

// The CTabvineCtl behind a control's ITabvine.
inline CTabvineCtl& ControlObject(ITabvine* control) { return *static_cast<CTabvineCtl*>(control); }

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

  // SetContent with the text (content or the name of a content file).
  HRESULT Load(std::u16string_view content) const;
  HRESULT Deactivate();

 private:
  ComPtr<ITabvine> control_;
  ComPtr<GridControl> grid_;
  HWND host_ = nullptr;
};
