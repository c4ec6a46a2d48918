/*
 * Exercises the clipboard and movable global memory through Win32-style calls. PutText and
 * ReadText each do a whole open, work and close cycle, so a test calls them while the clipboard is
 * closed. The fixture empties the clipboard and notes the live block count before each test, then
 * empties it again and expects the same count, so a block nobody freed fails the test. The last
 * test works on memory blocks alone and does its own counting.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "platform/win/clipboard.h"

namespace {

// The control's way of putting text on the clipboard: no owner, emptied first, and an empty
// text leaves it empty.
void PutText(const std::string& text) {
  // Nothing has been allocated yet, so a refused open leaves no block to free and keeps the old
  // contents.
  if (!OpenClipboard(nullptr)) return;
  EmptyClipboard();
  if (!text.empty()) {
    // The extra byte holds the terminating null, which ReadText needs to find the end.
    HGLOBAL memory = GlobalAlloc(GMEM_MOVEABLE, text.size() + 1);
    if (char* bytes = static_cast<char*>(GlobalLock(memory))) {
      std::memcpy(bytes, text.c_str(), text.size() + 1);
      GlobalUnlock(memory);
      // On success the block belongs to the clipboard, so it is not freed here. The other branch
      // still owns its block and must free it.
      SetClipboardData(CF_TEXT, memory);
    } else {
      GlobalFree(memory);
    }
  }
  CloseClipboard();
}

std::string ReadText() {
  std::string text;
  // The format check comes first, and a failed open returns without CloseClipboard because nothing
  // was opened. An empty result can therefore mean no text or no access.
  if (!IsClipboardFormatAvailable(CF_TEXT) || !OpenClipboard(nullptr)) return text;
  HANDLE memory = GetClipboardData(CF_TEXT);
  if (const char* bytes = static_cast<const char*>(GlobalLock(memory))) {
    // Copies up to the first null while the block is locked. The handle remains the clipboard's
    // and is not freed.
    text = bytes;
    GlobalUnlock(memory);
  }
  CloseClipboard();
  return text;
}

class WinClipboard : public ::testing::Test {
 protected:
  void SetUp() override {
    ResetClipboard();
    // Taken after the reset, so blocks left on the clipboard earlier are not part of the baseline.
    blocks_ = GlobalLiveCount();
  }
  void TearDown() override {
    ResetClipboard();
    EXPECT_EQ(GlobalLiveCount(), blocks_);
  }
  long blocks_ = 0;
};

TEST_F(WinClipboard, TextRoundTripAndEmptyTextLeavesItEmpty) {
  PutText("1\t2\r\n3\t4");
  EXPECT_TRUE(IsClipboardFormatAvailable(CF_TEXT));
  EXPECT_EQ(ReadText(), "1\t2\r\n3\t4");
  EXPECT_EQ(GlobalLiveCount(), blocks_ + 1);  // the clipboard holds the one block

  PutText("");
  EXPECT_FALSE(IsClipboardFormatAvailable(CF_TEXT));
  EXPECT_EQ(ReadText(), "");
  EXPECT_EQ(GlobalLiveCount(), blocks_);
}

TEST_F(WinClipboard, OpenFailsWhileOpenAndUnderTheSwitch) {
  ASSERT_TRUE(OpenClipboard(nullptr));
  // A second open is refused even with the same null owner; opens do not nest.
  EXPECT_FALSE(OpenClipboard(nullptr));
  EXPECT_TRUE(CloseClipboard());
  EXPECT_FALSE(CloseClipboard());

  PutText("kept");
  SetClipboardOpenFailure(true);
  PutText("lost");  // cannot open: the clipboard is left as it was
  EXPECT_TRUE(IsClipboardFormatAvailable(CF_TEXT));
  // The format check works without opening the clipboard, but ReadText has to open it and so
  // returns an empty string.
  EXPECT_EQ(ReadText(), "");
  SetClipboardOpenFailure(false);
  EXPECT_EQ(ReadText(), "kept");

  HWND gone = CreateStandInWindow(nullptr, {0, 0, 1, 1}, nullptr);
  DestroyWindow(gone);
  // A null owner is accepted, while the handle of a destroyed window is not.
  EXPECT_FALSE(OpenClipboard(gone));
}

TEST_F(WinClipboard, DataOnlyWhileOpenAndOwnershipPassesOnSuccess) {
  HGLOBAL memory = GlobalAlloc(GMEM_MOVEABLE, 4);
  EXPECT_EQ(SetClipboardData(CF_TEXT, memory), nullptr);  // not open: still the caller's
  EXPECT_FALSE(EmptyClipboard());
  EXPECT_EQ(GetClipboardData(CF_TEXT), nullptr);

  ASSERT_TRUE(OpenClipboard(nullptr));
  // No GlobalAlloc returned this handle, so it is refused and the clipboard stays open for the
  // calls below.
  EXPECT_EQ(SetClipboardData(CF_TEXT, LongToHandle(0x7FFF0000)), nullptr);
  EXPECT_EQ(SetClipboardData(CF_TEXT, memory), memory);
  HGLOBAL second = GlobalAlloc(GMEM_MOVEABLE, 4);
  EXPECT_EQ(SetClipboardData(CF_TEXT, second), second);  // frees the block it replaces
  EXPECT_EQ(GlobalSize(memory), 0u);
  EXPECT_EQ(GetClipboardData(CF_TEXT), second);
  EXPECT_EQ(GetClipboardData(2), nullptr);
  // Neither block is freed here: the first went when it was replaced, and the second goes with the
  // reset in TearDown.
  CloseClipboard();
}

// Data that another program left: Unicode text only, a format promised and never rendered.
TEST_F(WinClipboard, UnicodeTextSuppliesNarrowTextAndNullBlocksArePromises) {
  const std::u16string wide = u"Gr\u00FC\u00DFe \u20AC1\u0101";
  // Sized in bytes: 9 UTF-16 units plus the terminator, times 2, is 20.
  HGLOBAL unicode = GlobalAlloc(GMEM_MOVEABLE, (wide.size() + 1) * sizeof(char16_t));
  std::memcpy(GlobalLock(unicode), wide.c_str(), (wide.size() + 1) * sizeof(char16_t));
  GlobalUnlock(unicode);
  ASSERT_TRUE(OpenClipboard(nullptr));
  EmptyClipboard();
  ASSERT_EQ(SetClipboardData(CF_UNICODETEXT, unicode), unicode);
  CloseClipboard();

  EXPECT_TRUE(IsClipboardFormatAvailable(CF_TEXT));
  // U+20AC becomes byte 0x80, and U+0101, which the narrow code page lacks, becomes a question
  // mark. The literal is split because a hex escape would otherwise swallow the following e or 1
  // as another digit.
  EXPECT_EQ(ReadText(),
            "Gr\xFC\xDF"
            "e \x80"
            "1?");
  EXPECT_EQ(GlobalLiveCount(), blocks_ + 2);  // the narrowed block is kept beside the Unicode one
  EXPECT_EQ(ReadText(),
            "Gr\xFC\xDF"
            "e \x80"
            "1?");
  EXPECT_EQ(GlobalLiveCount(), blocks_ + 2);

  ASSERT_TRUE(OpenClipboard(nullptr));
  EmptyClipboard();
  EXPECT_EQ(GlobalLiveCount(), blocks_);
  // A null block announces the format without data: the set call returns null, reads give null,
  // yet both formats count as available afterwards.
  EXPECT_EQ(SetClipboardData(CF_UNICODETEXT, nullptr), nullptr);
  EXPECT_EQ(GetClipboardData(CF_TEXT), nullptr);
  EXPECT_EQ(SetClipboardData(CF_TEXT, nullptr), nullptr);
  EXPECT_EQ(GetClipboardData(CF_TEXT), nullptr);
  CloseClipboard();
  EXPECT_TRUE(IsClipboardFormatAvailable(CF_TEXT));
  EXPECT_TRUE(IsClipboardFormatAvailable(CF_UNICODETEXT));
}

TEST(WinGlobalMemory, BlocksLockAndFreeThroughTheirHandles) {
  long blocks = GlobalLiveCount();
  HGLOBAL memory = GlobalAlloc(GMEM_MOVEABLE, 3);
  EXPECT_EQ(GlobalSize(memory), 3u);
  auto* bytes = static_cast<BYTE*>(GlobalLock(memory));
  ASSERT_NE(bytes, nullptr);
  // The OR is 0 only if all three bytes are, so the block starts zeroed.
  EXPECT_EQ(bytes[0] | bytes[1] | bytes[2], 0);
  EXPECT_EQ(GlobalLock(memory), bytes);
  // Two locks were taken: the first unlock leaves one and returns true, the second reaches zero
  // and returns false.
  EXPECT_TRUE(GlobalUnlock(memory));  // still locked once
  EXPECT_FALSE(GlobalUnlock(memory));
  EXPECT_FALSE(GlobalUnlock(memory));

  HGLOBAL empty = GlobalAlloc(GMEM_MOVEABLE, 0);
  // A block of size 0 has a handle to free but no bytes to lock.
  EXPECT_EQ(GlobalLock(empty), nullptr);

  EXPECT_EQ(GlobalFree(memory), nullptr);
  EXPECT_EQ(GlobalFree(empty), nullptr);
  // GlobalFree returns null on success and the handle itself on failure, here because the block is
  // already gone.
  EXPECT_EQ(GlobalFree(memory), memory);
  EXPECT_EQ(GlobalLock(memory), nullptr);
  EXPECT_EQ(GlobalLiveCount(), blocks);
}

}  // namespace
