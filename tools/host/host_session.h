// HostSession: the control as the host program holds it. It starts the module, creates the
// control through its class factory, initialises it new, activates it in an 800 x 600 window
// of its own and, when asked, connects an EventPrinter to ITabvineEvents. Destruction
// disconnects, deactivates and lets go in the reverse order.
#pragma once
#include <string_view>

#include "control/itabvine.h"
#include "hosted/grid/grid_interface.h"
#include "hosted/grid/grid_user.h"
#include "platform/com/com_ptr.h"
#include "platform/com/connection_point.h"
#include "platform/win/window.h"

class HostSession {
 public:
  // Raises ComError when the control cannot be created or activated.
  explicit HostSession(bool printEvents);
  ~HostSession();
  HostSession(const HostSession&) = delete;
  HostSession& operator=(const HostSession&) = delete;

  ITabvine& Control() const { return *control_.get(); }
  // The grid that the control hosts, as TheGrid hands it out.
  IGridControl& Grid() const { return *grid_.get(); }
  GridUser User() const { return GridUser(grid_.get()); }

  // SetContent with the file's name, which the control loads from there.
  HRESULT Load(std::u16string_view fileName);

 private:
  void ConnectEvents();

  ComPtr<ITabvine> control_;
  HWND frame_ = nullptr;
  ComPtr<IGridControl> grid_;
  ComPtr<IConnectionPoint> eventsPoint_;
  DWORD eventsCookie_ = 0;
};
