// Handles of the window system. Every handle of the stand-in is a small number dressed as a
// pointer, so it survives the trip through a 32-bit integer that automation interfaces make
// (a window handle passed as a long, for one).
#pragma once
#include "platform/base/types.h"

using HANDLE = void*;

inline LONG HandleToLong(const void* handle) { return static_cast<LONG>(reinterpret_cast<LONG_PTR>(handle)); }
inline HANDLE LongToHandle(LONG value) { return reinterpret_cast<HANDLE>(static_cast<LONG_PTR>(value)); }

// The number behind a handle; 0 for a value that no handle of the stand-in can have.
inline DWORD HandleNumber(const void* handle) {
  auto value = reinterpret_cast<UINT_PTR>(handle);
  return value <= 0xFFFFFFFFu ? static_cast<DWORD>(value) : 0;
}
template <class Handle>
Handle HandleFromNumber(DWORD number) {
  return reinterpret_cast<Handle>(static_cast<UINT_PTR>(number));
}
