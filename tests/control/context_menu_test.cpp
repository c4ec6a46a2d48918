// The context menu of a right click on the grid: the menu as built for a cell, the command run
// for each choice, and the events the host hears, in order.
#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

#include "clipboard_workpaper.h"
#include "model/context_menu_commands.h"
#include "platform/crt/ansi_code_page.h"
#include "platform/win/cursor.h"
#include "support/capture.h"

namespace {

using Events = std::vector<std::string>;

// A menu as a user reads it: `ID "TEXT"` with " grayed", "-" for a separator, a submenu's
// items in parentheses after its text.
std::string MenuText(const std::vector<ShownMenuItem>& items) {
  // Nested menus are handled by recursion, so a cell with two links reads as "Hyperlinks" (32769
  // "Ledger", 32770 "Notes"). A menu without items gives the empty text.
  std::string text;
  for (const ShownMenuItem& item : items) {
    if (!text.empty()) text += ", ";
    // Tested first because a separator has neither an id nor a text to print.
    if (item.flags & MF_SEPARATOR) {
      text += "-";
    } else if (item.flags & MF_POPUP) {
      text += "\"" + item.text + "\" (" + MenuText(item.submenu) + ")";
    } else {
      // The parentheses around the conditional are needed: + binds tighter than ?:, so without
      // them the whole sum would become part of the condition.
      text += std::to_string(item.id) + " \"" + item.text + "\"" + (item.flags & MF_GRAYED ? " grayed" : "");
    }
  }
  return text;
}

// A pasted number over a calculated value, with the clipboard left empty.
void MakeOverride(ITabvine& control, LONG row, LONG col) {
  // Pasting "2" over row 1's calculated 5 stores the number 2 beside it, and that stored number is
  // what makes Clear Override appear. The paste also raises OnAfterEdit, which RightClickSelected
  // drops before the click.
  PutClipboardText("2");
  EXPECT_EQ(Hr(control.PasteCell(row, col)), Hr(S_OK));
  // A caller that wants Paste enabled has to put its own text on the clipboard after this call.
  ResetClipboard();
}

// What a case sets up before the right click.
using Arrange = void (*)(ITabvine& control);

// The four items with none grayed, which takes text on the clipboard, a writable cell and control,
// and a value to fill with.
constexpr const char* kEditItems = R"(57635 "Cu&t", 57634 "&Copy", 57637 "&Paste", 57638 "&AutoFill Row")";

class ContextMenuTest : public ClipboardTest {
 protected:
  // Selects the cell first, so that the click lies inside the selection and the host hears
  // only what the menu causes.
  void RightClickSelected(LONG row, LONG col, UINT_PTR choice) {
    control_.User().SelectCell(row, col);
    // Drops the events of the selection and also those of a case's arrange step, such as the paste
    // in MakeOverride.
    recorder_.Clear();
    // Must come before the click: the menu opens and takes its answer while Click is still
    // running.
    user_.Choose(choice);
    control_.User().Click(row, col, GridUser::kRightButton);
  }
  // Keeps two outcomes apart: no menu shown gives an empty vector, while a menu without items
  // gives a vector holding one empty string.
  std::vector<std::string> Menus() const {
    std::vector<std::string> menus;
    for (const ShownMenu& menu : user_.Shown()) menus.push_back(MenuText(menu.items));
    return menus;
  }
  // Answers menus in the user's place and records what was shown. The starting choice 0 stands for
  // a menu closed without choosing.
  MenuChoice user_{0};
};

// ---------------------------------------------------------------------------------------------
// The menu as built

struct MenuCase {
  const char* name;
  // May be null, when the workpaper and the empty clipboard are already what the case needs.
  Arrange arrange;
  // Grid positions, where row 1 and column 1 are the first data cell. Events count data cells from
  // 0, so (1, kTextCol) is reported as 0, 2.
  LONG row, col;
  std::string menu;
};

// GoogleTest finds this overload by argument type and prints the case's name in its messages
// instead of the object's raw bytes.
void PrintTo(const MenuCase& c, std::ostream* out) { *out << c.name; }

const MenuCase kMenus[] = {
    {"TextCellWithTextOnTheClipboard", [](ITabvine&) { PutClipboardText("x"); }, 1, kTextCol, kEditItems},
    {"EmptyClipboardGraysPaste", nullptr, 1, kTextCol,
     R"(57635 "Cu&t", 57634 "&Copy", 57637 "&Paste" grayed, 57638 "&AutoFill Row")"},
    {"ReadOnlyControlGraysChanges",
     [](ITabvine& control) {
       // With text on the clipboard, a grayed Paste can only come from the read-only control.
       PutClipboardText("x");
       control.put_ReadOnly(1);
     },
     1, kTextCol, R"(57635 "Cu&t" grayed, 57634 "&Copy", 57637 "&Paste" grayed, 57638 "&AutoFill Row" grayed)"},
    {"ReadOnlyCellGraysChanges", [](ITabvine&) { PutClipboardText("x"); }, kLockedRow, kTextCol,
     R"(57635 "Cu&t" grayed, 57634 "&Copy", 57637 "&Paste" grayed, 57638 "&AutoFill Row" grayed)"},
    // A check box shows no text, but its value can fill the row.
    {"CheckBoxCanFillItsRow", [](ITabvine&) { PutClipboardText("x"); }, 3, kCheckCol, kEditItems},
    {"HostItemsInIdOrderThenASeparator",
     [](ITabvine& control) {
       PutClipboardText("x");
       // Added as 5, then 3, yet expected as 3, then 5: the id sets the place in the menu, not the
       // order of the calls.
       control.AddCustomContextMenuItem(bstr_t(u"Five").raw(), 5);
       control.AddCustomContextMenuItem(bstr_t(u"Tr\u00E8s").raw(), 3);
     },
     1, kTextCol, std::string(R"(3 "Tr)") + "\xE8" + R"(s", 5 "Five", -, )" + kEditItems},
    {"HyperlinksSubmenuThenASeparator", [](ITabvine&) { PutClipboardText("x"); }, 3, kTextCol,
     std::string(R"("Hyperlinks" (32769 "Ledger", 32770 "Notes"), -, )") + kEditItems},
    {"OverrideOffersClearOverride",
     [](ITabvine& control) {
       MakeOverride(control, 1, kCalcCol);
       // Has to follow MakeOverride, which empties the clipboard; the other way round Paste would
       // be grayed.
       PutClipboardText("x");
     },
     1, kCalcCol, std::string(kEditItems) + R"(, -, 32768 "Clear Override")"},
};

class ContextMenuBuildTest : public ContextMenuTest, public testing::WithParamInterface<MenuCase> {};

// Offers the items for the cell.
TEST_P(ContextMenuBuildTest, Offers) {
  if (GetParam().arrange) GetParam().arrange(*control_.Interface());
  // Choice 0 runs no command, so only the building of the menu is under test.
  RightClickSelected(GetParam().row, GetParam().col, 0);
  EXPECT_EQ(Menus(), std::vector<std::string>{GetParam().menu});
}

INSTANTIATE_TEST_SUITE_P(Cells, ContextMenuBuildTest, testing::ValuesIn(kMenus),
                         [](const auto& test) { return std::string(test.param.name); });

TEST_F(ContextMenuTest, AutoFillNeedsAValueInTheCurrentCell) {
  // The click below lands inside this range, so the current cell stays at (3, 1). AutoFill is
  // therefore grayed although the clicked cell holds 8.
  control_.User().SelectRange(3, kNumericCol, 3, kCalcCol);  // (3, 1) holds no cell
  control_.User().Click(3, kCalcCol, GridUser::kRightButton);
  EXPECT_EQ(Menus(), std::vector<std::string>{
                         R"(57635 "Cu&t", 57634 "&Copy", 57637 "&Paste" grayed, 57638 "&AutoFill Row" grayed)"});
}

TEST_F(ContextMenuTest, OpensAtTheCursorOwnedByTheGrid) {
  SetCursorPos(120, 45);
  RightClickSelected(1, kTextCol, 0);
  // The cursor position is shared by the whole process, so it is put back for later tests. The
  // checks below use the position recorded when the menu opened.
  SetCursorPos(0, 0);
  ASSERT_EQ(user_.Shown().size(), 1u);
  EXPECT_EQ(user_.Shown()[0].x, 120);
  EXPECT_EQ(user_.Shown()[0].y, 45);
  EXPECT_EQ(user_.Shown()[0].owner, control_.GridWindow());
  // With TPM_RETURNCMD the menu call itself returns the chosen id instead of sending the owner a
  // WM_COMMAND.
  EXPECT_EQ(user_.Shown()[0].flags, TPM_RETURNCMD);
}

TEST_F(ContextMenuTest, NoCellOutsideTheSelectionShowsNoMenu) {
  // Compared again after the clicks, so that a menu created but not destroyed shows up as a
  // difference.
  const long menus = LiveMenuCount();
  // Clicks directly, since RightClickSelected would select the position first and so put the click
  // inside the selection.
  control_.User().Click(0, kTextCol, GridUser::kRightButton);  // a header cell
  control_.User().Click(2, kCalcCol, GridUser::kRightButton);  // no stored cell
  EXPECT_TRUE(user_.Shown().empty());
  EXPECT_EQ(LiveMenuCount(), menus);
  // Each click selected its position before it found no cell there; the host hears only the
  // grid's change of the current cell.
  EXPECT_EQ(recorder_.Events(), (Events{"OnActivateCell(-1, 2, \"\", \"\")", "OnActivateCell(1, 1, \"\", \"\")"}));
}

TEST_F(ContextMenuTest, NoCellInsideTheSelectionShowsAnEmptyMenu) {
  // The range spans (2, 2), which has no stored cell. Because the click is inside the selection, a
  // menu still opens and the host still gets OnMenuItem, unlike in the test above.
  control_.User().SelectRange(2, kNumericCol, 2, kTextCol);
  recorder_.Clear();
  user_.Choose(0);
  control_.User().Click(2, kCalcCol, GridUser::kRightButton);
  EXPECT_EQ(Menus(), std::vector<std::string>{""});
  EXPECT_EQ(recorder_.Events(), Events{"OnMenuItem(0, 1, 1)"});
}

// ---------------------------------------------------------------------------------------------
// The chosen command

struct ChoiceCase {
  const char* name;
  Arrange arrange;
  LONG row, col;
  // The menu id the user picks, or 0 to close the menu. Link ids count from 32769, so 32770 is the
  // cell's second link.
  UINT_PTR choice;
  // Events of the command itself come before OnMenuItem, which ends the list with the id and the
  // zero-based row and column.
  Events events;
  // May be empty, in which case no cell is compared.
  std::vector<CellAfter> cells;
  const char* clipboard;
};

void PrintTo(const ChoiceCase& c, std::ostream* out) { *out << c.name; }

const ChoiceCase kChoices[] = {
    {"EscapeRunsNothing",
     nullptr,
     1,
     kTextCol,
     0,
     {"OnMenuItem(0, 0, 2)"},
     {{1, kTextCol, "text \"hello\"", "hello"}},
     "before"},
    {"Copy", nullptr, 1, kTextCol, 57634, {"OnMenuItem(57634, 0, 2)"}, {}, "hello"},
    {"Cut",
     nullptr,
     1,
     kTextCol,
     57635,
     {"OnAfterEdit(0, 2, \"hello\", \"\")", "OnMenuItem(57635, 0, 2)"},
     {{1, kTextCol, "text \"\" dirty", ""}},
     "hello"},
    {"Paste",
     nullptr,
     1,
     kTextCol,
     57637,
     {"OnAfterEdit(0, 2, \"hello\", \"before\")", "OnMenuItem(57637, 0, 2)"},
     {{1, kTextCol, "text \"before\" dirty", "before"}},
     "before"},
    {"AutoFill",
     nullptr,
     1,
     kTextCol,
     57638,
     {"OnAfterEdit(0, 4, \"01/31/2027\", \"hello\")", "OnMenuItem(57638, 0, 2)"},
     {{1, kCheckCol, "check \"\" dirty", ""}},
     "before"},
    {"ClearOverride",
     [](ITabvine& control) { MakeOverride(control, 1, kCalcCol); },
     1,
     kCalcCol,
     32768,
     {"OnMenuItem(32768, 0, 1)"},
     {{1, kCalcCol, "calc 5 dirty", "5.00 "}},
     ""},
    {"SecondHyperlink",
     nullptr,
     3,
     kTextCol,
     32770,
     {"OnInvokeLink(\"Notes\", \"file:///b.txt\", 2, 2)", "OnMenuItem(32770, 2, 2)"},
     {},
     "before"},
    {"HostItem",
     [](ITabvine& control) { control.AddCustomContextMenuItem(bstr_t(u"Mine").raw(), 7); },
     1,
     kTextCol,
     7,
     {"OnMenuItem(7, 0, 2)"},
     {{1, kTextCol, "text \"hello\"", "hello"}},
     "before"},
    // An id is dispatched by its value alone.
    {"BuiltInIdRunsItsCommand",
     [](ITabvine& control) { control.AddCustomContextMenuItem(bstr_t(u"Mine").raw(), 57634); },
     1,
     kTextCol,
     57634,
     {"OnMenuItem(57634, 0, 2)"},
     {},
     "hello"},
};

class ContextMenuChoiceTest : public ContextMenuTest, public testing::WithParamInterface<ChoiceCase> {};

// Runs the chosen command, then tells the host.
TEST_P(ContextMenuChoiceTest, Runs) {
  const ChoiceCase& choice = GetParam();
  if (choice.arrange) choice.arrange(*control_.Interface());
  if (*choice.clipboard) PutClipboardText(choice.clipboard);
  // Taken after the arrange step and before the click, so the comparison at the end covers just
  // the menu and its submenus.
  const long menus = LiveMenuCount();
  RightClickSelected(choice.row, choice.col, choice.choice);
  ASSERT_EQ(user_.Shown().size(), 1u);
  EXPECT_EQ(recorder_.Events(), choice.events);
  ExpectCells(choice.cells);
  EXPECT_EQ(ClipboardText(), choice.clipboard);
  EXPECT_EQ(LiveMenuCount(), menus);
}

INSTANTIATE_TEST_SUITE_P(Choices, ContextMenuChoiceTest, testing::ValuesIn(kChoices),
                         [](const auto& test) { return std::string(test.param.name); });

TEST_F(ContextMenuTest, ClickOutsideTheSelectionWorksOnTheClickedCellAlone) {
  control_.User().SelectRange(1, kNumericCol, 1, kTextCol);
  // Stays in force for both clicks below, so each of them runs Copy.
  user_.Choose(57634);
  control_.User().Click(1, kCalcCol, GridUser::kRightButton);  // inside: the whole selection
  EXPECT_EQ(ClipboardText(), "10.00 \t5.00 \thello");
  // Leaves only the second click's events, where the change of the current cell precedes the
  // menu's own event.
  recorder_.Clear();
  control_.User().Click(3, kTextCol, GridUser::kRightButton);  // outside: selected first
  EXPECT_EQ(ClipboardText(), "there");
  EXPECT_EQ(GridSelection(*control_.Grid()), (Selection{3, kTextCol, 3, kTextCol}));
  EXPECT_EQ(recorder_.Events(), (Events{"OnActivateCell(2, 2, \"\", \"\")", "OnMenuItem(57634, 2, 2)"}));
}

TEST_F(ContextMenuTest, AFailedGridCallEndsTheMenuWithoutLeavingIt) {
  const long menus = LiveMenuCount();
  // Selected before the fault is set, so that the failure meets the menu and not the selection.
  control_.User().SelectCell(1, kTextCol);
  recorder_.Clear();
  control_.Grid()->FailCall("GetGridWindowHandle", E_FAIL);
  control_.User().Click(1, kTextCol, GridUser::kRightButton);
  control_.Grid()->ClearFaults();
  EXPECT_TRUE(user_.Shown().empty());
  EXPECT_TRUE(recorder_.Events().empty());
  EXPECT_EQ(LiveMenuCount(), menus);
}

// The host may load new content while the menu is open; the chosen link is then looked for
// in the cell that stands at the clicked position afterwards.
TEST_F(ContextMenuTest, AHostThatReloadsDuringTheMenuIsHeardOut) {
  std::u16string reloaded(kClipboardWorkpaper);
  // Has to match the workpaper's text exactly: if find returned npos, erase would throw
  // std::out_of_range.
  constexpr std::u16string_view firstLink = u"<HL T=\"http://a.example/\" L=\"Ledger\"/>";
  reloaded.erase(reloaded.find(firstLink), firstLink.size());
  // Takes the place of user_ for this test, and loads the new content while the menu call is still
  // in progress.
  MenuSink previous = SetMenuSink([&](const ShownMenu&) -> UINT_PTR {
    EXPECT_EQ(Hr(control_.Load(reloaded)), Hr(S_OK));
    return 32770;
  });
  // The 0 goes to user_, which is not asked here; the sink above answers 32770.
  RightClickSelected(3, kTextCol, 0);
  // The sink refers to locals of this test, so it must be gone before they are.
  SetMenuSink(std::move(previous));
  // The reloaded cell has one link left, so the second is not found and OnInvokeLink is not
  // raised. The host still hears which id was chosen.
  EXPECT_EQ(recorder_.Events(), Events{"OnMenuItem(32770, 2, 2)"});
}

TEST_F(ContextMenuTest, HyperlinksSubmenuStopsBelowTheFirstCommandId) {
  std::u16string links;
  for (int i = 0; i < kMaxMenuLinks + 1; ++i) links += u"<HL T=\"t\" L=\"l\"/>";
  std::u16string content(kClipboardWorkpaper);
  // The first closing CL tag belongs to the cell at grid row 3, column 3, as the cells before it
  // close themselves. With its own two links that cell now holds kMaxMenuLinks + 3.
  content.insert(content.find(u"</CL>"), links);
  ASSERT_EQ(Hr(control_.Load(content)), Hr(S_OK));
  RightClickSelected(3, kTextCol, 0);
  ASSERT_EQ(user_.Shown().size(), 1u);
  // Hyperlinks is the first item in the menu of a cell with links.
  const std::vector<ShownMenuItem>& submenu = user_.Shown()[0].items[0].submenu;
  ASSERT_EQ(submenu.size(), static_cast<size_t>(kMaxMenuLinks));
  // One below 57634, the id of Copy. Ids are dispatched by value, so a link numbered 57634 would
  // run Copy instead of opening.
  EXPECT_EQ(submenu.back().id, 57633u);
}

}  // namespace
