// The debug copy of loaded content: switched by the registry value "SaveVinetab", written to
// "Vinetab.xml" in the current directory as narrow text with CR LF line ends.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "platform/com/class_table.h"
#include "platform/registry/registry.h"
#include "support/capture.h"
#include "support/com_testing.h"
#include "support/content_files.h"
#include "support/file_bytes.h"
#include "support/loading_workpaper.h"
#include "support/temporary_folder.h"
#include "support/working_folder.h"

namespace {

namespace fs = std::filesystem;

// TearDown removes the parent key Software\Dravek, so a key used here must stay below it or its
// values would reach the next test.
constexpr const char16_t* kKey = u"Software\\Dravek\\Tabvine";
// Holds two bare line feeds and one CR LF; the bytes expected of the exact copy, and the 17
// characters up to the first '>' compared elsewhere, depend on this text.
constexpr std::u16string_view kSmallContent =
    u"<G NC='1' NR='1'>\n<O/>\n<Cols><C N='0'/></Cols>\r\n<Rows><R N='0'/></Rows></G>";

// Runs in a folder of its own as the current directory, with the registry key removed
// afterwards.
class DebugCopy : public testing::Test {
 protected:
  void TearDown() override { RegDeleteTree(HKEY_CURRENT_USER, u"Software\\Dravek"); }

  // Writes the bytes unchanged under the given type, so a case can pair a type with a length that
  // does not belong to it.
  static void SetValue(DWORD type, const std::vector<BYTE>& data) {
    HKEY key = nullptr;
    ASSERT_EQ(RegCreateKeyEx(HKEY_CURRENT_USER, kKey, 0, nullptr, 0, KEY_ALL_ACCESS, nullptr, &key, nullptr),
              ERROR_SUCCESS);
    ASSERT_EQ(RegSetValueEx(key, u"SaveVinetab", 0, type, data.data(), static_cast<DWORD>(data.size())), ERROR_SUCCESS);
    RegCloseKey(key);
  }
  static void SetSwitch() { SetValue(REG_DWORD, {1, 0, 0, 0}); }

  fs::path CopyPath() const { return folder_.Path() / "Vinetab.xml"; }
  std::string CopyBytes() const { return FileBytes(CopyPath()); }

