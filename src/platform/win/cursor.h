// The mouse cursor's screen position: set by tests and the host, read by the control when it
// opens a context menu. It starts at (0, 0).
#pragma once
#include "platform/win/geometry.h"

BOOL GetCursorPos(POINT* point);  // FALSE for a null point
BOOL SetCursorPos(int x, int y);
