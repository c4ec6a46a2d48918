// Registry scripts: the text a server keeps as a resource to say which keys and values its
// registration writes, and which of them its unregistration removes again.
//
//   HKCR
//   {
//       Sample.Thing.1 = s 'Thing Class'
//       {
//           CLSID = s '%CLSID%'
//       }
//       NoRemove CLSID
//       {
//           ForceRemove %CLSID% = s 'Thing Class'
//           {
//               InprocServer32 = s '%MODULE%'
//               {
//                   val ThreadingModel = s 'Apartment'
//               }
//           }
//       }
//   }
//
// A root (HKCR or HKEY_CLASSES_ROOT, HKCU or HKEY_CURRENT_USER) holds keys in braces. A key is a
// name, then optionally "= s 'text'" or "= d number" for its default value, then optionally its
// subkeys and "val NAME = ..." values in braces. A name is a bare word or a quoted text; in a
// quoted text '' stands for one quote. Braces stand apart from the words around them: a "{"
// glued to more text starts a bare name, so GUIDs may be written bare. "d" numbers are decimal
// or 0x hexadecimal and must fit 32 bits.
//
// %NAME% markers in names and texts are put in place from the replacements after the script
// is read (%% is one percent sign), so a replacement may hold any character, quotes included;
// a marker without a replacement is an error.
//
// A key's flag says what the two directions do:
//   (none)       registering creates it and sets what the script gives; unregistering removes
//                the values it names and then the key, unless other subkeys remain under it
//   NoRemove     registering as above; unregistering walks its subkeys and keeps the key
//   ForceRemove  registering removes any key of that name first; unregistering removes it
//                whole, with everything below it
//   Delete       both directions remove the key whole, and nothing below it in the script runs
//
// The script works on a copy of the registry's trees that the caller loads and saves, so a
// script that fails partway writes nothing.
#pragma once
#include <map>
#include <string>
#include <string_view>

#include "platform/com/hresult.h"
#include "platform/registry/registry_text.h"

using RegistryReplacements = std::map<std::u16string, std::u16string>;

enum class RegistryScriptAction { Register, Unregister };

struct RegistryScriptResult {
  HRESULT code = S_OK;  // E_INVALIDARG for a script that cannot be read or applied
  std::u16string error;  // why, for the caller's message; empty on success
};

RegistryScriptResult RunRegistryScript(std::u16string_view script, const RegistryReplacements& replacements,
                                       RegistryScriptAction action, RegistryHives& hives);
