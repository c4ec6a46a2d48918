// TABVINELib, the control's type library, as data: the dual interface ITabvine and the event
// interface ITabvineEvents with every member's name, dispatch identifier, kind, parameters and
// help text, and the coclass that ties both to the control. Automation on the control (names
// and calls) and its class information answer from this one description.
//
// The tables are constant expressions, so that the control's dispatch bindings are checked
// against them when it compiles. ITabvine's members stand in the order of the interface's
// virtual table, a property's get before its put.
#pragma once
#include <algorithm>
#include <array>
#include <initializer_list>
#include <span>
#include <string_view>

#include "control/itabvine.h"
#include "platform/ole/type_info.h"

// VT_BYREF marks a parameter passed by pointer: a BSTR* that the member reads, and the result
// of a property get (its last parameter).
struct ParameterDescription {
  // GetIDsOfNames compares this with a caller's named arguments, and GetNames hands it out. It is
  // null only in the unused slots of a ParameterList.
  const char16_t* name = nullptr;
  // The type information turns a type with VT_BYREF into a VT_PTR to the type without it, so the
  // flag must be set exactly where the member's C++ signature has a pointer.
  VARTYPE type = VT_EMPTY;
};

// A member's parameters in declared order, inline so that the tables need no storage of their
// own; no member of the library has more than kCapacity.
class ParameterList final {
 public:
  // ExportToCSV uses all seven slots. A member with an eighth parameter needs a larger capacity
  // first: copying past the array is not a constant expression, so a constexpr table with such a
  // member does not compile.
  static constexpr size_t kCapacity = 7;

  // Left implicit so that a table row can give its parameters as a plain braced list. An empty
  // pair of braces, as InitPrint has, also comes here and makes a list of size 0.
  constexpr ParameterList(std::initializer_list<ParameterDescription> parameters) : size_(parameters.size()) {
    std::copy(parameters.begin(), parameters.end(), items_.begin());
  }
  // Counts a get's result as well; MemberDescription::ArgumentCount leaves it out.
  constexpr size_t size() const { return size_; }
  // The index must be below size(). The slots from there up to kCapacity hold a null name and
  // VT_EMPTY, not parameters of the member.
  constexpr const ParameterDescription& operator[](size_t index) const { return items_[index]; }
  constexpr const ParameterDescription* begin() const { return items_.data(); }
  // Ends at the declared parameters rather than at the array's end, so that a range-based loop
  // does not visit the unused slots.
  constexpr const ParameterDescription* end() const { return items_.data() + size_; }

 private:
  std::array<ParameterDescription, kCapacity> items_{};
  size_t size_;
};

// One callable form of a member. A property that can be read and written takes two rows with the
// same name and dispatch identifier, so only the identifier together with the kind picks out a
// single row.
struct MemberDescription {
  const char16_t* name;
  // Automation clients may keep this number in compiled code, so an existing member must keep its
  // identifier. It is independent of the row's position: PrintWorkpaper has 9 but stands at index
  // 11, because four of the properties before it take two rows each and identifier 6 is skipped.
  DISPID dispid;
  // INVOKEKIND values are single bits (1 for a function, 2 for a get, 4 for a put), which lets
  // FindMember test them against a mask. A caller that accepts a method or a get passes 1 | 2 = 3,
  // which matches TheGrid's get since 2 & 3 is 2.
  INVOKEKIND kind;
  // A get must end with its by-reference result, because ArgumentCount and the type information
  // both subtract one for it, and an empty list would wrap around. NumLinks lists row, col and
  // value, so its size is 3 and its argument count 2.
  ParameterList parameters;
  // Given out as the member's documentation string by the type information; a get and its put
  // carry the same text, so it does not matter which of them is found.
  const char16_t* helpText;

  // What a caller passes: every parameter but a get's result.
  constexpr size_t ArgumentCount() const { return parameters.size() - (kind == INVOKE_PROPERTYGET ? 1 : 0); }
};

