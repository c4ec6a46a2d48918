/*
 * Answers COM's type-information queries about the control from the constant tables in
 * type_library.h. BuildViews lays the types out as numbered views, and a view's number is the
 * HREFTYPE from which a TabvineTypeInfo builds its FUNCDESCs and TYPEATTR. Calls enter through
 * CreateTabvineTypeLibrary or GetTabvineTypeInfo, pass through TabvineTypeLib to OpenView, and
 * reach OpenView again when a client follows a reference from one type to another. A type info
 * holds a reference to its library, while the library keeps none to the type infos it makes.
 */
#include "control/type_information.h"

#include <algorithm>
#include <optional>
#include <vector>

#include "control/type_library.h"
#include "platform/com/com_object.h"
#include "platform/com/com_ptr.h"

namespace {

const TypeLibraryDescription& Library() { return kTabvineTypeLibrary; }

// The types a reference can name. The first ones stand in the library's order (its interfaces,
// then the coclass); a dual interface's virtual-table view follows, reached only through its
// dispatch view. A type's HREFTYPE is its place here.
enum class ViewKind { Dispatch, VirtualTable, Coclass };

struct TypeView {
  ViewKind kind;
  const InterfaceDescription* interfaceDescription;  // null for the coclass
};

// With the library's tables this gives 0 for ITabvineEvents, 1 for ITabvine's dispatch view, 2 for
// the coclass and 3 for ITabvine's virtual-table view. The virtual-table views must stay last, so
// that every place below LibraryTypeCount is also the type's index in the library.
std::vector<TypeView> BuildViews() {
  std::vector<TypeView> views;
  for (const InterfaceDescription* description : Library().interfaces)
    views.push_back({ViewKind::Dispatch, description});
  views.push_back({ViewKind::Coclass, nullptr});
  for (const InterfaceDescription* description : Library().interfaces)
    if (description->kind == InterfaceKind::Dual) views.push_back({ViewKind::VirtualTable, description});
  return views;
}

// Built on first use and not changed afterwards, so references to its elements and the numbers
// handed out as HREFTYPEs stay valid across calls.
const std::vector<TypeView>& Views() {
  static const std::vector<TypeView> views = BuildViews();
  return views;
}

// The two interfaces and the coclass make 3; virtual-table views are not counted, so GetTypeInfo
// cannot open them by index.
UINT LibraryTypeCount() { return static_cast<UINT>(Library().interfaces.size() + 1); }

// Descriptions are compared by address: the caller must pass a pointer to the library's own
// description, since a copy with equal contents would not be found.
std::optional<HREFTYPE> FindView(ViewKind kind, const InterfaceDescription* description) {
  for (size_t i = 0; i < Views().size(); ++i)
    if (Views()[i].kind == kind && Views()[i].interfaceDescription == description) return static_cast<HREFTYPE>(i);
  return std::nullopt;
}

// The dereference relies on BuildViews adding a coclass view whatever interfaces the library has.
HREFTYPE CoclassView() { return *FindView(ViewKind::Coclass, nullptr); }

// The place in the library of a view's type (a virtual-table view shares its interface's).
UINT LibraryIndex(HREFTYPE view) {
  const TypeView& type = Views()[view];
  if (type.kind != ViewKind::VirtualTable) return view;
  return *FindView(ViewKind::Dispatch, type.interfaceDescription);
}

// Folds A to Z alone, so the comparison does not depend on the locale; other characters must match
// exactly.
constexpr char16_t FoldCase(char16_t c) { return c >= u'A' && c <= u'Z' ? static_cast<char16_t>(c - u'A' + u'a') : c; }

bool SameNameIgnoringCase(std::u16string_view a, std::u16string_view b) {
  return std::ranges::equal(a, b, [](char16_t x, char16_t y) { return FoldCase(x) == FoldCase(y); });
}

// A caller passes a null out for text it does not want. Otherwise it gets a new BSTR to free, or a
// null one when there is no text.
void PutText(BSTR* out, const char16_t* text) {
  if (out) *out = text ? SysAllocString(text) : nullptr;
}

// IUnknown's three slots and IDispatch's four come before an interface's own members.
constexpr SHORT kFirstOwnSlot = 7;

// One member in one view, with the storage its FUNCDESC points into.
class Function {
 public:
  // The slot matters only in the virtual-table view. CellMemberValue, a get with four parameters,
  // has three of them in the dispatch view and answers VT_BSTR; in the virtual-table view it has
  // all four and answers VT_HRESULT.
  Function(const MemberDescription& member, size_t slot, bool dispatchView) : member_(&member) {
    const bool answersValue = member.kind == INVOKE_PROPERTYGET;
    const size_t total = member.parameters.size();
    // A get must declare at least its result, or total - 1 would wrap around.
    const size_t taken = dispatchView && answersValue ? total - 1 : total;
    pointees_.reserve(total + 1);  // never reallocated: the TYPEDESCs point into it
    for (size_t i = 0; i < taken; ++i) {
      ELEMDESC element{};
      element.tdesc = TypeOf(member.parameters[i].type);
      // In the dispatch view the loop ends before a get's last parameter, so this holds only in
      // the virtual-table view.
      const bool retval = answersValue && i + 1 == total;
      element.paramdesc.wParamFlags = retval ? PARAMFLAG_FOUT | PARAMFLAG_FRETVAL : PARAMFLAG_FIN;
      parameters_.push_back(element);
    }
    description_.memid = member.dispid;
    description_.funckind = dispatchView ? FUNC_DISPATCH : FUNC_PUREVIRTUAL;
    description_.invkind = member.kind;
    description_.callconv = CC_STDCALL;
    description_.cParams = static_cast<SHORT>(taken);
    // With eight-byte pointers SetContent, at slot 4, lies at (7 + 4) * 8 = 88.
    description_.oVft = dispatchView ? 0 : static_cast<SHORT>((kFirstOwnSlot + slot) * sizeof(void*));
    if (!dispatchView)
      description_.elemdescFunc.tdesc.vt = VT_HRESULT;
    else if (answersValue)
      description_.elemdescFunc.tdesc.vt = member.parameters[total - 1].type & ~VT_BYREF;
    else
      description_.elemdescFunc.tdesc.vt = VT_VOID;
    // Taken after the loop, because each push_back may move the storage of parameters_.
    description_.lprgelemdescParam = parameters_.empty() ? nullptr : parameters_.data();
  }

