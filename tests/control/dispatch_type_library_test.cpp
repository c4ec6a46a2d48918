// The description of TABVINELib: ITabvine's 75 members in their order with their dispatch
// identifiers, kinds and help texts, the event interface, and the library with its coclass.
#include <gtest/gtest.h>

#include <map>
#include <set>
#include <string>
#include <vector>

#include "control/type_library.h"
#include "support/com_testing.h"

namespace {

// Compares constant description tables with literal expectations, so an accidental change to an
// identifier, name, type, help text or position fails a test. The member list below is matched to
// the interface description index by index, which makes its order part of the check. Other tests
// walk the description itself for rules that hold across members, or look up sample members by
// name and kind. The last ones check how the library refers to its interfaces and how members are
// found. No test changes the descriptions, so the tests can run in any order.
struct ExpectedMember {
  DISPID dispid;
  INVOKEKIND kind;
  const char16_t* name;
};

// The three kinds are separate bits (1 for a method, 2 for a get, 4 for a put), which lets the
// lookup test further down join them into one mask. The short names keep the tables readable.
constexpr INVOKEKIND G = INVOKE_PROPERTYGET;
constexpr INVOKEKIND P = INVOKE_PROPERTYPUT;
constexpr INVOKEKIND M = INVOKE_FUNC;

// ITabvine's members as the interface's virtual table holds them.
const std::vector<ExpectedMember> kMembers = {
    {1, G, u"NumRows"},
    {1, P, u"NumRows"},
    {2, G, u"NumColumns"},
    {2, P, u"NumColumns"},
    {3, M, u"SetContent"},
    {4, G, u"Enabled"},
    {4, P, u"Enabled"},
    {5, G, u"PrintPreviewMode"},
    {5, P, u"PrintPreviewMode"},
    {7, G, u"ChangedContent"},
    {8, M, u"ClearOverride"},
    {9, M, u"PrintWorkpaper"},
    {10, G, u"NumLinks"},
    {11, G, u"HasOverride"},
    {12, G, u"linkText"},
    {13, G, u"linktarget"},
    {14, G, u"Dirty"},
    {15, M, u"CutCell"},
    {16, M, u"CopyCell"},
    {17, M, u"PasteCell"},
    {18, G, u"TheGrid"},
    {19, G, u"ThePrinter"},
    {20, G, u"IsDirty"},
    {21, M, u"InitPrint"},
    {22, M, u"EndPrint"},
    {23, M, u"ImportFromCSV"},
    {24, M, u"ExportToCSV"},
    {25, G, u"ReadOnly"},
    {25, P, u"ReadOnly"},
    {26, G, u"NumRowHeaders"},
    {27, G, u"NumColHeaders"},
    {28, G, u"EnableAutoSize"},
    {28, P, u"EnableAutoSize"},
    {29, G, u"ExportCalcs"},
    {29, P, u"ExportCalcs"},
    {30, M, u"HideEmptyRowsAndCols"},
    {31, G, u"HideEmpty"},
    {31, P, u"HideEmpty"},
    {32, G, u"PrintGreyCells"},
    {32, P, u"PrintGreyCells"},
    {33, G, u"GetGXRow"},
    {34, G, u"GetGXCol"},
    {36, M, u"RunTests"},
    {37, M, u"SetInvisibleRowsState"},
    {38, M, u"GenerateExportFileAndCompareToTestFile"},
    {39, G, u"ExecutionTime"},
    {40, G, u"EnabledTracker"},
    {40, P, u"EnabledTracker"},
    {41, M, u"WriteTrackingInfo"},
    {42, M, u"HideRowsWithoutValues"},
    {43, M, u"AddCustomContextMenuItem"},
    {44, G, u"PrintHeaderFontBold"},
    {44, P, u"PrintHeaderFontBold"},
    {45, G, u"PrintHeaderFontSize"},
    {45, P, u"PrintHeaderFontSize"},
    {46, G, u"PrintHeaderFontName"},
    {46, P, u"PrintHeaderFontName"},
    {47, G, u"PrintDocName"},
    {47, P, u"PrintDocName"},
    {48, G, u"PrintHeader"},
    {48, P, u"PrintHeader"},
    {49, G, u"PrintFooter"},
    {49, P, u"PrintFooter"},
    {50, M, u"PrintGrid"},
    {51, M, u"SetWallpaper"},
    {52, M, u"SetReadOnly"},
    {53, G, u"ColumnMemberValue"},
    {54, G, u"RowMemberValue"},
    {55, G, u"CellMemberValue"},
    {56, G, u"PrintOrientation"},
    {56, P, u"PrintOrientation"},
    {57, M, u"SetCompressedContent"},
    {58, M, u"HideRowsWithoutValues2"},
    {59, M, u"HideRowsWithoutValues3"},
    {60, M, u"GetFitnesseExport"},
};

// Building a string from a null pointer is undefined, so a missing name or help text becomes the
// visible text <null>. The comparison then fails with a readable message instead of crashing the
// run.
std::u16string Text(const char16_t* text) { return text ? std::u16string(text) : std::u16string(u"<null>"); }

// Position matters as much as content, because callers bound to the virtual table reach a member
// by its slot. Identifiers 6 and 35 do not occur, so 58 identifiers plus 17 puts that share the
// identifier of their get make 75 entries. A new member needs a row at the same position here and
// a new count.
TEST(TypeLibrary, ITabvineHoldsItsMembersInOrder) {
  const auto& members = kITabvineDescription.members;
  // Both sizes are asserted before the loop because one index runs through both lists; a shorter
  // one would be read past its end.
  ASSERT_EQ(members.size(), 75u);
  ASSERT_EQ(kMembers.size(), 75u);
  for (size_t i = 0; i < members.size(); ++i) {
    EXPECT_EQ(members[i].dispid, kMembers[i].dispid) << i;
    EXPECT_EQ(members[i].kind, kMembers[i].kind) << i;
    EXPECT_EQ(Narrow(Text(members[i].name)), Narrow(kMembers[i].name)) << i;
  }
}

TEST(TypeLibrary, HelpTextsNameTheMembers) {
  // Help texts that do not follow the rule of kind plus exact name. The comparison is
  // case-sensitive, so linkText needs an entry merely because its help text writes LinkText.
  const std::map<std::u16string, std::u16string> exceptions = {
      {u"linkText", u"property LinkText"},
      {u"linktarget", u"property LinkTarget"},
      {u"HideRowsWithoutValues2", u"method HideRowsWithoutValues2 - even Zeros"},
      {u"HideRowsWithoutValues3", u"method HideRowsWithoutValues3 - even Sub Total Rows"},
  };
  for (const MemberDescription& member : kITabvineDescription.members) {
    const auto exception = exceptions.find(member.name);
    // Without an exception the text is derived from the kind: NumRows gives "property NumRows" for
    // its get and its put alike, and CutCell gives "method CutCell".
    const std::u16string expected = exception != exceptions.end()
                                        ? exception->second
                                        : (member.kind == INVOKE_FUNC ? u"method " : u"property ") + Text(member.name);
    EXPECT_EQ(Narrow(Text(member.helpText)), Narrow(expected));
  }
}

// A property's get ends in its result by pointer; its put takes one value of the same type.
TEST(TypeLibrary, PropertiesPairTheirGetAndPut) {
  // Result type of each get seen so far, by identifier. It is filled while walking the table, so a
  // put that stood before its get would find no entry and fail.
  std::map<DISPID, VARTYPE> getResults;
  for (const MemberDescription& member : kITabvineDescription.members) {
    SCOPED_TRACE(Narrow(member.name));
    if (member.kind == INVOKE_PROPERTYGET) {
      // Ensures there is a last parameter; with an empty list, size() - 1 would wrap round to a
      // huge index.
      ASSERT_GE(member.parameters.size(), 1u);
      const ParameterDescription& result = member.parameters[member.parameters.size() - 1];
      EXPECT_EQ(Narrow(result.name), "value");
      EXPECT_TRUE(result.type & VT_BYREF);
      // Removes the pointer flag so that the type can be compared with the put's plain value:
      // VT_I4 | VT_BYREF is stored as VT_I4.
      getResults[member.dispid] = result.type & ~VT_BYREF;
    }
    if (member.kind == INVOKE_PROPERTYPUT) {
      // Exactly one parameter means that a property with index arguments, such as linkText with
      // its row, col and linknum, could not gain a put without changing this test.
      ASSERT_EQ(member.parameters.size(), 1u);
      EXPECT_EQ(Narrow(member.parameters[0].name), "value");
      // Checked before the lookup below, since operator[] would quietly insert a zero type for a
      // missing identifier and hide the real cause.
      ASSERT_TRUE(getResults.count(member.dispid)) << "a put follows its get";
      EXPECT_EQ(member.parameters[0].type, getResults[member.dispid]);
    }
  }
}

// The kind belongs to the key because a get and its put share one name: PrintHeaderFontSize alone
// would match two entries.
struct ExpectedParameters {
  const char16_t* member;
  INVOKEKIND kind;
  std::vector<std::pair<std::u16string, VARTYPE>> parameters;
};

// One member of each form the table has.
TEST(TypeLibrary, ParametersHaveTheirNamesAndTypes) {
  // Names are compared with their case, so EndCol beside startcol is intended to match exactly.
  // The by-reference flag is part of the type: SetContent takes its string by pointer, ExportToCSV
  // takes its filename by value.
  const ExpectedParameters cases[] = {
      {u"SetContent", M, {{u"sXML", VT_BSTR | VT_BYREF}}},
      {u"SetWallpaper", M, {{u"filepath", VT_BSTR | VT_BYREF}, {u"alignment", VT_I4}}},
      {u"ChangedContent", G, {{u"vartype", VT_I4}, {u"value", VT_VARIANT | VT_BYREF}}},
      {u"linkText", G, {{u"row", VT_I4}, {u"col", VT_I4}, {u"linknum", VT_I4}, {u"value", VT_BSTR | VT_BYREF}}},
      {u"TheGrid", G, {{u"value", VT_DISPATCH | VT_BYREF}}},
      {u"IsDirty", G, {{u"value", VT_BOOL | VT_BYREF}}},
      {u"PrintHeaderFontSize", P, {{u"value", VT_R4}}},
      {u"CellMemberValue",
       G,
       {{u"row", VT_I4}, {u"col", VT_I4}, {u"memberName", VT_BSTR}, {u"value", VT_BSTR | VT_BYREF}}},
      {u"ExportToCSV",
       M,
       {{u"filename", VT_BSTR},
        {u"exdata", VT_BOOL},
        {u"excalcs", VT_BOOL},
        {u"inchidden", VT_BOOL},
        {u"startrow", VT_I4},
        {u"startcol", VT_I4},
        {u"flipdimension", VT_BOOL}}},
      {u"HideRowsWithoutValues", M, {{u"state", VT_I4}, {u"startcol", VT_I4}, {u"EndCol", VT_I4}}},
      {u"InitPrint", M, {}},
  };
  for (const ExpectedParameters& c : cases) {
    SCOPED_TRACE(Narrow(c.member));
    const MemberDescription* member = nullptr;
    // The string view compares characters rather than pointer addresses. Name and kind together
    // occur once in the table, so running on after a match does no harm.
    for (const MemberDescription& m : kITabvineDescription.members)
      if (std::u16string_view(m.name) == c.member && m.kind == c.kind) member = &m;
    ASSERT_NE(member, nullptr);
    // Guards the indexing below and is the whole check for InitPrint, whose expected list is
    // empty.
    ASSERT_EQ(member->parameters.size(), c.parameters.size());
    for (size_t i = 0; i < c.parameters.size(); ++i) {
      EXPECT_EQ(Narrow(member->parameters[i].name), Narrow(c.parameters[i].first));
      EXPECT_EQ(member->parameters[i].type, c.parameters[i].second);
    }
  }
}

TEST(TypeLibrary, EventsHaveTheirIdentifiersParametersAndHelp) {
  // Integers here are VT_INT, while the samples from ITabvine use VT_I4. Both are 32 bits wide but
  // are different type codes, so swapping them fails the test.
  const ExpectedParameters events[] = {
      {u"OnInvokeLink", M, {{u"linkText", VT_BSTR}, {u"linktarget", VT_BSTR}, {u"row", VT_INT}, {u"col", VT_INT}}},
      {u"OnMenuItem", M, {{u"itemID", VT_INT}, {u"row", VT_INT}, {u"col", VT_INT}}},
      {u"OnActivateCell", M, {{u"row", VT_INT}, {u"col", VT_INT}, {u"calcVal", VT_BSTR}, {u"dataVal", VT_BSTR}}},
      {u"OnAfterEdit", M, {{u"row", VT_INT}, {u"col", VT_INT}, {u"preEditText", VT_BSTR}, {u"newText", VT_BSTR}}},
      {u"OnDoubleClick", M, {{u"row", VT_INT}, {u"col", VT_INT}}},
      {u"OnAfterCollapse", M, {{u"row", VT_INT}, {u"state", VT_INT}}},
  };
  const char* help[] = {
      "Fired when the user chooses a hyperlink.",
      "Fired when the user chooses a menu item.",
      "Fired when the active cell changes.",
      "Fired after the user edits a cell.",
      "Fired when the user double-clicks on read only cell.",
      "Fired when nodes are expanded or collapsed.",
  };
  const auto& members = kITabvineEventsDescription.members;
  // Also keeps the index within the two local arrays, which have six entries each.
  ASSERT_EQ(members.size(), 6u);
  for (size_t i = 0; i < members.size(); ++i) {
    SCOPED_TRACE(Narrow(events[i].member));
    EXPECT_EQ(Narrow(members[i].name), Narrow(events[i].member));
    // Event identifiers run from 1 without gaps in table order, so OnAfterEdit at index 3 has
    // identifier 4.
    EXPECT_EQ(members[i].dispid, static_cast<DISPID>(i + 1));
    EXPECT_EQ(members[i].kind, INVOKE_FUNC);
    EXPECT_EQ(Narrow(members[i].helpText), help[i]);
    ASSERT_EQ(members[i].parameters.size(), events[i].parameters.size());
    for (size_t p = 0; p < events[i].parameters.size(); ++p) {
      EXPECT_EQ(Narrow(members[i].parameters[p].name), Narrow(events[i].parameters[p].first));
      EXPECT_EQ(members[i].parameters[p].type, events[i].parameters[p].second);
    }
  }
}

TEST(TypeLibrary, TiesTheInterfacesToTheControl) {
  const TypeLibraryDescription& library = kTabvineTypeLibrary;
  EXPECT_EQ(Narrow(library.name), "TABVINELib");
  EXPECT_EQ(library.libid, LIBID_TABVINELib);
  EXPECT_EQ(library.majorVersion, 1);
  EXPECT_EQ(library.minorVersion, 0);
  EXPECT_EQ(Narrow(library.helpText), "tabvineqx 1.0 Type Library");

  ASSERT_EQ(library.interfaces.size(), 2u);
  // Compared by address: the library must refer to these very description objects, not to equal
  // copies, and the event interface comes first.
  EXPECT_EQ(library.interfaces[0], &kITabvineEventsDescription);
  EXPECT_EQ(library.interfaces[1], &kITabvineDescription);
  EXPECT_EQ(Narrow(kITabvineDescription.name), "ITabvine");
  EXPECT_EQ(kITabvineDescription.iid, IID_ITabvine);
  EXPECT_EQ(kITabvineDescription.kind, InterfaceKind::Dual);
  EXPECT_EQ(Narrow(kITabvineDescription.helpText), "ITabvine Interface");
  EXPECT_EQ(Narrow(kITabvineEventsDescription.name), "ITabvineEvents");
  EXPECT_EQ(kITabvineEventsDescription.iid, DIID_ITabvineEvents);
  EXPECT_EQ(kITabvineEventsDescription.kind, InterfaceKind::Dispatch);
  EXPECT_EQ(Narrow(kITabvineEventsDescription.helpText), "Tabvine Events");

  const CoclassDescription& coclass = library.coclass;
  EXPECT_EQ(Narrow(coclass.name), "Tabvine");
  EXPECT_EQ(coclass.clsid, CLSID_Tabvine);
  EXPECT_EQ(Narrow(coclass.helpText), "TabvineQx Class");
  // The coclass must point to the same two objects as the interface list above, with ITabvine as
  // the interface it offers and the events as the one it fires.
  EXPECT_EQ(coclass.defaultInterface, &kITabvineDescription);
  EXPECT_EQ(coclass.defaultSource, &kITabvineEventsDescription);
}

TEST(TypeLibrary, FindsMembersByIdentifierAndKind) {
  EXPECT_EQ(FindMember(kITabvineDescription, 1, INVOKE_PROPERTYPUT), &kITabvineDescription.members[1]);
  // The kind argument is a mask of acceptable kinds. Automation clients often pass method and get
  // together when their syntax cannot tell a call from a read; for identifier 1 this must yield
  // the get at index 0, not the put at index 1.
  EXPECT_EQ(FindMember(kITabvineDescription, 1, INVOKE_FUNC | INVOKE_PROPERTYGET), &kITabvineDescription.members[0]);
  // Identifier 26, NumRowHeaders, has a get but no put, so a known identifier with the wrong kind
  // gives null.
  EXPECT_EQ(FindMember(kITabvineDescription, 26, INVOKE_PROPERTYPUT), nullptr);
  // Identifier 6 is a gap in the table, so even a mask of all three kinds finds nothing.
  EXPECT_EQ(FindMember(kITabvineDescription, 6, INVOKE_FUNC | INVOKE_PROPERTYGET | INVOKE_PROPERTYPUT), nullptr);
  EXPECT_EQ(FindMember(kITabvineEventsDescription, 4, INVOKE_FUNC), &kITabvineEventsDescription.members[3]);
  // Lookup by name ignores case, as Automation names do: the lower-case spelling finds
  // OnAfterEdit.
  EXPECT_EQ(FindMemberByName(kITabvineEventsDescription, u"onafteredit"), &kITabvineEventsDescription.members[3]);
}

}  // namespace
