// A registry tree as lines, one per key and one per value, in the order of enumeration, so
// that a test compares a whole tree with a table:
//
//   CLSID\{...}
//   CLSID\{...}\InprocServer32 @ = "/path/libtabvine.so"
//   CLSID\{...}\InprocServer32 ThreadingModel = "Apartment"
//
// Texts are quoted; a DWORD is written as dword:N; other data as hex bytes.
#pragma once
#include <string>
#include <vector>

#include "platform/registry/registry_key.h"

std::vector<std::string> RegistryListing(const RegistryKey& root);
