/*
 * Counts calls by the address of the operation's name and raises armed faults. Remember fills the
 * cache slot that Enter tries first, and Strike runs only while faults are armed.
 */
#include "hosted/grid/grid_call_faults.h"

#include <algorithm>

#include "platform/com/com_error.h"

void GridCallFaults::Fail(std::string_view operation, HRESULT code, int nth) {
  faults_.push_back({std::string(operation), code, std::max(nth, 0)});
}

void GridCallFaults::Strike(std::string_view operation) {
  for (auto it = faults_.begin(); it != faults_.end(); ++it) {
    if (!it->operation.empty() && it->operation != operation) continue;
    // A remaining of 3 counts down to 0 on the third matching call, which raises. The code is
    // copied first because erase destroys the fault, and raising ends the walk before the erased
    // iterator is used again.
    HRESULT code = it->code;
    if (it->remaining == 0) IssueError(code);
    if (--it->remaining == 0) {
      faults_.erase(it);
      IssueError(code);
    }
  }
}

long GridCallFaults::Count(std::string_view operation) const {
  if (operation.empty()) return total_;
  long calls = 0;
  for (const auto& [where, counted] : counts_)
    if (counted.operation == operation) calls += counted.calls;
  return calls;
}

// Map nodes never move, so a counter's address stays good while the map lives.
long& GridCallFaults::Remember(Recent& recent, std::string_view operation) {
  Counted& counted = counts_[operation.data()];
  counted.operation = operation;
  recent = {operation.data(), &counted.calls};
  return counted.calls;
}
