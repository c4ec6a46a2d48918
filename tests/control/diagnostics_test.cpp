// The diagnostics members: the load timing's start value, the tracker switch with its report,
// and the formula self-test.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "platform/crt/utf8.h"
#include "support/activated_control.h"
#include "support/com_testing.h"
#include "support/file_bytes.h"
#include "support/temporary_folder.h"

namespace {

constexpr std::string_view kReport = "<FunctionSpecs>\r\r\n</FunctionSpecs>";

TEST(Diagnostics, TrackerSwitchAndReport) {
  TemporaryFolder folder("tracker");
  const std::filesystem::path report = folder.Path() / "report.txt";
  const bstr_t name(Utf8ToUtf16(report.string()));
  ActivatedControl control;

  struct Step {
    LONG put;  // the value put on EnabledTracker
    LONG answered;
    const char* before;  // the file's bytes before WriteTrackingInfo; nullptr: no file
    std::string_view after;  // its bytes afterwards; empty: no file
  };
  const Step steps[] = {
      {0, 0, nullptr, ""},  // disabled: no file is made
      {0, 0, "kept", "kept"},  // disabled: an existing file is untouched
      {5, 1, "a much longer text than the report", kReport},  // replaced whole
      {-1, 1, nullptr, kReport},
      {1, 1, nullptr, kReport},  // again the same bytes: nothing accumulates
  };
  LONG answered = -1;
  ASSERT_EQ(control->get_EnabledTracker(&answered), S_OK);
  EXPECT_EQ(answered, 0);
  for (const Step& step : steps) {
    SCOPED_TRACE(step.put);
    if (step.before) {
      std::filesystem::remove(report);
      std::ofstream(report, std::ios::binary) << step.before;
    }
    ASSERT_EQ(control->put_EnabledTracker(step.put), S_OK);
    ASSERT_EQ(control->get_EnabledTracker(&answered), S_OK);
    EXPECT_EQ(answered, step.answered);
    EXPECT_EQ(Hr(control->WriteTrackingInfo(name.raw())), Hr(S_OK));
    if (step.after.empty()) {
      EXPECT_FALSE(std::filesystem::exists(report));
    } else {
      EXPECT_EQ(FileBytes(report), step.after);
      EXPECT_EQ(FileBytes(report).size(), step.after == kReport ? 34u : step.after.size());
    }
  }
}

TEST(Diagnostics, ReportThatCannotBeWrittenStillAnswersSuccess) {
  TemporaryFolder folder("tracker");
  ActivatedControl control;
  ASSERT_EQ(control->put_EnabledTracker(1), S_OK);
  const bstr_t missing(Utf8ToUtf16((folder.Path() / "no-such-folder" / "report.txt").string()));
  EXPECT_EQ(Hr(control->WriteTrackingInfo(missing.raw())), Hr(S_OK));
  EXPECT_EQ(Hr(control->WriteTrackingInfo(nullptr)), Hr(S_OK));
  EXPECT_TRUE(std::filesystem::is_empty(folder.Path()));
}

TEST(Diagnostics, SelfTestAndTimingOnAFreshControl) {
  ActivatedControl control;
  EXPECT_EQ(Hr(control->RunTests()), Hr(S_OK));
  LONG time = 0;
  ASSERT_EQ(control->get_ExecutionTime(&time), S_OK);
  EXPECT_EQ(time, -1);
  EXPECT_EQ(Hr(control.Load(u"")), Hr(E_FAIL));
  ASSERT_EQ(control->get_ExecutionTime(&time), S_OK);
  EXPECT_EQ(time, -1);
}

}  // namespace
