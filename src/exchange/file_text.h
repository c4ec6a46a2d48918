// The whole text of a file as the host's reference files are compared: read in text mode
// (CR LF arrives as LF, a byte 0x1A ends the text) and widened from the ANSI code page. Zero
// bytes are kept, so two files that differ only after one still differ.
#pragma once
#include <optional>
#include <string>
#include <string_view>

// Nothing when the file (named in the ANSI code page) cannot be opened or read.
std::optional<std::u16string> ReadFileToString(std::string_view narrowPath);