  const MemberDescription& Member() const { return *member_; }
  FUNCDESC* Description() { return &description_; }
  size_t ParameterCount() const { return parameters_.size(); }

 private:
  // A by-reference type needs a second TYPEDESC for what it points to: VT_BSTR | VT_BYREF becomes
  // VT_PTR leading to a VT_BSTR entry in pointees_. At most one entry is added for each parameter,
  // which keeps within the capacity reserved by the constructor.
  TYPEDESC TypeOf(VARTYPE type) {
    TYPEDESC description{};
    if (!(type & VT_BYREF)) {
      description.vt = type;
      return description;
    }
    TYPEDESC pointee{};
    pointee.vt = type & ~VT_BYREF;
    pointees_.push_back(pointee);
    description.lptdesc = &pointees_.back();
    description.vt = VT_PTR;
    return description;
  }

  const MemberDescription* member_;
  // Its pointers lead into the two vectors below. Moving a Function takes their buffers along, but
  // a copy would go on pointing into the original's.
  FUNCDESC description_{};
  std::vector<ELEMDESC> parameters_;
  std::vector<TYPEDESC> pointees_;
};

class TabvineTypeInfo;

class TabvineTypeLib final : public ComObjectBase, public ITypeLib {
 public:
  TabvineTypeLib() {
    attributes_.guid = Library().libid;
    attributes_.syskind = SYS_WIN32;
    attributes_.wMajorVerNum = Library().majorVersion;
    attributes_.wMinorVerNum = Library().minorVersion;
  }
  TABVINE_IUNKNOWN_IMPL

  UINT GetTypeInfoCount() override { return LibraryTypeCount(); }
  HRESULT GetTypeInfo(UINT index, ITypeInfo** info) override;
  HRESULT GetTypeInfoType(UINT index, TYPEKIND* kind) override;
  HRESULT GetTypeInfoOfGuid(REFGUID guid, ITypeInfo** info) override;
  // Hands out the object's own field, so ReleaseTLibAttr has nothing to free and the pointer is
  // good only while the library lives.
  HRESULT GetLibAttr(TLIBATTR** attributes) override {
    if (!attributes) return E_POINTER;
    *attributes = &attributes_;
    return S_OK;
  }
  HRESULT GetDocumentation(INT index, BSTR* name, BSTR* docString, DWORD* helpContext, BSTR* helpFile) override;
  void ReleaseTLibAttr(TLIBATTR*) override {}

  // The type information of a view, holding this library.
  HRESULT OpenView(HREFTYPE view, ITypeInfo** info);

 protected:
  HRESULT QueryOwnInterface(REFIID riid, void** object) override {
    if (riid != ITypeLib::iid) return E_NOINTERFACE;
    *object = static_cast<ITypeLib*>(this);
    return S_OK;
  }

