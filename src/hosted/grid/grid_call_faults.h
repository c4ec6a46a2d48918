// Fault injection for the grid's operations, so that the control's failure paths can be tried.
//
// Every call of an IGridControl member is counted under the member's name ("PutGridRowCount",
// "GridSelect"). A fault names an operation (the empty name: any operation) and either fails every
// call of it (nth 0) or only the nth call counted from the moment it was armed, once. A failing
// call raises ComError with the chosen code before it does anything.
#pragma once
#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "platform/com/fast_paths.h"
#include "platform/com/hresult.h"

class GridCallFaults final {
 public:
  GridCallFaults() = default;
  // The recent counters point into this object's own map.
  GridCallFaults(const GridCallFaults&) = delete;
  GridCallFaults& operator=(const GridCallFaults&) = delete;

  void Fail(std::string_view operation, HRESULT code, int nth);
  void Clear() { faults_.clear(); }

  // Counts the call; raises ComError when an armed fault hits it. Inline, as every grid call
  // passes here: a load makes some millions of them, nearly always of a name counted moments
  // before and with nothing armed.
  void Enter(std::string_view operation) {
    ++total_;
    ++CallsOf(operation);
    if (!faults_.empty()) Strike(operation);
  }
  // Calls counted so far of the operation; of all operations for the empty name.
  long Count(std::string_view operation) const;

 private:
  struct Fault {
    std::string operation;
    HRESULT code;
    int remaining;  // calls until it hits; 0 for every call
  };
  // The counters of recently called names by their address, ahead of the map.
  struct Recent {
    const char* where = nullptr;
    long* calls = nullptr;
  };

  long& CallsOf(std::string_view operation) {
    Recent& recent = recent_[reinterpret_cast<uintptr_t>(operation.data()) / 8 % recent_.size()];
    return kFastPaths && recent.where == operation.data() ? *recent.calls : Remember(recent, operation);
  }
  long& Remember(Recent& recent, std::string_view operation);
  void Strike(std::string_view operation);

  std::vector<Fault> faults_;
  // Keyed by where the name is stored: the members pass their own __func__, so one name has
  // one address and counting a call hashes no text. Count adds up the entries of a name.
  struct Counted {
    std::string_view operation;
    long calls = 0;
  };
  std::unordered_map<const char*, Counted> counts_;
  // Room for every member's name, so that the names a load alternates between rarely share a slot.
  std::array<Recent, 256> recent_{};
  long total_ = 0;
};
