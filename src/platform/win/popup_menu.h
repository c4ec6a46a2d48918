// Popup menus, and a replaceable sink that stands for the user choosing from a tracked menu.
//
// A menu appended to another with MF_POPUP belongs to it: destroying the outer menu destroys it
// too. TrackPopupMenu hands the sink a copy of the menu (its items, submenus included) and the
// position and owner, and the sink answers the id the user chose, 0 for none. An answer that names
// no enabled string item of the menu or its submenus is taken as no choice, since a user cannot
// pick a grayed item, a separator or a submenu's own line. The default sink closes the menu
// without a choice. With TPM_RETURNCMD the choice is the result; without it, a choice is sent to
// the owner as WM_COMMAND (wParam: the id) and the result is TRUE when there was one.
#pragma once
#include <functional>
#include <string>
#include <vector>

#include "platform/win/window.h"

struct HMENU__;
using HMENU = HMENU__*;

inline constexpr UINT MF_STRING = 0x0;
inline constexpr UINT MF_GRAYED = 0x1;
inline constexpr UINT MF_POPUP = 0x10;
inline constexpr UINT MF_SEPARATOR = 0x800;
inline constexpr UINT TPM_RETURNCMD = 0x100;

HMENU CreatePopupMenu();
// For MF_POPUP, id is the submenu's HMENU; a submenu that already belongs to a menu, or that
// holds this menu, is refused. A null text is the empty text.
BOOL AppendMenuA(HMENU menu, UINT flags, UINT_PTR id, const char* text);
BOOL DestroyMenu(HMENU menu);
int GetMenuItemCount(HMENU menu);  // -1 for a handle that is no menu
// FALSE (0) for a handle that is no menu or an owner that is no window; the sink is not asked.
BOOL TrackPopupMenu(HMENU menu, UINT flags, int x, int y, int reserved, HWND owner, const RECT* rect);
long LiveMenuCount();

struct ShownMenuItem {
  UINT flags = 0;
  UINT_PTR id = 0;  // 0 for a submenu's line
  std::string text;  // narrow, as appended
  std::vector<ShownMenuItem> submenu;  // the items of an MF_POPUP item
};

struct ShownMenu {
  std::vector<ShownMenuItem> items;
  UINT flags = 0;
  int x = 0;
  int y = 0;
  HWND owner = nullptr;
};

using MenuSink = std::function<UINT_PTR(const ShownMenu& menu)>;
// Answers the sink it replaces; an empty function installs the default sink.
MenuSink SetMenuSink(MenuSink sink);
