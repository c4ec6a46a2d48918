/*
 * Serves the control's class to hosts and writes its registration. Attach fills gaps in the class
 * table and remembers what it entered, so that detach takes out no one else's entries. A class
 * request makes the factory once and keeps it in the shared ModuleState; references that hosts
 * hold on it count as a module lock, which ModuleCanUnloadNow reads. Registering and unregistering
 * run through one routine that loads the registry, edits it in memory and saves it last.
 */
#include "control/module_object.h"

#include <dlfcn.h>

#include <array>
#include <climits>
#include <cstdlib>
#include <optional>

#include "control/itabvine.h"
#include "control/tabvine_ctl.h"
#include "control/type_library_registration.h"
#include "hosted/grid/grid_control.h"
#include "hosted/printer/printer_control.h"
#include "platform/com/class_table.h"
#include "platform/com/com_object.h"
#include "platform/crt/utf8.h"
#include "platform/registry/registry_file.h"
#include "platform/registry/registry_script.h"
#include "platform/win/output_sinks.h"
#include "platform/xml/xml_document.h"
#include "resources/registry_script_102.h"

namespace {

// The object map's one class. The module holds the first reference; a host's references on
// top of it lock the module.
class KeptClassFactory final : public IClassFactory {
 public:
  HRESULT QueryInterface(REFIID riid, void** object) override {
    if (!object) return E_POINTER;
    if (riid != IID_IUnknown && riid != IID_IClassFactory) {
      *object = nullptr;
      return E_NOINTERFACE;
    }
    *object = static_cast<IClassFactory*>(this);
    AddRef();
    return S_OK;
  }
  ULONG AddRef() override {
    // Only the step from 1 to 2 locks, and only the step back to 1 unlocks. The module's own
    // reference makes 1, a host's first makes 2 and locks, its second makes 3 and changes nothing,
    // so all host references together hold one lock.
    if (++refs_ == 2) ModuleLock();
    return refs_;
  }
  ULONG Release() override {
    // Kept in a local because refs_ is gone once the object has deleted itself.
    const ULONG remaining = --refs_;
    if (remaining == 1) ModuleUnlock();
    if (remaining == 0) delete this;
    return remaining;
  }

  HRESULT CreateInstance(IUnknown* outer, REFIID riid, void** object) override {
    return CTabvineCtl::CreateInstance(outer, riid, object);
  }
  HRESULT LockServer(BOOL lock) override {
    lock ? ModuleLock() : ModuleUnlock();
    return S_OK;
  }

 private:
  ~KeptClassFactory() = default;
  ULONG refs_ = 0;
};

struct ModuleState {
  KeptClassFactory* factory = nullptr;
  // The class-table entries that attach made, to be taken out again at detach.
  std::array<std::optional<CreateInstanceFunction>, 3> partsEntered;
};
ModuleState& State() {
  static ModuleState state;
  return state;
}

struct Part {
  CLSID clsid;
  void (*enter)();
};
// Index i here and in ModuleState::partsEntered mean the same class, so a fourth part needs both
// arrays enlarged.
constexpr std::array<Part, 3> kParts = {
    Part{CLSID_GridControl, &RegisterGridClass},
    Part{CLSID_PrinterControl, &RegisterPrinterClass},
    Part{CLSID_DOMDocument, &RegisterXmlDocumentClass},
};

std::u16string Braced(const GUID& guid) { return Utf8ToUtf16(GuidToString(guid)); }

// The path must go into the registry file's values as it is, or registration would name a file
// that is not there.
bool FitsRegistry(const std::string& path) { return IsValidUtf8(path) && FitsRegistryText(Utf8ToUtf16(path)); }

void ReportRegistrationError(const std::u16string& text) {
  OutputDebugString((u"Registration of the tabvine module failed: " + text + u"\n").c_str());
}

HRESULT UpdateRegistration(const std::string& modulePath, RegistryScriptAction action) {
  if (!FitsRegistry(modulePath)) {
    ReportRegistrationError(u"its path holds characters that the registry cannot keep: " + Utf8ToUtf16(modulePath));
    return E_INVALIDARG;
  }
  std::optional<RegistryHives> hives = LoadRegistry();
  if (!hives) {
    ReportRegistrationError(u"the registry file cannot be read: " + Utf8ToUtf16(RegistryFilePath()));
    return E_ACCESSDENIED;
  }
  const std::u16string path = Utf8ToUtf16(modulePath);
  const RegistryReplacements replacements{
      {u"MODULE", path}, {u"CLSID", Braced(CLSID_Tabvine)}, {u"LIBID", Braced(LIBID_TABVINELib)}};
  const RegistryScriptResult result = RunRegistryScript(kRegistryScript102, replacements, action, *hives);
  // Returning here drops the partly edited hives; the registry file is written only by
  // SaveRegistry below.
  if (FAILED(result.code)) {
    ReportRegistrationError(result.error);
    return result.code;
  }
  if (action == RegistryScriptAction::Register)
    RegisterTypeLibrary(kTabvineTypeLibrary, path, hives->classesRoot);
  else
    UnregisterTypeLibrary(kTabvineTypeLibrary, hives->classesRoot);
  if (!SaveRegistry(*hives)) {
    ReportRegistrationError(u"the registry file cannot be written: " + Utf8ToUtf16(RegistryFilePath()));
    return E_ACCESSDENIED;
  }
  return S_OK;
}

}  // namespace

