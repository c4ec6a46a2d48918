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
  const auto found = valueAt_.find(FoldRegistryName(name));
  return found == valueAt_.end() ? nullptr : &values_[found->second];
}

// A value set again keeps its place and the spelling of the name it was first set with.
void RegistryKey::SetValue(RegistryValue value) {
  const auto [found, added] = valueAt_.try_emplace(FoldRegistryName(value.name), values_.size());
  if (added) {
    values_.push_back(std::move(value));
    return;
  }
  RegistryValue& slot = values_[found->second];
  value.name = std::move(slot.name);
  slot = std::move(value);
}

bool RegistryKey::RemoveValue(std::u16string_view name) {
  const auto found = valueAt_.find(FoldRegistryName(name));
  if (found == valueAt_.end()) return false;
  const size_t index = found->second;
  valueAt_.erase(found);
  values_.erase(values_.begin() + static_cast<std::ptrdiff_t>(index));
  for (auto& [folded, at] : valueAt_) {
    if (at > index) --at;
  }
  return true;
}

void RegistryKey::Clear() {
  subkeys_.clear();
  values_.clear();
  valueAt_.clear();
}
