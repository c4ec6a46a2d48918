// A benchmark that cannot host the control stops with the step that failed.
#pragma once
#include <benchmark/benchmark.h>

#include <string>

#include "harness/control_harness.h"

inline bool Hosted(benchmark::State& state, const ControlHarness& control) {
  if (SUCCEEDED(control.Result())) return true;
  state.SkipWithError(("the control cannot be hosted: " + std::string(control.FailedStep()) + " failed").c_str());
  return false;
}
