#include "platform/xml/xml_location.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

#include "platform/base/ascii.h"
#include "platform/base/hex_digit.h"
#include "platform/crt/page_warmer.h"
#include "platform/crt/path.h"
#include "platform/xml/xml_utf.h"

namespace {

// How far ahead of the reading the room's pages are faulted in.
constexpr size_t kReadWarmLead = size_t{1} << 20;

bool IsSchemeChar(char c, bool first) {
  if ((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z')) return true;
  return !first && ((c >= '0' && c <= '9') || c == '+' || c == '-' || c == '.');
}

// The scheme of a URL in lower case, or empty for a plain file name. A single letter before
// ":" is a drive, not a scheme.
std::string SchemeOf(std::string_view location) {
  size_t end = 0;
  while (end < location.size() && IsSchemeChar(location[end], end == 0)) ++end;
  if (end < 2 || end >= location.size() || location[end] != ':') return {};
  std::string scheme(location.substr(0, end));
  for (char& c : scheme) c = AsciiLower(c);
  return scheme;
}

std::string PercentDecoded(std::string_view text) {
  std::string out;
  for (size_t i = 0; i < text.size(); ++i) {
    if (text[i] == '%' && i + 2 < text.size() && HexDigitValue(text[i + 1]) >= 0 && HexDigitValue(text[i + 2]) >= 0) {
      out += static_cast<char>(HexDigitValue(text[i + 1]) * 16 + HexDigitValue(text[i + 2]));
      i += 2;
    } else {
      out += text[i];
    }
  }
  return out;
}

// The file name a file: URL stands for; nothing for a URL naming another host.
std::optional<std::string> FileUrlPath(std::string_view url) {
  std::string_view rest = url.substr(5);  // after "file:"
  if (rest.substr(0, 2) == "//") {
    rest.remove_prefix(2);
    const size_t slash = rest.find('/');
    const std::string_view host = rest.substr(0, slash);
    if (!host.empty() && host != "localhost") return std::nullopt;
    rest = slash == std::string_view::npos ? std::string_view() : rest.substr(slash);
  }
  return PercentDecoded(rest);
}

// Appends the rest of the file to content, which has room for the size the file tells; false
// when reading fails or the file holds more than that size.
bool ReadInto(int fd, std::string& content, size_t size) {
  // The room is fresh memory: its pages are faulted in beside the reading, just ahead of it.
  PageWarmer warmer(content.data(), content.capacity(), kReadWarmLead);
  char buffer[65536];
  while (true) {
    const ssize_t got = ::read(fd, buffer, sizeof buffer);
    if (got == 0) return true;
    if (got < 0) {
      if (errno == EINTR) continue;
      return false;
    }
    if (content.size() + static_cast<size_t>(got) > size) return false;
    content.append(buffer, static_cast<size_t>(got));
    warmer.Reached(content.data() + content.size(), content.size());
  }
}

// Opened without blocking, so that a FIFO cannot stall the load; anything but a regular file
// is refused. A regular file is read no further than the size it tells: one that holds more
// (a system file that tells size 0, such as /proc/self/pagemap, or one that grows while it is
// read) is refused as soon as that shows, so no more than one buffer is read past the size.
std::optional<std::string> ReadRegularFile(const std::string& path, bool& tooLarge) {
  const int fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
  if (fd < 0) return std::nullopt;
  std::optional<std::string> content;
  struct stat status {};
  if (::fstat(fd, &status) == 0 && S_ISREG(status.st_mode)) {
    tooLarge = static_cast<uint64_t>(status.st_size) > kMaxXmlSourceBytes;
    if (!tooLarge) {
      // Room for the size the file tells, so that its text is not moved as it grows.
      content.emplace();
      content->reserve(static_cast<size_t>(status.st_size));
      if (!ReadInto(fd, *content, static_cast<size_t>(status.st_size))) content.reset();
    }
  }
  ::close(fd);
  return content;
}

}  // namespace

std::optional<std::string> ReadXmlSource(std::u16string_view location, bool* tooLarge) {
  bool large = false;
  if (tooLarge) *tooLarge = false;
  const std::string name = Utf16ToTreeText(location);
  if (name.empty()) return std::nullopt;
  const std::string scheme = SchemeOf(name);
  std::optional<std::string> path = name;
  if (scheme == "file")
    path = FileUrlPath(name);
  else if (!scheme.empty())
    return std::nullopt;
  if (!path || path->empty() || path->find('\0') != std::string::npos) return std::nullopt;
  std::optional<std::string> content = ReadRegularFile(NativePath(*path), large);
  if (tooLarge) *tooLarge = large;
  return content;
}
