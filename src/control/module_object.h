// The server's module object: its one-entry object map (the control's class), the class
// factory it hands out, its lock count, and the registration of the class and its type library.
// The exported entry points (server_entry_points.h) answer through it.
//
// The class factory is made at the first request and kept until the module ends. The module's
// own reference on it holds nothing; every further reference (a host keeping the factory) holds
// a module lock, like a LockServer, so that a host cannot keep a factory whose code is unloaded.
//
// Registration edits a copy of the registry and saves it once: a registration that fails
// writes nothing. A module path that the registry file cannot keep (bytes that are not UTF-8,
// control characters) is refused with E_INVALIDARG before anything is read.
#pragma once
#include <string>

#include "platform/com/unknown.h"

// DllMain's process attach and detach. Attach enters in the class table the parts the control
// creates that it does not find there (the grid, the printer and the XML document classes);
// detach removes the entries it made and drops the kept class factory.
void ModuleAttach();
void ModuleDetach();

HRESULT ModuleGetClassObject(REFCLSID clsid, REFIID riid, void** object);
HRESULT ModuleCanUnloadNow();

// The full path of the file that holds the module's code (a program's own path when the
// control is linked into it).
std::string ModulePath();

HRESULT ModuleRegisterServer(const std::string& modulePath);
HRESULT ModuleUnregisterServer(const std::string& modulePath);