 private:
  TLIBATTR attributes_{};
};

class TabvineTypeInfo final : public ComObjectBase, public ITypeInfo {
 public:
  // Each member's slot is the number of functions built before it, so the order of the member
  // table fixes the offsets in the virtual table.
  TabvineTypeInfo(TabvineTypeLib* library, HREFTYPE view) : library_(library), view_(view) {
    const TypeView& type = Views()[view];
    const bool dispatchView = type.kind != ViewKind::VirtualTable;
    if (type.interfaceDescription) {
      functions_.reserve(type.interfaceDescription->members.size());
      for (const MemberDescription& member : type.interfaceDescription->members)
        functions_.emplace_back(member, functions_.size(), dispatchView);
    }
    // Must follow the loop: cFuncs and cbSizeVft are computed from the number of functions built.
    FillAttributes(type);
  }
  TABVINE_IUNKNOWN_IMPL

  HRESULT GetTypeAttr(TYPEATTR** attributes) override {
    if (!attributes) return E_POINTER;
    *attributes = &attributes_;
    return S_OK;
  }
  // The index counts functions, not identifiers: NumRows takes 0 for its get and 1 for its put,
  // both with memid 1.
  HRESULT GetFuncDesc(UINT index, FUNCDESC** description) override {
    if (!description) return E_POINTER;
    *description = nullptr;
    if (index >= functions_.size()) return TYPE_E_ELEMENTNOTFOUND;
    *description = functions_[index].Description();
    return S_OK;
  }
  // None of the library's types has variables.
  HRESULT GetVarDesc(UINT, VARDESC** description) override {
    if (!description) return E_POINTER;
    *description = nullptr;
    return TYPE_E_ELEMENTNOTFOUND;
  }
  HRESULT GetNames(MEMBERID memid, BSTR* names, UINT maxNames, UINT* count) override {
    if (!names || !count) return E_POINTER;
    *count = 0;
    const Function* function = FindFunction(memid);
    if (!function) return TYPE_E_ELEMENTNOTFOUND;
    // A member's names are those of its first function, a property's get; the value that a
    // put assigns is unnamed.
    const MemberDescription& member = function->Member();
    // CellMemberValue has up to four names in the dispatch view (its own, row, col and memberName)
    // and a fifth, value, in the virtual-table view. A smaller maxNames cuts the list short
    // without an error.
    const size_t named = function->ParameterCount() - (member.kind == INVOKE_PROPERTYPUT ? 1 : 0);
    for (size_t i = 0; i <= named && *count < maxNames; ++i)
      names[(*count)++] = SysAllocString(i == 0 ? member.name : member.parameters[i - 1].name);
    return S_OK;
  }
  HRESULT GetRefTypeOfImplType(UINT index, HREFTYPE* type) override;
  // Indexes 0 and 1 must mean the same interfaces here as in GetRefTypeOfImplType: the default
  // interface, then the default source.
  HRESULT GetImplTypeFlags(UINT index, INT* flags) override {
    if (!flags) return E_POINTER;
    *flags = 0;
    if (Views()[view_].kind != ViewKind::Coclass || index > 1) return TYPE_E_ELEMENTNOTFOUND;
    *flags = index == 0 ? IMPLTYPEFLAG_FDEFAULT : IMPLTYPEFLAG_FDEFAULT | IMPLTYPEFLAG_FSOURCE;
    return S_OK;
  }
  HRESULT GetIDsOfNames(LPOLESTR* names, UINT count, MEMBERID* ids) override;
  HRESULT GetDocumentation(MEMBERID memid, BSTR* name, BSTR* docString, DWORD* helpContext, BSTR* helpFile) override;
  // Accepts any place in Views(), unlike GetTypeInfo, because a client reaches the virtual-table
  // view through the HREFTYPE that GetRefTypeOfImplType gave it.
  HRESULT GetRefTypeInfo(HREFTYPE type, ITypeInfo** info) override {
    if (!info) return E_POINTER;
    *info = nullptr;
    if (type >= Views().size()) return TYPE_E_ELEMENTNOTFOUND;
    return library_->OpenView(type, info);
  }
  HRESULT GetContainingTypeLib(ITypeLib** library, UINT* index) override {
    if (!library) return E_POINTER;
    *library = library_.get();
    // This reference belongs to the caller; library_ keeps its own.
    library_->AddRef();
    if (index) *index = LibraryIndex(view_);
    return S_OK;
  }
  // GetTypeAttr and GetFuncDesc hand out storage inside this object, so nothing is freed here and
  // their pointers last only as long as the type info.
  void ReleaseTypeAttr(TYPEATTR*) override {}
  void ReleaseFuncDesc(FUNCDESC*) override {}
  void ReleaseVarDesc(VARDESC*) override {}

