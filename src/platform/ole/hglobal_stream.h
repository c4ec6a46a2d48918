// A stream over a block of global memory, as CreateStreamOnHGlobal makes it.
//
// The stream reads and writes the block in place: its size is the block's size when it is
// made, reads stop at that end, and a write beyond it fails (STG_E_MEDIUMFULL) instead of
// growing the block. Seeking before the start fails (STG_E_INVALIDFUNCTION); past the end is
// allowed and reads nothing there. The block stays the caller's unless deleteOnRelease is TRUE,
// in which case the stream's last release frees it. A block freed while the stream still
// reads it makes reads and writes fail (STG_E_READFAULT, STG_E_MEDIUMFULL); nothing is touched.
#pragma once
#include "platform/com/persist.h"
#include "platform/win/global_memory.h"

// E_INVALIDARG for a null block (the stand-in makes no block of its own), E_POINTER for a null
// stream pointer.
HRESULT CreateStreamOnHGlobal(HGLOBAL memory, BOOL deleteOnRelease, IStream** stream);
