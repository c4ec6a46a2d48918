// One key of the registry tree: its subkeys and its values, both found by name without
// regard to case (ASCII and Latin-1 letters fold). Subkeys are kept in the order of their
// folded names, which is the order in which they are enumerated; values keep the order in
// which they were first set.
#pragma once
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "platform/base/types.h"

// Keys nest at most this deep below their root, as on the platform; the bound also keeps the
// recursive walks of the tree shallow.
inline constexpr size_t kMaxRegistryDepth = 512;

struct RegistryValue {
  std::u16string name;  // empty for the key's default value
  DWORD type = 0;
  std::vector<BYTE> data;
};

class RegistryKey final {
 public:
  explicit RegistryKey(std::u16string name) : name_(std::move(name)) {}

  const std::u16string& Name() const { return name_; }

  RegistryKey* Subkey(std::u16string_view name) const;
  // The subkey of that name, made when it is missing; created tells which.
  RegistryKey& CreateSubkey(std::u16string_view name, bool* created = nullptr);
  bool RemoveSubkey(std::u16string_view name);
  bool HasSubkeys() const { return !subkeys_.empty(); }
  std::vector<const RegistryKey*> Subkeys() const;

  const RegistryValue* Value(std::u16string_view name) const;
  void SetValue(RegistryValue value);
  bool RemoveValue(std::u16string_view name);
  const std::vector<RegistryValue>& Values() const { return values_; }

  // Removes every subkey and value; the key itself stays.
  void Clear();

 private:
  std::u16string name_;
  std::map<std::u16string, std::unique_ptr<RegistryKey>> subkeys_;  // by folded name
  std::vector<RegistryValue> values_;
  std::unordered_map<std::u16string, size_t> valueAt_;  // by folded name: the index in values_
};

// The form in which two names that differ only in case are equal.
std::u16string FoldRegistryName(std::u16string_view name);