 protected:
  HRESULT QueryOwnInterface(REFIID riid, void** object) override {
    if (riid != ITypeInfo::iid) return E_NOINTERFACE;
    *object = static_cast<ITypeInfo*>(this);
    return S_OK;
  }

 private:
  void FillAttributes(const TypeView& type) {
    attributes_.memidConstructor = MEMBERID_NIL;
    attributes_.memidDestructor = MEMBERID_NIL;
    attributes_.cbAlignment = alignof(void*);
    if (type.kind == ViewKind::Coclass) {
      attributes_.guid = Library().coclass.clsid;
      attributes_.typekind = TKIND_COCLASS;
      attributes_.cImplTypes = 2;
      attributes_.wTypeFlags = TYPEFLAG_FCANCREATE | TYPEFLAG_FCONTROL;
      return;
    }
    const InterfaceDescription& description = *type.interfaceDescription;
    attributes_.guid = description.iid;
    attributes_.typekind = type.kind == ViewKind::VirtualTable ? TKIND_INTERFACE : TKIND_DISPATCH;
    attributes_.cFuncs = static_cast<WORD>(functions_.size());
    // The dispatch view counts just the seven inherited slots, as its members are reached through
    // Invoke and have none of their own.
    const size_t slots = kFirstOwnSlot + (type.kind == ViewKind::VirtualTable ? functions_.size() : 0);
    attributes_.cbSizeVft = static_cast<WORD>(slots * sizeof(void*));
    attributes_.wTypeFlags = TYPEFLAG_FDISPATCHABLE;
    if (description.kind == InterfaceKind::Dual) attributes_.wTypeFlags |= TYPEFLAG_FDUAL | TYPEFLAG_FOLEAUTOMATION;
  }

  // The first match wins. As the tables put a property's get before its put, names and help text
  // come from the get.
  Function* FindFunction(MEMBERID memid) {
    for (Function& function : functions_)
      if (function.Member().dispid == memid) return &function;
    return nullptr;
  }

