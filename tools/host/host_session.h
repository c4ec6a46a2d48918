// HostSession: the control as the host program holds it, in an 800 x 600 window of its own,
// with an EventPrinter connected to ITabvineEvents when asked.
#pragma once
#include <string_view>

#include "harness/control_harness.h"
#include "hosted/grid/grid_interface.h"
#include "hosted/grid/grid_user.h"

class HostSession {
 public:
  // Raises ComError when the control cannot be created or activated.
  // With a ProgID the control is created through the registry by it.
  explicit HostSession(bool printEvents, std::u16string_view progId = {});

  ITabvine& Control() const { return *harness_.Control(); }
  // The grid that the control hosts, as TheGrid hands it out.
  IGridControl& Grid() const { return *grid_.get(); }
  GridUser User() const { return GridUser(grid_.get()); }

  // SetContent with the file's name, which the control loads from there.
  HRESULT Load(std::u16string_view fileName) const { return harness_.SetContent(fileName); }

 private:
  ComPtr<IDispatch> printer_;  // null unless events are printed
  ControlHarness harness_;
  ComPtr<IGridControl> grid_;
};
