/*
 * Checks slash conversion and that CurrentDirectory gives the whole path, even one of 300
 * characters or more.
 */
#include <gtest/gtest.h>

#include <filesystem>

#include "platform/crt/path.h"
#include "support/temporary_folder.h"
#include "support/working_folder.h"

namespace {

namespace fs = std::filesystem;

TEST(CrtPath, BackslashesBecomeSlashes) {
  EXPECT_EQ(NativePath("dir\\sub/file.txt"), "dir/sub/file.txt");
  EXPECT_EQ(NativePath(""), "");
}

TEST(CrtPath, CurrentDirectoryOfAnyLength) {
  const fs::path start = fs::current_path();
  EXPECT_EQ(CurrentDirectory(), start.string());

  TemporaryFolder folder("crt_path");
  fs::path deep = folder.Path();
  while (deep.string().size() < 300) deep /= std::string(40, 'd');
  fs::create_directories(deep);
  // The path is read while inDeep is alive; inDeep is then destroyed before the checks and before
  // the temporary folder.
  const std::string seen = [&] {
    WorkingFolder inDeep(deep);
    return CurrentDirectory();
  }();
  EXPECT_EQ(seen, deep.string());
  EXPECT_GE(seen.size(), 300u);
}

}  // namespace
