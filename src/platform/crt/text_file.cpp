/*
 * Turns LF into CR LF on the way to a file and back on the way in, over plain descriptors.
 * TextFileWriter converts as it buffers and writes out once 64 KiB have gathered; the rest goes
 * out in Close, which also reports an earlier failure. ReplaceTextFile converts the whole text
 * first and renames a finished temporary file into place. ReadTextFile loads the file whole and
 * then converts it, while TextFileLineReader converts as it goes, its unread bytes lying in
 * buffer_ from pos_ up to end_.
 */
#include "platform/crt/text_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <string>

#include "platform/crt/path.h"

namespace {

constexpr size_t kChunkSize = 64 * 1024;
constexpr char kEndOfText = '\x1A';

int OpenForWriting(const std::string& path, TextFileOptions options) {
  int flags = O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC;
  // With O_NONBLOCK, opening a FIFO that has no reader fails at once instead of waiting; the flag
  // is cleared again once the file is known to be regular.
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

// A folder opens for reading like a file and only fails at the first read; the C runtime's
// streams refuse it at once.
int OpenForReading(const std::string& path) {
  const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) return fd;
  struct stat info {};
  if (::fstat(fd, &info) != 0 || S_ISDIR(info.st_mode)) {
    ::close(fd);
    return -1;
  }
  return fd;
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

std::string ToTextMode(std::string_view text) {
  std::string bytes;
  bytes.reserve(text.size());
  for (char c : text) {
    if (c == '\n') bytes += '\r';
    bytes += c;
  }
  return bytes;
}

// A new file of a name nobody else uses, beside path, made with the default permissions.
int CreateBeside(const std::string& path, std::string& made) {
  static unsigned counter = 0;
  for (int attempt = 0; attempt < 100; ++attempt) {
    made = path + ".tmp" + std::to_string(::getpid()) + "_" + std::to_string(++counter);
    const int fd = ::open(made.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0666);
    // Only a name already taken is worth another try; O_EXCL makes the open fail on one.
    if (fd >= 0 || errno != EEXIST) return fd;
  }
  return -1;
}

std::string FromTextMode(std::string_view bytes) {
  bytes = bytes.substr(0, bytes.find(kEndOfText));
  std::string text;
  text.reserve(bytes.size());
  for (size_t i = 0; i < bytes.size(); ++i) {
    // Only the CR directly before an LF goes: CR CR LF becomes CR LF, which undoes what ToTextMode
    // makes of a CR LF.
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
  // Emptied after a failure too: the bytes are dropped, and failed_ keeps later writes out.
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

bool ReplaceTextFile(const std::string& path, std::string_view narrowText) {
  std::string temporary;
  const int fd = CreateBeside(path, temporary);
  if (fd < 0) return false;
  const bool written = WriteAll(fd, ToTextMode(narrowText));
  // The close comes first in the condition so that the descriptor is released even after a failed
  // write; the rename is reached only when both went well.
  if (::close(fd) != 0 || !written || ::rename(temporary.c_str(), path.c_str()) != 0) {
    ::unlink(temporary.c_str());
    return false;
  }
  return true;
}

bool WriteTextFile(std::string_view path, std::string_view narrowText, TextFileOptions options) {
  TextFileWriter writer(path, options);
  // The result can be passed over, since Close answers false for a file that never opened and for
  // a failed write.
  writer.Write(narrowText);
  return writer.Close();
}

TextFileLineReader::TextFileLineReader(std::string_view path) : fd_(OpenForReading(NativePath(path))) {}

TextFileLineReader::~TextFileLineReader() {
  if (fd_ >= 0) ::close(fd_);
}

// Keeps the bytes not yet taken at the front and reads more behind them.
bool TextFileLineReader::Fill() {
  if (atEnd_ || failed_ || fd_ < 0) return false;
  buffer_.erase(0, pos_);
  end_ -= pos_;
  pos_ = 0;
  buffer_.resize(end_ + kChunkSize);
  for (;;) {
    const ssize_t got = ::read(fd_, buffer_.data() + end_, kChunkSize);
    if (got < 0 && errno == EINTR) continue;
    if (got < 0) failed_ = true;
    if (got == 0) atEnd_ = true;
    if (got <= 0) return false;
    end_ += static_cast<size_t>(got);
    return true;
  }
}

TextFileLineReader::Result TextFileLineReader::ReadLine(std::string& line, size_t maxLength) {
  line.clear();
  // Tells a last line without LF from the end: "a", LF, "b" gives two lines, then kEnd.
  bool tookAny = false;
  for (;;) {
    if (pos_ == end_ && !Fill()) {
      if (failed_) return Result::kReadError;
      return tookAny ? Result::kLine : Result::kEnd;
    }
    // The run of plain characters up to the next LF, CR or end-of-text byte goes in whole.
    size_t stop = pos_;
    while (stop < end_ && buffer_[stop] != '\n' && buffer_[stop] != '\r' && buffer_[stop] != kEndOfText) ++stop;
    if (stop > pos_) tookAny = true;
    // line never grows beyond maxLength, so this cannot wrap below zero.
    const size_t room = maxLength - line.size();
    if (stop - pos_ > room) {
      line.append(buffer_, pos_, room);
      pos_ += room;
      // The rest stays unread, so the next call goes on inside the same line: "abcdef" with a
      // maxLength of 4 gives "abcd", then "ef".
      return Result::kTooLong;
    }
    line.append(buffer_, pos_, stop - pos_);
    pos_ = stop;
    if (pos_ == end_) continue;
    const char c = buffer_[pos_];
    if (c == kEndOfText) {
      // Together with the cut of end_, this makes the bytes behind the mark unreachable: the next
      // turn finds nothing left and Fill refuses to read on.
      atEnd_ = true;
      end_ = pos_;
      continue;
    }
    tookAny = true;
    if (c == '\n') {
      ++pos_;
      return Result::kLine;
    }
    // A CR is dropped before an LF and kept otherwise; its LF may still be unread.
    if (pos_ + 1 == end_ && !Fill() && failed_) return Result::kReadError;
    // Fill may have moved the CR to the front of buffer_, so it is looked up through pos_ again.
    if (pos_ + 1 < end_ && buffer_[pos_ + 1] == '\n') {
      ++pos_;
      continue;
    }
    // Checked only for a CR that is kept: with a maxLength of 3, "abc" CR LF is a whole line, but
    // "abc" CR "d" is too long.
    if (line.size() == maxLength) return Result::kTooLong;
    line += '\r';
    ++pos_;
  }
}

std::optional<std::string> ReadTextFile(std::string_view path) {
  const int fd = OpenForReading(NativePath(path));
  if (fd < 0) return std::nullopt;
  std::optional<std::string> bytes = ReadAll(fd);
  ::close(fd);
  if (!bytes) return std::nullopt;
  return FromTextMode(*bytes);
}
