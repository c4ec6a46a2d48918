// The changed-content XML: the column-code lists, the document written for the dirty cells of
// a workpaper (every type, objects, row and column children, codes), and ChangedContent on a
// loaded control (vartypes, the dirty flags, ExecutionTime, failures).
#include "exchange/changed_content.h"

#include <gtest/gtest.h>

#include <functional>
#include <ostream>
#include <string>
#include <vector>

#include "control/module.h"
#include "exchange/column_codes.h"
#include "platform/com/class_table.h"
#include "platform/xml/xml_calls.h"
#include "support/com_testing.h"
#include "support/loaded_control.h"
#include "support/test_workpaper.h"

namespace {

// --- Column-code lists ---

struct ListCase {
  const char16_t* list;
  std::vector<LONG> matched;  // among the columns 0 to 12
};

void PrintTo(const ListCase& c, std::ostream* out) { *out << '"' << Narrow(c.list) << '"'; }

class ColumnCodeList : public testing::TestWithParam<ListCase> {};

// Tries every column from 0 to 12 and compares the whole set, so a column matched by mistake fails
// the test as much as one left out.
TEST_P(ColumnCodeList, MatchesExactlyItsColumns) {
  const ListCase& c = GetParam();
  std::vector<LONG> matched;
  for (LONG column = 0; column <= 12; ++column)
    if (ColumnCodeListMatches(c.list, column)) matched.push_back(column);
  EXPECT_EQ(matched, c.matched) << Narrow(c.list);
}

// Comma and dot mean the same: one separates two numbers, two in a row make a range, so "2,,5"
// gives 2 to 5. Three in a row give only the two ends. A range running backwards, "5..3", keeps
// just its last number. Text that is no number, and a number too large, match nothing and leave
// the rest of the list in force.
INSTANTIATE_TEST_SUITE_P(Lists, ColumnCodeList,
                         testing::Values(ListCase{u"7", {7}}, ListCase{u"3.7", {3, 7}}, ListCase{u"3,7", {3, 7}},
                                         ListCase{u"0,2..4,9", {0, 2, 3, 4, 9}}, ListCase{u"2,,5", {2, 3, 4, 5}},
                                         ListCase{u"2.,5", {2, 3, 4, 5}}, ListCase{u"5..3", {3}},
                                         ListCase{u"1..3..5", {1, 2, 3, 4, 5}}, ListCase{u"4,", {4}},
                                         ListCase{u",3", {3}}, ListCase{u"a,3", {3}}, ListCase{u"4..", {4}},
                                         ListCase{u"x..5", {5}}, ListCase{u"2...5", {2, 5}}, ListCase{u"", {}},
                                         ListCase{u"abc", {}}, ListCase{u" 8 ,10", {8, 10}},
                                         ListCase{u"99999999999,1", {1}}));

TEST(ColumnCodes, AStarEndsTheVisitAndOtherwiseTheLastMatchingCodeWins) {
  // The map is visited in the order of its codes. Column 3 is in both lists, so code 5, visited
  // later, replaces code 2; column 2 is only in the first.
  const std::map<LONG, bstr_t> overlapping{{2, u"1..3"}, {5, u"3"}};
  EXPECT_EQ(ColumnCodeFor(overlapping, 3), 5);
  EXPECT_EQ(ColumnCodeFor(overlapping, 2), 2);
  EXPECT_EQ(ColumnCodeFor(overlapping, 4), std::nullopt);
  // The star under code 1 matches each column and stops the visit, so the exact list under code 4
  // is not reached even for column 4.
  const std::map<LONG, bstr_t> star{{1, u"*"}, {4, u"4"}};
  EXPECT_EQ(ColumnCodeFor(star, 4), 1);
  EXPECT_EQ(ColumnCodeFor(star, 0), 1);
  EXPECT_EQ(ColumnCodeFor({}, 0), std::nullopt);
}

// --- The document ---

std::u16string Xml(const ComPtr<IXMLDOMDocument>& document) { return XmlNodeXml(document.get()).str(); }

class ChangedContentDocument : public testing::Test {
 protected:
  // ModuleStart runs before each test, ahead of the first XML document it creates.
  void SetUp() override { ModuleStart(); }
};

TEST_F(ChangedContentDocument, AppendChildElementAddsALastChildWithText) {
  ComPtr<IXMLDOMDocument> document;
  ASSERT_EQ(CreateXmlDocument(&document), S_OK);
  XmlAppendChild(document.get(), XmlCreateElement(document.get(), u"P").get());
  ComPtr<IXMLDOMElement> parent = XmlDocumentElement(document.get());
  // An empty text leaves the element without content, so it is written as <A/>.
  AppendChildElement(parent.get(), u"A", u"");
  // The new element is returned so that the caller can go on with it. Its text is given unescaped;
  // "<" turns into "&lt;" only when the XML is written.
  ComPtr<IXMLDOMElement> b = AppendChildElement(parent.get(), u"B", u"x < y");
  EXPECT_EQ(XmlNodeName(b.get()), u"B");
  EXPECT_EQ(Xml(document), u"<P><A/><B>x &lt; y</B></P>");
  // A null parent is reported by an exception, not by a null result.
  EXPECT_THROW(AppendChildElement(nullptr, u"C", u""), ComError);
}

TEST_F(ChangedContentDocument, WithoutDirtyCellsIsAnEmptyCellsElement) {
  TestWorkpaper paper(2, 2);
  paper.AddPlainRows(2);
  paper.AddPlainColumns(2);
  // The false leaves the cell clean, so it holds a value and still does not appear in the
  // document.
  paper.InsertAt(1, 1).SetNumber(4, false);
  EXPECT_EQ(Xml(BuildChangedContent(paper)), u"<G><Cells/></G>");
}

// One dirty cell of each kind in a plain row and column: its "D" and "V".
struct ValueCase {
  const char* name;
  // Run on the cell at row 2, column 3, which is why each expected text has R="2" and C="3".
  std::function<void(Cell&)> change;
  const char16_t* expected;
};

void PrintTo(const ValueCase& c, std::ostream* out) { *out << c.name; }

class ChangedContentValue : public ChangedContentDocument, public testing::WithParamInterface<ValueCase> {};

TEST_P(ChangedContentValue, WritesTypeAndValue) {
  TestWorkpaper paper(3, 4);
  paper.AddPlainRows(3);
  paper.AddPlainColumns(4);
  Cell& cell = paper.InsertAt(2, 3);
  GetParam().change(cell);
  // Marked by hand as well, so that a case that sets only a type, such as NumericWithoutNumber,
  // does not depend on a value setter to appear in the document.
  cell.SetDirty(true);
  EXPECT_EQ(Xml(BuildChangedContent(paper)), std::u16string(u"<G><Cells>") + GetParam().expected + u"</Cells></G>");
}

INSTANTIATE_TEST_SUITE_P(
    Types, ChangedContentValue,
    testing::Values(ValueCase{"Numeric",
                              [](Cell& c) {
                                c.SetType(u"Numeric");
                                c.SetNumber(12.5, true);
                              },
                              u"<CL R=\"2\" C=\"3\" D=\"Numeric\" V=\"12.5\"/>"},
                    ValueCase{"NumericLarge",
                              [](Cell& c) {
                                c.SetType(u"Numeric");
                                // A number this large is written with an exponent, in the form
                                // 1E+20.
                                c.SetNumber(1e20, true);
                              },
                              u"<CL R=\"2\" C=\"3\" D=\"Numeric\" V=\"1E+20\"/>"},
                    ValueCase{"NumericWithoutNumber", [](Cell& c) { c.SetType(u"Numeric"); },
                              u"<CL R=\"2\" C=\"3\" D=\"Numeric\" V=\"\"/>"},
                    ValueCase{"CalcOverridden",
                              [](Cell& c) {
                                c.SetType(u"Calc");
                                // The cell gets a calculated value and a number, and V takes the
                                // calculated one: -3.25, not 99.
                                c.SetCalcValue(-3.25, true);
                                c.SetNumber(99, true);
                              },
                              u"<CL R=\"2\" C=\"3\" D=\"Calc\" V=\"-3.25\"/>"},
                    ValueCase{"CalcOnlyOverride",
                              [](Cell& c) {
                                c.SetType(u"Calc");
                                // Without a calculated value V stays empty; the number does not
                                // stand in for it.
                                c.SetNumber(99, true);
                              },
                              u"<CL R=\"2\" C=\"3\" D=\"Calc\" V=\"\"/>"},
                    ValueCase{"Text",
                              [](Cell& c) {
                                c.SetType(u"Text");
                                // Ampersand and quotes have to be escaped, because the text is
                                // written into an attribute.
                                c.SetText(u"Fees & \"retainers\"", true);
                              },
                              u"<CL R=\"2\" C=\"3\" D=\"Text\" V=\"Fees &amp; &quot;retainers&quot;\"/>"},
                    ValueCase{"Enum",
                              [](Cell& c) {
                                c.SetType(u"Enum");
                                c.SetEnumValue(u"Reviewed", true);
                              },
                              u"<CL R=\"2\" C=\"3\" D=\"Enum\" V=\"Reviewed\"/>"},
                    ValueCase{"Date",
                              [](Cell& c) {
                                c.SetType(u"Date");
                                c.SetDate(u"01/31/2027", true);
                              },
                              u"<CL R=\"2\" C=\"3\" D=\"Date\" V=\"01/31/2027\"/>"},
                    ValueCase{"CheckBox",
                              [](Cell& c) {
                                c.SetType(u"CheckBox");
                                c.SetCheckValue(u"1", true);
                              },
                              u"<CL R=\"2\" C=\"3\" D=\"CheckBox\" V=\"1\"/>"},
                    ValueCase{"CheckBoxCleared",
                              [](Cell& c) {
                                c.SetType(u"CheckBox");
                                // A cleared box still writes an empty V, so that the change to
                                // nothing is reported too.
                                c.SetCheckValue(u"", true);
                              },
                              u"<CL R=\"2\" C=\"3\" D=\"CheckBox\" V=\"\"/>"},
                    // A value of another kind than the type does not show.
                    ValueCase{"TextHoldingANumber",
                              [](Cell& c) {
                                c.SetType(u"Text");
                                c.SetNumber(5, true);
                              },
                              u"<CL R=\"2\" C=\"3\" D=\"Text\" V=\"\"/>"},
                    ValueCase{"Formula",
                              [](Cell& c) {
                                // Formula is a type a cell can be given, but it has no name in the
                                // document: D and V are both empty, even though the cell holds a
                                // number.
                                c.SetType(u"Formula");
                                c.SetFormula(u"ROW(0)");
                                c.SetNumber(5, true);
                              },
                              u"<CL R=\"2\" C=\"3\" D=\"\" V=\"\"/>"},
                    ValueCase{"NoType",
                              [](Cell& c) {
                                c.SetType(u"7");
                                c.SetText(u"loose", true);
                              },
                              u"<CL R=\"2\" C=\"3\" D=\"\" V=\"\"/>"},
                    ValueCase{"TypeOutsideTheNames",
                              [](Cell& c) {
                                // A type number outside the known names has to give an empty D and
                                // V instead of reading past the names.
                                c.SetType(u"-3");
                                c.SetNumber(1, true);
                              },
                              u"<CL R=\"2\" C=\"3\" D=\"\" V=\"\"/>"}),
    [](const testing::TestParamInfo<ValueCase>& test) { return std::string(test.param.name); });

// Objects, owners and column codes together, in the store's order.
TEST_F(ChangedContentDocument, ObjectsOwnersAndColumnCodesInStoreOrder) {
  TestWorkpaper paper(3, 6);
  // Column 3 is in both lists, so the later code 5 is written for it. Column 2 gets code 2.
  // Columns 4 and 5 are in neither list and keep their own numbers, which is why C="5" appears
  // twice for this row.
  paper.AddRow(u"<R N=\"0\" O=\"Account\" M0=\"4711\" M1=\"Sales\" C2=\"1..3\" C5=\"3\"/>");
  // The star under code 1 comes before code 4, so the cell in column 4 is written with C="1".
  paper.AddRow(u"<R N=\"1\" O=\"Fund\" M0=\"F1\" C1=\"*\" C4=\"4\"/>");
  // A row without an object: its cells get no R child, as the last element expected below shows.
  paper.AddRow(u"<R N=\"2\"/>");
  for (LONG n = 0; n < 5; ++n) paper.AddColumn(u"<C N=\"" + std::u16string(VarStrFromI4(n)) + u"\"/>");
  paper.AddColumn(u"<C N=\"5\" O=\"Review\" M0=\"Lead\" M1=\"WP-7\"/>");

  // The true passed to SetText also marks the cell dirty, so SetDirty is not needed. The reference
  // returned lets the caller go on to fill the same cell.
  auto dirtyText = [&](LONG row, LONG col, std::u16string_view text) -> Cell& {
    Cell& cell = paper.InsertAt(row, col);
    cell.SetType(u"Text");
    cell.SetText(text, true);
    return cell;
  };
  // Inserted out of order: the document follows the store, not the order of the changes.
  dirtyText(2, 5, u"owner column only");
  dirtyText(0, 4, u"keeps 4");
  dirtyText(0, 3, u"code 5");
  dirtyText(0, 2, u"code 2");
  dirtyText(1, 4, u"star");
  dirtyText(0, 5, u"both owners");
  // A cell with an object of its own writes the object's name, text and members as attributes. It
  // keeps its column number 0 in spite of the row's star, and gets no child for the row's object.
  Cell& object = dirtyText(1, 0, u"object");
  object.SetObjectName(u"Review");
  object.SetVMText(u"vm");
  object.AddMemberValue(u"Partner");
  // An empty member is written as M1="" and not left out, so the members keep their positions.
  object.AddMemberValue(u"");
  paper.InsertAt(2, 0).SetText(u"clean", false);

  EXPECT_EQ(Xml(BuildChangedContent(paper)),
            u"<G><Cells>"
            u"<CL R=\"0\" C=\"2\" D=\"Text\" V=\"code 2\"><R O=\"Account\" M0=\"4711\" M1=\"Sales\"/></CL>"
            u"<CL R=\"0\" C=\"5\" D=\"Text\" V=\"code 5\"><R O=\"Account\" M0=\"4711\" M1=\"Sales\"/></CL>"
            u"<CL R=\"0\" C=\"4\" D=\"Text\" V=\"keeps 4\"><R O=\"Account\" M0=\"4711\" M1=\"Sales\"/></CL>"
            u"<CL R=\"0\" C=\"5\" D=\"Text\" V=\"both owners\"><R O=\"Account\" M0=\"4711\" M1=\"Sales\"/>"
            u"<C O=\"Review\" M0=\"Lead\" M1=\"WP-7\"/></CL>"
            u"<CL R=\"1\" C=\"0\" D=\"Text\" V=\"object\" O=\"Review\" VM=\"vm\" M0=\"Partner\" M1=\"\"/>"
            u"<CL R=\"1\" C=\"1\" D=\"Text\" V=\"star\"><R O=\"Fund\" M0=\"F1\"/></CL>"
            u"<CL R=\"2\" C=\"5\" D=\"Text\" V=\"owner column only\"><C O=\"Review\" M0=\"Lead\" M1=\"WP-7\"/></CL>"
            u"</Cells></G>");
}

// Row and column both have an object here, yet neither appears as a child, because the cell's own
// object takes their place. VM is written even though it was not set.
TEST_F(ChangedContentDocument, AnObjectCellTakesNoCodeAndNoOwnerChild) {
  TestWorkpaper paper(1, 2);
  paper.AddRow(u"<R N=\"0\" O=\"Account\" M0=\"4711\" C1=\"*\"/>");
  paper.AddColumn(u"<C N=\"0\"/>");
  paper.AddColumn(u"<C N=\"1\" O=\"Review\" M0=\"Lead\"/>");
  Cell& cell = paper.InsertAt(0, 1);
  cell.SetObjectName(u"Review");
  cell.SetNumber(3, true);
  EXPECT_EQ(Xml(BuildChangedContent(paper)),
            u"<G><Cells><CL R=\"0\" C=\"1\" D=\"Numeric\" V=\"3\" O=\"Review\" VM=\"\"/></Cells></G>");
}

TEST_F(ChangedContentDocument, ANewDocumentEachTimeTheWorkpaperUnchanged) {
  TestWorkpaper paper(1, 1);
  paper.AddPlainRows(1);
  paper.AddPlainColumns(1);
  Cell& cell = paper.InsertAt(0, 0);
  cell.SetDirty(true);
  // Building the document only reads the workpaper: the second one has the same content and the
  // cell is still dirty. Clearing the flags is left to get_ChangedContent.
  ComPtr<IXMLDOMDocument> first = BuildChangedContent(paper);
  ComPtr<IXMLDOMDocument> second = BuildChangedContent(paper);
  EXPECT_NE(first.get(), second.get());
  EXPECT_EQ(Xml(first), Xml(second));
  EXPECT_TRUE(cell.IsDirty());
}

TEST_F(ChangedContentDocument, FailsWhenNoDocumentObjectCanBeCreated) {
  TestWorkpaper paper(1, 1);
  // The failure is set for the class name, not for this test's objects, so it has to be cleared at
  // the end or later creations would fail too.
  SetCreationFailure(u"MSXML2.DOMDocument", E_OUTOFMEMORY);
  try {
    BuildChangedContent(paper);
    // Reached only when nothing was thrown; without it the test would pass silently.
    ADD_FAILURE() << "no failure";
  } catch (const ComError& error) {
    EXPECT_EQ(Hr{error.Error()}, Hr{E_OUTOFMEMORY});
  }
  ClearCreationFailures();
}

// --- ChangedContent on a loaded control ---

// Columns: 0 Numeric (2 decimals), 1 Enum without a choice list, 2 Text. A V on the Enum
// column makes its cell dirty right after the load.
constexpr char16_t kContent[] =
    u"<G NC=\"3\" NR=\"2\"><O><Account M0=\"Code\"/></O>"
    u"<Cols><C N=\"0\" D=\"Numeric\" DE=\"2\"><L>Amount</L></C><C N=\"1\" D=\"Enum\"><L>State</L></C>"
    u"<C N=\"2\" D=\"Text\"><L>Note</L></C></Cols>"
    u"<Rows><R N=\"0\" O=\"Account\" M0=\"4000\" C7=\"0\"><L>Sales</L></R><R N=\"1\"><L>Costs</L></R></Rows>"
    u"<Cells><CL R=\"0\" C=\"0\" V=\"10\"/><CL R=\"1\" C=\"1\" V=\"open\"/><CL R=\"1\" C=\"2\" V=\"n\"/></Cells></G>";

// What the first call after a load reports: the one cell made dirty by its value in the Enum
// column. The other two loaded cells are clean.
constexpr char16_t kLoadedChange[] = u"<G><Cells><CL R=\"1\" C=\"1\" D=\"Enum\" V=\"open\"/></Cells></G>";

// Each test loads the content anew and so begins with exactly one dirty cell, model (1, 1).
class ChangedContentOfAControl : public testing::Test {
 protected:
  // Gives model positions, which are one less in row and column than the grid positions passed to
  // find: the cell found at (2, 2) is listed as (1, 1).
  std::vector<std::pair<LONG, LONG>> DirtyCells() {
    std::vector<std::pair<LONG, LONG>> dirty;
    for (const Cell& cell : control_.Object().Cells())
      if (cell.IsDirty()) dirty.emplace_back(cell.GetGXRow(), cell.GetGXCol());
    return dirty;
  }

