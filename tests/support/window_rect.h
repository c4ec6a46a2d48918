// Where a window stands: its rectangle in its parent's client coordinates, compared and
// printed as (left, top)-(right, bottom).
#pragma once
#include <ostream>

#include "platform/win/window.h"

RECT WindowRect(HWND window);
bool operator==(const RECT& a, const RECT& b);
std::ostream& operator<<(std::ostream& out, const RECT& rect);
