#include "platform/com/class_table.h"

#include <map>
#include <optional>
#include <string>

#include "platform/base/ascii.h"
#include "platform/com/com_object.h"

namespace {

struct ClassEntry {
  std::u16string progId;
  std::u16string versionIndependentProgId;
  CreateInstanceFunction create;
};

// ProgIDs are found without regard to ASCII case, as registry names are.
std::u16string FoldProgId(std::u16string_view progId) {
  std::u16string folded(progId);
  for (char16_t& c : folded) c = AsciiLower(c);
  return folded;
}

// Function-local so that classes entered by static initialisers of other files find it built,
// and never destroyed: a module unloaded at the process's exit takes its classes out after
// the static objects are gone.
struct ClassTable {
  std::map<CLSID, ClassEntry> classes;
  std::map<std::u16string, CLSID> clsidsByProgId;  // by folded ProgID
  std::map<std::u16string, HRESULT> creationFailures;  // by folded ProgID
  RegisteredClassLookup registered{};
};
ClassTable& Table() {
  static ClassTable& table = *new ClassTable;
  return table;
}

const ClassEntry* FindClass(REFCLSID clsid) {
  auto it = Table().classes.find(clsid);
  return it == Table().classes.end() ? nullptr : &it->second;
}

// The failure a test switched on for the class, through its ProgID.
std::optional<HRESULT> CreationFailure(REFCLSID clsid) {
  const ClassEntry* entry = FindClass(clsid);
  if (!entry) return std::nullopt;
  // The ProgID is tried before the version-independent one, so its code wins when both have a
  // failure. A class entered without names cannot be failed.
  for (const std::u16string* name : {&entry->progId, &entry->versionIndependentProgId}) {
    if (name->empty()) continue;
    auto it = Table().creationFailures.find(FoldProgId(*name));
    if (it != Table().creationFailures.end()) return it->second;
  }
  return std::nullopt;
}

// The standard class factory. It holds no module lock of its own (a host may keep it for the
// module's lifetime and still see the module unload); LockServer takes one.
class ClassFactory final : public IClassFactory {
 public:
  ClassFactory(CreateInstanceFunction create, std::optional<CLSID> clsid) : create_(create), clsid_(clsid) {}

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
  ULONG AddRef() override { return ++refs_; }
  ULONG Release() override {
    const ULONG remaining = --refs_;
    if (remaining == 0) delete this;
    return remaining;
  }

  HRESULT CreateInstance(IUnknown* outer, REFIID riid, void** object) override {
    if (!object) return E_POINTER;
    *object = nullptr;
    // An aggregated object must hand its outer object the inner unknown, and nothing else.
    if (outer && riid != IID_IUnknown) return CLASS_E_NOAGGREGATION;
    // Looked up at each creation, so a factory the host already holds obeys a failure set later.
    // Once the class has left the table no entry is found, and the factory goes on creating with
    // its own copy of the function.
    if (clsid_)
      if (auto failure = CreationFailure(*clsid_)) return *failure;
    return create_(outer, riid, object);
  }

  HRESULT LockServer(BOOL lock) override {
    if (lock)
      ModuleLock();
    else
      ModuleUnlock();
    return S_OK;
  }

 private:
  ~ClassFactory() = default;

  CreateInstanceFunction create_;
  std::optional<CLSID> clsid_;  // set when made for a class of the table
  ULONG refs_ = 0;
};

// A factory starts at 0 references. AddRef makes 1, a successful QueryInterface makes 2 and
// Release leaves the caller's 1; when riid is refused, Release goes from 1 to 0 and deletes the
// factory.
HRESULT AnswerClassFactory(ClassFactory* factory, REFIID riid, void** object) {
  factory->AddRef();
  HRESULT hr = factory->QueryInterface(riid, object);
  factory->Release();
  return hr;
}

}  // namespace

void RegisterComClass(REFCLSID clsid, std::u16string_view progId, CreateInstanceFunction create,
                      std::u16string_view versionIndependentProgId) {
  UnregisterComClass(clsid);
  ClassTable& table = Table();
  for (std::u16string_view name : {progId, versionIndependentProgId}) {
    if (name.empty()) continue;
    const std::u16string folded = FoldProgId(name);
    // A name held by another class takes that class out entirely, with its CLSID and its other
    // name. When both names given here fold alike, the second pass finds clsid itself, which is
    // not in classes yet, so nothing is removed.
    if (auto it = table.clsidsByProgId.find(folded); it != table.clsidsByProgId.end()) UnregisterComClass(it->second);
    table.clsidsByProgId[folded] = clsid;
  }
  table.classes[clsid] = ClassEntry{std::u16string(progId), std::u16string(versionIndependentProgId), create};
}

void UnregisterComClass(REFCLSID clsid) {
  ClassTable& table = Table();
  auto it = table.classes.find(clsid);
  if (it == table.classes.end()) return;
  // clsid may refer into clsidsByProgId, as when RegisterComClass passes it->second, so it must
  // not be read once the names are erased. The entry goes last because its names are read here.
  for (const std::u16string* name : {&it->second.progId, &it->second.versionIndependentProgId})
    if (!name->empty()) table.clsidsByProgId.erase(FoldProgId(*name));
  table.classes.erase(it);
}

CreateInstanceFunction EnteredCreateFunction(REFCLSID clsid) {
  const ClassEntry* entry = FindClass(clsid);
  return entry ? entry->create : nullptr;
}

HRESULT CreateClassFactory(CreateInstanceFunction create, REFIID riid, void** object) {
  if (!object) return E_POINTER;
  *object = nullptr;
  if (!create) return E_INVALIDARG;
  return AnswerClassFactory(new ClassFactory(create, std::nullopt), riid, object);
}

HRESULT CLSIDFromProgID(std::u16string_view progId, CLSID* clsid) {
  if (!clsid) return E_POINTER;
  const ClassTable& table = Table();
  auto it = table.clsidsByProgId.find(FoldProgId(progId));
  if (it == table.clsidsByProgId.end()) {
    if (table.registered.clsidFromProgId) return table.registered.clsidFromProgId(progId, clsid);
    *clsid = GUID_NULL;
    return CO_E_CLASSSTRING;
  }
  *clsid = it->second;
  return S_OK;
}

HRESULT CoGetClassObject(REFCLSID clsid, REFIID riid, void** object) {
  if (!object) return E_POINTER;
  *object = nullptr;
  const ClassEntry* entry = FindClass(clsid);
  if (!entry) {
    const RegisteredClassLookup& registered = Table().registered;
    return registered.getClassObject ? registered.getClassObject(clsid, riid, object) : REGDB_E_CLASSNOTREG;
  }
  return AnswerClassFactory(new ClassFactory(entry->create, clsid), riid, object);
}

HRESULT CoCreateInstance(REFCLSID clsid, IUnknown* outer, REFIID riid, void** object) {
  if (!object) return E_POINTER;
  *object = nullptr;
  IClassFactory* factory = nullptr;
  HRESULT hr = CoGetClassObject(clsid, IID_IClassFactory, reinterpret_cast<void**>(&factory));
  if (FAILED(hr)) return hr;
  hr = factory->CreateInstance(outer, riid, object);
  factory->Release();
  return hr;
}

void SetRegisteredClassLookup(RegisteredClassLookup lookup) { Table().registered = lookup; }

void SetCreationFailure(std::u16string_view progId, HRESULT code) {
  Table().creationFailures[FoldProgId(progId)] = code;
}

void ClearCreationFailures() { Table().creationFailures.clear(); }
