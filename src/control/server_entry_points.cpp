/*
 * Forwards each exported call to the module object's functions; registration and unregistration
 * both work on the path that ModulePath gives, and DllMain ignores reasons other than attach and
 * detach.
 */
#include "control/server_entry_points.h"

#include "control/module_object.h"

BOOL DllMain(HINSTANCE, DWORD reason, void*) {
  if (reason == DLL_PROCESS_ATTACH) ModuleAttach();
  if (reason == DLL_PROCESS_DETACH) ModuleDetach();
  return TRUE;
}

HRESULT DllGetClassObject(REFCLSID clsid, REFIID riid, void** object) {
  return ModuleGetClassObject(clsid, riid, object);
}

HRESULT DllCanUnloadNow() { return ModuleCanUnloadNow(); }

HRESULT DllRegisterServer() { return ModuleRegisterServer(ModulePath()); }

HRESULT DllUnregisterServer() { return ModuleUnregisterServer(ModulePath()); }
