/*
 * Turns "\" into "/" and reads the working directory into a buffer that starts at 256 bytes and
 * doubles while getcwd answers ERANGE.
 */
#include "platform/crt/path.h"

#include <unistd.h>

#include <algorithm>
#include <cerrno>

std::string NativePath(std::string_view path) {
  std::string native(path);
  std::replace(native.begin(), native.end(), '\\', '/');
  return native;
}

std::string CurrentDirectory() {
  std::string directory(256, '\0');
  while (::getcwd(directory.data(), directory.size()) == nullptr) {
    if (errno != ERANGE) return {};
    directory.resize(directory.size() * 2);
  }
  directory.resize(directory.find('\0'));
  return directory;
}
