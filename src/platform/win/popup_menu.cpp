/*
 * Keeps menus in a process-wide handle table and shows them by handing a copy to a replaceable
 * sink, whose answer stands for the user's choice. Menus form trees: an item holds its submenu's
 * handle and the submenu records its owner. AppendMenuA keeps these links free of cycles, which
 * the recursive walks and IsWithin rely on to end.
 */
#include "platform/win/popup_menu.h"

#include <utility>

#include "platform/win/handle_table.h"

namespace {

struct MenuItemRecord {
  UINT flags;
  UINT_PTR id;
  std::string text;
  HMENU submenu;
};

struct MenuRecord {
  std::vector<MenuItemRecord> items;
  HMENU owner = nullptr;  // the menu this one is a submenu of
};

HandleTable<HMENU, MenuRecord>& Menus() {
  static HandleTable<HMENU, MenuRecord> table;
  return table;
}

UINT_PTR CloseWithoutChoice(const ShownMenu&) { return 0; }

MenuSink& CurrentMenuSink() {
  static MenuSink sink = CloseWithoutChoice;
  return sink;
}

// True when menu is candidate or lies inside it (candidate is one of menu's owners).
bool IsWithin(HMENU menu, HMENU candidate) {
  for (HMENU m = menu; m;) {
    if (m == candidate) return true;
    MenuRecord* record = Menus().Find(m);
    m = record ? record->owner : nullptr;
  }
  return false;
}

std::vector<ShownMenuItem> ShownItems(HMENU menu) {
  std::vector<ShownMenuItem> shown;
  MenuRecord* record = Menus().Find(menu);
  if (!record) return shown;
  for (const MenuItemRecord& item : record->items) {
    // An item with a submenu shows id 0, since its stored id is really the submenu's handle.
    ShownMenuItem entry{item.flags, item.submenu ? 0 : item.id, item.text, {}};
    if (item.submenu) entry.submenu = ShownItems(item.submenu);
    shown.push_back(std::move(entry));
  }
  return shown;
}

bool CanBeChosen(const std::vector<ShownMenuItem>& items, UINT_PTR id) {
  for (const ShownMenuItem& item : items) {
    // A popup item cannot be chosen itself, only what lies inside it. One whose submenu has been
    // destroyed still has the flag but an empty list, so nothing matches there.
    if (item.flags & MF_POPUP) {
      if (CanBeChosen(item.submenu, id)) return true;
    } else if (!(item.flags & (MF_GRAYED | MF_SEPARATOR)) && item.id == id) {
      return true;
    }
  }
  return false;
}

}  // namespace

HMENU CreatePopupMenu() { return Menus().Add(MenuRecord()); }

BOOL AppendMenuA(HMENU menu, UINT flags, UINT_PTR id, const char* text) {
  MenuRecord* record = Menus().Find(menu);
  if (!record) return FALSE;
  HMENU submenu = nullptr;
  if (flags & MF_POPUP) {
    submenu = reinterpret_cast<HMENU>(id);
    MenuRecord* inner = Menus().Find(submenu);
    // A submenu may have one owner only, and IsWithin refuses the menu itself or one of its
    // owners, either of which would close a cycle.
    if (!inner || inner->owner || IsWithin(menu, submenu)) return FALSE;
    inner->owner = menu;
  }
  record->items.push_back({flags, id, text ? text : "", submenu});
  return TRUE;
}

BOOL DestroyMenu(HMENU menu) {
  MenuRecord* record = Menus().Find(menu);
  if (!record) return FALSE;
  // The record is moved out and its handle removed first, so the calls for the submenus below no
  // longer find this menu as their owner.
  MenuRecord removed = std::move(*record);
  Menus().Remove(menu);
  // Clears the owner's link to the menu; a top-level menu has a null owner, which finds no record.
  if (MenuRecord* owner = Menus().Find(removed.owner))
    for (MenuItemRecord& item : owner->items)
      if (item.submenu == menu) item.submenu = nullptr;
  for (const MenuItemRecord& item : removed.items)
    if (item.submenu) DestroyMenu(item.submenu);
  return TRUE;
}

int GetMenuItemCount(HMENU menu) {
  MenuRecord* record = Menus().Find(menu);
  return record ? static_cast<int>(record->items.size()) : -1;
}

BOOL TrackPopupMenu(HMENU menu, UINT flags, int x, int y, int, HWND owner, const RECT*) {
  if (!Menus().Find(menu) || !IsWindow(owner)) return FALSE;
  ShownMenu shown{ShownItems(menu), flags, x, y, owner};
  MenuSink sink = CurrentMenuSink();  // a sink may replace itself while it runs
  UINT_PTR choice = sink(shown);
  // Checked against the copy the sink was shown, so the result holds even if the sink changed or
  // destroyed the menu. An id that is unknown, grayed or a separator counts as no choice.
  if (!CanBeChosen(shown.items, choice)) choice = 0;
  // With this flag the caller gets the id itself and no WM_COMMAND is sent.
  if (flags & TPM_RETURNCMD) return static_cast<BOOL>(choice);
  if (choice) SendMessage(owner, WM_COMMAND, choice, 0);
  return choice ? TRUE : FALSE;
}

long LiveMenuCount() { return Menus().Count(); }

MenuSink SetMenuSink(MenuSink sink) {
  if (!sink) sink = CloseWithoutChoice;
  return std::exchange(CurrentMenuSink(), std::move(sink));
}
