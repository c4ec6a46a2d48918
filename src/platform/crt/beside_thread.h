// Two pieces of work at once: one on the caller's thread, one on a second thread that is joined
// before the call returns, so that nothing runs on after it.
//
// A new thread is mostly placed on its creator's CPU, and the two then share that CPU until the
// scheduler moves one of them, which under load may take longer than the work: the second
// thread therefore leaves the CPU the caller runs on before it starts its work.
#pragma once
#include <functional>
#include <thread>

// Whether the process may run on more than the CPU the caller runs on: with one CPU a second
// thread only adds its own cost.
bool AnotherCpuAllowed();

// A thread for work beside the caller's, which leaves the caller's CPU before the work starts;
// it is joined at the latest when destroyed. Raises std::system_error when no thread can be had.
std::jthread ThreadBeside(std::function<void()> work);

// Runs aside on a second thread while here runs on the caller's, and returns once both have
// ended. When no thread can be had, aside runs first and here after it. An exception of aside
// is thrown again once both have ended.
void RunBeside(const std::function<void()>& aside, const std::function<void()>& here);
