// Binary files opened for reading, as the C runtime's fopen(name, "rb") opens them.
//
// The name is narrow text in the ANSI code page with "\" or "/" as separators; relative names
// start from the current directory. Only a regular file opens: a folder or a device does not,
// and opening a FIFO never waits for a writer.
#pragma once
#include <cstdio>
#include <string_view>

// A stream positioned at the file's start, for the caller to fclose; null when the file does
// not open.
std::FILE* OpenFileForReading(std::string_view name);
