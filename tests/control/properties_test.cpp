// The simple members of ITabvine on an activated control: stored settings, the print settings,
// the counts and Enabled through the grid, the cell queries and member values of a control
// without content, the custom menu items and SetCompressedContent.
#include <gtest/gtest.h>

#include <limits>
#include <map>
#include <ostream>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "resources/dialog_103.h"
#include "support/activated_control.h"
#include "support/capture.h"
#include "support/com_testing.h"
#include "support/loaded_control.h"
#include "support/omitted_dialog_items.h"
#include "support/persisted_values.h"

namespace {

// A text handed out, taken over by the test.
std::string Take(BSTR text) {
  // A null pointer becomes the marker "<null>", so an expectation can tell a null text from an
  // empty one, which gives "". The narrow copy is made before the string is freed.
  std::string narrow = text ? Narrow(BstrView(text)) : "<null>";
  // From here on the caller's pointer is stale. It may only be overwritten by a later get, not
  // read or freed again. A null text is fine here because SysFreeString ignores null.
  SysFreeString(text);
  return narrow;
}

// One row of the settings table. The accessors are member pointers, so a single test body can run
// against any LONG property that has a get and a put.
struct LongSetting {
  const char* name;
  HRESULT (ITabvine::*get)(LONG*);
  HRESULT (ITabvine::*put)(LONG);
  LONG initial;
  LONG put_value;
  // Kept apart from put_value because a property may normalise what it is given: FontBoldFive puts
  // 5 and reads back 1, while ReadOnly puts 7 and reads back 7.
  LONG read_back;
};

// GoogleTest finds this by argument-dependent lookup when it reports a parameter. Without it a
// failure would show the raw bytes of the struct, member pointers included.
void PrintTo(const LongSetting& s, std::ostream* out) { *out << s.name; }

class StoredSetting : public testing::TestWithParam<LongSetting> {};

// Runs get, put, get and finally a get with a null pointer on a newly activated control. Each
// table row has its own control, so a value put by one row cannot be the initial value seen by
// another.
TEST_P(StoredSetting, StartsAtItsValueKeepsAPut) {
  const LongSetting& s = GetParam();
  ActivatedControl control;
  ITabvine* tabvine = control.Interface();
  // No row expects 12345, so a getter that returned S_OK without writing its result would fail the
  // comparison with the initial value.
  LONG value = 12345;
  EXPECT_EQ(Hr{(tabvine->*s.get)(&value)}, Hr{S_OK});
  EXPECT_EQ(value, s.initial);
  EXPECT_EQ(Hr{(tabvine->*s.put)(s.put_value)}, Hr{S_OK});
  EXPECT_EQ(Hr{(tabvine->*s.get)(&value)}, Hr{S_OK});
  EXPECT_EQ(value, s.read_back);
  EXPECT_EQ(Hr{(tabvine->*s.get)(nullptr)}, Hr{E_POINTER});
}

// The name is separate from the property because parameter names must be unique in a suite, and
// PrintHeaderFontBold appears three times. Those rows show its rule: 5 and the smallest LONG both
// read back as 1, and 0 stays 0. The other properties return exactly what was put, such as -1 for
// ExportCalcs.
INSTANTIATE_TEST_SUITE_P(
    Settings, StoredSetting,
    testing::Values(
        LongSetting{"ReadOnly", &ITabvine::get_ReadOnly, &ITabvine::put_ReadOnly, 0, 7, 7},
        LongSetting{"EnableAutoSize", &ITabvine::get_EnableAutoSize, &ITabvine::put_EnableAutoSize, 1, 0, 0},
        LongSetting{"ExportCalcs", &ITabvine::get_ExportCalcs, &ITabvine::put_ExportCalcs, 0, -1, -1},
        LongSetting{"HideEmpty", &ITabvine::get_HideEmpty, &ITabvine::put_HideEmpty, 0, 1, 1},
        LongSetting{"PrintGreyCells", &ITabvine::get_PrintGreyCells, &ITabvine::put_PrintGreyCells, 1, 0, 0},
        LongSetting{"PrintOrientation", &ITabvine::get_PrintOrientation, &ITabvine::put_PrintOrientation, 0, 1, 1},
        LongSetting{"FontBoldFive", &ITabvine::get_PrintHeaderFontBold, &ITabvine::put_PrintHeaderFontBold, 0, 5, 1},
        LongSetting{"FontBoldNegative", &ITabvine::get_PrintHeaderFontBold, &ITabvine::put_PrintHeaderFontBold, 0,
                    std::numeric_limits<LONG>::min(), 1},
        LongSetting{"FontBoldZero", &ITabvine::get_PrintHeaderFontBold, &ITabvine::put_PrintHeaderFontBold, 0, 0, 0}),
    [](const testing::TestParamInfo<LongSetting>& test) { return std::string(test.param.name); });

// Covers getters that need no content. The header counts and the execution time are only read
// here, while the font size is also changed and read back.
TEST(ControlProperties, FixedValuesOfANewControl) {
  ActivatedControl control;
  LONG value = 0;
  EXPECT_EQ(Hr{control->get_NumRowHeaders(&value)}, Hr{S_OK});
  EXPECT_EQ(value, 1);
  EXPECT_EQ(Hr{control->get_NumColHeaders(&value)}, Hr{S_OK});
  EXPECT_EQ(value, 1);
  EXPECT_EQ(Hr{control->get_ExecutionTime(&value)}, Hr{S_OK});
  EXPECT_EQ(value, -1);
  FLOAT size = 0;
  EXPECT_EQ(Hr{control->get_PrintHeaderFontSize(&size)}, Hr{S_OK});
  // Exact comparison of floats works here because 8.0 and 11.25 are both representable in binary
  // without rounding. A size such as 8.1 would need the F suffix on both sides to compare equal.
  EXPECT_EQ(size, 8.0F);
  EXPECT_EQ(Hr{control->put_PrintHeaderFontSize(11.25F)}, Hr{S_OK});
  EXPECT_EQ(Hr{control->get_PrintHeaderFontSize(&size)}, Hr{S_OK});
  EXPECT_EQ(size, 11.25F);
  // A braced list needs one element type, so only the three LONG getters can share the loop. The
  // font size getter takes a FLOAT pointer and is checked on its own below.
  for (auto get : {&ITabvine::get_NumRowHeaders, &ITabvine::get_NumColHeaders, &ITabvine::get_ExecutionTime})
    EXPECT_EQ(Hr{(control.Interface()->*get)(nullptr)}, Hr{E_POINTER});
  EXPECT_EQ(Hr{control->get_PrintHeaderFontSize(nullptr)}, Hr{E_POINTER});
}

// The text counterpart of LongSetting. It needs no separate put and read-back values, since every
// property in the table gets the same text and must return it unchanged.
struct TextSetting {
  const char* name;
  HRESULT (ITabvine::*get)(BSTR*);
  HRESULT (ITabvine::*put)(BSTR);
  const char* initial;
};

void PrintTo(const TextSetting& s, std::ostream* out) { *out << s.name; }

class TextPrintSetting : public testing::TestWithParam<TextSetting> {};

// The control keeps its own copy of what it is given and hands out a new one each time.
TEST_P(TextPrintSetting, KeepsACopyAndHandsOutCopies) {
  const TextSetting& s = GetParam();
  ActivatedControl control;
  ITabvine* tabvine = control.Interface();
  BSTR text = nullptr;
  EXPECT_EQ(Hr{(tabvine->*s.get)(&text)}, Hr{S_OK});
  // Take would turn a null into "<null>", but the fatal check stops the test with a clearer
  // message. An unset property must still hand out an allocated, zero-length string.
  ASSERT_NE(text, nullptr) << "an empty text is handed out as an empty string";
  EXPECT_EQ(Take(text), s.initial);

  BSTR given = SysAllocString(u"Quarterly review");
  EXPECT_EQ(Hr{(tabvine->*s.put)(given)}, Hr{S_OK});
  // Freed before the next get on purpose: a control that had stored only the pointer would now be
  // reading released memory instead of its own copy.
  SysFreeString(given);
  EXPECT_EQ(Hr{(tabvine->*s.get)(&text)}, Hr{S_OK});
  BSTR second = nullptr;
  EXPECT_EQ(Hr{(tabvine->*s.get)(&second)}, Hr{S_OK});
  // Both strings are still allocated at this point, so different addresses prove separate
  // allocations. If the first were freed before the second get, the allocator could reuse its
  // address and the comparison would mean nothing.
  EXPECT_NE(text, second);
  EXPECT_EQ(Take(text), "Quarterly review");
  EXPECT_EQ(Take(second), "Quarterly review");

  // Putting null clears the text. The next get gives "" and not "<null>", so null and empty are
  // the same on input, and the output is still an allocated string.
  EXPECT_EQ(Hr{(tabvine->*s.put)(nullptr)}, Hr{S_OK});
  EXPECT_EQ(Hr{(tabvine->*s.get)(&text)}, Hr{S_OK});
  EXPECT_EQ(Take(text), "");
  EXPECT_EQ(Hr{(tabvine->*s.get)(nullptr)}, Hr{E_POINTER});
}

// The initial font name ends in a space, and the comparison is exact, so trimming that default
// would fail the FontName case. The other three texts start empty.
INSTANTIATE_TEST_SUITE_P(
    Texts, TextPrintSetting,
    testing::Values(TextSetting{"FontName", &ITabvine::get_PrintHeaderFontName, &ITabvine::put_PrintHeaderFontName,
                                "Arial "},
                    TextSetting{"DocName", &ITabvine::get_PrintDocName, &ITabvine::put_PrintDocName, ""},
                    TextSetting{"Header", &ITabvine::get_PrintHeader, &ITabvine::put_PrintHeader, ""},
                    TextSetting{"Footer", &ITabvine::get_PrintFooter, &ITabvine::put_PrintFooter, ""}),
    [](const testing::TestParamInfo<TextSetting>& test) { return std::string(test.param.name); });

// A host's put of the counts holds what the grid then answers, header row and column included.
TEST(ControlProperties, CountsKeepAtLeastOneRowAndColumn) {
  struct Case {
    LONG put;
    LONG expected;
  };
  // Anything below 1 is raised to 1: 0, -5 and the smallest LONG all read back as 1, while 4 stays
  // 4. The same number is put as rows and as columns, so one expected value serves both.
  for (const Case c : {Case{0, 1}, Case{-5, 1}, Case{std::numeric_limits<LONG>::min(), 1}, Case{4, 4}}) {
    // Created inside the loop so that each case starts from a new control and not from the counts
    // the previous case left behind.
    ActivatedControl control;
    EXPECT_EQ(Hr{control->put_NumRows(c.put)}, Hr{S_OK});
    EXPECT_EQ(Hr{control->put_NumColumns(c.put)}, Hr{S_OK});
    LONG rows = 0, columns = 0;
    EXPECT_EQ(Hr{control->get_NumRows(&rows)}, Hr{S_OK});
    EXPECT_EQ(Hr{control->get_NumColumns(&columns)}, Hr{S_OK});
    EXPECT_EQ(rows, c.expected) << c.put;
    EXPECT_EQ(columns, c.expected) << c.put;
    // Reads the counts again from the implementation object, past the COM interface, so the
    // getters and the object must agree on the corrected number and not only on the one put.
    EXPECT_EQ(control.Object().GetNumRows(), c.expected) << c.put;
    EXPECT_EQ(control.Object().GetNumColumns(), c.expected) << c.put;
  }
}

// Follows two values that can differ: the grid's own enabled state, which get_Enabled reports, and
// the control's member, which is what gets saved. A put changes both; a change made directly on
// the grid leaves the two apart.
TEST(ControlProperties, EnabledIsTheGridsOwn) {
  ActivatedControl control;
  // Starts as the opposite of the expected answer, so the check fails if the getter leaves it
  // unwritten.
  VARIANT_BOOL enabled = VARIANT_FALSE;
  EXPECT_EQ(Hr{control->get_Enabled(&enabled)}, Hr{S_OK});
  EXPECT_EQ(enabled, VARIANT_TRUE);

  EXPECT_EQ(Hr{control->put_Enabled(VARIANT_FALSE)}, Hr{S_OK});
  EXPECT_EQ(control.Grid()->GetGridEnabled(), VARIANT_FALSE);
  EXPECT_EQ(Hr{control->get_Enabled(&enabled)}, Hr{S_OK});
  EXPECT_EQ(enabled, VARIANT_FALSE);

  // The member keeps the host's value for persistence.
  ComPtr<IPropertyBag> bag = MakePropertyBag({});
  // The last argument asks for all properties to be saved, including those that still have their
  // default value, so the bag is sure to contain the enabled entry that is read next.
  EXPECT_EQ(Hr{control.As<IPersistPropertyBag>()->Save(bag.get(), TRUE, TRUE)}, Hr{S_OK});
  EXPECT_EQ(ReadPropertyBag(bag.get()).enabled, VARIANT_FALSE);

  // What the grid answers, not the member.
  control.Grid()->PutGridEnabled(VARIANT_TRUE);
  // The put left the member at VARIANT_FALSE and the grid has just been set to VARIANT_TRUE, so
  // only an answer taken from the grid can pass here.
  EXPECT_EQ(Hr{control->get_Enabled(&enabled)}, Hr{S_OK});
  EXPECT_EQ(enabled, VARIANT_TRUE);
  EXPECT_EQ(Hr{control->get_Enabled(nullptr)}, Hr{E_POINTER});
}

// Loading a persisted false does not disable the grid. Since get_Enabled asks the grid, it answers
// VARIANT_TRUE even though the bag held VARIANT_FALSE.
TEST(ControlProperties, LoadedEnabledFalseLeavesTheGridEnabled) {
  PersistedValues values;
  values.enabled = VARIANT_FALSE;
  ComPtr<IPropertyBag> bag = MakePropertyBag(values);
  ActivatedControl control(ActivatedControl::Options{.load = bag.get()});
  VARIANT_BOOL enabled = VARIANT_FALSE;
  EXPECT_EQ(Hr{control->get_Enabled(&enabled)}, Hr{S_OK});
  EXPECT_EQ(enabled, VARIANT_TRUE);
}

TEST(ControlProperties, EnabledWithoutAGridFailsAndChangesNothing) {
  // Stands before the control so that the grid item is already left out when activation builds the
  // dialog. The two captures are also declared first, which puts activation, and the control's
  // destruction, within their lifetime.
  OmittedDialogItems omitted({IDC_GRID});
  MessageBoxCapture boxes;
  DebugOutputCapture debug;
  ActivatedControl control;
  // 7 is neither VARIANT_TRUE (-1) nor VARIANT_FALSE (0), so finding it again after the failed
  // call shows that the getter did not write to the result.
  VARIANT_BOOL enabled = 7;
  EXPECT_EQ(Hr{control->get_Enabled(&enabled)}, Hr{E_POINTER});
  EXPECT_EQ(enabled, 7);
  EXPECT_EQ(Hr{control->put_Enabled(VARIANT_FALSE)}, Hr{E_POINTER});
  ComPtr<IPropertyBag> bag = MakePropertyBag({});
  EXPECT_EQ(Hr{control.As<IPersistPropertyBag>()->Save(bag.get(), TRUE, TRUE)}, Hr{S_OK});
  // The refused put asked for false, yet the saved value is still true: without a grid the put
  // must fail before it changes the member.
  EXPECT_EQ(ReadPropertyBag(bag.get()).enabled, VARIANT_TRUE);
}

// Without content no cell is stored anywhere: every query answers its "no cell" value.
TEST(ControlCellQueries, AnswerNoCellWithoutContent) {
  ActivatedControl control;
  constexpr LONG kMax = std::numeric_limits<LONG>::max();
  constexpr LONG kMin = std::numeric_limits<LONG>::min();
  // Covers an ordinary cell, the header corner, a negative row and both ends of the LONG range.
  // The extremes matter because adding or subtracting 1 before a range check would overflow there.
  for (const auto& [row, col] : std::vector<std::pair<LONG, LONG>>{{1, 1}, {0, 0}, {-1, 1}, {kMax, kMax}, {kMin, 0}}) {
    SCOPED_TRACE(testing::Message() << row << ", " << col);
    // Set to 99 again before each query, so that a correct 0 from one call cannot stand in for a
    // result the next call failed to write.
    LONG value = 99;
    EXPECT_EQ(Hr{control->get_NumLinks(row, col, &value)}, Hr{S_OK});
    EXPECT_EQ(value, 0);
    value = 99;
    EXPECT_EQ(Hr{control->get_HasOverride(row, col, &value)}, Hr{S_OK});
    EXPECT_EQ(value, 0);
    // The out parameter deliberately holds a live string on entry. The getter must overwrite it
    // with null without freeing it, as is usual for COM out parameters, so the test keeps the
    // address in before and releases the string itself.
    BSTR text = SysAllocString(u"x");
    BSTR before = text;
    EXPECT_EQ(Hr{control->get_linkText(row, col, 0, &text)}, Hr{S_OK});
    EXPECT_EQ(text, nullptr);
    SysFreeString(before);
    text = nullptr;
    EXPECT_EQ(Hr{control->get_linktarget(row, col, 0, &text)}, Hr{S_OK});
    EXPECT_EQ(text, nullptr);
  }
  for (LONG position : {-1, 0, 5, kMax, kMin}) {
    LONG value = 99;
    EXPECT_EQ(Hr{control->get_GetGXRow(position, &value)}, Hr{S_OK});
    EXPECT_EQ(value, -1) << position;
    value = 99;
    EXPECT_EQ(Hr{control->get_GetGXCol(position, &value)}, Hr{S_OK});
    EXPECT_EQ(value, -1) << position;
  }
  // The two members report the same state in different types: Dirty as a LONG and IsDirty as a
  // VARIANT_BOOL. Both variables start at a value other than the expected one.
  LONG dirty = 99;
  EXPECT_EQ(Hr{control->get_Dirty(&dirty)}, Hr{S_OK});
  EXPECT_EQ(dirty, 0);
  VARIANT_BOOL isDirty = VARIANT_TRUE;
  EXPECT_EQ(Hr{control->get_IsDirty(&isDirty)}, Hr{S_OK});
  EXPECT_EQ(isDirty, VARIANT_FALSE);
}

TEST(ControlCellQueries, RefuseANullOutPointer) {
  ActivatedControl control;
  EXPECT_EQ(Hr{control->get_NumLinks(1, 1, nullptr)}, Hr{E_POINTER});
  EXPECT_EQ(Hr{control->get_HasOverride(1, 1, nullptr)}, Hr{E_POINTER});
  EXPECT_EQ(Hr{control->get_linkText(1, 1, 0, nullptr)}, Hr{E_POINTER});
  EXPECT_EQ(Hr{control->get_linktarget(1, 1, 0, nullptr)}, Hr{E_POINTER});
  EXPECT_EQ(Hr{control->get_Dirty(nullptr)}, Hr{E_POINTER});
  EXPECT_EQ(Hr{control->get_IsDirty(nullptr)}, Hr{E_POINTER});
  EXPECT_EQ(Hr{control->get_GetGXRow(0, nullptr)}, Hr{E_POINTER});
  EXPECT_EQ(Hr{control->get_GetGXCol(0, nullptr)}, Hr{E_POINTER});
  // A usable member name is passed so that the null out pointer is the only thing wrong with the
  // three calls below.
  BSTR name = SysAllocString(u"Amount");
  EXPECT_EQ(Hr{control->get_ColumnMemberValue(0, name, nullptr)}, Hr{E_POINTER});
  EXPECT_EQ(Hr{control->get_RowMemberValue(0, name, nullptr)}, Hr{E_POINTER});
  EXPECT_EQ(Hr{control->get_CellMemberValue(0, 0, name, nullptr)}, Hr{E_POINTER});
  SysFreeString(name);
}

// A member value is always a new text, empty when there is no holder.
TEST(ControlMemberValues, AreEmptyTextsWithoutAHolder) {
  ActivatedControl control;
  BSTR name = SysAllocString(u"Amount");
  for (LONG number : {0, -1, 3, std::numeric_limits<LONG>::max()}) {
    // The cast gives both list elements the type BSTR; a bare nullptr would leave the loop's list
    // without a single element type. A null member name is accepted and gives the same empty text
    // as a real one.
    for (BSTR member : {name, static_cast<BSTR>(nullptr)}) {
      BSTR value = nullptr;
      EXPECT_EQ(Hr{control->get_ColumnMemberValue(number, member, &value)}, Hr{S_OK});
      ASSERT_NE(value, nullptr);
      EXPECT_EQ(Take(value), "");
      EXPECT_EQ(Hr{control->get_RowMemberValue(number, member, &value)}, Hr{S_OK});
      ASSERT_NE(value, nullptr);
      EXPECT_EQ(Take(value), "");
      EXPECT_EQ(Hr{control->get_CellMemberValue(number, number, member, &value)}, Hr{S_OK});
      ASSERT_NE(value, nullptr);
      EXPECT_EQ(Take(value), "");
    }
  }
  SysFreeString(name);
}

// Copies the control's items into a map ordered by id, so a test can compare the whole set at
// once, whatever order the items were added in.
std::map<LONG, std::string> MenuItems(const ActivatedControl& control) {
  std::map<LONG, std::string> items;
  for (const auto& [id, text] : control.Object().CustomMenuItems()) items[id] = Narrow(text.view());
  return items;
}

// Id 40010 is added twice, first as "Show details" and then as "Show history", and only the later
// text remains. The call with a null text and id -7 also succeeds and leaves an item with an empty
// text.
TEST(ControlMenuItems, OneItemPerIdTheLastTextWins) {
  ActivatedControl control;
  BSTR first = SysAllocString(u"Show details");
  BSTR second = SysAllocString(u"Show history");
  BSTR other = SysAllocString(u"Annotate");
  EXPECT_EQ(Hr{control->AddCustomContextMenuItem(first, 40010)}, Hr{S_OK});
  EXPECT_EQ(Hr{control->AddCustomContextMenuItem(other, 40002)}, Hr{S_OK});
  EXPECT_EQ(Hr{control->AddCustomContextMenuItem(second, 40010)}, Hr{S_OK});
  EXPECT_EQ(Hr{control->AddCustomContextMenuItem(nullptr, -7)}, Hr{S_OK});
  // The control keeps copies: the host's strings may go.
  SysFreeString(first);
  SysFreeString(second);
  SysFreeString(other);
  EXPECT_EQ(MenuItems(control), (std::map<LONG, std::string>{{-7, ""}, {40002, "Annotate"}, {40010, "Show history"}}));
}

// Both calls answer E_FAIL. A null argument gets the same code as a real text here, unlike the
// getters, which answer E_POINTER.
TEST(ControlProperties, CompressedContentIsRefused) {
  ActivatedControl control;
  BSTR text = SysAllocString(u"<G/>");
  EXPECT_EQ(Hr{control->SetCompressedContent(&text)}, Hr{E_FAIL});
  // The argument is a pointer to the caller's string, so the control could replace it. After the
  // refusal the text must be unchanged and still belong to the test, which frees it.
  EXPECT_EQ(Narrow(BstrView(text)), "<G/>");
  SysFreeString(text);
  EXPECT_EQ(Hr{control->SetCompressedContent(nullptr)}, Hr{E_FAIL});
}

// A small workpaper loaded through SetContent: row 0 carries a hyperlink (so every cell of it is
// a default cell), row 1 names a type the definitions do not hold, and the cells add their own
// links and member values.
constexpr std::u16string_view kQueriedContent =
    uR"(<G NC="3" NR="3">
  <O><Account M0="Code" M1="Owner"/></O>
  <Cols>
    <C N="0" D="Numeric"><L>Prior</L></C>
    <C N="1" D="Calc" O="Account" M0="C-100" M1="Controller"><L>Current</L></C>
    <C N="2" D="Text"><L>Notes</L></C>
  </Cols>
  <Rows>
    <R N="0" O="Account" M0="4000"><L>Sales</L><HL T="Sheet2" L="Details"/></R>
    <R N="1" O="Unknown" M0="x" M1="y"><L>Fees</L></R>
    <R N="2"><L>Net</L></R>
  </Rows>
  <Cells>
    <CL R="1" C="0" V="5"><HL T="http://example.com/a" L="First"/><HL T="Sheet3" L="Second"/></CL>
    <CL R="1" C="1" V="12.5"/>
    <CL R="2" C="2" V="lease" O="Account" M1="Facilities"/>
  </Cells>
</G>)";

