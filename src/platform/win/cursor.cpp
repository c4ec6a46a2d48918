/*
 * Keeps one process-wide cursor position, which is stored and handed back without any range check.
 */
#include "platform/win/cursor.h"

namespace {

POINT& CursorPosition() {
  static POINT position;
  return position;
}

}  // namespace

BOOL GetCursorPos(POINT* point) {
  if (!point) return FALSE;
  *point = CursorPosition();
  return TRUE;
}

BOOL SetCursorPos(int x, int y) {
  CursorPosition() = {x, y};
  return TRUE;
}
