// Fault injection for the grid's operations, so that the control's failure paths can be tried.
//
// Every call of an IGridControl member is counted under the member's name ("PutGridRowCount",
// "GridSelect"). A fault names an operation (the empty name: any operation) and either fails every
// call of it (nth 0) or only the nth call counted from the moment it was armed, once. A failing
// call raises ComError with the chosen code before it does anything.
#pragma once
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "platform/com/hresult.h"

class GridCallFaults {
 public:
  void Fail(std::string_view operation, HRESULT code, int nth);
  void Clear() { faults_.clear(); }

  // Counts the call; raises ComError when an armed fault hits it.
  void Enter(std::string_view operation);
  // Calls counted so far of the operation; of all operations for the empty name.
  long Count(std::string_view operation) const;

 private:
  struct Fault {
    std::string operation;
    HRESULT code;
    int remaining;  // calls until it hits; 0 for every call
  };

  std::vector<Fault> faults_;
  std::unordered_map<std::string_view, long> counts_;  // names are the members' literals
  long total_ = 0;
};
