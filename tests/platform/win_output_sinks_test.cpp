/*
 * Checks that debug output and message boxes go to replaceable sinks. A capture object installs
 * its sink when constructed and puts the previous one back when destroyed, so its scope decides
 * who receives a call.
 */
#include <gtest/gtest.h>

#include "platform/win/output_sinks.h"
#include "support/capture.h"

namespace {

TEST(WinOutputSinks, DebugOutputIsCapturedOneRecordPerCallExactlyAsGiven) {
  DebugOutputCapture capture;
  OutputDebugString(u"Could not create vsflexgrid.");
  OutputDebugString(u"line\r\n");
  OutputDebugString(u"");
  OutputDebugString(nullptr);
  OutputDebugStringA("caf\xE9 \x80");  // narrow text is the ANSI code page
  // A null string is recorded as an empty one, so five calls give five records. Byte 0xE9 widens
  // to U+00E9 and 0x80 to U+20AC.
  EXPECT_EQ(capture.Records(),
            (std::vector<std::u16string>{u"Could not create vsflexgrid.", u"line\r\n", u"", u"", u"caf\u00E9 \u20AC"}));
}

TEST(WinOutputSinks, MessageBoxesAreCapturedAndAnswered) {
  HWND owner = CreateStandInWindow(nullptr, {0, 0, 1, 1}, nullptr);
  MessageBoxCapture capture;
  EXPECT_EQ(MessageBox(owner, u"Grid: Dlg Item not found!", u"ERROR", MB_OK), IDOK);
  EXPECT_EQ(MessageBox(nullptr, nullptr, nullptr, 0x30), IDOK);
  ASSERT_EQ(capture.Records().size(), 2u);
  EXPECT_EQ(capture.Records()[0].owner, owner);
  EXPECT_EQ(capture.Records()[0].text, u"Grid: Dlg Item not found!");
  EXPECT_EQ(capture.Records()[0].caption, u"ERROR");
  EXPECT_EQ(capture.Records()[0].type, MB_OK);
  EXPECT_EQ(capture.Records()[1].text, u"");
  EXPECT_EQ(capture.Records()[1].type, 0x30u);
  DestroyWindow(owner);
}

TEST(WinOutputSinks, NestedCapturesRestoreTheSinkBeforeThem) {
  DebugOutputCapture outer;
  {
    DebugOutputCapture inner;
    // The argument is the answer that each captured box returns.
    MessageBoxCapture cancel(2);
    OutputDebugString(u"inner");
    EXPECT_EQ(MessageBox(nullptr, u"?", u"", MB_OK), 2);
    EXPECT_EQ(inner.Records().size(), 1u);
  }
  OutputDebugString(u"outer");
  // The inner text never reached the outer capture, which receives output again once the block
  // ends.
  EXPECT_EQ(outer.Records(), (std::vector<std::u16string>{u"outer"}));
}

TEST(WinOutputSinks, DefaultSinksWriteLinesToStandardError) {
  // Null selects the default sink, which writes to standard error.
  SetDebugOutputSink(nullptr);
  SetMessageBoxSink(nullptr);
  ::testing::internal::CaptureStderr();
  OutputDebugString(u"caf\u00E9");
  int answer = MessageBox(nullptr, u"text", u"caption", MB_OK);
  std::string written = ::testing::internal::GetCapturedStderr();
  EXPECT_EQ(answer, IDOK);
  // Text is written as UTF-8 with a newline added, and the box is answered with IDOK.
  EXPECT_EQ(written, "caf\xC3\xA9\n[caption] text\n");
}

}  // namespace
