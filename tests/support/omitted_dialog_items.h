// OmittedDialogItems: leaves dialog items out of the dialogs created while it lives, so a test
// sees a control whose grid or printer is missing.
#pragma once
#include <vector>

class OmittedDialogItems {
 public:
  explicit OmittedDialogItems(const std::vector<int>& ids);
  ~OmittedDialogItems();
  OmittedDialogItems(const OmittedDialogItems&) = delete;
  OmittedDialogItems& operator=(const OmittedDialogItems&) = delete;
};