// Wraps the queries so that each test line reads as position and answer. The link, override and
// count helpers take grid positions with headers included, whereas the member value helpers take
// model numbers. The cell at grid (3, 3) is therefore model cell (2, 2).
class QueriedWorkpaper : public testing::Test {
 protected:
  std::string LinkText(LONG row, LONG col, LONG linknum) {
    BSTR text = nullptr;
    EXPECT_EQ(Hr{control->get_linkText(row, col, linknum, &text)}, Hr{S_OK});
    // Take keeps null and empty apart, which the link tests depend on: "<null>" means no stored
    // cell, and "" means a stored cell without that link.
    return Take(text);
  }
  std::string LinkTarget(LONG row, LONG col, LONG linknum) {
    BSTR text = nullptr;
    EXPECT_EQ(Hr{control->get_linktarget(row, col, linknum, &text)}, Hr{S_OK});
    return Take(text);
  }
  LONG NumLinks(LONG row, LONG col) {
    LONG value = -99;
    EXPECT_EQ(Hr{control->get_NumLinks(row, col, &value)}, Hr{S_OK});
    return value;
  }
  LONG HasOverride(LONG row, LONG col) {
    // Starts at -99 and not -1, because -1 is a real answer here: it is how an override is
    // reported.
    LONG value = -99;
    EXPECT_EQ(Hr{control->get_HasOverride(row, col, &value)}, Hr{S_OK});
    return value;
  }
  // Returns both forms of the dirty flag together, so one comparison also checks that they agree.
  // The starting values are ones neither getter is expected to give.
  std::pair<LONG, VARIANT_BOOL> DirtyState() {
    LONG dirty = -99;
    VARIANT_BOOL isDirty = 99;
    EXPECT_EQ(Hr{control->get_Dirty(&dirty)}, Hr{S_OK});
    EXPECT_EQ(Hr{control->get_IsDirty(&isDirty)}, Hr{S_OK});
    return {dirty, isDirty};
  }
  // Member values by model numbers; always a text.
  std::string RowValue(LONG row, const char16_t* member) {
    return MemberValue([&](BSTR name, BSTR* value) { return control->get_RowMemberValue(row, name, value); }, member);
  }
  std::string ColumnValue(LONG col, const char16_t* member) {
    return MemberValue([&](BSTR name, BSTR* value) { return control->get_ColumnMemberValue(col, name, value); },
                       member);
  }
  std::string CellValue(LONG row, LONG col, const char16_t* member) {
    return MemberValue([&](BSTR name, BSTR* value) { return control->get_CellMemberValue(row, col, name, value); },
                       member);
  }