// Decides how many views the type information builds: a Dual interface gets a dispatch view and a
// virtual-table view and is flagged as dual, a Dispatch one gets the dispatch view alone.
enum class InterfaceKind {
  Dual,  // a virtual table and IDispatch
  Dispatch,  // IDispatch only: the sinks of an event interface
};

// The type information recognises an interface by the address of its description, not by its name
// or IID. There must be one object for each interface, passed by pointer; a copy would count as a
// different interface.
struct InterfaceDescription {
  const char16_t* name;
  IID iid;
  InterfaceKind kind;
  const char16_t* helpText;
  // A view of a table that must outlive the description. For a dual interface the position in it
  // is the member's slot after the seven inherited ones, so inserting or moving a row shifts the
  // virtual-table offset of every row behind it and has to go together with the same change in the
  // C++ interface.
  std::span<const MemberDescription> members;
};

struct CoclassDescription {
  const char16_t* name;
  CLSID clsid;
  const char16_t* helpText;
  // Must point to a description that is also listed in the library's interfaces: the type
  // information looks it up there by address and otherwise answers TYPE_E_ELEMENTNOTFOUND. The
  // coclass reports it as implemented type 0.
  const InterfaceDescription* defaultInterface;
  // The event interface, which the control calls and its host implements. It is implemented type 1
  // of the coclass, marked as a source, and is looked up by address like the default interface.
  const InterfaceDescription* defaultSource;
};

struct TypeLibraryDescription {
  const char16_t* name;
  GUID libid;
  // Clients find a registered type library by its identifier and version together. The help text
  // of kTabvineTypeLibrary spells out 1.0 as well, and nothing ties that text to these two
  // numbers.
  WORD majorVersion;
  WORD minorVersion;
  const char16_t* helpText;
  // The order here is the order of the types: an interface's place is its index in the library,
  // and the coclass comes after the last one. The elements are pointers so that each description
  // keeps its single address.
  std::span<const InterfaceDescription* const> interfaces;
  CoclassDescription coclass;
};

// The first member with that dispatch identifier whose kind is one of kinds (INVOKEKIND bits);
// null when there is none.
const MemberDescription* FindMember(const InterfaceDescription& interfaceDescription, DISPID dispid, WORD kinds);
// The first member of that name, compared without regard to case as automation clients expect;
// null when there is none.
const MemberDescription* FindMemberByName(const InterfaceDescription& interfaceDescription, std::u16string_view name);

