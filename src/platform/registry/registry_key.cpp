/*
 * Holds registry keys in memory and matches names by their folded form. Subkeys sit in a map under
 * that form, while values sit in a vector that Value scans from the front; SetValue and
 * RemoveValue turn the pointer it returns into an index. Changing the values can therefore
 * invalidate pointers obtained from Value.
 */
#include "platform/registry/registry_key.h"

#include <algorithm>

namespace {

char16_t FoldChar(char16_t c) {
  if (c >= u'a' && c <= u'z') return static_cast<char16_t>(c - 0x20);
  // 0xE9 becomes 0xC9. 0xF7 is the division sign, and 0xD7, the multiplication sign, is not its
  // capital.
  if (c >= 0xE0 && c <= 0xFE && c != 0xF7) return static_cast<char16_t>(c - 0x20);
  return c;
}

}  // namespace

std::u16string FoldRegistryName(std::u16string_view name) {
  std::u16string folded(name);
  std::transform(folded.begin(), folded.end(), folded.begin(), FoldChar);
  return folded;
}

RegistryKey* RegistryKey::Subkey(std::u16string_view name) const {
  const auto found = subkeys_.find(FoldRegistryName(name));
  return found == subkeys_.end() ? nullptr : found->second.get();
}

RegistryKey& RegistryKey::CreateSubkey(std::u16string_view name, bool* created) {
  // operator[] puts in a null slot when the name is missing, so null means new, and created must
  // be set before the slot is filled.
  auto& slot = subkeys_[FoldRegistryName(name)];
  if (created) *created = slot == nullptr;
  if (!slot) slot = std::make_unique<RegistryKey>(std::u16string(name));
  return *slot;
}

bool RegistryKey::RemoveSubkey(std::u16string_view name) { return subkeys_.erase(FoldRegistryName(name)) > 0; }

std::vector<const RegistryKey*> RegistryKey::Subkeys() const {
  std::vector<const RegistryKey*> keys;
  keys.reserve(subkeys_.size());
  for (const auto& [folded, key] : subkeys_) keys.push_back(key.get());
  return keys;
}

const RegistryValue* RegistryKey::Value(std::u16string_view name) const {
  const std::u16string folded = FoldRegistryName(name);
  for (const RegistryValue& value : values_) {
    if (FoldRegistryName(value.name) == folded) return &value;
  }
  return nullptr;
}

void RegistryKey::SetValue(RegistryValue value) {
  if (const RegistryValue* existing = Value(value.name)) {
    auto& slot = values_[static_cast<size_t>(existing - values_.data())];
    // A value first set as Foo and set again as FOO stays Foo, in its old place.
    value.name = slot.name;
    slot = std::move(value);
    return;
  }
  values_.push_back(std::move(value));
}

bool RegistryKey::RemoveValue(std::u16string_view name) {
  const RegistryValue* existing = Value(name);
  if (!existing) return false;
  values_.erase(values_.begin() + (existing - values_.data()));
  return true;
}

void RegistryKey::Clear() {
  subkeys_.clear();
  values_.clear();
}