  // Keeps the library alive after the caller has released it; GetRefTypeInfo and
  // GetContainingTypeLib depend on that.
  ComPtr<TabvineTypeLib> library_;
  HREFTYPE view_;
  std::vector<Function> functions_;
  TYPEATTR attributes_{};
};

// The view is not checked here: callers compare it with a count first or take it from FindView.
HRESULT TabvineTypeLib::OpenView(HREFTYPE view, ITypeInfo** info) {
  return CreateComObject<TabvineTypeInfo>(ITypeInfo::iid, reinterpret_cast<void**>(info), this, view);
}

HRESULT TabvineTypeLib::GetTypeInfo(UINT index, ITypeInfo** info) {
  if (!info) return E_POINTER;
  *info = nullptr;
  if (index >= LibraryTypeCount()) return TYPE_E_ELEMENTNOTFOUND;
  return OpenView(index, info);
}

HRESULT TabvineTypeLib::GetTypeInfoType(UINT index, TYPEKIND* kind) {
  if (!kind) return E_POINTER;
  // This bound keeps virtual-table views out, so whatever is not the coclass is a dispatch
  // interface, the dual ITabvine included.
  if (index >= LibraryTypeCount()) return TYPE_E_ELEMENTNOTFOUND;
  *kind = Views()[index].kind == ViewKind::Coclass ? TKIND_COCLASS : TKIND_DISPATCH;
  return S_OK;
}

HRESULT TabvineTypeLib::GetTypeInfoOfGuid(REFGUID guid, ITypeInfo** info) {
  if (!info) return E_POINTER;
  *info = nullptr;
  if (guid == Library().coclass.clsid) return OpenView(CoclassView(), info);
  for (const InterfaceDescription* description : Library().interfaces)
    if (guid == description->iid) return OpenView(*FindView(ViewKind::Dispatch, description), info);
  return TYPE_E_ELEMENTNOTFOUND;
}

HRESULT TabvineTypeLib::GetDocumentation(INT index, BSTR* name, BSTR* docString, DWORD* helpContext, BSTR* helpFile) {
  // An index of -1 asks for the library itself. The count is cast to signed because -1 compared as
  // a UINT would be larger than any count.
  if (index < -1 || index >= static_cast<INT>(LibraryTypeCount())) return TYPE_E_ELEMENTNOTFOUND;
  const char16_t* typeName = Library().name;
  const char16_t* help = Library().helpText;
  if (index >= 0) {
    const TypeView& type = Views()[static_cast<size_t>(index)];
    typeName = type.interfaceDescription ? type.interfaceDescription->name : Library().coclass.name;
    help = type.interfaceDescription ? type.interfaceDescription->helpText : Library().coclass.helpText;
  }
  PutText(name, typeName);
  PutText(docString, help);
  if (helpContext) *helpContext = 0;
  PutText(helpFile, nullptr);
  return S_OK;
}

// On the coclass, 0 leads to ITabvine (view 1) and 1 to ITabvineEvents (view 0). On ITabvine's
// dispatch view, -1 leads to view 3; ITabvineEvents has no virtual-table view, so the same
// question fails there.
HRESULT TabvineTypeInfo::GetRefTypeOfImplType(UINT index, HREFTYPE* type) {
  if (!type) return E_POINTER;
  *type = 0;
  const TypeView& view = Views()[view_];
  std::optional<HREFTYPE> found;
  if (view.kind == ViewKind::Coclass && index == 0)
    found = FindView(ViewKind::Dispatch, Library().coclass.defaultInterface);
  else if (view.kind == ViewKind::Coclass && index == 1)
    found = FindView(ViewKind::Dispatch, Library().coclass.defaultSource);
  else if (view.kind == ViewKind::Dispatch && index == static_cast<UINT>(-1))
    found = FindView(ViewKind::VirtualTable, view.interfaceDescription);
  if (!found) return TYPE_E_ELEMENTNOTFOUND;
  *type = *found;
  return S_OK;
}

// The first name is the member, the others its parameters, whose identifiers are their positions.
// Asking for SetReadOnly, c1 and an unknown name gives 52, 2 and MEMBERID_NIL with
// DISP_E_UNKNOWNNAME: an unknown parameter does not stop the rest from being resolved.
HRESULT TabvineTypeInfo::GetIDsOfNames(LPOLESTR* names, UINT count, MEMBERID* ids) {
  if (!names || !ids) return E_POINTER;
  if (count == 0) return E_INVALIDARG;
  std::fill(ids, ids + count, MEMBERID_NIL);
  const Function* found = nullptr;
  if (names[0])
    for (const Function& function : functions_)
      if (SameNameIgnoringCase(function.Member().name, names[0])) {
        found = &function;
        break;
      }
  if (!found) return DISP_E_UNKNOWNNAME;
  ids[0] = found->Member().dispid;
  HRESULT result = S_OK;
  for (UINT i = 1; i < count; ++i) {
    for (size_t p = 0; names[i] && p < found->ParameterCount(); ++p)
      if (SameNameIgnoringCase(found->Member().parameters[p].name, names[i])) ids[i] = static_cast<MEMBERID>(p);
    if (ids[i] == MEMBERID_NIL) result = DISP_E_UNKNOWNNAME;
  }
  return result;
}

HRESULT TabvineTypeInfo::GetDocumentation(MEMBERID memid, BSTR* name, BSTR* docString, DWORD* helpContext,
                                          BSTR* helpFile) {
  const TypeView& view = Views()[view_];
  const char16_t* itemName = nullptr;
  const char16_t* help = nullptr;
  // MEMBERID_NIL asks about the type itself rather than one of its members.
  if (memid == MEMBERID_NIL) {
    itemName = view.interfaceDescription ? view.interfaceDescription->name : Library().coclass.name;
    help = view.interfaceDescription ? view.interfaceDescription->helpText : Library().coclass.helpText;
  } else if (const Function* function = FindFunction(memid)) {
    itemName = function->Member().name;
    help = function->Member().helpText;
  } else {
    return TYPE_E_ELEMENTNOTFOUND;
  }
  PutText(name, itemName);
  PutText(docString, help);
  if (helpContext) *helpContext = 0;
  PutText(helpFile, nullptr);
  return S_OK;
}

}  // namespace

HRESULT CreateTabvineTypeLibrary(ITypeLib** library) {
  return CreateComObject<TabvineTypeLib>(ITypeLib::iid, reinterpret_cast<void**>(library));
}

HRESULT GetTabvineTypeInfo(REFGUID guid, ITypeInfo** info) {
  if (!info) return E_POINTER;
  *info = nullptr;
  // This reference is dropped on return; the type info holds its own, so the library lives on with
  // it.
  ComPtr<ITypeLib> library;
  if (HRESULT hr = CreateTabvineTypeLibrary(library.put()); FAILED(hr)) return hr;
  return library->GetTypeInfoOfGuid(guid, info);
}
