#include "model/key_constants.h"

#include <string>

const KeyConstants& Keys() {
  static const KeyConstants keys;
  return keys;
}

namespace {
// Builds the table while the module loads, before any control or test can ask for it.
[[maybe_unused]] const KeyConstants& builtAtLoad = Keys();
}  // namespace

bstr_t NumberedKey(const bstr_t& prefix, LONG number) {
  std::u16string key(prefix.view());
  for (char digit : std::to_string(number)) key += static_cast<char16_t>(digit);
  return bstr_t(key);
}
