// Global memory: blocks reached through handles, locked to reach their bytes.
//
// A handle is a number into the stand-in's table, so a stale or made-up handle fails quietly
// instead of touching memory. Blocks are zero-filled. A block of size 0 has no bytes: locking it
// fails (null), as the platform's discarded blocks do.
#pragma once
#include <cstddef>

#include "platform/win/handle.h"

using HGLOBAL = HANDLE;

inline constexpr UINT GMEM_MOVEABLE = 0x2;

HGLOBAL GlobalAlloc(UINT flags, size_t bytes);  // null when out of memory
void* GlobalLock(HGLOBAL memory);  // null for no block or a block of size 0
BOOL GlobalUnlock(HGLOBAL memory);  // TRUE while the block stays locked
HGLOBAL GlobalFree(HGLOBAL memory);  // null on success, the handle itself when it is no block
size_t GlobalSize(HGLOBAL memory);  // 0 for no block
long GlobalLiveCount();
