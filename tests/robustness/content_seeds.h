// The contents that mutations start from: the example workpaper and every content file under
// tests/data/content, each as its file's UTF-8 bytes and as the text a host hands over.
#pragma once
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "platform/crt/utf8.h"
#include "support/file_bytes.h"

struct SeedContent {
  std::string name;  // the file name
  std::string utf8;
  std::u16string text;
};

inline std::vector<std::filesystem::path> SeedContentPaths() {
  const std::filesystem::path data(TABVINE_TEST_DATA);
  std::vector<std::filesystem::path> paths{data / ".." / ".." / "examples" / "workpaper.xml"};
  std::vector<std::filesystem::path> files;
  for (const auto& entry : std::filesystem::directory_iterator(data / "content"))
    if (entry.path().extension() == ".xml") files.push_back(entry.path());
  std::sort(files.begin(), files.end());
  paths.insert(paths.end(), files.begin(), files.end());
  return paths;
}

inline const std::vector<SeedContent>& SeedContents() {
  static const std::vector<SeedContent> seeds = [] {
    std::vector<SeedContent> read;
    for (const std::filesystem::path& path : SeedContentPaths()) {
      std::string bytes = FileBytes(path);
      EXPECT_FALSE(bytes.empty()) << "missing seed content " << path;
      std::u16string text = Utf8ToUtf16(bytes);
      read.push_back({path.filename().string(), std::move(bytes), std::move(text)});
    }
    return read;
  }();
  return seeds;
}
