#include "platform/crt/text_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

#include "platform/crt/path.h"

namespace {

constexpr size_t kChunkSize = 64 * 1024;
constexpr char kEndOfText = '\x1A';

int OpenForWriting(const std::string& path, TextFileOptions options) {
  int flags = O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC;
  if (options.noFollow) flags |= O_NOFOLLOW | O_NONBLOCK;
  const int fd = ::open(path.c_str(), flags, 0666);
  if (fd < 0 || !options.noFollow) return fd;
  struct stat info {};
  if (::fstat(fd, &info) != 0 || !S_ISREG(info.st_mode)) {
    ::close(fd);
    return -1;
  }
  ::fcntl(fd, F_SETFL, ::fcntl(fd, F_GETFL) & ~O_NONBLOCK);
  return fd;
}

bool WriteAll(int fd, std::string_view bytes) {
  while (!bytes.empty()) {
    const ssize_t written = ::write(fd, bytes.data(), bytes.size());
    if (written < 0) {
      if (errno == EINTR) continue;
      return false;
    }
    bytes.remove_prefix(static_cast<size_t>(written));
  }
  return true;
}

std::optional<std::string> ReadAll(int fd) {
  std::string bytes;
  size_t size = 0;
  for (;;) {
    bytes.resize(size + kChunkSize);
    const ssize_t got = ::read(fd, bytes.data() + size, kChunkSize);
    if (got < 0) {
      if (errno == EINTR) continue;
      return std::nullopt;
    }
    if (got == 0) break;
    size += static_cast<size_t>(got);
  }
  bytes.resize(size);
  return bytes;
}

std::string FromTextMode(std::string_view bytes) {
  bytes = bytes.substr(0, bytes.find(kEndOfText));
  std::string text;
  text.reserve(bytes.size());
  for (size_t i = 0; i < bytes.size(); ++i) {
    if (bytes[i] == '\r' && i + 1 < bytes.size() && bytes[i + 1] == '\n') continue;
    text += bytes[i];
  }
  return text;
}

}  // namespace

TextFileWriter::TextFileWriter(std::string_view path, TextFileOptions options)
    : fd_(OpenForWriting(NativePath(path), options)) {}

TextFileWriter::~TextFileWriter() { Close(); }

bool TextFileWriter::Write(std::string_view text) {
  if (!IsOpen() || failed_) return false;
  for (char c : text) {
    if (c == '\n') buffer_ += '\r';
    buffer_ += c;
  }
  return buffer_.size() < kChunkSize || Flush();
}

bool TextFileWriter::Flush() {
  if (!failed_ && !WriteAll(fd_, buffer_)) failed_ = true;
  buffer_.clear();
  return !failed_;
}

bool TextFileWriter::Close() {
  if (!IsOpen()) return false;
  Flush();
  if (::close(fd_) != 0) failed_ = true;
  fd_ = -1;
  return !failed_;
}

bool WriteTextFile(std::string_view path, std::string_view narrowText, TextFileOptions options) {
  TextFileWriter writer(path, options);
  writer.Write(narrowText);
  return writer.Close();
}

std::optional<std::string> ReadTextFile(std::string_view path) {
  const int fd = ::open(NativePath(path).c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) return std::nullopt;
  std::optional<std::string> bytes = ReadAll(fd);
  ::close(fd);
  if (!bytes) return std::nullopt;
  return FromTextMode(*bytes);
}
