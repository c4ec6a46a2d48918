// TABVINELib's type information walked as an automation client walks it: the library and its
// three types, every member of ITabvine with its dispatch identifier, kind, parameters and
// result in both views of the dual interface, the events, the coclass's interfaces, and the
// names and help texts.
#include "control/type_information.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "control/itabvine.h"
#include "platform/com/com_ptr.h"
#include "platform/ole/type_names.h"
#include "support/com_testing.h"

namespace {

using Lines = std::vector<std::string>;

// "12 get linkText(row: long, col: long, linknum: long) -> BSTR", with " [out, retval]" after
// such a parameter.
std::string Signature(ITypeInfo& info, const FUNCDESC& function) {
  // GetNames fills the member's own name first and then its parameters' names, so names[i + 1]
  // belongs to parameter i. The longest member listed below, ExportToCSV, needs eight slots: one
  // for itself and seven for its parameters. Slots past the count stay null.
  BSTR names[16] = {};
  UINT count = 0;
  // The lookup takes only the dispatch identifier, not the invoke kind, so the get and the put of
  // one property receive the same names.
  EXPECT_EQ(Hr(info.GetNames(function.memid, names, 16, &count)), Hr(S_OK));
  std::string line =
      std::to_string(function.memid) + " " + InvokeKindName(function.invkind) + " " + Narrow(BstrView(names[0])) + "(";
  for (SHORT i = 0; i < function.cParams; ++i) {
    const ELEMDESC& parameter = function.lprgelemdescParam[i];
    if (i > 0) line += ", ";
    // The value of a put is unnamed.
    if (static_cast<UINT>(i) + 1 < count) line += Narrow(BstrView(names[i + 1])) + ": ";
    // The type is written whether or not a name came before it. With one name and one parameter,
    // the put of NumRows therefore reads "NumRows(long)".
    line += TypeDescName(parameter.tdesc);
    // The flags are compared whole, not by mask. A plain input parameter adds nothing, and any
    // other combination, even no flags at all, puts its number into the line, where a comparison
    // with the expected text shows it.
    if (parameter.paramdesc.wParamFlags == (PARAMFLAG_FOUT | PARAMFLAG_FRETVAL))
      line += " [out, retval]";
    else if (parameter.paramdesc.wParamFlags != PARAMFLAG_FIN)
      line += " [flags " + std::to_string(parameter.paramdesc.wParamFlags) + "]";
  }
  // The strings GetNames returns belong to the caller. Only the first count entries were filled,
  // so only those are freed, and only after the loop above has read them.
  for (UINT i = 0; i < count; ++i) SysFreeString(names[i]);
  // In the dispatch view the result type is the property's value or void. In the virtual table
  // view it is HRESULT, and the value appears as the last parameter instead.
  return line + ") -> " + TypeDescName(function.elemdescFunc.tdesc);
}

// One line for each function description, in index order. A property that can be read and written
// gives two lines, so the result can be compared with a table that also fixes the order.
Lines Signatures(ITypeInfo& info) {
  TYPEATTR* attributes = nullptr;
  EXPECT_EQ(Hr(info.GetTypeAttr(&attributes)), Hr(S_OK));
  Lines lines;
  // The bound is read from the attributes on each pass, so they are released only after the loop
  // has ended.
  for (UINT i = 0; i < attributes->cFuncs; ++i) {
    FUNCDESC* function = nullptr;
    EXPECT_EQ(Hr(info.GetFuncDesc(i, &function)), Hr(S_OK));
    // Signature copies what it needs into a string, so the description can go back to the type
    // information that owns it right after.
    lines.push_back(Signature(info, *function));
    info.ReleaseFuncDesc(function);
  }
  info.ReleaseTypeAttr(attributes);
  return lines;
}

// Joins a member's name and help text as "name: help". MEMBERID_NIL asks for the texts of the type
// itself instead of a member's.
std::string Documentation(ITypeInfo& info, MEMBERID memid) {
  BSTR name = nullptr;
  BSTR help = nullptr;
  // A non-null start value, neither followed nor freed, so that the null check below proves that
  // the call wrote the help file's name. The 9 in the context serves the same end.
  BSTR file = reinterpret_cast<BSTR>(&name);
  DWORD context = 9;
  EXPECT_EQ(Hr(info.GetDocumentation(memid, &name, &help, &context, &file)), Hr(S_OK));
  EXPECT_EQ(context, 0u);
  EXPECT_EQ(file, nullptr);
  std::string text = Narrow(BstrView(name)) + ": " + Narrow(BstrView(help));
  SysFreeString(name);
  SysFreeString(help);
  return text;
}

// ITabvine's 75 members in the order of its virtual table, as automation calls them.
const Lines kDispatchMembers = {
    "1 get NumRows() -> long",
    "1 put NumRows(long) -> void",
    "2 get NumColumns() -> long",
    "2 put NumColumns(long) -> void",
    "3 method SetContent(sXML: BSTR*) -> void",
    "4 get Enabled() -> VARIANT_BOOL",
    "4 put Enabled(VARIANT_BOOL) -> void",
    "5 get PrintPreviewMode() -> VARIANT_BOOL",
    "5 put PrintPreviewMode(VARIANT_BOOL) -> void",
    "7 get ChangedContent(vartype: long) -> VARIANT",
    "8 method ClearOverride(brow: long, bcol: long, erow: long, ecol: long) -> void",
    "9 method PrintWorkpaper(showDialog: VARIANT_BOOL) -> void",
    "10 get NumLinks(row: long, col: long) -> long",
    "11 get HasOverride(row: long, col: long) -> long",
    "12 get linkText(row: long, col: long, linknum: long) -> BSTR",
    "13 get linktarget(row: long, col: long, linknum: long) -> BSTR",
    "14 get Dirty() -> long",
    "15 method CutCell(row1: long, col1: long, row2: long, col2: long) -> void",
    "16 method CopyCell(row1: long, col1: long, row2: long, col2: long) -> void",
    "17 method PasteCell(row1: long, col1: long) -> void",
    "18 get TheGrid() -> IDispatch*",
    "19 get ThePrinter() -> IDispatch*",
    "20 get IsDirty() -> VARIANT_BOOL",
    "21 method InitPrint() -> void",
    "22 method EndPrint() -> void",
    "23 method ImportFromCSV(filename: BSTR, over: VARIANT_BOOL, inchidden: VARIANT_BOOL, startrow: long, startcol: "
    "long) -> void",
    "24 method ExportToCSV(filename: BSTR, exdata: VARIANT_BOOL, excalcs: VARIANT_BOOL, inchidden: VARIANT_BOOL, "
    "startrow: long, startcol: long, flipdimension: VARIANT_BOOL) -> void",
    "25 get ReadOnly() -> long",
    "25 put ReadOnly(long) -> void",
    "26 get NumRowHeaders() -> long",
    "27 get NumColHeaders() -> long",
    "28 get EnableAutoSize() -> long",
    "28 put EnableAutoSize(long) -> void",
    "29 get ExportCalcs() -> long",
    "29 put ExportCalcs(long) -> void",
    "30 method HideEmptyRowsAndCols(state: long) -> void",
    "31 get HideEmpty() -> long",
    "31 put HideEmpty(long) -> void",
    "32 get PrintGreyCells() -> long",
    "32 put PrintGreyCells(long) -> void",
    "33 get GetGXRow(gridrow: long) -> long",
    "34 get GetGXCol(gridcol: long) -> long",
    "36 method RunTests() -> void",
    "37 method SetInvisibleRowsState(state: long) -> void",
    "38 method GenerateExportFileAndCompareToTestFile(exportfilename: BSTR, testfilename: BSTR) -> void",
    "39 get ExecutionTime() -> long",
    "40 get EnabledTracker() -> long",
    "40 put EnabledTracker(long) -> void",
    "41 method WriteTrackingInfo(filename: BSTR) -> void",
    "42 method HideRowsWithoutValues(state: long, startcol: long, EndCol: long) -> void",
    "43 method AddCustomContextMenuItem(menuName: BSTR, uniqueMenuID: long) -> void",
    "44 get PrintHeaderFontBold() -> long",
    "44 put PrintHeaderFontBold(long) -> void",
    "45 get PrintHeaderFontSize() -> float",
    "45 put PrintHeaderFontSize(float) -> void",
    "46 get PrintHeaderFontName() -> BSTR",
    "46 put PrintHeaderFontName(BSTR) -> void",
    "47 get PrintDocName() -> BSTR",
    "47 put PrintDocName(BSTR) -> void",
    "48 get PrintHeader() -> BSTR",
    "48 put PrintHeader(BSTR) -> void",
    "49 get PrintFooter() -> BSTR",
    "49 put PrintFooter(BSTR) -> void",
    "50 method PrintGrid() -> void",
    "51 method SetWallpaper(filepath: BSTR*, alignment: long) -> void",
    "52 method SetReadOnly(state: long, r1: long, c1: long, r2: long, c2: long) -> void",
    "53 get ColumnMemberValue(col: long, memberName: BSTR) -> BSTR",
    "54 get RowMemberValue(row: long, memberName: BSTR) -> BSTR",
    "55 get CellMemberValue(row: long, col: long, memberName: BSTR) -> BSTR",
    "56 get PrintOrientation() -> long",
    "56 put PrintOrientation(long) -> void",
    "57 method SetCompressedContent(sXML: BSTR*) -> void",
    "58 method HideRowsWithoutValues2(state: long, startcol: long, EndCol: long) -> void",
    "59 method HideRowsWithoutValues3(state: long, startcol: long, EndCol: long) -> void",
    "60 method GetFitnesseExport(bsFilename: BSTR, bsFitnesseText: BSTR) -> void",
};

// Gives each test a type library of its own. The tests reach the types by position: 0 is the
// events, 1 is ITabvine and 2 is the coclass.
class TypeInformation : public testing::Test {
 protected:
  // A fatal failure in SetUp keeps the test body from running, so the tests can use library_
  // without checking it for null.
  void SetUp() override { ASSERT_EQ(Hr(CreateTabvineTypeLibrary(library_.put())), Hr(S_OK)); }

