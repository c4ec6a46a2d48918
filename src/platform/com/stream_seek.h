// The position a stream's Seek moves to: move bytes from the start, the current position or the
// end (STREAM_SEEK_SET, _CUR, _END). Before the start is refused (STG_E_INVALIDFUNCTION), as is
// any other origin, and the position stays as it was; past the end is allowed, and what that
// means for a later read or write is the stream's own rule. LONGLONG's most negative move is
// negated without overflow.
#pragma once
#include "platform/com/persist.h"

inline HRESULT SeekStream(ULONGLONG& current, ULONGLONG end, LONGLONG move, DWORD origin, ULONGLONG* position) {
  ULONGLONG base;
  switch (origin) {
    case STREAM_SEEK_SET:
      base = 0;
      break;
    case STREAM_SEEK_CUR:
      base = current;
      break;
    case STREAM_SEEK_END:
      base = end;
      break;
    default:
      return STG_E_INVALIDFUNCTION;
  }
  if (move < 0) {
    const ULONGLONG back = static_cast<ULONGLONG>(-(move + 1)) + 1;
    if (back > base) return STG_E_INVALIDFUNCTION;
    current = base - back;
  } else {
    current = base + static_cast<ULONGLONG>(move);
  }
  if (position) *position = current;
  return S_OK;
}
