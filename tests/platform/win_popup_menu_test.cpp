/*
 * Tests popup menus without a user: TrackPopupMenu hands a snapshot of the menu to a sink, and a
 * MenuChoice in scope records it and answers with a fixed id. The answer is then checked against
 * the menu before it is returned or sent to the owner window. The fixture supplies that owner and
 * compares live menu counts, so each test must destroy the menus it creates.
 */
#include <gtest/gtest.h>

#include "platform/win/popup_menu.h"
#include "support/capture.h"

namespace {

class WinPopupMenu : public ::testing::Test {
 protected:
  void SetUp() override {
    owner_ = CreateStandInWindow(nullptr, {0, 0, 100, 100}, nullptr);
    menus_ = LiveMenuCount();
  }
  void TearDown() override {
    DestroyWindow(owner_);
    EXPECT_EQ(LiveMenuCount(), menus_);
  }

  // The context menu's shape: a host item, a hyperlink submenu, edit items, one grayed.
  HMENU BuildMenu() {
    HMENU menu = CreatePopupMenu();
    AppendMenuA(menu, MF_STRING, 3, "Host item");
    AppendMenuA(menu, MF_SEPARATOR, 0, nullptr);
    HMENU links = CreatePopupMenu();
    AppendMenuA(links, MF_STRING, 0x8001, "First link");
    AppendMenuA(links, MF_STRING, 0x8002, "Second link");
    // With MF_POPUP the id parameter carries the submenu's handle. After success the submenu
    // belongs to this menu, so callers destroy only the outer one.
    EXPECT_TRUE(AppendMenuA(menu, MF_POPUP, reinterpret_cast<UINT_PTR>(links), "Hyperlinks"));
    AppendMenuA(menu, MF_STRING | MF_GRAYED, 57635, "Cu&t");
    AppendMenuA(menu, MF_STRING, 57634, "&Copy");
    return menu;
  }