  // GoogleTest builds a new fixture for every test, so the content is loaded afresh and a cell
  // changed in one test is not seen by another.
  LoadedControl control{kQueriedContent};

 private:
  // Shared by the three member value helpers, whose getters differ only in their position
  // arguments. Each passes a lambda that binds its positions, and this function owns the name
  // string and takes over the returned value.
  template <class Get>
  static std::string MemberValue(Get&& get, const char16_t* member) {
    BSTR name = SysAllocString(member);
    BSTR value = nullptr;
    EXPECT_EQ(Hr{get(name, &value)}, Hr{S_OK});
    SysFreeString(name);
    // The fatal ASSERT form needs a function returning void, so this is an EXPECT. If the value is
    // null, the test goes on and Take returns "<null>".
    EXPECT_NE(value, nullptr);
    return Take(value);
  }
};

// Grid positions: model row r stands at grid row r + 1, model column c at grid column c + 1.
TEST_F(QueriedWorkpaper, CountsAndReadsTheLinksOfACell) {
  // Grid (1, 1) is model row 0, column 0, which has no cell element of its own. Its link comes
  // from the row's hyperlink, and the same link is found at grid column 3 below.
  EXPECT_EQ(NumLinks(1, 1), 1) << "the row's link in its default cell";
  EXPECT_EQ(LinkText(1, 3, 0), "Details");
  EXPECT_EQ(LinkTarget(1, 3, 0), "Sheet2");
  // Model cell (1, 0) lists two hyperlinks. Link numbers start at 0 and follow document order, so
  // 0 is "First" and 1 is "Second".
  EXPECT_EQ(NumLinks(2, 1), 2);
  EXPECT_EQ(LinkText(2, 1, 0), "First");
  EXPECT_EQ(LinkTarget(2, 1, 0), "http://example.com/a");
  EXPECT_EQ(LinkText(2, 1, 1), "Second");
  EXPECT_EQ(LinkTarget(2, 1, 1), "Sheet3");
  // A link number outside the cell's links gives an empty text, no stored cell a null one.
  EXPECT_EQ(LinkText(2, 1, 2), "");
  EXPECT_EQ(LinkTarget(2, 1, -1), "");
  // Grid (3, 3) is a stored cell without links and grid (3, 1) has no stored cell. Both count 0
  // links, and only the text tells them apart: "" for the first and "<null>" for the second.
  EXPECT_EQ(NumLinks(3, 3), 0);
  EXPECT_EQ(LinkText(3, 3, 0), "");
  EXPECT_EQ(NumLinks(3, 1), 0);
  EXPECT_EQ(LinkText(3, 1, 0), "<null>");
  EXPECT_EQ(LinkTarget(0, 0, 0), "<null>");
}

