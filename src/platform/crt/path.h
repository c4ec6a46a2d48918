// File names and the current directory as the control's file operations see them.
#pragma once
#include <string>
#include <string_view>

// The name with every "\" turned into "/": the control builds names with "\" as the
// separator, and every file the stand-ins open goes through here.
std::string NativePath(std::string_view path);

// The process's current directory, whatever its length; empty when it cannot be read.
std::string CurrentDirectory();
