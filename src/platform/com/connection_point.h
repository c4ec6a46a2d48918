// Connection points: a source keeps its advised sinks in a list with empty places, each
// found again by its cookie, and calls them in list order.
#pragma once
#include <vector>

#include "platform/com/com_object.h"
#include "platform/com/com_ptr.h"

struct IConnectionPoint;
struct IEnumConnectionPoints;
struct IEnumConnections;

struct IConnectionPointContainer : IUnknown {
  static constexpr IID iid = MakeGuid("B196B284-BAB4-101A-B69C-00AA00341D07");
  // Enumeration is not provided by the stand-in (E_NOTIMPL).
  virtual HRESULT EnumConnectionPoints(IEnumConnectionPoints** points) = 0;
  virtual HRESULT FindConnectionPoint(REFIID riid, IConnectionPoint** point) = 0;

 protected:
  ~IConnectionPointContainer() = default;
};

struct IConnectionPoint : IUnknown {
  static constexpr IID iid = MakeGuid("B196B286-BAB4-101A-B69C-00AA00341D07");
  virtual HRESULT GetConnectionInterface(IID* riid) = 0;
  virtual HRESULT GetConnectionPointContainer(IConnectionPointContainer** container) = 0;
  // The sink must answer the connection's interface; else CONNECT_E_CANNOTCONNECT.
  virtual HRESULT Advise(IUnknown* sink, DWORD* cookie) = 0;
  // CONNECT_E_NOCONNECTION for a cookie that names no sink.
  virtual HRESULT Unadvise(DWORD cookie) = 0;
  virtual HRESULT EnumConnections(IEnumConnections** connections) = 0;

 protected:
  ~IConnectionPoint() = default;
};

// The connection point of one outgoing dispatch interface, a member of its source object (it
// delegates its reference count to the container). Sinks are held as IDispatch, asked for the
// event interface first. A sink takes the first empty place of the list, or a new one at its
// end; its cookie is its place + 1. Unadvising empties the place; the list never shrinks.
class DispatchConnectionPoint final : public IConnectionPoint {
 public:
  DispatchConnectionPoint(IConnectionPointContainer* container, REFIID eventInterface);
  ~DispatchConnectionPoint();

  HRESULT QueryInterface(REFIID riid, void** object) override;
  ULONG AddRef() override;
  ULONG Release() override;
  HRESULT GetConnectionInterface(IID* riid) override;
  HRESULT GetConnectionPointContainer(IConnectionPointContainer** container) override;
  HRESULT Advise(IUnknown* sink, DWORD* cookie) override;
  HRESULT Unadvise(DWORD cookie) override;
  HRESULT EnumConnections(IEnumConnections** connections) override;

  // The connected sinks in list order at this moment.
  std::vector<ComPtr<IDispatch>> Sinks() const;
  // Calls Invoke(id, IID_NULL, LOCALE_USER_DEFAULT, DISPATCH_METHOD) on the sinks in list
  // order; reversedArgs holds the last argument first, as DISPPARAMS wants them. Only the
  // places that exist when the event starts are visited, and a place emptied meanwhile is
  // skipped, so a sink unadvised during the event is not called afterwards. Each sink is held
  // while it is called and gets its own copy of the arguments (a VT_BYREF still refers to the
  // caller's variable, so out-arguments work); its result and answer are not looked at, and a
  // failing sink does not stop the next.
  void Fire(DISPID id, VARIANTARG* reversedArgs, UINT count);

 private:
  IConnectionPointContainer* container_;
  IID eventInterface_;
  std::vector<ComPtr<IDispatch>> sinks_;  // index + 1 is the cookie; an empty place stays empty
};

// Calls a dispatch member with arguments in natural order (first argument first); they are
// handed over in reverse order, borrowed, not copied. A property put names its value
// DISPID_PROPERTYPUT. Answers Invoke's result; E_POINTER without a target.
HRESULT InvokeByDispid(IDispatch* target, DISPID id, WORD flags, VARIANTARG* args, UINT count,
                       VARIANT* result = nullptr);
