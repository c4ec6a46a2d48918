// Modules and their files: the shared library or the executable that holds a piece of code.
//
// A module handle is the address at which the module is mapped; null stands for the executable.
// ModuleOfAddress finds the module that holds any address of its code or data, so a library
// names itself with the address of one of its own functions: the shared library's file when
// the code was loaded as one, the executable's when it is linked into the program.
#pragma once
#include "platform/base/types.h"

using HMODULE = void*;

// The module that holds the address; null (the executable) when no module holds it.
HMODULE ModuleOfAddress(const void* address);

// The module's full path in the ANSI code page, with its terminating zero, into name. A path
// that does not fit is cut to size - 1 characters (still terminated) and the answer is size;
// otherwise the answer is the path's length. 0 for a module that is not loaded, or a size of 0.
DWORD GetModuleFileNameA(HMODULE module, char* name, DWORD size);