  ComPtr<ITypeInfo> Type(UINT index) const {
    ComPtr<ITypeInfo> info;
    EXPECT_EQ(Hr(library_->GetTypeInfo(index, info.put())), Hr(S_OK));
    return info;
  }
  // The attributes are copied out so that the type information's own block can be released at
  // once. Callers read plain values such as the GUID and the flags; a pointer inside the copy
  // would not outlive the release.
  static TYPEATTR Attributes(ITypeInfo& info) {
    TYPEATTR* attributes = nullptr;
    EXPECT_EQ(Hr(info.GetTypeAttr(&attributes)), Hr(S_OK));
    const TYPEATTR copy = *attributes;
    info.ReleaseTypeAttr(attributes);
    return copy;
  }
  // Follows an implemented type in two steps: the index gives a reference handle, and the handle
  // gives the type information. The handle has meaning only for the type information that issued
  // it, so both questions go to the same object.
  static ComPtr<ITypeInfo> Implemented(ITypeInfo& info, UINT index) {
    HREFTYPE reference = 0;
    EXPECT_EQ(Hr(info.GetRefTypeOfImplType(index, &reference)), Hr(S_OK));
    ComPtr<ITypeInfo> implemented;
    EXPECT_EQ(Hr(info.GetRefTypeInfo(reference, implemented.put())), Hr(S_OK));
    return implemented;
  }