  HWND owner_ = nullptr;
  long menus_ = 0;
};

TEST_F(WinPopupMenu, SinkSeesTheWholeMenuAndItsChoiceIsReturned) {
  MenuChoice user(0x8002);
  HMENU menu = BuildMenu();
  EXPECT_EQ(GetMenuItemCount(menu), 5);
  // The chosen id sits in the submenu, so the search for it goes below the top level.
  // TPM_RETURNCMD makes the id the return value.
  EXPECT_EQ(TrackPopupMenu(menu, TPM_RETURNCMD, 120, 45, 0, owner_, nullptr), 0x8002);

  ASSERT_EQ(user.Shown().size(), 1u);
  const ShownMenu& shown = user.Shown()[0];
  EXPECT_EQ(shown.x, 120);
  EXPECT_EQ(shown.y, 45);
  EXPECT_EQ(shown.owner, owner_);
  EXPECT_EQ(shown.flags, TPM_RETURNCMD);
  ASSERT_EQ(shown.items.size(), 5u);
  EXPECT_EQ(shown.items[0].id, 3u);
  EXPECT_EQ(shown.items[0].text, "Host item");
  EXPECT_EQ(shown.items[1].flags, MF_SEPARATOR);
  EXPECT_EQ(shown.items[2].flags, MF_POPUP);
  EXPECT_EQ(shown.items[2].text, "Hyperlinks");
  ASSERT_EQ(shown.items[2].submenu.size(), 2u);
  EXPECT_EQ(shown.items[2].submenu[1].text, "Second link");
  EXPECT_EQ(shown.items[3].flags, MF_STRING | MF_GRAYED);
  // The ampersand that marks the access key is kept in the recorded text.
  EXPECT_EQ(shown.items[3].text, "Cu&t");

  DestroyMenu(menu);  // takes the submenu with it (the fixture checks the count)
}

TEST_F(WinPopupMenu, OnlyEnabledStringItemsCanBeChosen) {
  HMENU menu = BuildMenu();
  struct Case {
    UINT_PTR answer;
    BOOL result;
  };
  // 57635 is grayed and 999 is not in the menu, so both turn into 0, the same result as choosing
  // nothing.
  for (const Case& c : {Case{57634, 57634}, Case{57635, 0}, Case{0, 0}, Case{999, 0}, Case{3, 3}}) {
    // Created anew in each pass, so the sink gives this case's answer only.
    MenuChoice user(c.answer);
    EXPECT_EQ(TrackPopupMenu(menu, TPM_RETURNCMD, 0, 0, 0, owner_, nullptr), c.result) << c.answer;
  }
  DestroyMenu(menu);
}

TEST_F(WinPopupMenu, DefaultSinkClosesWithoutChoiceEmptyMenusAreTracked) {
  HMENU menu = CreatePopupMenu();
  // No MenuChoice exists yet, so the default sink answers.
  EXPECT_EQ(TrackPopupMenu(menu, TPM_RETURNCMD, 0, 0, 0, owner_, nullptr), 0);
  MenuChoice user(0);
  EXPECT_EQ(TrackPopupMenu(menu, TPM_RETURNCMD, 0, 0, 0, owner_, nullptr), 0);
  // Even a menu with no items reaches the sink.
  EXPECT_EQ(user.Shown().size(), 1u);
  EXPECT_TRUE(user.Shown()[0].items.empty());
  DestroyMenu(menu);
}

TEST_F(WinPopupMenu, WithoutReturnCommandTheChoiceGoesToTheOwner) {
  WPARAM command = 0;
  // Stores the id that arrives in wParam of WM_COMMAND.
  SetWindowHandler(owner_, [&command](HWND, UINT message, WPARAM wParam, LPARAM, bool& handled) -> LRESULT {
    if (message == WM_COMMAND) command = wParam;
    handled = true;
    return 0;
  });
  HMENU menu = BuildMenu();
  MenuChoice user(3);
  // Without TPM_RETURNCMD the result is TRUE for success and not the id, 3. The command has
  // reached the owner by the time the call returns, as the next check reads it at once.
  EXPECT_EQ(TrackPopupMenu(menu, 0, 0, 0, 0, owner_, nullptr), TRUE);
  EXPECT_EQ(command, 3u);
  DestroyMenu(menu);
}

TEST_F(WinPopupMenu, BadHandlesAndCyclesAreRefused) {
  MenuChoice user(1);
  HMENU menu = CreatePopupMenu();
  HMENU inner = CreatePopupMenu();
  EXPECT_FALSE(AppendMenuA(menu, MF_POPUP, reinterpret_cast<UINT_PTR>(menu), "self"));
  EXPECT_TRUE(AppendMenuA(menu, MF_POPUP, reinterpret_cast<UINT_PTR>(inner), "inner"));
  // The inner menu already hangs below the outer one, so this would close a loop that a recursive
  // walk or destroy could not leave.
  EXPECT_FALSE(AppendMenuA(inner, MF_POPUP, reinterpret_cast<UINT_PTR>(menu), "cycle"));
  // A submenu has one parent; a second entry would give it two owners.
  EXPECT_FALSE(AppendMenuA(menu, MF_POPUP, reinterpret_cast<UINT_PTR>(inner), "twice"));
  EXPECT_FALSE(AppendMenuA(menu, MF_POPUP, 0xDEAD, "no menu"));

  HWND gone = CreateStandInWindow(nullptr, {0, 0, 1, 1}, nullptr);
  DestroyWindow(gone);
  EXPECT_EQ(TrackPopupMenu(menu, TPM_RETURNCMD, 0, 0, 0, gone, nullptr), 0);
  // The dead owner is refused before the sink is asked.
  EXPECT_TRUE(user.Shown().empty());

  // An inner menu destroyed on its own leaves an empty submenu line behind.
  EXPECT_TRUE(DestroyMenu(inner));
  TrackPopupMenu(menu, TPM_RETURNCMD, 0, 0, 0, owner_, nullptr);
  ASSERT_EQ(user.Shown().size(), 1u);
  ASSERT_EQ(user.Shown()[0].items.size(), 1u);
  EXPECT_TRUE(user.Shown()[0].items[0].submenu.empty());

  EXPECT_TRUE(DestroyMenu(menu));
  // The handle of a destroyed menu is recognized as invalid, and the calls below report failure in
  // their own ways: -1, false and 0.
  EXPECT_FALSE(DestroyMenu(menu));
  EXPECT_EQ(GetMenuItemCount(menu), -1);
  EXPECT_FALSE(AppendMenuA(menu, MF_STRING, 1, "x"));
  EXPECT_EQ(TrackPopupMenu(menu, TPM_RETURNCMD, 0, 0, 0, owner_, nullptr), 0);
  // Still the one menu shown earlier, so tracking the destroyed menu did not reach the sink.
  EXPECT_EQ(user.Shown().size(), 1u);
}

}  // namespace