  TemporaryFolder folder_{"debug_copy"};
  // Takes its path from folder_, so it must be declared after it; destruction then runs in reverse
  // and ends this object while folder_ still exists.
  WorkingFolder inFolder_{folder_.Path()};
  LoadingWorkpaper workpaper_;
};

TEST_F(DebugCopy, TheValueReadAsFourBytesDecides) {
  struct Case {
    const char* what;
    DWORD type;
    std::vector<BYTE> data;
    bool copied;
  };
  // The four bytes must make exactly 1, low byte first: 1,1,0,0 is 257 and switches nothing on,
  // and neither does '1', which is 0x31. The single byte 01 does, so the bytes a shorter value
  // leaves out count as zero.
  const Case cases[] = {
      {"REG_DWORD 1", REG_DWORD, {1, 0, 0, 0}, true},
      {"REG_BINARY 01", REG_BINARY, {1}, true},
      {"REG_SZ \"1\" reads 0x31", REG_SZ, {'1', 0, 0, 0}, false},
      {"REG_DWORD 0", REG_DWORD, {0, 0, 0, 0}, false},
      {"REG_DWORD 257", REG_DWORD, {1, 1, 0, 0}, false},
      {"five bytes do not fit the buffer", REG_BINARY, {1, 0, 0, 0, 0}, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // A copy left by an earlier case would hide a missing one; removing a file that is not there
    // is no error.
    fs::remove(CopyPath());
    SetValue(c.type, c.data);
    ASSERT_EQ(Hr{workpaper_.Load(kSmallContent)}, Hr{S_OK});
    EXPECT_EQ(fs::exists(CopyPath()), c.copied);
  }
}

TEST_F(DebugCopy, WithoutTheKeyOrTheValueThereIsNoCopyAndNoMessage) {
  DebugOutputCapture output;
  ASSERT_EQ(Hr{workpaper_.Load(kSmallContent)}, Hr{S_OK});
  HKEY key = nullptr;
  ASSERT_EQ(RegCreateKeyEx(HKEY_CURRENT_USER, kKey, 0, nullptr, 0, KEY_ALL_ACCESS, nullptr, &key, nullptr),
            ERROR_SUCCESS);
  RegCloseKey(key);
  ASSERT_EQ(Hr{workpaper_.Load(kSmallContent)}, Hr{S_OK});
  EXPECT_FALSE(fs::exists(CopyPath()));
  EXPECT_TRUE(output.Records().empty());
  // Zero needs both this test's handle and those of the two loads to be closed.
  EXPECT_EQ(RegOpenHandleCount(), 0U);
}

TEST_F(DebugCopy, HoldsExactlyTheTextWithCarriageReturnsBeforeLineFeeds) {
  SetSwitch();
  ASSERT_EQ(Hr{workpaper_.Load(kSmallContent)}, Hr{S_OK});
  // Each line feed gets a carriage return even if it already has one, so the CR LF of the content
  // ends as CR CR LF.
  EXPECT_EQ(CopyBytes(), "<G NC='1' NR='1'>\r\n<O/>\r\n<Cols><C N='0'/></Cols>\r\r\n<Rows><R N='0'/></Rows></G>");
}

TEST_F(DebugCopy, HoldsTheFileNameWhenTheContentWasGivenByName) {
  SetSwitch();
  const std::string path = ContentPath("quarterly.xml");
  ASSERT_EQ(Hr{workpaper_.Load(std::u16string(path.begin(), path.end()))}, Hr{S_OK});
  EXPECT_EQ(CopyBytes(), path);
}

TEST_F(DebugCopy, IsNarrowTextInTheAnsiCodePage) {
  SetSwitch();
  DebugOutputCapture output;
  workpaper_.Load(u"<G Name='Caf\u00e9 \u0101'/>");
  // U+00E9 becomes the one byte E9 and U+0101 a question mark. The space after \xe9 also ends the
  // hex escape.
  EXPECT_EQ(CopyBytes(), "<G Name='Caf\xe9 ?'/>");
}

TEST_F(DebugCopy, IsWrittenAlsoForContentThatFailsAfterParsing) {
  SetSwitch();
  DebugOutputCapture output;
  EXPECT_EQ(Hr{workpaper_.Load(u"<G")}, Hr{E_POINTER});
  EXPECT_EQ(CopyBytes(), "<G");
}

TEST_F(DebugCopy, IsNotWrittenWhenTheDocumentCannotBeCreated) {
  SetSwitch();
  SetCreationFailure(u"MSXML2.DOMDocument", E_OUTOFMEMORY);
  DebugOutputCapture output;
  EXPECT_EQ(Hr{workpaper_.Load(kSmallContent)}, Hr{E_FAIL});
  ClearCreationFailures();
  EXPECT_FALSE(fs::exists(CopyPath()));
}

TEST_F(DebugCopy, ReplacesAnEarlierCopy) {
  SetSwitch();
  // Much longer than the new copy of 78 bytes, so writing over it without cutting it off would
  // leave a tail of x and fail the size check.
  std::ofstream(CopyPath(), std::ios::binary) << std::string(4000, 'x');
  ASSERT_EQ(Hr{workpaper_.Load(kSmallContent)}, Hr{S_OK});
  EXPECT_EQ(CopyBytes().substr(0, 17), "<G NC='1' NR='1'>");
  EXPECT_LT(CopyBytes().size(), 100U);
}

TEST_F(DebugCopy, IsNotWrittenThroughASymbolicLink) {
  SetSwitch();
  const fs::path target = folder_.Path() / "elsewhere.txt";
  std::ofstream(target, std::ios::binary) << "keep";
  fs::create_symlink(target, CopyPath());
  ASSERT_EQ(Hr{workpaper_.Load(kSmallContent)}, Hr{S_OK});
  EXPECT_EQ(FileBytes(target), "keep");
}

TEST_F(DebugCopy, ReplacesAHardLinkInsteadOfWritingThroughIt) {
  SetSwitch();
  const fs::path target = folder_.Path() / "elsewhere.txt";
  std::ofstream(target, std::ios::binary) << "keep";
  fs::create_hard_link(target, CopyPath());
  ASSERT_EQ(Hr{workpaper_.Load(kSmallContent)}, Hr{S_OK});
  EXPECT_EQ(FileBytes(target), "keep");
  EXPECT_EQ(CopyBytes().substr(0, 17), "<G NC='1' NR='1'>");
  // One link left means that the name now belongs to a new file, while target keeps the old one.
  EXPECT_EQ(fs::hard_link_count(CopyPath()), 1U);
}

// A backslash is a character of a directory's name, not a way into another directory.
TEST_F(DebugCopy, IsWrittenIntoADirectoryWhoseNameHoldsABackslash) {
  SetSwitch();
  // This real directory is where a write would land if the backslash in the first name were taken
  // as a separator; the second name would lead to the parent of the test's folder.
  fs::create_directories(folder_.Path() / "w" / "sub");
  for (const char* name : {"w\\sub", "x\\..\\.."}) {
    const fs::path directory = folder_.Path() / name;
    fs::create_directory(directory);
    fs::current_path(directory);
    ASSERT_EQ(Hr{workpaper_.Load(kSmallContent)}, Hr{S_OK});
    EXPECT_TRUE(fs::exists(directory / "Vinetab.xml")) << name;
  }
  EXPECT_FALSE(fs::exists(folder_.Path() / "w" / "sub" / "Vinetab.xml"));
  EXPECT_FALSE(fs::exists(folder_.Path().parent_path() / "Vinetab.xml"));
  EXPECT_FALSE(fs::exists(CopyPath()));
}

TEST_F(DebugCopy, IsNotWrittenFromADirectoryOf260CharactersOrMore) {
  SetSwitch();
  const fs::path middle = folder_.Path() / std::string(200, 'd');
  // Keeps the subtraction below from wrapping: with 249 characters, rest is still 9.
  ASSERT_LT(middle.string().size(), 250U);
  // The last 1 is the separator: a middle of 230 characters gives 28, and 230 + 1 + 28 = 259, the
  // longest directory that gets a copy. tooLong has 260.
  const size_t rest = 259 - middle.string().size() - 1;
  const fs::path longest = middle / std::string(rest, 'e');
  const fs::path tooLong = middle / std::string(rest + 1, 'e');
  ASSERT_EQ(longest.string().size(), 259U);
  for (const fs::path& directory : {longest, tooLong}) {
    fs::create_directories(directory);
    fs::current_path(directory);
    ASSERT_EQ(Hr{workpaper_.Load(kSmallContent)}, Hr{S_OK});
  }
  EXPECT_TRUE(fs::exists(longest / "Vinetab.xml"));
  EXPECT_FALSE(fs::exists(tooLong / "Vinetab.xml"));
}

}  // namespace