  ComPtr<ITypeLib> library_;
};

TEST_F(TypeInformation, TheLibraryHoldsTheEventsTheDualInterfaceAndTheCoclass) {
  BSTR name = nullptr;
  BSTR help = nullptr;
  // Index -1 asks for the library's own texts rather than a type's. The help context and help file
  // are not wanted here, so null is passed for both.
  ASSERT_EQ(Hr(library_->GetDocumentation(-1, &name, &help, nullptr, nullptr)), Hr(S_OK));
  EXPECT_EQ(Narrow(BstrView(name)) + ": " + Narrow(BstrView(help)), "TABVINELib: tabvineqx 1.0 Type Library");
  SysFreeString(name);
  SysFreeString(help);
  TLIBATTR* attributes = nullptr;
  ASSERT_EQ(Hr(library_->GetLibAttr(&attributes)), Hr(S_OK));
  EXPECT_EQ(attributes->guid, LIBID_TABVINELib);
  EXPECT_EQ(attributes->wMajorVerNum, 1);
  EXPECT_EQ(attributes->wMinorVerNum, 0);
  library_->ReleaseTLibAttr(attributes);

  ASSERT_EQ(library_->GetTypeInfoCount(), 3u);
  // The entries stand in the library's index order, since the loop below uses one counter for
  // both.
  const struct {
    GUID guid;
    TYPEKIND kind;
    std::string documentation;
  } expected[] = {{DIID_ITabvineEvents, TKIND_DISPATCH, "ITabvineEvents: Tabvine Events"},
                  {IID_ITabvine, TKIND_DISPATCH, "ITabvine: ITabvine Interface"},
                  {CLSID_Tabvine, TKIND_COCLASS, "Tabvine: TabvineQx Class"}};
  // Reaches each type by index and again by GUID, then asks it for its library and its position
  // there. The position starts at 9, which is no valid index, so a call that wrote nothing would
  // show.
  for (UINT i = 0; i < 3; ++i) {
    SCOPED_TRACE(i);
    ComPtr<ITypeInfo> info = Type(i);
    EXPECT_EQ(Attributes(*info.get()).guid, expected[i].guid);
    TYPEKIND kind{};
    // The kind can be read from the library and from the type's own attributes; both have to give
    // the same answer.
    EXPECT_EQ(Hr(library_->GetTypeInfoType(i, &kind)), Hr(S_OK));
    EXPECT_EQ(kind, expected[i].kind);
    EXPECT_EQ(Attributes(*info.get()).typekind, expected[i].kind);
    EXPECT_EQ(Documentation(*info.get(), MEMBERID_NIL), expected[i].documentation);
    ComPtr<ITypeInfo> byGuid;
    ASSERT_EQ(Hr(library_->GetTypeInfoOfGuid(expected[i].guid, byGuid.put())), Hr(S_OK));
    EXPECT_EQ(Attributes(*byGuid.get()).typekind, expected[i].kind);
    ComPtr<ITypeLib> containing;
    UINT index = 9;
    ASSERT_EQ(Hr(info->GetContainingTypeLib(containing.put(), &index)), Hr(S_OK));
    EXPECT_EQ(index, i);
    EXPECT_EQ(containing->GetTypeInfoCount(), 3u);
  }

  // Index 3 is one past the last type, and the library's own GUID names no type. Both lookups have
  // to fail and leave the pointer null.
  ITypeInfo* none = nullptr;
  EXPECT_EQ(Hr(library_->GetTypeInfo(3, &none)), Hr(TYPE_E_ELEMENTNOTFOUND));
  EXPECT_EQ(Hr(library_->GetTypeInfoOfGuid(LIBID_TABVINELib, &none)), Hr(TYPE_E_ELEMENTNOTFOUND));
  EXPECT_EQ(none, nullptr);
}

TEST_F(TypeInformation, ITabvinesDispatchViewListsEveryMemberAsAutomationCallsIt) {
  ComPtr<ITypeInfo> info = Type(1);
  const TYPEATTR attributes = Attributes(*info.get());
  // The mask picks out three flags that have to be set together; further flags on the type would
  // not fail the test.
  EXPECT_EQ(attributes.wTypeFlags & (TYPEFLAG_FDUAL | TYPEFLAG_FDISPATCHABLE | TYPEFLAG_FOLEAUTOMATION),
            TYPEFLAG_FDUAL | TYPEFLAG_FDISPATCHABLE | TYPEFLAG_FOLEAUTOMATION);
  EXPECT_EQ(attributes.cVars, 0);
  // Comparing the whole list checks the number of members and their order as well as each line.
  EXPECT_EQ(Signatures(*info.get()), kDispatchMembers);
  // The members have the indexes 0 to 74, so 75 is the first one refused. ITabvine has no
  // variables, so even variable 0 does not exist.
  FUNCDESC* function = nullptr;
  EXPECT_EQ(Hr(info->GetFuncDesc(75, &function)), Hr(TYPE_E_ELEMENTNOTFOUND));
  VARDESC* variable = nullptr;
  EXPECT_EQ(Hr(info->GetVarDesc(0, &variable)), Hr(TYPE_E_ELEMENTNOTFOUND));
}

TEST_F(TypeInformation, ITabvinesVirtualTableViewAnswersHResultsWithTheValueLast) {
  // For a dual interface, index -1 is the way from the dispatch view to the virtual table view of
  // the same interface. The GUID stays the same and the kind changes to TKIND_INTERFACE.
  ComPtr<ITypeInfo> info = Implemented(*Type(1).get(), static_cast<UINT>(-1));
  const TYPEATTR attributes = Attributes(*info.get());
  EXPECT_EQ(attributes.typekind, TKIND_INTERFACE);
  EXPECT_EQ(attributes.guid, IID_ITabvine);
  // The seven slots before the first member are IUnknown's three and IDispatch's four. With the 75
  // members that makes 82 pointers, or 656 bytes where a pointer has 8.
  EXPECT_EQ(attributes.cbSizeVft, (7 + 75) * sizeof(void*));
  const Lines signatures = Signatures(*info.get());
  // Fatal on a wrong size, because the lines below index into the vector.
  ASSERT_EQ(signatures.size(), 75u);
  EXPECT_EQ(signatures[0], "1 get NumRows(value: long* [out, retval]) -> HRESULT");
  // Names are a member's, its get's: here the value's name is the get's [out, retval].
  EXPECT_EQ(signatures[1], "1 put NumRows(value: long) -> HRESULT");
  EXPECT_EQ(signatures[4], "3 method SetContent(sXML: BSTR*) -> HRESULT");
  // These indexes are positions in the table, not dispatch identifiers. Identifier 12 stands at
  // position 14: counting from zero gives 11, the unused identifier 6 takes one away, and the four
  // puts before it add four.
  EXPECT_EQ(signatures[14],
            "12 get linkText(row: long, col: long, linknum: long, value: BSTR* [out, retval]) -> HRESULT");
  // The value's type gains one level of pointer as an output parameter, so IDispatch* becomes
  // IDispatch**.
  EXPECT_EQ(signatures[20], "18 get TheGrid(value: IDispatch** [out, retval]) -> HRESULT");
  for (UINT i = 0; i < 75; ++i) {
    FUNCDESC* function = nullptr;
    ASSERT_EQ(Hr(info->GetFuncDesc(i, &function)), Hr(S_OK));
    EXPECT_EQ(function->funckind, FUNC_PUREVIRTUAL);
    EXPECT_EQ(function->callconv, CC_STDCALL);
    // The offset is in bytes from the start of the table. With 8-byte pointers the first member
    // stands at 7 * 8 = 56 and the last at 81 * 8 = 648.
    EXPECT_EQ(function->oVft, static_cast<SHORT>((7 + i) * sizeof(void*)));
    info->ReleaseFuncDesc(function);
  }
}

TEST_F(TypeInformation, TheEventsAreMethodsThatAnswerNothing) {
  ComPtr<ITypeInfo> info = Type(0);
  EXPECT_EQ(Attributes(*info.get()).wTypeFlags & TYPEFLAG_FDUAL, 0);
  EXPECT_EQ(Signatures(*info.get()),
            (Lines{
                "1 method OnInvokeLink(linkText: BSTR, linktarget: BSTR, row: INT, col: INT) -> void",
                "2 method OnMenuItem(itemID: INT, row: INT, col: INT) -> void",
                "3 method OnActivateCell(row: INT, col: INT, calcVal: BSTR, dataVal: BSTR) -> void",
                "4 method OnAfterEdit(row: INT, col: INT, preEditText: BSTR, newText: BSTR) -> void",
                "5 method OnDoubleClick(row: INT, col: INT) -> void",
                "6 method OnAfterCollapse(row: INT, state: INT) -> void",
            }));
  // The argument is the dispatch identifier 5, which belongs to the fifth event, not an index from
  // zero.
  EXPECT_EQ(Documentation(*info.get(), 5), "OnDoubleClick: Fired when the user double-clicks on read only cell.");
  HREFTYPE reference = 0;
  // The events are not dual, so there is no virtual table view behind index -1, and the request
  // that succeeds for ITabvine fails here.
  EXPECT_EQ(Hr(info->GetRefTypeOfImplType(static_cast<UINT>(-1), &reference)), Hr(TYPE_E_ELEMENTNOTFOUND));
}

// Index 0 is the interface the class implements and index 1 the one it calls out on; the source
// flag tells them apart. Incoming and outgoing interfaces each have a default, which is why both
// entries carry IMPLTYPEFLAG_FDEFAULT.
TEST_F(TypeInformation, TheCoclassImplementsITabvineAndSourcesItsEvents) {
  ComPtr<ITypeInfo> coclass = Type(2);
  const TYPEATTR attributes = Attributes(*coclass.get());
  EXPECT_EQ(attributes.cImplTypes, 2);
  EXPECT_NE(attributes.wTypeFlags & TYPEFLAG_FCANCREATE, 0);
  INT flags = 0;
  ASSERT_EQ(Hr(coclass->GetImplTypeFlags(0, &flags)), Hr(S_OK));
  EXPECT_EQ(flags, IMPLTYPEFLAG_FDEFAULT);
  EXPECT_EQ(Attributes(*Implemented(*coclass.get(), 0).get()).guid, IID_ITabvine);
  ASSERT_EQ(Hr(coclass->GetImplTypeFlags(1, &flags)), Hr(S_OK));
  EXPECT_EQ(flags, IMPLTYPEFLAG_FDEFAULT | IMPLTYPEFLAG_FSOURCE);
  EXPECT_EQ(Attributes(*Implemented(*coclass.get(), 1).get()).guid, DIID_ITabvineEvents);
  HREFTYPE reference = 0;
  // With two implemented types, index 2 is the first one refused, by both calls.
  EXPECT_EQ(Hr(coclass->GetRefTypeOfImplType(2, &reference)), Hr(TYPE_E_ELEMENTNOTFOUND));
  EXPECT_EQ(Hr(coclass->GetImplTypeFlags(2, &flags)), Hr(TYPE_E_ELEMENTNOTFOUND));
  ITypeInfo* none = nullptr;
  // The handle 99 is expected to lead to no type; only a handle obtained from GetRefTypeOfImplType
  // is of use here.
  EXPECT_EQ(Hr(coclass->GetRefTypeInfo(99, &none)), Hr(TYPE_E_ELEMENTNOTFOUND));
}

TEST_F(TypeInformation, HelpTextsNameEachMember) {
  ComPtr<ITypeInfo> info = Type(1);
  EXPECT_EQ(Documentation(*info.get(), 1), "NumRows: property NumRows");
  EXPECT_EQ(Documentation(*info.get(), 3), "SetContent: method SetContent");
  // Name and help text differ in case: the member is "linkText" and its help says "LinkText". Both
  // spellings are compared exactly.
  EXPECT_EQ(Documentation(*info.get(), 12), "linkText: property LinkText");
  EXPECT_EQ(Documentation(*info.get(), 13), "linktarget: property LinkTarget");
  EXPECT_EQ(Documentation(*info.get(), 58), "HideRowsWithoutValues2: method HideRowsWithoutValues2 - even Zeros");
  EXPECT_EQ(Documentation(*info.get(), 59),
            "HideRowsWithoutValues3: method HideRowsWithoutValues3 - even Sub Total Rows");
  BSTR name = nullptr;
  // Identifier 6 lies in a gap, since the members go from 5 to 7. The lookup fails and the name
  // stays null.
  EXPECT_EQ(Hr(info->GetDocumentation(6, &name, nullptr, nullptr, nullptr)), Hr(TYPE_E_ELEMENTNOTFOUND));
  EXPECT_EQ(name, nullptr);
}

TEST_F(TypeInformation, NamesResolveToTheMemberAndItsParameterPositions) {
  ComPtr<ITypeInfo> info = Type(1);
  // Member and parameter are spelled in another case than the library's "linkText" and "linknum",
  // so the lookup has to ignore case.
  std::u16string member = u"LINKTEXT", linknum = u"linkNum", col = u"col", other = u"nothing";
  LPOLESTR names[] = {member.data(), linknum.data(), col.data(), other.data()};
  MEMBERID ids[4] = {};
  // The first name is the member and the rest are its parameters, in whatever order the caller
  // likes. Each parameter answers with its position from zero: linknum is 2 and col is 1, although
  // linknum is asked for first.
  EXPECT_EQ(Hr(info->GetIDsOfNames(names, 3, ids)), Hr(S_OK));
  EXPECT_EQ(ids[0], 12);
  EXPECT_EQ(ids[1], 2);
  EXPECT_EQ(ids[2], 1);
  // One unknown parameter fails the whole call, and its own entry is set to MEMBERID_NIL.
  EXPECT_EQ(Hr(info->GetIDsOfNames(names, 4, ids)), Hr(DISP_E_UNKNOWNNAME));
  EXPECT_EQ(ids[3], MEMBERID_NIL);
  // Starting at the fourth entry puts the unknown name in the member's place, which fails the same
  // way.
  EXPECT_EQ(Hr(info->GetIDsOfNames(names + 3, 1, ids)), Hr(DISP_E_UNKNOWNNAME));
  EXPECT_EQ(ids[0], MEMBERID_NIL);

  // Room for two of linkText's four names, so the call has to stop after the member and its first
  // parameter.
  BSTR found[2] = {};
  UINT count = 0;
  ASSERT_EQ(Hr(info->GetNames(12, found, 2, &count)), Hr(S_OK));
  EXPECT_EQ(count, 2u) << "no more names than asked for";
  EXPECT_EQ(Narrow(BstrView(found[0])) + " " + Narrow(BstrView(found[1])), "linkText row");
  for (BSTR text : found) SysFreeString(text);
  // An identifier without a member has to set the count to zero, replacing the 2 left by the call
  // before.
  EXPECT_EQ(Hr(info->GetNames(MEMBERID_NIL, found, 2, &count)), Hr(TYPE_E_ELEMENTNOTFOUND));
  EXPECT_EQ(count, 0u);
}

}  // namespace