  // Asking for the text also clears the dirty flags, so two calls in a row give different answers.
  // The type is checked again before bstrVal is read, because EXPECT_EQ does not stop the
  // function.
  std::u16string ChangedText() {
    variant_t value;
    EXPECT_EQ(Hr{control_->get_ChangedContent(VT_BSTR, &value)}, Hr{S_OK});
    EXPECT_EQ(value.vt, VT_BSTR);
    return value.vt == VT_BSTR ? std::u16string(BstrView(value.bstrVal)) : std::u16string();
  }

  LoadedControl control_{kContent};
};

TEST_F(ChangedContentOfAControl, TextOrEmptyGivesTheXmlAndClearsTheFlags) {
  for (LONG vartype : {VT_BSTR, VT_EMPTY}) {
    // The load has already made this cell dirty for the first pass. The second pass needs it
    // marked again, because the first call cleared the flags.
    control_.Object().Cells().find(2, 2)->SetDirty(true);  // model (1, 1)
    control_.Object().Cells().find(2, 3)->SetDirty(true);  // model (1, 2)
    variant_t value(u"previous");  // released by the call; the leak check would see it
    ASSERT_EQ(Hr{control_->get_ChangedContent(vartype, &value)}, Hr{S_OK});
    ASSERT_EQ(value.vt, VT_BSTR);
    EXPECT_EQ(BstrView(value.bstrVal),
              u"<G><Cells><CL R=\"1\" C=\"1\" D=\"Enum\" V=\"open\"/>"
              u"<CL R=\"1\" C=\"2\" D=\"Text\" V=\"n\"/></Cells></G>");
    EXPECT_TRUE(DirtyCells().empty());
  }
}

TEST_F(ChangedContentOfAControl, ObjectVartypesGiveADocumentOfOneReference) {
  for (LONG vartype : {VT_DISPATCH, VT_UNKNOWN}) {
    control_.Object().Cells().find(2, 2)->SetDirty(true);
    variant_t value;
    ASSERT_EQ(Hr{control_->get_ChangedContent(vartype, &value)}, Hr{S_OK});
    // A request for VT_UNKNOWN is also answered with VT_DISPATCH.
    ASSERT_EQ(value.vt, VT_DISPATCH);
    ComPtr<IXMLDOMDocument> document;
    ASSERT_EQ(value.pdispVal->QueryInterface(IXMLDOMDocument::iid, document.put_void()), S_OK);
    EXPECT_EQ(Xml(document), kLoadedChange);
    // The reference from QueryInterface has to go first. Release on the variant's pointer then
    // answers 0 only if the variant held the last one.
    document.Release();
    EXPECT_EQ(value.pdispVal->Release(), 0u);
    // The object is already gone, so the variant is marked empty to keep its destructor from
    // releasing it a second time.
    value.vt = VT_EMPTY;
    EXPECT_TRUE(DirtyCells().empty());
  }
}

// The caller's variant keeps its type and its 7, but the flags are cleared all the same, so the
// change is not reported by the next call either.
TEST_F(ChangedContentOfAControl, OtherVartypesGiveNothingButClearTheFlags) {
  variant_t value(7);
  ASSERT_EQ(Hr{control_->get_ChangedContent(3, &value)}, Hr{S_OK});
  EXPECT_EQ(value.vt, VT_I4);
  EXPECT_EQ(value.lVal, 7);
  EXPECT_TRUE(DirtyCells().empty());
  EXPECT_EQ(ChangedText(), u"<G><Cells/></G>");
}

TEST_F(ChangedContentOfAControl, ASecondCallReportsOnlyTheLaterChanges) {
  EXPECT_EQ(ChangedText(), kLoadedChange);
  EXPECT_EQ(ChangedText(), u"<G><Cells/></G>");
  // Model (0, 0) stands at grid (1, 1); its row's code C7 names column 0.
  control_.User().TypeIntoCell(1, 1, u"12.345");
  // Grid (2, 3) is model (1, 2), in a row without an object or codes, so the cell is written with
  // its own column number and no child.
  control_.User().TypeIntoCell(2, 3, u"changed");
  // The typed 12.345 is reported as 12.35 because the column has two decimals. The row's code puts
  // C="7" in place of column 0, and the row's object follows as a child.
  EXPECT_EQ(ChangedText(),
            u"<G><Cells><CL R=\"0\" C=\"7\" D=\"Numeric\" V=\"12.35\"><R O=\"Account\" M0=\"4000\"/></CL>"
            u"<CL R=\"1\" C=\"2\" D=\"Text\" V=\"changed\"/></Cells></G>");
  EXPECT_EQ(ChangedText(), u"<G><Cells/></G>");
}

TEST_F(ChangedContentOfAControl, SetsExecutionTimeAlsoWithoutChanges) {
  EXPECT_EQ(ChangedText(), kLoadedChange);
  // The second call finds no dirty cell and still has to leave a plausible time behind.
  EXPECT_EQ(ChangedText(), u"<G><Cells/></G>");
  // The time depends on the machine, so only a range is checked: from 0 to 9999.
  EXPECT_GE(control_.Object().GetExecutionTime(), 0);
  EXPECT_LT(control_.Object().GetExecutionTime(), 10000);
}

TEST_F(ChangedContentOfAControl, ANullResultPointerChangesNothing) {
  // The pointer is checked before the flags are touched, so the pending change can still be
  // fetched by a proper call.
  EXPECT_EQ(Hr{control_->get_ChangedContent(VT_BSTR, nullptr)}, Hr{E_POINTER});
  EXPECT_EQ(DirtyCells(), (std::vector<std::pair<LONG, LONG>>{{1, 1}}));
}

TEST_F(ChangedContentOfAControl, FailureKeepsResultFlagsAndExecutionTime) {
  // Read before the failing call, to compare with the value after it.
  const LONG executionTime = control_.Object().GetExecutionTime();
  variant_t value(u"kept");
  SetCreationFailure(u"MSXML2.DOMDocument", E_OUTOFMEMORY);
  EXPECT_EQ(Hr{control_->get_ChangedContent(VT_BSTR, &value)}, Hr{E_OUTOFMEMORY});
  ClearCreationFailures();
  ASSERT_EQ(value.vt, VT_BSTR);
  EXPECT_EQ(BstrView(value.bstrVal), u"kept");
  // A failed call leaves the cell dirty, so the change is not lost and the caller can ask again.
  EXPECT_EQ(DirtyCells(), (std::vector<std::pair<LONG, LONG>>{{1, 1}}));
  EXPECT_EQ(control_.Object().GetExecutionTime(), executionTime);
}

}  // namespace
