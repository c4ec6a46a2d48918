/*
 * Converts attribute texts to integers, cell types and flags, comparing tree text in place where
 * it can and widening it to UTF-16 for the other conversions.
 */
#include "model/content_element.h"

#include "model/key_constants.h"
#include "platform/com/com_error.h"

LONG ToLong(std::u16string_view text) {
  LONG value = 0;
  ThrowIfFailed(VarI4FromStr(text, &value));
  return value;
}

LONG ToLongOfWidened(std::string_view text) {
  return ReadWidened(text, [](std::u16string_view wide) { return ToLong(wide); });
}

LONG CellTypeOf(std::string_view text) {
  if (text.empty()) return kTypeNone;  // as ParseCode answers an empty text: no name is empty
  const auto& names = Keys().cellTypeNames;
  for (size_t code = 0; code < names.size(); ++code)
    if (IsKey(text, names[code])) return static_cast<LONG>(code);
  // No exact match: ParseCellType decides.
  return ParseCellType(TreeTextBstr(text));
}

bool FlagOf(std::string_view text, bool defaultValue) {
  if (!kFastPaths) return ParseFlag(TreeTextBstr(text), defaultValue);
  if (IsKey(text, Keys().flagTrue)) return true;
  if (IsKey(text, Keys().flagFalse)) return false;
  // Any text but the two keys, an absent attribute's included, yields the caller's default.
  return defaultValue;
}