namespace type_library_detail {

// Types of values passed in. The event table uses VT_INT instead, which is a different VARTYPE
// even though both are 32-bit integers on Windows.
inline constexpr VARTYPE kLong = VT_I4;
inline constexpr VARTYPE kBool = VT_BOOL;
inline constexpr VARTYPE kBstr = VT_BSTR;
// The Out types are for a property get's last parameter. Removing VT_BYREF gives the type that
// automation sees as the result: VT_I4 | VT_BYREF becomes VT_I4.
inline constexpr VARTYPE kLongOut = VT_I4 | VT_BYREF;
inline constexpr VARTYPE kBoolOut = VT_BOOL | VT_BYREF;
inline constexpr VARTYPE kFloatOut = VT_R4 | VT_BYREF;
// Serves both directions: SetContent, SetCompressedContent and SetWallpaper take a BSTR* as an
// argument, while gets such as PrintDocName return their text through one. The member's kind tells
// which is meant.
inline constexpr VARTYPE kBstrRef = VT_BSTR | VT_BYREF;

// ITabvine's members in their fixed order; dispatch identifiers 6 and 35 are not assigned.
inline constexpr MemberDescription kITabvineMembers[] = {
    {u"NumRows", 1, INVOKE_PROPERTYGET, {{u"value", kLongOut}}, u"property NumRows"},
    {u"NumRows", 1, INVOKE_PROPERTYPUT, {{u"value", kLong}}, u"property NumRows"},
    {u"NumColumns", 2, INVOKE_PROPERTYGET, {{u"value", kLongOut}}, u"property NumColumns"},
    {u"NumColumns", 2, INVOKE_PROPERTYPUT, {{u"value", kLong}}, u"property NumColumns"},
    {u"SetContent", 3, INVOKE_FUNC, {{u"sXML", kBstrRef}}, u"method SetContent"},
    {u"Enabled", 4, INVOKE_PROPERTYGET, {{u"value", kBoolOut}}, u"property Enabled"},
    {u"Enabled", 4, INVOKE_PROPERTYPUT, {{u"value", kBool}}, u"property Enabled"},
    {u"PrintPreviewMode", 5, INVOKE_PROPERTYGET, {{u"value", kBoolOut}}, u"property PrintPreviewMode"},
    {u"PrintPreviewMode", 5, INVOKE_PROPERTYPUT, {{u"value", kBool}}, u"property PrintPreviewMode"},
    {u"ChangedContent",
     7,
     INVOKE_PROPERTYGET,
     {{u"vartype", kLong}, {u"value", VT_VARIANT | VT_BYREF}},
     u"property ChangedContent"},
    {u"ClearOverride",
     8,
     INVOKE_FUNC,
     {{u"brow", kLong}, {u"bcol", kLong}, {u"erow", kLong}, {u"ecol", kLong}},
     u"method ClearOverride"},
    {u"PrintWorkpaper", 9, INVOKE_FUNC, {{u"showDialog", kBool}}, u"method PrintWorkpaper"},
    {u"NumLinks",
     10,
     INVOKE_PROPERTYGET,
     {{u"row", kLong}, {u"col", kLong}, {u"value", kLongOut}},
     u"property NumLinks"},
    {u"HasOverride",
     11,
     INVOKE_PROPERTYGET,
     {{u"row", kLong}, {u"col", kLong}, {u"value", kLongOut}},
     u"property HasOverride"},
    {u"linkText",
     12,
     INVOKE_PROPERTYGET,
     {{u"row", kLong}, {u"col", kLong}, {u"linknum", kLong}, {u"value", kBstrRef}},
     u"property LinkText"},
    {u"linktarget",
     13,
     INVOKE_PROPERTYGET,
     {{u"row", kLong}, {u"col", kLong}, {u"linknum", kLong}, {u"value", kBstrRef}},
     u"property LinkTarget"},
    {u"Dirty", 14, INVOKE_PROPERTYGET, {{u"value", kLongOut}}, u"property Dirty"},
    {u"CutCell",
     15,
     INVOKE_FUNC,
     {{u"row1", kLong}, {u"col1", kLong}, {u"row2", kLong}, {u"col2", kLong}},
     u"method CutCell"},
    {u"CopyCell",
     16,
     INVOKE_FUNC,
     {{u"row1", kLong}, {u"col1", kLong}, {u"row2", kLong}, {u"col2", kLong}},
     u"method CopyCell"},
    {u"PasteCell", 17, INVOKE_FUNC, {{u"row1", kLong}, {u"col1", kLong}}, u"method PasteCell"},
    {u"TheGrid", 18, INVOKE_PROPERTYGET, {{u"value", VT_DISPATCH | VT_BYREF}}, u"property TheGrid"},
    {u"ThePrinter", 19, INVOKE_PROPERTYGET, {{u"value", VT_DISPATCH | VT_BYREF}}, u"property ThePrinter"},
    {u"IsDirty", 20, INVOKE_PROPERTYGET, {{u"value", kBoolOut}}, u"property IsDirty"},
    {u"InitPrint", 21, INVOKE_FUNC, {}, u"method InitPrint"},
    {u"EndPrint", 22, INVOKE_FUNC, {}, u"method EndPrint"},
    {u"ImportFromCSV",
     23,
     INVOKE_FUNC,
     {{u"filename", kBstr}, {u"over", kBool}, {u"inchidden", kBool}, {u"startrow", kLong}, {u"startcol", kLong}},
     u"method ImportFromCSV"},
    {u"ExportToCSV",
     24,
     INVOKE_FUNC,
     {{u"filename", kBstr},
      {u"exdata", kBool},
      {u"excalcs", kBool},
      {u"inchidden", kBool},
      {u"startrow", kLong},
      {u"startcol", kLong},
      {u"flipdimension", kBool}},
     u"method ExportToCSV"},
    {u"ReadOnly", 25, INVOKE_PROPERTYGET, {{u"value", kLongOut}}, u"property ReadOnly"},
    {u"ReadOnly", 25, INVOKE_PROPERTYPUT, {{u"value", kLong}}, u"property ReadOnly"},
    {u"NumRowHeaders", 26, INVOKE_PROPERTYGET, {{u"value", kLongOut}}, u"property NumRowHeaders"},
    {u"NumColHeaders", 27, INVOKE_PROPERTYGET, {{u"value", kLongOut}}, u"property NumColHeaders"},
    {u"EnableAutoSize", 28, INVOKE_PROPERTYGET, {{u"value", kLongOut}}, u"property EnableAutoSize"},
    {u"EnableAutoSize", 28, INVOKE_PROPERTYPUT, {{u"value", kLong}}, u"property EnableAutoSize"},
    {u"ExportCalcs", 29, INVOKE_PROPERTYGET, {{u"value", kLongOut}}, u"property ExportCalcs"},
    {u"ExportCalcs", 29, INVOKE_PROPERTYPUT, {{u"value", kLong}}, u"property ExportCalcs"},
    {u"HideEmptyRowsAndCols", 30, INVOKE_FUNC, {{u"state", kLong}}, u"method HideEmptyRowsAndCols"},
    {u"HideEmpty", 31, INVOKE_PROPERTYGET, {{u"value", kLongOut}}, u"property HideEmpty"},
    {u"HideEmpty", 31, INVOKE_PROPERTYPUT, {{u"value", kLong}}, u"property HideEmpty"},
    {u"PrintGreyCells", 32, INVOKE_PROPERTYGET, {{u"value", kLongOut}}, u"property PrintGreyCells"},
    {u"PrintGreyCells", 32, INVOKE_PROPERTYPUT, {{u"value", kLong}}, u"property PrintGreyCells"},
    {u"GetGXRow", 33, INVOKE_PROPERTYGET, {{u"gridrow", kLong}, {u"value", kLongOut}}, u"property GetGXRow"},
    {u"GetGXCol", 34, INVOKE_PROPERTYGET, {{u"gridcol", kLong}, {u"value", kLongOut}}, u"property GetGXCol"},
    {u"RunTests", 36, INVOKE_FUNC, {}, u"method RunTests"},
    {u"SetInvisibleRowsState", 37, INVOKE_FUNC, {{u"state", kLong}}, u"method SetInvisibleRowsState"},
    {u"GenerateExportFileAndCompareToTestFile",
     38,
     INVOKE_FUNC,
     {{u"exportfilename", kBstr}, {u"testfilename", kBstr}},
     u"method GenerateExportFileAndCompareToTestFile"},
    {u"ExecutionTime", 39, INVOKE_PROPERTYGET, {{u"value", kLongOut}}, u"property ExecutionTime"},
    {u"EnabledTracker", 40, INVOKE_PROPERTYGET, {{u"value", kLongOut}}, u"property EnabledTracker"},
    {u"EnabledTracker", 40, INVOKE_PROPERTYPUT, {{u"value", kLong}}, u"property EnabledTracker"},
    {u"WriteTrackingInfo", 41, INVOKE_FUNC, {{u"filename", kBstr}}, u"method WriteTrackingInfo"},
    {u"HideRowsWithoutValues",
     42,
     INVOKE_FUNC,
     {{u"state", kLong}, {u"startcol", kLong}, {u"EndCol", kLong}},
     u"method HideRowsWithoutValues"},
    {u"AddCustomContextMenuItem",
     43,
     INVOKE_FUNC,
     {{u"menuName", kBstr}, {u"uniqueMenuID", kLong}},
     u"method AddCustomContextMenuItem"},
    {u"PrintHeaderFontBold", 44, INVOKE_PROPERTYGET, {{u"value", kLongOut}}, u"property PrintHeaderFontBold"},
    {u"PrintHeaderFontBold", 44, INVOKE_PROPERTYPUT, {{u"value", kLong}}, u"property PrintHeaderFontBold"},
    {u"PrintHeaderFontSize", 45, INVOKE_PROPERTYGET, {{u"value", kFloatOut}}, u"property PrintHeaderFontSize"},
    {u"PrintHeaderFontSize", 45, INVOKE_PROPERTYPUT, {{u"value", VT_R4}}, u"property PrintHeaderFontSize"},
    {u"PrintHeaderFontName", 46, INVOKE_PROPERTYGET, {{u"value", kBstrRef}}, u"property PrintHeaderFontName"},
    {u"PrintHeaderFontName", 46, INVOKE_PROPERTYPUT, {{u"value", kBstr}}, u"property PrintHeaderFontName"},
    {u"PrintDocName", 47, INVOKE_PROPERTYGET, {{u"value", kBstrRef}}, u"property PrintDocName"},
    {u"PrintDocName", 47, INVOKE_PROPERTYPUT, {{u"value", kBstr}}, u"property PrintDocName"},
    {u"PrintHeader", 48, INVOKE_PROPERTYGET, {{u"value", kBstrRef}}, u"property PrintHeader"},
    {u"PrintHeader", 48, INVOKE_PROPERTYPUT, {{u"value", kBstr}}, u"property PrintHeader"},
    {u"PrintFooter", 49, INVOKE_PROPERTYGET, {{u"value", kBstrRef}}, u"property PrintFooter"},
    {u"PrintFooter", 49, INVOKE_PROPERTYPUT, {{u"value", kBstr}}, u"property PrintFooter"},
    {u"PrintGrid", 50, INVOKE_FUNC, {}, u"method PrintGrid"},
    {u"SetWallpaper", 51, INVOKE_FUNC, {{u"filepath", kBstrRef}, {u"alignment", kLong}}, u"method SetWallpaper"},
    {u"SetReadOnly",
     52,
     INVOKE_FUNC,
     {{u"state", kLong}, {u"r1", kLong}, {u"c1", kLong}, {u"r2", kLong}, {u"c2", kLong}},
     u"method SetReadOnly"},
    {u"ColumnMemberValue",
     53,
     INVOKE_PROPERTYGET,
     {{u"col", kLong}, {u"memberName", kBstr}, {u"value", kBstrRef}},
     u"property ColumnMemberValue"},
    {u"RowMemberValue",
     54,
     INVOKE_PROPERTYGET,
     {{u"row", kLong}, {u"memberName", kBstr}, {u"value", kBstrRef}},
     u"property RowMemberValue"},
    {u"CellMemberValue",
     55,
     INVOKE_PROPERTYGET,
     {{u"row", kLong}, {u"col", kLong}, {u"memberName", kBstr}, {u"value", kBstrRef}},
     u"property CellMemberValue"},
    {u"PrintOrientation", 56, INVOKE_PROPERTYGET, {{u"value", kLongOut}}, u"property PrintOrientation"},
    {u"PrintOrientation", 56, INVOKE_PROPERTYPUT, {{u"value", kLong}}, u"property PrintOrientation"},
    {u"SetCompressedContent", 57, INVOKE_FUNC, {{u"sXML", kBstrRef}}, u"method SetCompressedContent"},
    {u"HideRowsWithoutValues2",
     58,
     INVOKE_FUNC,
     {{u"state", kLong}, {u"startcol", kLong}, {u"EndCol", kLong}},
     u"method HideRowsWithoutValues2 - even Zeros"},
    {u"HideRowsWithoutValues3",
     59,
     INVOKE_FUNC,
     {{u"state", kLong}, {u"startcol", kLong}, {u"EndCol", kLong}},
     u"method HideRowsWithoutValues3 - even Sub Total Rows"},
    {u"GetFitnesseExport",
     60,
     INVOKE_FUNC,
     {{u"bsFilename", kBstr}, {u"bsFitnesseText", kBstr}},
     u"method GetFitnesseExport"},
};

// These identifiers have their own numbering: 1 is OnInvokeLink here and NumRows in ITabvine, so a
// lookup must start from the right interface. The parameters are all passed by value, which means
// a handler has no way to hand anything back through them.
inline constexpr MemberDescription kITabvineEventsMembers[] = {
    {u"OnInvokeLink",
     1,
     INVOKE_FUNC,
     {{u"linkText", kBstr}, {u"linktarget", kBstr}, {u"row", VT_INT}, {u"col", VT_INT}},
     u"Fired when the user chooses a hyperlink."},
    {u"OnMenuItem",
     2,
     INVOKE_FUNC,
     {{u"itemID", VT_INT}, {u"row", VT_INT}, {u"col", VT_INT}},
     u"Fired when the user chooses a menu item."},
    {u"OnActivateCell",
     3,
     INVOKE_FUNC,
     {{u"row", VT_INT}, {u"col", VT_INT}, {u"calcVal", kBstr}, {u"dataVal", kBstr}},
     u"Fired when the active cell changes."},
    {u"OnAfterEdit",
     4,
     INVOKE_FUNC,
     {{u"row", VT_INT}, {u"col", VT_INT}, {u"preEditText", kBstr}, {u"newText", kBstr}},
     u"Fired after the user edits a cell."},
    {u"OnDoubleClick",
     5,
     INVOKE_FUNC,
     {{u"row", VT_INT}, {u"col", VT_INT}},
     u"Fired when the user double-clicks on read only cell."},
    {u"OnAfterCollapse",
     6,
     INVOKE_FUNC,
     {{u"row", VT_INT}, {u"state", VT_INT}},
     u"Fired when nodes are expanded or collapsed."},
};

}  // namespace type_library_detail

