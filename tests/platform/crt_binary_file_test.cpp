/*
 * Builds a temporary folder with two regular files and a pipe, then checks which names
 * OpenFileForReading turns into a stream and that the bytes come back unchanged.
 */
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <cstdio>
#include <filesystem>
#include <string>

#include "platform/crt/binary_file.h"
#include "support/picture_files.h"
#include "support/temporary_folder.h"

namespace {

// Takes over the stream and closes it, so the caller must not use it afterwards.
std::string ReadThrough(std::FILE* file) {
  std::string bytes;
  // c is an int so that a 0xFF byte stays distinct from EOF.
  for (int c; (c = std::fgetc(file)) != EOF;) bytes.push_back(static_cast<char>(c));
  std::fclose(file);
  return bytes;
}

TEST(CrtBinaryFile, OpensOnlyRegularFilesByTheirAnsiName) {
  TemporaryFolder folder("crt_binary_file");
  const std::string base = folder.Path().string();
  // The explicit length of 6 keeps the null byte and the c behind it.
  WriteFileBytes(folder.Path() / "plain.bin", std::string("a\r\nb\0c", 6));
  WriteFileBytes(folder.Path() / "caf\xC3\xA9.bin", "accented");  // the file system's UTF-8
  ASSERT_EQ(::mkfifo((base + "/pipe").c_str(), 0600), 0);

  std::FILE* plain = OpenFileForReading(base + "\\plain.bin");
  ASSERT_TRUE(plain);
  EXPECT_EQ(ReadThrough(plain), std::string("a\r\nb\0c", 6));  // bytes as they stand
  std::FILE* accented = OpenFileForReading(base + "/caf\xE9.bin");  // Windows-1252
  ASSERT_TRUE(accented);
  EXPECT_EQ(ReadThrough(accented), "accented");

  EXPECT_FALSE(OpenFileForReading(base));  // a folder
  EXPECT_FALSE(OpenFileForReading(base + "/pipe"));  // and without waiting for a writer
  EXPECT_FALSE(OpenFileForReading(base + "/missing.bin"));
  EXPECT_FALSE(OpenFileForReading(""));
}

}  // namespace