void ModuleAttach() {
  ModuleState& state = State();
  for (size_t i = 0; i < kParts.size(); ++i) {
    // A class already in the table keeps its function, and its slot in partsEntered stays empty,
    // which tells detach to leave it alone.
    if (EnteredCreateFunction(kParts[i].clsid)) continue;
    kParts[i].enter();
    // Reads back the function just entered, so that detach can compare it with the one then in the
    // table.
    state.partsEntered[i] = EnteredCreateFunction(kParts[i].clsid);
  }
}

void ModuleDetach() {
  ModuleState& state = State();
  for (size_t i = 0; i < kParts.size(); ++i) {
    // A later entry of the same class by someone else is theirs to keep.
    if (state.partsEntered[i] && EnteredCreateFunction(kParts[i].clsid) == *state.partsEntered[i])
      UnregisterComClass(kParts[i].clsid);
    state.partsEntered[i].reset();
  }
  // The pointer is cleared before the release, so a later request makes a new factory. If a host
  // still holds a reference, the object lives on until that one is released.
  if (state.factory) std::exchange(state.factory, nullptr)->Release();
}

HRESULT ModuleGetClassObject(REFCLSID clsid, REFIID riid, void** object) {
  if (!object) return E_POINTER;
  *object = nullptr;
  if (clsid != CLSID_Tabvine) return CLASS_E_CLASSNOTAVAILABLE;
  ModuleState& state = State();
  if (!state.factory) {
    state.factory = new KeptClassFactory;
    // The count starts at 0, so this is the module's own reference. It also keeps the factory
    // alive when QueryInterface below refuses the interface asked for.
    state.factory->AddRef();
  }
  return state.factory->QueryInterface(riid, object);
}

// The kept factory alone does not prevent unloading, since its first reference takes no lock.
HRESULT ModuleCanUnloadNow() { return ModuleLockCount() == 0 ? S_OK : S_FALSE; }

std::string ModulePath() {
  Dl_info info{};
  // Any function of this module would do: dladdr finds the file whose code holds the address. A
  // failed lookup gives the empty path.
  if (!dladdr(reinterpret_cast<void*>(&ModuleCanUnloadNow), &info) || !info.dli_fname) return {};
  char resolved[PATH_MAX];
  // When the path cannot be resolved, the name as the loader knows it is answered, which may be
  // relative.
  return realpath(info.dli_fname, resolved) ? std::string(resolved) : std::string(info.dli_fname);
}

HRESULT ModuleRegisterServer(const std::string& modulePath) {
  return UpdateRegistration(modulePath, RegistryScriptAction::Register);
}

HRESULT ModuleUnregisterServer(const std::string& modulePath) {
  return UpdateRegistration(modulePath, RegistryScriptAction::Unregister);
}
