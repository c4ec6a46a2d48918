/*
 * Writes a fixed report without measurements, and only while the tracker is enabled.
 */
#include "exchange/performance_tracker.h"

#include "platform/crt/text_file.h"

void PerformanceTracker::WriteTrackingInfo(std::string_view narrowFileName) const {
  if (!enabled_) return;
  WriteTextFile(narrowFileName, "<FunctionSpecs>\r\n</FunctionSpecs>");
}
