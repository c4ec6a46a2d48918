#include "platform/registry/registry_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdint>
#include <cstdlib>

namespace {

std::string Environment(const char* name) {
  const char* value = std::getenv(name);
  return value ? value : "";
}

std::string FolderOf(const std::string& path) {
  const size_t slash = path.rfind('/');
  if (slash == std::string::npos) return ".";
  return slash == 0 ? "/" : path.substr(0, slash);
}

// Makes the folder and the folders above it that are missing.
bool MakeFolders(const std::string& folder) {
  struct stat info {};
  if (::stat(folder.c_str(), &info) == 0) return S_ISDIR(info.st_mode);
  const std::string parent = FolderOf(folder);
  // The climb ends at "/" or ".", which FolderOf maps to themselves.
  if (parent != folder && !MakeFolders(parent)) return false;
  // EEXIST counts as success because another process may make the folder between the stat and this
  // call.
  return ::mkdir(folder.c_str(), 0777) == 0 || errno == EEXIST;
}

bool WriteAll(int fd, const std::string& text) {
  size_t done = 0;
  while (done < text.size()) {
    // write may take fewer bytes than asked: if 6 of 10 go out, the next round sends the 4 from
    // offset 6.
    const ssize_t written = ::write(fd, text.data() + done, text.size() - done);
    if (written < 0) {
      if (errno == EINTR) continue;
      return false;
    }
    done += static_cast<size_t>(written);
  }
  return true;
}

// The whole text of a regular file of at most kMaxRegistryFileBytes; nothing for anything else,
// or for one that grows past the bound while it is read.
std::optional<std::string> ReadRegularFile(int fd) {
  struct stat info {};
  if (::fstat(fd, &info) != 0 || !S_ISREG(info.st_mode)) return std::nullopt;
  if (static_cast<uint64_t>(info.st_size) > kMaxRegistryFileBytes) return std::nullopt;
  std::string text;
  text.reserve(static_cast<size_t>(info.st_size));
  char chunk[16 * 1024];
  for (;;) {
    const ssize_t got = ::read(fd, chunk, sizeof chunk);
    if (got == 0) return text;
    if (got < 0) {
      if (errno == EINTR) continue;
      return std::nullopt;
    }
    if (text.size() + static_cast<size_t>(got) > kMaxRegistryFileBytes) return std::nullopt;
    text.append(chunk, static_cast<size_t>(got));
  }
}

}  // namespace

std::string RegistryFilePath() {
  if (std::string path = Environment("TABVINE_REGISTRY"); !path.empty()) return path;
  if (std::string config = Environment("XDG_CONFIG_HOME"); !config.empty()) return config + "/tabvine/registry.reg";
  if (std::string home = Environment("HOME"); !home.empty()) return home + "/.config/tabvine/registry.reg";
  return {};
}

std::optional<RegistryHives> LoadRegistry() {
  const std::string path = RegistryFilePath();
  if (path.empty()) return RegistryHives{};
  const int fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
  if (fd < 0) {
    if (errno == ENOENT || errno == ENOTDIR) return RegistryHives{};
    return std::nullopt;
  }
  std::optional<std::string> text = ReadRegularFile(fd);
  ::close(fd);
  if (!text) return std::nullopt;
  return ParseRegistryText(*text);
}

bool SaveRegistry(const RegistryHives& hives) {
  const std::string path = RegistryFilePath();
  if (path.empty() || !MakeFolders(FolderOf(path))) return false;
  std::string temporary = path + ".XXXXXX";
  // mkstemp puts the name it chose into temporary, which the rename and unlink below use.
  const int fd = ::mkstemp(temporary.data());
  if (fd < 0) return false;
  // fsync comes before the rename, so that the final name is not given to data still waiting to
  // reach the disk.
  const bool written = WriteAll(fd, FormatRegistryText(hives)) && ::fsync(fd) == 0;
  // close is tested first so that the descriptor is released whatever else failed.
  if (::close(fd) != 0 || !written || ::rename(temporary.c_str(), path.c_str()) != 0) {
    ::unlink(temporary.c_str());
    return false;
  }
  return true;
}
