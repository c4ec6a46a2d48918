/*
 * Checks reading and writing of text files with text-mode line ends: a line feed is stored as CR
 * LF, CR LF is read as a line feed, and Control-Z ends the text. Every test gets a fresh fixture
 * with a temporary folder, and compares raw bytes where the conversion itself matters. The
 * whole-file functions, the streaming writer and the line reader are held to the same rules. The
 * remaining tests cover permissions, links, pipes and files that cannot be opened.
 */
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "platform/crt/text_file.h"
#include "support/file_bytes.h"
#include "support/temporary_folder.h"

namespace {

namespace fs = std::filesystem;

class CrtTextFile : public testing::Test {
 protected:
  std::string PathOf(const std::string& name) const { return (folder_.Path() / name).string(); }

  static void PutRawBytes(const std::string& path, const std::string& bytes) {
    // The temporary stream is closed at the end of this statement, so the bytes are in the file on
    // return, without any line-end conversion.
    std::ofstream(path, std::ios::binary) << bytes;
  }

  TemporaryFolder folder_{"crt_text_file"};
};

TEST_F(CrtTextFile, WritingStoresEachLineFeedAsCarriageReturnLineFeed) {
  const std::string path = PathOf("out.txt");
  // Existing pairs get no special treatment: the line feed in "b\r\n" is expanded as well, which
  // gives "b\r\r\n".
  ASSERT_TRUE(WriteTextFile(path, "a\nb\r\nc\n\n"));
  EXPECT_EQ(FileBytes(path), "a\r\nb\r\r\nc\r\n\r\n");
}

TEST_F(CrtTextFile, WritingReplacesALongerFile) {
  const std::string path = PathOf("out.txt");
  PutRawBytes(path, std::string(1000, 'x'));
  // Without truncation, 995 of the old characters would remain behind "short".
  ASSERT_TRUE(WriteTextFile(path, "short"));
  EXPECT_EQ(FileBytes(path), "short");
}

TEST_F(CrtTextFile, WriterStreamsLinesPastItsBuffer) {
  const std::string path = PathOf("big.csv");
  std::string expected;
  std::string lines;
  {
    TextFileWriter writer(path);
    ASSERT_TRUE(writer.IsOpen());
    // The lines come to 228890 characters, and to 248890 bytes once each has its carriage return.
    for (int line = 0; line < 20000; ++line) {
      const std::string text = std::to_string(line) + ";value\n";
      ASSERT_TRUE(writer.Write(text));
      lines += text;
      expected += std::to_string(line) + ";value\r\n";
    }
    ASSERT_TRUE(writer.Close());
  }
  EXPECT_EQ(FileBytes(path), expected);
  EXPECT_EQ(ReadTextFile(path), lines);
}

TEST_F(CrtTextFile, ReadingJoinsCarriageReturnLineFeedAndEndsAtControlZ) {
  const std::string path = PathOf("in.txt");
  // Only a carriage return directly before a line feed is dropped, so "c\r\r\n" keeps its first
  // one. The literal is split because the a of "after" would otherwise be read as part of the hex
  // escape.
  PutRawBytes(path,
              "a\r\nb\rc\r\r\nd\r\n\x1A"
              "after the end\r\n");
  EXPECT_EQ(ReadTextFile(path), "a\nb\rc\r\nd\n");
  PutRawBytes(path, "last\r");
  EXPECT_EQ(ReadTextFile(path), "last\r");
}

TEST_F(CrtTextFile, ReadingWhatCannotBeReadGivesNothing) {
  EXPECT_EQ(ReadTextFile(PathOf("missing.txt")), std::nullopt);
  EXPECT_EQ(ReadTextFile(folder_.Path().string()), std::nullopt);
}

// Every line the reader gives, with "|" for a line that ran too long and "!" for a read error.
std::vector<std::string> LinesOf(const std::string& path, size_t maxLength = 100) {
  TextFileLineReader reader(path);
  std::vector<std::string> lines;
  if (!reader.IsOpen()) return {"not open"};
  std::string line;
  for (;;) {
    switch (reader.ReadLine(line, maxLength)) {
      case TextFileLineReader::Result::kLine:
        lines.push_back(line);
        // Goes on with the for loop; each other result returns, so nothing is needed after the
        // loop.
        continue;
      case TextFileLineReader::Result::kTooLong:
        // line holds the part that fitted: "abcd" with a limit of 3 gives "abc|".
        lines.push_back(line + "|");
        return lines;
      case TextFileLineReader::Result::kReadError:
        lines.push_back("!");
        return lines;
      case TextFileLineReader::Result::kEnd:
        return lines;
    }
  }
}

struct LineCase {
  const char* name;
  std::string bytes;
  // The line end does not count: "abc\r\n" fits a limit of 3.
  size_t maxLength;
  std::vector<std::string> lines;
};

TEST_F(CrtTextFile, TheLineReaderReadsAsTextModeDoes) {
  // With 65535 characters in front, the carriage return is the last byte of the first 64 KiB and
  // the line feed the first byte after it.
  const std::string chunk(64 * 1024 - 1, 'x');  // a CR LF across the reader's first refill
  // In "abc\r\rx" no line feed follows the first carriage return, so it is text and the fourth
  // character, one over the limit of 3.
  const LineCase cases[] = {
      {"Plain", "a\r\nb\r\n", 100, {"a", "b"}},
      {"LastLineWithoutLineEnd", "a\nb", 100, {"a", "b"}},
      {"EmptyLinesAreLines", "\n\r\n\nx", 100, {"", "", "", "x"}},
      {"LoneCarriageReturnsStay", "a\rb\r\r\nc\r", 100, {"a\rb\r", "c\r"}},
      {"ControlZEndsTheText",
       "a\r\n\x1A"
       "b\n",
       100,
       {"a"}},
      {"ControlZInsideALine",
       "ab\x1A"
       "c\n",
       100,
       {"ab"}},
      {"Empty", "", 100, {}},
      {"ExactlyTheLongestLine", "abc\r\nd", 3, {"abc", "d"}},
      {"OneCharacterTooMany", "abcd\n", 3, {"abc|"}},
      {"ACarriageReturnTooMany", "abc\r\rx", 3, {"abc|"}},
      {"CarriageReturnLineFeedAcrossRefills", chunk + "\r\nend", 1 << 20, {chunk, "end"}},
      {"LoneCarriageReturnAtARefill", chunk + "\rend", 1 << 20, {chunk + "\rend"}},
  };
  for (const LineCase& c : cases) {
    const std::string path = PathOf("lines.txt");
    PutRawBytes(path, c.bytes);
    EXPECT_EQ(LinesOf(path, c.maxLength), c.lines) << c.name;
  }
}

TEST_F(CrtTextFile, TheLineReaderOpensNoMissingFileAndNoFolder) {
  EXPECT_FALSE(TextFileLineReader(PathOf("missing.txt")).IsOpen());
  EXPECT_FALSE(TextFileLineReader(folder_.Path().string()).IsOpen());
}

TEST_F(CrtTextFile, BackslashesSeparateFolders) {
  fs::create_directory(folder_.Path() / "sub");
  ASSERT_TRUE(WriteTextFile(folder_.Path().string() + "\\sub\\name.txt", "x\n"));
  EXPECT_EQ(FileBytes(PathOf("sub/name.txt")), "x\r\n");
  EXPECT_EQ(ReadTextFile(folder_.Path().string() + "\\sub\\name.txt"), "x\n");
}

TEST_F(CrtTextFile, ANewFileHasTheDefaultPermissions) {
  // The umask belongs to the whole process, so it is put back before the first ASSERT, which could
  // leave the test early. With 022 taken away, 0666 becomes the 0644 expected below.
  const mode_t previous = ::umask(022);
  const std::string path = PathOf("made.txt");
  const bool written = WriteTextFile(path, "x", TextFileOptions{.noFollow = true});
  ::umask(previous);
  ASSERT_TRUE(written);
  struct stat info {};
  ASSERT_EQ(::stat(path.c_str(), &info), 0);
  EXPECT_EQ(info.st_mode & 0777, 0644u);
}

TEST_F(CrtTextFile, NoFollowRefusesALinkAndAnythingButARegularFile) {
  const std::string target = PathOf("target.txt");
  const std::string link = PathOf("Vinetab.xml");
  PutRawBytes(target, "keep");
  fs::create_symlink(target, link);
  EXPECT_FALSE(WriteTextFile(link, "planted", TextFileOptions{.noFollow = true}));
  EXPECT_EQ(FileBytes(target), "keep");

  const std::string fifo = PathOf("fifo");
  ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
  EXPECT_FALSE(WriteTextFile(fifo, "x", TextFileOptions{.noFollow = true}));  // no reader: must not wait

  // The same link works without the option, which shows that noFollow caused the refusal above.
  EXPECT_TRUE(WriteTextFile(link, "followed"));
  EXPECT_EQ(FileBytes(target), "followed");
}

TEST_F(CrtTextFile, AFileThatCannotBeOpenedFailsEveryStep) {
  TextFileWriter writer(PathOf("no/such/folder.txt"));
  EXPECT_FALSE(writer.IsOpen());
  // Write and Close may be called after a failed open and report the failure again.
  EXPECT_FALSE(writer.Write("x\n"));
  EXPECT_FALSE(writer.Close());
  EXPECT_FALSE(WriteTextFile(folder_.Path().string(), "x"));
}

}  // namespace
