// PersistedValues: the six values a control keeps in a property bag, to make a bag for a load
// and to read back what a save wrote.
#pragma once
#include <ostream>

#include "platform/com/com_ptr.h"
#include "platform/com/persist.h"

struct PersistedValues {
  ULONG cx = 15875;
  ULONG cy = 12912;
  ULONG numRows = 0;
  ULONG numColumns = 0;
  VARIANT_BOOL enabled = VARIANT_TRUE;
  VARIANT_BOOL printPreviewMode = VARIANT_FALSE;
  friend bool operator==(const PersistedValues&, const PersistedValues&) = default;
};
std::ostream& operator<<(std::ostream& out, const PersistedValues& values);

// A property bag holding the values, the counts as VT_UI4 and the flags as VT_BOOL.
ComPtr<IPropertyBag> MakePropertyBag(const PersistedValues& values);
// What the bag holds under the six names (a missing one reads as 0).
PersistedValues ReadPropertyBag(IPropertyBag* bag);
