// The embedding interfaces through which a host places the control in its window and asks for
// its size, and the object-safety switch that script hosts consult. Only the members that the
// control's hosts use are declared; the platform's versions carry more.
#pragma once
#include "platform/com/unknown.h"
#include "platform/win/geometry.h"
#include "platform/win/window.h"

struct IOleWindow : IUnknown {
  static constexpr IID iid = MakeGuid("00000114-0000-0000-C000-000000000046");
  // The control's window while it is in-place active; E_FAIL before activation.
  virtual HRESULT GetWindow(HWND* window) = 0;

 protected:
  ~IOleWindow() = default;
};

struct IOleInPlaceObject : IOleWindow {
  static constexpr IID iid = MakeGuid("00000113-0000-0000-C000-000000000046");
  // Disconnects what activation connected and destroys the control's window; S_OK also when
  // the control was not active.
  virtual HRESULT InPlaceDeactivate() = 0;

 protected:
  ~IOleInPlaceObject() = default;
};

struct IOleObject : IUnknown {
  static constexpr IID iid = MakeGuid("00000112-0000-0000-C000-000000000046");
  // What the platform's DoVerb of the in-place verb does: creates the control's window as a
  // child of parent and places it at rect (in the parent's client coordinates). An active
  // control is only moved to rect.
  virtual HRESULT InPlaceActivate(HWND parent, const RECT& rect) = 0;
  // The control's extent in HIMETRIC (the persisted "_cx", "_cy").
  virtual HRESULT GetExtent(SIZE* size) = 0;

 protected:
  ~IOleObject() = default;
};

inline constexpr DWORD INTERFACESAFE_FOR_UNTRUSTED_CALLER = 0x1;
inline constexpr DWORD INTERFACESAFE_FOR_UNTRUSTED_DATA = 0x2;

struct IObjectSafety : IUnknown {
  static constexpr IID iid = MakeGuid("CB5BDC81-93C1-11CF-8F20-00805F2CD064");
  // E_NOINTERFACE for an interface the object does not answer.
  virtual HRESULT GetInterfaceSafetyOptions(REFIID riid, DWORD* supported, DWORD* enabled) = 0;
  // E_FAIL when the mask asks for an option the interface does not support.
  virtual HRESULT SetInterfaceSafetyOptions(REFIID riid, DWORD optionSetMask, DWORD enabledOptions) = 0;

 protected:
  ~IObjectSafety() = default;
};