// Being inline, this is one object with one address in the whole program, which the comparison by
// address needs. The span takes its length from the array, so a new row in the table is counted
// without a change here.
inline constexpr InterfaceDescription kITabvineDescription{
    u"ITabvine", IID_ITabvine, InterfaceKind::Dual, u"ITabvine Interface", type_library_detail::kITabvineMembers};

// As a Dispatch interface it has no virtual-table view; a host's sink receives the events through
// IDispatch::Invoke.
inline constexpr InterfaceDescription kITabvineEventsDescription{u"ITabvineEvents", DIID_ITabvineEvents,
                                                                 InterfaceKind::Dispatch, u"Tabvine Events",
                                                                 type_library_detail::kITabvineEventsMembers};

namespace type_library_detail {
// ITabvineEvents comes first, giving it index 0, ITabvine 1 and the coclass 2. Swapping the two
// would renumber the types for clients that walk the library by index.
inline constexpr const InterfaceDescription* kInterfaces[] = {&kITabvineEventsDescription, &kITabvineDescription};
}  // namespace type_library_detail

// The coclass names the same two objects that kInterfaces lists, with ITabvine as its default
// interface and ITabvineEvents as its source. A further interface has to be added to kInterfaces
// to become a type of the library; defining its description alone has no effect.
inline constexpr TypeLibraryDescription kTabvineTypeLibrary{
    u"TABVINELib",
    LIBID_TABVINELib,
    1,
    0,
    u"tabvineqx 1.0 Type Library",
    type_library_detail::kInterfaces,
    {u"Tabvine", CLSID_Tabvine, u"TabvineQx Class", &kITabvineDescription, &kITabvineEventsDescription},
};
