// ControlHarness: the control as a host holds it. It starts the module, creates the control
// through its class factory, initialises it (new, or loaded from a property bag), activates it
// in a top-level window of its own and, when given a sink, connects it to ITabvineEvents.
// Destruction undoes the steps that were done, in the reverse order: the sink is disconnected,
// the control deactivated and let go, the window destroyed.
//
// The harness stops at the first step that fails and tells which one and its code; what a
// failure means is for its user to say (a test fails, a fuzz target aborts, the host program
// reports on standard error), so nothing here prints or throws.
#pragma once
#include <string_view>

#include "control/itabvine.h"
#include "platform/com/com_ptr.h"
#include "platform/com/connection_point.h"
#include "platform/com/persist.h"
#include "platform/win/window.h"

// Creates a control through the class factory of its class, as a host does (after the module
// start); null when the factory fails, with the code in *hr.
ComPtr<ITabvine> CreateControl(HRESULT* hr = nullptr);
// Creates a control by ProgID, as a host of the registered module does.
ComPtr<ITabvine> CreateControlByProgId(std::u16string_view progId, HRESULT* hr = nullptr);

class ControlHarness {
 public:
  struct Options {
    LONG width = 800;
    LONG height = 600;
    IPropertyBag* load = nullptr;  // null: initialised new
    IUnknown* eventSink = nullptr;  // connected to ITabvineEvents while the harness lives; may be null
    // When given, the control is created by this ProgID through the registry (the registered
    // module) and the linked-in class is not entered in the class table.
    std::u16string_view progId = {};
  };

  ControlHarness() : ControlHarness(Options{}) {}
  explicit ControlHarness(const Options& options);
  ~ControlHarness();
  ControlHarness(const ControlHarness&) = delete;
  ControlHarness& operator=(const ControlHarness&) = delete;

  // S_OK when every step succeeded, else the code of the step that failed.
  HRESULT Result() const { return result_; }
  // The step that failed ("create", "initialise", "activate", "connect events"); empty when none.
  std::string_view FailedStep() const { return failedStep_; }

  // The control; null only when it could not be created.
  ITabvine* Control() const { return control_.get(); }
  HWND HostWindow() const { return host_; }
  // The control's own window (its dialog); null when it is not active.
  HWND Window() const;

  // SetContent with the text (content, or the name of a content file) in a BSTR of the host's.
  HRESULT SetContent(std::u16string_view text) const;
  // Deactivates the control ahead of its destruction, which deactivates it again.
  HRESULT Deactivate() const;

 private:
  bool Step(std::string_view name, HRESULT hr);
  HRESULT Initialise(IPropertyBag* load) const;
  HRESULT ConnectEvents(IUnknown* sink);

  HRESULT result_ = S_OK;
  std::string_view failedStep_;
  ComPtr<ITabvine> control_;
  HWND host_ = nullptr;
  bool activated_ = false;
  ComPtr<IConnectionPoint> eventsPoint_;
  DWORD eventsCookie_ = 0;
};
