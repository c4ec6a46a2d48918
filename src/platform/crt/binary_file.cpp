/*
 * Turns a narrow name into a native path, opens it, and wraps the descriptor in a stdio stream
 * once it proves to be a regular file.
 */
#include "platform/crt/binary_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <string>

#include "platform/crt/ansi_code_page.h"
#include "platform/crt/path.h"
#include "platform/crt/utf8.h"

std::FILE* OpenFileForReading(std::string_view name) {
  // An embedded zero would cut the path short at c_str().
  if (name.empty() || name.find('\0') != std::string_view::npos) return nullptr;
  const std::string path = NativePath(Utf16ToUtf8(FromAnsi(name)));
  const int fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
  if (fd < 0) return nullptr;
  struct stat status {};
  if (::fstat(fd, &status) != 0 || !S_ISREG(status.st_mode)) {
    ::close(fd);
    return nullptr;
  }
  std::FILE* file = ::fdopen(fd, "rb");
  if (!file) ::close(fd);
  return file;
}
