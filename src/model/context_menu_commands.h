// The command ids of the cell's context menu. The menu and the control's dispatch of a chosen
// id share them; an id is dispatched by its value alone, so a host's own item that takes one of
// these ids runs that command.
#pragma once
#include "platform/base/types.h"

inline constexpr LONG kMenuClearOverride = 0x8000;
inline constexpr LONG kMenuFirstLink = 0x8001;  // hyperlink i is kMenuFirstLink + i
inline constexpr LONG kMenuCopy = 57634;
inline constexpr LONG kMenuCut = 57635;
inline constexpr LONG kMenuPaste = 57637;
inline constexpr LONG kMenuAutoFill = 57638;

// The hyperlinks submenu lists at most this many, so that no link id reaches kMenuCopy.
inline constexpr LONG kMaxMenuLinks = kMenuCopy - kMenuFirstLink;
