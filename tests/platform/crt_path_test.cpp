#include "platform/crt/path.h"

#include <unistd.h>

#include <filesystem>

#include <gtest/gtest.h>

namespace {

namespace fs = std::filesystem;

TEST(CrtPath, BackslashesBecomeSlashes) {
  EXPECT_EQ(NativePath("dir\\sub/file.txt"), "dir/sub/file.txt");
  EXPECT_EQ(NativePath(""), "");
}

TEST(CrtPath, CurrentDirectoryOfAnyLength) {
  const fs::path start = fs::current_path();
  EXPECT_EQ(CurrentDirectory(), start.string());

  std::string pattern = (fs::temp_directory_path() / "crt_path.XXXXXX").string();
  ASSERT_NE(::mkdtemp(pattern.data()), nullptr);
  fs::path deep = pattern;
  while (deep.string().size() < 300) deep /= std::string(40, 'd');
  fs::create_directories(deep);
  fs::current_path(deep);
  const std::string seen = CurrentDirectory();
  fs::current_path(start);
  fs::remove_all(pattern);
  EXPECT_EQ(seen, deep.string());
  EXPECT_GE(seen.size(), 300u);
}

}  // namespace
