// Two pieces of work at once: one on the caller's thread, one on a second thread that is joined
// before the call returns, so that nothing runs on after it.
//
// A new thread is mostly placed on its creator's CPU, and the two then share that CPU until the
// scheduler moves one of them, which under load may take longer than the work: the second
// thread therefore leaves the CPU the caller runs on before it starts its work.
#pragma once
#include <functional>

// Whether the process may run on more than the CPU the caller runs on: with one CPU a second
// thread only adds its own cost.
bool AnotherCpuAllowed();

// Runs aside on a second thread while here runs on the caller's, and returns once both have
// ended. When no thread can be had, aside runs first and here after it. An exception of aside
// is thrown again once both have ended.
void RunBeside(const std::function<void()>& aside, const std::function<void()>& here);
