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
  self->DelegatingAddRef();
  return S_OK;
}

void ComObjectBase::Destroy() {
  // A destructor that hands the object out and takes it back must not delete it twice.
  refs_ = 1;
  delete this;
}
