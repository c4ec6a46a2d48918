// PerformanceTracker: the control's tracker switch and its report.
//
// No operation of the control records into the tracker, so its report is always the same two
// lines, "<FunctionSpecs>" and "</FunctionSpecs>"; the switch only decides whether the report
// is written at all. The report goes through a text-mode file, which turns its CR LF into
// CR CR LF: the file is exactly 34 bytes and replaces whatever the file held.
#pragma once
#include <string_view>

#include "platform/base/types.h"

class PerformanceTracker final {
 public:
  virtual ~PerformanceTracker() = default;

  BYTE IsEnabled() const { return enabled_; }
  void SetEnabled(bool enabled) { enabled_ = enabled ? 1 : 0; }

  // Writes the report when enabled; a file that cannot be opened is passed over in silence.
  void WriteTrackingInfo(std::string_view narrowFileName) const;

 private:
  BYTE enabled_ = 0;
};