TEST_F(QueriedWorkpaper, MapsPositionsWithoutHeadersToModelNumbers) {
  // The two tables are not symmetrical. Row position 2 answers -1 while column position 2 answers
  // 2, although the content numbers both rows and columns from 0 to 2, so neither table can be
  // derived from the other.
  const std::pair<LONG, LONG> rows[] = {{0, 0}, {1, 1}, {2, -1}, {-1, -1}, {3, -1}};
  for (const auto& [position, expected] : rows) {
    LONG value = -99;
    EXPECT_EQ(Hr{control->get_GetGXRow(position, &value)}, Hr{S_OK});
    EXPECT_EQ(value, expected) << "row " << position;
  }
  const std::pair<LONG, LONG> columns[] = {{0, 0}, {1, 1}, {2, 2}, {3, -1}, {-1, -1}};
  for (const auto& [position, expected] : columns) {
    LONG value = -99;
    EXPECT_EQ(Hr{control->get_GetGXCol(position, &value)}, Hr{S_OK});
    EXPECT_EQ(value, expected) << "column " << position;
  }
}

// The host's change of a calculated value (through the model, as paste does) makes an override
// and a dirty cell; nothing else in this workpaper is dirty.
TEST_F(QueriedWorkpaper, SeesOverridesAndDirtyCells) {
  EXPECT_EQ(HasOverride(2, 2), 0);
  EXPECT_EQ(DirtyState(), (std::pair<LONG, VARIANT_BOOL>{0, VARIANT_FALSE}));
  auto cell = control.Object().FindCellByFlexLoc(2, 2);
  // Fatal because the next line dereferences the cell. The lookup takes grid positions, so (2, 2)
  // is the model cell (1, 1) holding 12.5 in the Calc column.
  ASSERT_TRUE(control.Object().IsValidCell(cell));
  cell->SetNumber(3.0, true);
  EXPECT_EQ(HasOverride(2, 2), -1);
  EXPECT_EQ(HasOverride(2, 1), 0) << "a number alone is no override";
  EXPECT_EQ(HasOverride(3, 1), 0) << "no stored cell";
  EXPECT_EQ(DirtyState(), (std::pair<LONG, VARIANT_BOOL>{-1, VARIANT_TRUE}));
  // Clearing the flag on this one cell brings both answers back to clean, which shows that they
  // follow the state of the cells and are not latched by the first change.
  cell->SetDirty(false);
  EXPECT_EQ(DirtyState(), (std::pair<LONG, VARIANT_BOOL>{0, VARIANT_FALSE}));
}

