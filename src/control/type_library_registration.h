// Registration of a type library in HKEY_CLASSES_ROOT, laid out as the platform lays it out:
//
//   TypeLib\{LIBID}\MAJOR.MINOR          = the library's help text
//   TypeLib\{LIBID}\MAJOR.MINOR\FLAGS    = "0"
//   TypeLib\{LIBID}\MAJOR.MINOR\0\win32  = the file that holds the library (the module)
//   TypeLib\{LIBID}\MAJOR.MINOR\HELPDIR  = that file's folder
//   Interface\{IID}                      = the interface's name, for each interface, with
//       ProxyStubClsid32 = the automation marshaller, TypeLib = {LIBID} and its value Version
//
// Unregistration removes the library's version key (and the library's key when no other
// version is left) and the interface keys that name this library.
#pragma once
#include <string_view>

#include "control/type_library.h"
#include "platform/registry/registry_key.h"

void RegisterTypeLibrary(const TypeLibraryDescription& library, std::u16string_view modulePath,
                         RegistryKey& classesRoot);
void UnregisterTypeLibrary(const TypeLibraryDescription& library, RegistryKey& classesRoot);
