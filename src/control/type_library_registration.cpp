/*
 * Writes and removes the registry keys that describe a type library and the interfaces it
 * declares. Both directions derive key names from the description through Braced and VersionName,
 * so removal finds what registration wrote only while the two share those helpers. Removal also
 * reads back the library id stored under an interface, through TypeLibOf, before it drops that
 * key. Nothing is remembered between calls; the registry under the given root is the only state.
 */
#include "control/type_library_registration.h"

#include <cstring>
#include <string>

#include "platform/crt/utf8.h"
#include "platform/registry/registry.h"

namespace {

// The marshallers of the platform's automation: one for dispatch interfaces, one for duals.
constexpr std::u16string_view kDispatchMarshaller = u"{00020420-0000-0000-C000-000000000046}";
constexpr std::u16string_view kDualMarshaller = u"{00020424-0000-0000-C000-000000000046}";

std::u16string Braced(const GUID& guid) { return Utf8ToUtf16(GuidToString(guid)); }

// Serves both as the version key's name and as the Version value of the interfaces. Major 2 and
// minor 1 give "2.1".
std::u16string VersionName(const TypeLibraryDescription& library) {
  const std::string text = std::to_string(library.majorVersion) + "." + std::to_string(library.minorVersion);
  return Utf8ToUtf16(text);
}

// The buffer starts zeroed and is one unit longer than the text, so the copy leaves a terminator
// behind it: "0" is stored as 4 bytes, an empty text as 2. An empty name addresses the key's
// default value.
void SetText(RegistryKey& key, std::u16string_view name, std::u16string_view text) {
  std::vector<BYTE> data((text.size() + 1) * sizeof(char16_t), 0);
  std::memcpy(data.data(), text.data(), text.size() * sizeof(char16_t));
  key.SetValue({std::u16string(name), REG_SZ, std::move(data)});
}

// The result is a view into path. "/lib/a.ocx" gives "/lib", "/a.ocx" keeps the root "/", and a
// path without a slash gives an empty view.
std::u16string_view FolderOf(std::u16string_view path) {
  const size_t slash = path.rfind(u'/');
  return slash == std::u16string_view::npos ? std::u16string_view() : path.substr(0, slash == 0 ? 1 : slash);
}

// The default text of the key's TypeLib subkey, or empty.
std::u16string TypeLibOf(const RegistryKey& interfaceKey) {
  const RegistryKey* typeLib = interfaceKey.Subkey(u"TypeLib");
  const RegistryValue* value = typeLib ? typeLib->Value(u"") : nullptr;
  if (!value || value->type != REG_SZ || value->data.size() < sizeof(char16_t)) return {};
  // The division drops an odd last byte, and the copy is sized from the result, so it stays within
  // the stored data.
  std::u16string text(value->data.size() / sizeof(char16_t), u'\0');
  std::memcpy(text.data(), value->data.data(), text.size() * sizeof(char16_t));
  // The stored terminator must go, or the text would never equal the libid it is compared with.
  if (!text.empty() && text.back() == u'\0') text.pop_back();
  return text;
}

}  // namespace

void RegisterTypeLibrary(const TypeLibraryDescription& library, std::u16string_view modulePath,
                         RegistryKey& classesRoot) {
  const std::u16string libid = Braced(library.libid);
  RegistryKey& version = classesRoot.CreateSubkey(u"TypeLib").CreateSubkey(libid).CreateSubkey(VersionName(library));
  SetText(version, u"", library.helpText);
  SetText(version.CreateSubkey(u"FLAGS"), u"", u"0");
  SetText(version.CreateSubkey(u"0").CreateSubkey(u"win32"), u"", modulePath);
  SetText(version.CreateSubkey(u"HELPDIR"), u"", FolderOf(modulePath));

  RegistryKey& interfaces = classesRoot.CreateSubkey(u"Interface");
  for (const InterfaceDescription* description : library.interfaces) {
    RegistryKey& key = interfaces.CreateSubkey(Braced(description->iid));
    SetText(key, u"", description->name);
    const bool dual = description->kind == InterfaceKind::Dual;
    SetText(key.CreateSubkey(u"ProxyStubClsid32"), u"", dual ? kDualMarshaller : kDispatchMarshaller);
    RegistryKey& typeLib = key.CreateSubkey(u"TypeLib");
    SetText(typeLib, u"", libid);
    SetText(typeLib, u"Version", VersionName(library));
  }
}

void UnregisterTypeLibrary(const TypeLibraryDescription& library, RegistryKey& classesRoot) {
  const std::u16string libid = Braced(library.libid);
  // Looks keys up instead of creating them, so removing a library that was never registered leaves
  // no empty keys behind.
  if (RegistryKey* typeLibs = classesRoot.Subkey(u"TypeLib")) {
    if (RegistryKey* versions = typeLibs->Subkey(libid)) {
      versions->RemoveSubkey(VersionName(library));
      // Has to follow the removal above: with 1.0 and 1.1 registered, removing 1.0 keeps the
      // library's key, and removing 1.1 then takes it away.
      if (!versions->HasSubkeys()) typeLibs->RemoveSubkey(libid);
    }
  }
  if (RegistryKey* interfaces = classesRoot.Subkey(u"Interface")) {
    for (const InterfaceDescription* description : library.interfaces) {
      const std::u16string iid = Braced(description->iid);
      const RegistryKey* key = interfaces->Subkey(iid);
      // Registry names ignore case, hence the folding on both sides. A key whose TypeLib text is
      // missing or names another library stays.
      if (key && FoldRegistryName(TypeLibOf(*key)) == FoldRegistryName(libid)) interfaces->RemoveSubkey(iid);
    }
  }
}
