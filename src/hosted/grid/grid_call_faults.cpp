#include "hosted/grid/grid_call_faults.h"

#include <algorithm>

#include "platform/com/com_error.h"

void GridCallFaults::Fail(std::string_view operation, HRESULT code, int nth) {
  faults_.push_back({std::string(operation), code, std::max(nth, 0)});
}

void GridCallFaults::Enter(std::string_view operation) {
  ++total_;
  ++counts_[operation];
  for (auto it = faults_.begin(); it != faults_.end(); ++it) {
    if (!it->operation.empty() && it->operation != operation) continue;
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
  auto it = counts_.find(operation);
  return it == counts_.end() ? 0 : it->second;
}