// The Account type names its members in order, Code for M0 and Owner for M1, and a value is found
// by matching the name to that position. Row 0 has only M0, so Code gives "4000" and Owner gives
// an empty text. Row 1 carries values, but its type is not defined, so no name matches.
TEST_F(QueriedWorkpaper, AnswersMemberValuesByTheTypesNames) {
  EXPECT_EQ(RowValue(0, u"Code"), "4000");
  EXPECT_EQ(RowValue(0, u"Owner"), "") << "the row has one value only";
  EXPECT_EQ(RowValue(0, u"code"), "") << "names compare exactly";
  EXPECT_EQ(RowValue(0, u"Cod"), "");
  EXPECT_EQ(RowValue(1, u"Code"), "") << "a type not defined";
  EXPECT_EQ(RowValue(2, u"Code"), "") << "no type";
  EXPECT_EQ(ColumnValue(1, u"Owner"), "Controller");
  EXPECT_EQ(ColumnValue(1, u"Region"), "") << "a member not listed";
  EXPECT_EQ(ColumnValue(0, u"Code"), "");
  EXPECT_EQ(ColumnValue(3, u"Code"), "") << "beyond the columns";
  EXPECT_EQ(ColumnValue(1000, u"Code"), "") << "beyond the table";
  // Positions are model numbers here. Cell (2, 2) sets M1 but not M0, so Owner is found and Code
  // is empty; a missing earlier value does not shift the later one.
  EXPECT_EQ(CellValue(2, 2, u"Owner"), "Facilities");
  EXPECT_EQ(CellValue(2, 2, u"Code"), "") << "an absent value";
  EXPECT_EQ(CellValue(2, 0, u"Code"), "") << "no stored cell";
}

}  // namespace
