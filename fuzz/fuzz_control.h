// FuzzControl: the harness's activated control, hosted once for the whole fuzzing run; a run
// that cannot host it aborts, since nothing can be fuzzed without it. Debugger output and
// message boxes go nowhere, so a run prints only what the fuzzer itself reports.
#pragma once
#include <cstdlib>

#include "control/tabvine_ctl.h"
#include "harness/control_harness.h"
#include "platform/win/output_sinks.h"

class FuzzControl {
 public:
  FuzzControl() : harness_(QuietHarness()) {
    if (FAILED(harness_.Result())) std::abort();
  }

  ITabvine* operator->() const { return harness_.Control(); }
  CTabvineCtl& Object() const { return *static_cast<CTabvineCtl*>(harness_.Control()); }
  HRESULT SetContent(std::u16string_view text) const { return harness_.SetContent(text); }

 private:
  static ControlHarness::Options QuietHarness() {
    SetDebugOutputSink([](std::u16string_view) {});
    SetMessageBoxSink([](HWND, std::u16string_view, std::u16string_view, UINT) { return IDOK; });
    return {};
  }

  ControlHarness harness_;
};
