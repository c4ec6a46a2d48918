#include "platform/com/connection_point.h"

#include <array>

DispatchConnectionPoint::DispatchConnectionPoint(IConnectionPointContainer* container, REFIID eventInterface)
    : container_(container), eventInterface_(eventInterface) {}

DispatchConnectionPoint::~DispatchConnectionPoint() = default;

HRESULT DispatchConnectionPoint::QueryInterface(REFIID riid, void** object) {
  if (!object) return E_POINTER;
  if (riid != IID_IUnknown && riid != IConnectionPoint::iid) {
    *object = nullptr;
    return E_NOINTERFACE;
  }
  *object = static_cast<IConnectionPoint*>(this);
  AddRef();
  return S_OK;
}

ULONG DispatchConnectionPoint::AddRef() { return container_->AddRef(); }

ULONG DispatchConnectionPoint::Release() { return container_->Release(); }

HRESULT DispatchConnectionPoint::GetConnectionInterface(IID* riid) {
  if (!riid) return E_POINTER;
  *riid = eventInterface_;
  return S_OK;
}

HRESULT DispatchConnectionPoint::GetConnectionPointContainer(IConnectionPointContainer** container) {
  if (!container) return E_POINTER;
  *container = container_;
  container_->AddRef();
  return S_OK;
}

HRESULT DispatchConnectionPoint::Advise(IUnknown* sink, DWORD* cookie) {
  if (cookie) *cookie = 0;
  if (!sink || !cookie) return E_POINTER;
  ComPtr<IDispatch> dispatch;
  // A sink must answer the event interface itself; answering IDispatch alone is not enough.
  if (FAILED(sink->QueryInterface(eventInterface_, dispatch.put_void()))) return CONNECT_E_CANNOTCONNECT;
  if (!dispatch) return CONNECT_E_CANNOTCONNECT;
  size_t place = 0;
  while (place < sinks_.size() && sinks_[place]) ++place;
  if (place == sinks_.size())
    sinks_.push_back(std::move(dispatch));
  else
    sinks_[place] = std::move(dispatch);
  *cookie = static_cast<DWORD>(place + 1);
  return S_OK;
}

HRESULT DispatchConnectionPoint::Unadvise(DWORD cookie) {
  if (cookie == 0 || cookie > sinks_.size() || !sinks_[cookie - 1]) return CONNECT_E_NOCONNECTION;
  // The place is emptied before the sink is let go: its last release may call back into here.
  ComPtr<IDispatch> leaving = std::move(sinks_[cookie - 1]);
  return S_OK;
}

HRESULT DispatchConnectionPoint::EnumConnections(IEnumConnections** connections) {
  if (connections) *connections = nullptr;
  return E_NOTIMPL;
}

std::vector<ComPtr<IDispatch>> DispatchConnectionPoint::Sinks() const {
  std::vector<ComPtr<IDispatch>> connected;
  for (const ComPtr<IDispatch>& sink : sinks_)
    if (sink) connected.push_back(sink);
  return connected;
}

namespace {

// The arguments of one call: every sink gets its own copies, so a sink that changes what it
// was given cannot change what the next one receives.
class ArgumentCopies final {
 public:
  ArgumentCopies(const VARIANTARG* args, UINT count) : count_(count) {
    if (count_ > local_.size()) heap_.resize(count_);
    VARIANTARG* copies = Data();
    for (UINT i = 0; i < count_; ++i) {
      VariantInit(&copies[i]);
      VariantCopy(&copies[i], &args[i]);
    }
  }
  ~ArgumentCopies() {
    for (UINT i = 0; i < count_; ++i) VariantClear(&Data()[i]);
  }
  ArgumentCopies(const ArgumentCopies&) = delete;
  ArgumentCopies& operator=(const ArgumentCopies&) = delete;

  VARIANTARG* Data() { return count_ > local_.size() ? heap_.data() : local_.data(); }

 private:
  UINT count_;
  std::array<VARIANTARG, 8> local_;
  std::vector<VARIANTARG> heap_;
};

}  // namespace

void DispatchConnectionPoint::Fire(DISPID id, VARIANTARG* reversedArgs, UINT count) {
  // Places added while the event runs are not visited; places emptied are skipped.
  const size_t places = sinks_.size();
  for (size_t place = 0; place < places; ++place) {
    ComPtr<IDispatch> sink = sinks_[place];
    if (!sink) continue;
    ArgumentCopies args(reversedArgs, count);
    DISPPARAMS params{args.Data(), nullptr, count, 0};
    variant_t result;
    sink->Invoke(id, IID_NULL, LOCALE_USER_DEFAULT, DISPATCH_METHOD, &params, &result, nullptr, nullptr);
  }
}

HRESULT InvokeByDispid(IDispatch* target, DISPID id, WORD flags, VARIANTARG* args, UINT count, VARIANT* result) {
  if (!target) return E_POINTER;
  if (count && !args) return E_INVALIDARG;
  // DISPPARAMS holds the last argument first. The reversed array borrows the caller's values.
  std::array<VARIANTARG, 8> local;
  std::vector<VARIANTARG> heap;
  VARIANTARG* reversed = local.data();
  if (count > local.size()) {
    heap.resize(count);
    reversed = heap.data();
  }
  for (UINT i = 0; i < count; ++i) reversed[i] = args[count - 1 - i];
  DISPID putId = DISPID_PROPERTYPUT;
  const bool isPut = (flags & (DISPATCH_PROPERTYPUT | DISPATCH_PROPERTYPUTREF)) != 0 && count > 0;
  DISPPARAMS params{reversed, isPut ? &putId : nullptr, count, isPut ? 1u : 0u};
  return target->Invoke(id, IID_NULL, LOCALE_USER_DEFAULT, flags, &params, result, nullptr, nullptr);
}
