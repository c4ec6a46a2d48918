// The entry points that the server module exports, with C linkage, and nothing else: a host
// finds them by name after loading the module.
#pragma once
#include "platform/com/unknown.h"

using HINSTANCE = void*;
inline constexpr DWORD DLL_PROCESS_DETACH = 0;
inline constexpr DWORD DLL_PROCESS_ATTACH = 1;

extern "C" {
// Run by the module's start and end (the shared library's constructor and destructor), never
// by a host; always TRUE.
BOOL DllMain(HINSTANCE instance, DWORD reason, void* reserved);
// The class factory of the control's class, asked for riid; CLASS_E_CLASSNOTAVAILABLE for any
// other CLSID.
HRESULT DllGetClassObject(REFCLSID clsid, REFIID riid, void** object);
// S_OK when no object of the module lives and no lock is held, else S_FALSE.
HRESULT DllCanUnloadNow();
// Writes the registry script's keys with the module's path, and the type library's.
HRESULT DllRegisterServer();
// Removes what registration wrote, except the keys it never removes.
HRESULT DllUnregisterServer();
}

using DllGetClassObjectFunction = HRESULT (*)(REFCLSID, REFIID, void**);
using DllCanUnloadNowFunction = HRESULT (*)();
using DllRegisterServerFunction = HRESULT (*)();
