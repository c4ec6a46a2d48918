// Narrow text files as the C runtime's text mode keeps them.
//
// Writing stores every LF as CR LF (a CR LF in the text so becomes CR CR LF) and writes no
// byte-order mark; opening for writing creates the file or empties the one of that name.
// Reading turns each CR LF back into LF (a lone CR stays) and ends at the first byte 0x1A.
// A folder cannot be opened for reading. File names may use "\" or "/" as separators.
#pragma once
#include <optional>
#include <string>
#include <string_view>

struct TextFileOptions {
  // Refuses to write through a symbolic link at the last step of the path and to anything
  // but a regular file (a FIFO cannot stall the writer). For files of a fixed name in the
  // current directory, where someone else may have planted a link.
  bool noFollow = false;
};

// Writes a file line by line; the file has the default permissions (0666 less the umask).
class TextFileWriter final {
 public:
  explicit TextFileWriter(std::string_view path, TextFileOptions options = {});
  ~TextFileWriter();
  TextFileWriter(const TextFileWriter&) = delete;
  TextFileWriter& operator=(const TextFileWriter&) = delete;

  bool IsOpen() const { return fd_ >= 0; }
  // False once any write has failed; later writes are dropped.
  bool Write(std::string_view text);
  // Flushes and closes; true when everything written reached the file.
  bool Close();

 private:
  bool Flush();

  int fd_ = -1;
  bool failed_ = false;
  std::string buffer_;
};

// Reads a file line by line, holding one buffer and the line in hand, never the whole file.
// A line is everything up to the next LF, which is taken and not kept; an empty line is a line,
// and a last line without LF is one too, but a text that ends in LF has no empty line after it.
class TextFileLineReader final {
 public:
  enum class Result { kLine, kEnd, kTooLong, kReadError };

  explicit TextFileLineReader(std::string_view path);
  ~TextFileLineReader();
  TextFileLineReader(const TextFileLineReader&) = delete;
  TextFileLineReader& operator=(const TextFileLineReader&) = delete;

  bool IsOpen() const { return fd_ >= 0; }
  // Puts the next line into line. kTooLong when it holds more than maxLength characters (line
  // then holds the first maxLength); kEnd when the text has no line left; kReadError when the
  // file could not be read. After anything but kLine the reader stays where it stopped.
  Result ReadLine(std::string& line, size_t maxLength);

 private:
  // Refills the buffer; false at the end of the file or on a read error.
  bool Fill();

  int fd_ = -1;
  std::string buffer_;
  size_t pos_ = 0;
  size_t end_ = 0;
  bool atEnd_ = false;
  bool failed_ = false;
};

// Writes the text whole to a new file beside path and renames it over path, so that whatever
// stood there (a symbolic or a hard link among them) is replaced, never written through, and a
// reader never sees half a file. The file has the default permissions. path is the system's own
// path, taken as it is ("\" is a character of a name there). False when it could not.
bool ReplaceTextFile(const std::string& path, std::string_view narrowText);

// Creates or empties the file and writes the text whole; false when it could not.
bool WriteTextFile(std::string_view path, std::string_view narrowText, TextFileOptions options = {});

// The file's text, or nothing when it cannot be opened or read.
std::optional<std::string> ReadTextFile(std::string_view path);
