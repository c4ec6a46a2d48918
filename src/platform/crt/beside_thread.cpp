#include "platform/crt/beside_thread.h"

#include <sched.h>

#include <exception>
#include <optional>
#include <system_error>
#include <thread>

namespace {

// The CPUs the process may run on, but the one the caller runs on; nothing when there are
// none or they cannot be told.
std::optional<cpu_set_t> OtherAllowedCpus() {
  cpu_set_t cpus;
  CPU_ZERO(&cpus);
  if (::sched_getaffinity(0, sizeof cpus, &cpus) != 0) return std::nullopt;
  const int current = ::sched_getcpu();
  if (current >= 0 && current < CPU_SETSIZE) CPU_CLR(current, &cpus);
  if (CPU_COUNT(&cpus) == 0) return std::nullopt;
  return cpus;
}

}  // namespace

bool AnotherCpuAllowed() { return OtherAllowedCpus().has_value(); }

std::jthread ThreadBeside(std::function<void()> work) {
  const std::optional<cpu_set_t> elsewhere = OtherAllowedCpus();
  return std::jthread([elsewhere, work = std::move(work)] {
    if (elsewhere) ::sched_setaffinity(0, sizeof *elsewhere, &*elsewhere);  // a mere wish: failing, it runs anyway
    work();
  });
}

void RunBeside(const std::function<void()>& aside, const std::function<void()>& here) {
  std::exception_ptr asideFailure;
  {
    std::jthread second;
    try {
      second = ThreadBeside([&] {
        try {
          aside();
        } catch (...) {
          asideFailure = std::current_exception();
        }
      });
    } catch (const std::system_error&) {
      aside();
    }
    here();
  }
  if (asideFailure) std::rethrow_exception(asideFailure);
}
