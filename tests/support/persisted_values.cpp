/*
 * Writes the six values to a property bag and reads them back through one shared table of names
 * and types. Both directions walk that table by index, passing the counts and the flags through
 * two separate arrays.
 */
#include "support/persisted_values.h"

#include <gtest/gtest.h>

#include "platform/com/variant.h"
#include "support/com_testing.h"

namespace {

struct NamedValue {
  const char16_t* name;
  VARTYPE type;
};
// The order matters: entries 0 to 3 pair with counts[i], 4 and 5 with flags[i - 4], so Enabled, at
// 4, is flags[0].
constexpr NamedValue kNames[] = {{u"_cx", VT_UI4},        {u"_cy", VT_UI4},      {u"NumRows", VT_UI4},
                                 {u"NumColumns", VT_UI4}, {u"Enabled", VT_BOOL}, {u"PrintPreviewMode", VT_BOOL}};

}  // namespace

ComPtr<IPropertyBag> MakePropertyBag(const PersistedValues& values) {
  ComPtr<IPropertyBag> bag;
  EXPECT_EQ(CreateMemoryPropertyBag(bag.put()), S_OK);
  const ULONG counts[] = {values.cx, values.cy, values.numRows, values.numColumns};
  const VARIANT_BOOL flags[] = {values.enabled, values.printPreviewMode};
  for (int i = 0; i < 6; ++i) {
    variant_t value;
    value.vt = kNames[i].type;
    if (i < 4)
      value.ulVal = counts[i];
    else
      value.boolVal = flags[i - 4];
    EXPECT_EQ(bag->Write(kNames[i].name, &value), S_OK);
  }
  return bag;
}

PersistedValues ReadPropertyBag(IPropertyBag* bag) {
  ULONG counts[4] = {};
  VARIANT_BOOL flags[2] = {};
  for (int i = 0; i < 6; ++i) {
    variant_t value;
    // A failed read leaves the slot at 0, so a missing Enabled comes back as VARIANT_FALSE, unlike
    // the struct's default of VARIANT_TRUE.
    if (FAILED(bag->Read(kNames[i].name, &value, nullptr))) continue;
    EXPECT_EQ(value.vt, kNames[i].type) << Narrow(kNames[i].name);
    if (i < 4)
      counts[i] = value.ulVal;
    else
      flags[i - 4] = value.boolVal;
  }
  return {counts[0], counts[1], counts[2], counts[3], flags[0], flags[1]};
}

std::ostream& operator<<(std::ostream& out, const PersistedValues& v) {
  return out << "{_cx " << v.cx << ", _cy " << v.cy << ", NumRows " << v.numRows << ", NumColumns " << v.numColumns
             << ", Enabled " << v.enabled << ", PrintPreviewMode " << v.printPreviewMode << "}";
}
