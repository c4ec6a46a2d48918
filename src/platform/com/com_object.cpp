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

void ComObjectBase::Destroy() {
  // A destructor that hands the object out and takes it back must not delete it twice.
  refs_ = 1;
  delete this;
}
