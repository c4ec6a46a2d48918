// A content given by file name is read only from a regular file within the bound: a larger one
// fails the load before anything is read, and what is no file at all fails without waiting.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "platform/xml/xml_location.h"
#include "support/capture.h"
#include "support/com_testing.h"
#include "support/loading_workpaper.h"
#include "support/temporary_folder.h"

namespace {

namespace fs = std::filesystem;

std::u16string Wide(const std::string& narrow) { return std::u16string(narrow.begin(), narrow.end()); }

TEST(LoadingFileBounds, AFileLargerThanTheBoundFailsAtOnceAndSaysWhy) {
  TemporaryFolder folder("content_bounds");
  const fs::path large = folder.Path() / "large.xml";
  std::ofstream(large) << "<G NC='1' NR='1'><O/></G>";
  fs::resize_file(large, kMaxXmlSourceBytes + 1);  // sparse: costs no room on the disk
  LoadingWorkpaper workpaper;
  DebugOutputCapture output;
  EXPECT_EQ(Hr{workpaper.Load(Wide(large.string()))}, Hr{E_FAIL});
  EXPECT_EQ(output.Records(), std::vector<std::u16string>{u"Content file larger than 1 GiB in LoadXMLFromURL."});
  EXPECT_EQ(workpaper.IsBusy(), 0);
}

TEST(LoadingFileBounds, WhatIsNoRegularFileFailsWithoutWaiting) {
  TemporaryFolder folder("content_bounds");
  const std::string fifo = (folder.Path() / "fifo").string();
  ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
  for (const std::string& path : {fifo, std::string("/dev/zero"), folder.Path().string()}) {
    LoadingWorkpaper workpaper;
    DebugOutputCapture output;
    EXPECT_TRUE(FAILED(workpaper.Load(Wide(path)))) << path;
  }
}

// /proc/self/pagemap tells size 0 yet reads on for 8 bytes per page of the address space.
TEST(LoadingFileBounds, AFileHoldingMoreThanItsSizeFailsAtOnce) {
  LoadingWorkpaper workpaper;
  DebugOutputCapture output;
  EXPECT_TRUE(FAILED(workpaper.Load(u"/proc/self/pagemap")));
  EXPECT_EQ(workpaper.IsBusy(), 0);
}

}  // namespace
