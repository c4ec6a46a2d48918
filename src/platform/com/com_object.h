// The base of every COM object of the stand-ins and the control: reference counting,
// the module lock each live object holds, and aggregation under an outer object. An object is
// counted live from its construction to its destruction.
#pragma once
#include <utility>

#include "platform/com/unknown.h"

// The counts belong to the binary that holds the code: each shared module, and the program
// itself, keeps its own, as each has its own module object. So a server's DllCanUnloadNow sees
// only the objects and locks of its own code, never those of its host or of the platform's
// runtime. The counting is inline for that reason: it is compiled into the binary whose object
// is built, and the hidden variables are that binary's alone.
namespace com_object_detail {
[[gnu::visibility("hidden")]] inline long moduleLocks = 0;
[[gnu::visibility("hidden")]] inline long liveObjects = 0;
}  // namespace com_object_detail

// The module's lock count: every live object and every LockServer(TRUE) holds one.
inline void ModuleLock() { ++com_object_detail::moduleLocks; }
inline void ModuleUnlock() { --com_object_detail::moduleLocks; }
inline long ModuleLockCount() { return com_object_detail::moduleLocks; }
// Number of COM objects of this binary's code alive (the leak check reads it).
inline long ComLiveObjectCount() { return com_object_detail::liveObjects; }

class ComObjectBase {
 public:
  ComObjectBase(const ComObjectBase&) = delete;
  ComObjectBase& operator=(const ComObjectBase&) = delete;

  // The object's own IUnknown, which never delegates (the outer object holds this one).
  IUnknown* NonDelegatingUnknown() { return &inner_; }
  // What the object's interfaces delegate to: the outer object when aggregated.
  IUnknown* ControllingUnknown() { return outer_ ? outer_ : &inner_; }

 protected:
  explicit ComObjectBase(IUnknown* outer = nullptr) : outer_(outer) {
    ++com_object_detail::liveObjects;
    ModuleLock();
  }
  virtual ~ComObjectBase() {
    ModuleUnlock();
    --com_object_detail::liveObjects;
  }

  // Answers the object's interfaces (IID_IUnknown is answered by the base with the inner unknown).
  // Implementations set *object to the interface and return S_OK without AddRef; the base adds it
  // (to the controlling unknown). An object that hands out an interface of an object it
  // aggregates asks the inner unknown for it and releases the reference that call added.
  virtual HRESULT QueryOwnInterface(REFIID riid, void** object) = 0;

  // Without an outer object these go straight to the inner unknown: it is a member of known
  // type, so its calls are direct, and reference counting costs an increment.
  HRESULT DelegatingQueryInterface(REFIID riid, void** object) {
    return outer_ ? outer_->QueryInterface(riid, object) : inner_.QueryInterface(riid, object);
  }
  ULONG DelegatingAddRef() { return outer_ ? outer_->AddRef() : inner_.AddRef(); }
  ULONG DelegatingRelease() { return outer_ ? outer_->Release() : inner_.Release(); }

 private:
  template <class T, class... Args>
  friend HRESULT CreateComObject(REFIID riid, void** object, Args&&... args);

  struct Inner final : IUnknown {
    ComObjectBase* self;
    explicit Inner(ComObjectBase* s) : self(s) {}
    HRESULT QueryInterface(REFIID riid, void** object) override;
    ULONG AddRef() override { return ++self->refs_; }
    ULONG Release() override {
      const ULONG remaining = --self->refs_;
      if (remaining == 0) self->Destroy();
      return remaining;
    }
  };
  void Destroy();

  Inner inner_{this};
  IUnknown* outer_;
  ULONG refs_ = 0;
};

// Inline: every interface request of an object without an outer one, its creation's included,
// comes here directly.
inline HRESULT ComObjectBase::Inner::QueryInterface(REFIID riid, void** object) {
  if (!object) return E_POINTER;
  *object = nullptr;
  if (riid == IID_IUnknown) {
    *object = static_cast<IUnknown*>(this);
    AddRef();
    return S_OK;
  }
  HRESULT hr = self->QueryOwnInterface(riid, object);
  if (FAILED(hr)) {
    *object = nullptr;
    return hr;
  }
  if (!*object) return E_NOINTERFACE;
  // The interface's own AddRef goes to the controlling unknown; so does this one.
  self->DelegatingAddRef();
  return S_OK;
}

// Puts the three IUnknown members, delegating to the controlling unknown, into a class derived
// from ComObjectBase and one or more interfaces.
#define TABVINE_IUNKNOWN_IMPL                                                                                    \
  HRESULT QueryInterface(REFIID riid, void** object) override { return DelegatingQueryInterface(riid, object); } \
  ULONG AddRef() override { return DelegatingAddRef(); }                                                         \
  ULONG Release() override { return DelegatingRelease(); }

// Creates an object of class T (constructed with args), answers riid through its non-delegating
// unknown and drops the creation reference; the object dies when the caller lets go, or at once
// when riid is not answered. For an aggregated object pass the outer object among args and ask
// for IID_IUnknown, which gives the inner unknown.
template <class T, class... Args>
HRESULT CreateComObject(REFIID riid, void** object, Args&&... args) {
  if (!object) return E_POINTER;
  *object = nullptr;
  T* created = new T(std::forward<Args>(args)...);
  ComObjectBase::Inner& inner = static_cast<ComObjectBase*>(created)->inner_;
  inner.AddRef();
  HRESULT hr = inner.QueryInterface(riid, object);
  inner.Release();
  return hr;
}
