// Classes registered in HKEY_CLASSES_ROOT and the in-process server modules that serve them:
// what creation by CLSID and ProgID falls back on when the class table (class_table.h) does
// not hold the class. This file enters its lookups in the class table as the program starts.
//
//   ProgID\CLSID                     the class of a ProgID; for a version-independent ProgID,
//   ProgID\CurVer                    the ProgID it names is asked first
//   CLSID\{clsid}\InprocServer32     the module's path (made absolute against the current
//                                    folder when it is relative)
//
// A module is loaded at the first request for one of its classes and asked for the class
// object through its DllGetClassObject; it stays loaded, and is asked again, until
// CoFreeUnusedLibraries finds that its DllCanUnloadNow answers S_OK. A module without
// DllCanUnloadNow stays loaded. Failures give the platform's codes and never crash:
//   CO_E_CLASSSTRING      a ProgID that is not registered (or names no usable CLSID)
//   REGDB_E_CLASSNOTREG   a CLSID without its key or without InprocServer32
//   CO_E_DLLNOTFOUND      an InprocServer32 that names no file
//   CO_E_ERRORINDLL       a file that does not load as a module, or one without
//                         DllGetClassObject
// and a DllGetClassObject that fails answers its own code.
#pragma once
#include <cstddef>
#include <string_view>

#include "platform/com/unknown.h"

HRESULT RegisteredClsidFromProgId(std::u16string_view progId, CLSID* clsid);
HRESULT GetRegisteredClassObject(REFCLSID clsid, REFIID riid, void** object);

// Unloads every loaded module whose DllCanUnloadNow answers S_OK.
void CoFreeUnusedLibraries();
// How many server modules are loaded now.
size_t LoadedServerModuleCount();
