#include "platform/com/com_object.h"

namespace {
long moduleLocks = 0;
long liveObjects = 0;
}  // namespace

void ModuleLock() { ++moduleLocks; }
void ModuleUnlock() { --moduleLocks; }
long ModuleLockCount() { return moduleLocks; }
long ComLiveObjectCount() { return liveObjects; }

ComObjectBase::ComObjectBase(IUnknown* outer) : outer_(outer) {
  ++liveObjects;
  ModuleLock();
}

ComObjectBase::~ComObjectBase() {
  ModuleUnlock();
  --liveObjects;
}

HRESULT ComObjectBase::DelegatingQueryInterface(REFIID riid, void** object) {
  return ControllingUnknown()->QueryInterface(riid, object);
}

ULONG ComObjectBase::DelegatingAddRef() { return ControllingUnknown()->AddRef(); }

ULONG ComObjectBase::DelegatingRelease() { return ControllingUnknown()->Release(); }

HRESULT ComObjectBase::Inner::QueryInterface(REFIID riid, void** object) {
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
  self->ControllingUnknown()->AddRef();
  return S_OK;
}

ULONG ComObjectBase::Inner::AddRef() { return ++self->refs_; }

ULONG ComObjectBase::Inner::Release() {
  const ULONG remaining = --self->refs_;
  if (remaining == 0) {
    // A destructor that hands the object out and takes it back must not delete it twice.
    self->refs_ = 1;
    delete self;
  }
  return remaining;
}
