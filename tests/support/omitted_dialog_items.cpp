/*
 * Marks the listed ids as omitted, then resets omissions without naming ids, so lifetimes should
 * not overlap.
 */
#include "support/omitted_dialog_items.h"

#include "platform/win/dialog.h"

OmittedDialogItems::OmittedDialogItems(const std::vector<int>& ids) {
  for (int id : ids) SetDialogItemOmitted(id, true);
}

OmittedDialogItems::~OmittedDialogItems() { ResetDialogItemOmissions(); }
