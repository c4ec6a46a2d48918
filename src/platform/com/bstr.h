// BSTR: a length-prefixed, NUL-terminated UTF-16 buffer with real allocate/free semantics.
// A null BSTR and an empty one are different values; most readers treat null as empty.
// Before the byte count the allocation keeps a share count of its own, which only bstr_t uses:
// a BSTR that a bstr_t owns is shared by its copies without a second allocation.
#pragma once
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>
#include <string_view>

#include "platform/base/types.h"

using BSTR = OLECHAR*;

BSTR SysAllocString(const OLECHAR* text);
BSTR SysAllocStringLen(const OLECHAR* text, UINT length);
BSTR SysAllocString(std::u16string_view text);
// A BSTR of that length whose characters are left unwritten for the caller to fill, all of
// them, before it is read; null past the largest length or when out of memory. For texts
// converted straight into the BSTR, which would otherwise be cleared only to be overwritten.
BSTR AllocBstrToFill(UINT length);
void SysFreeString(BSTR text);
// The length in characters, from the byte count stored just before the first character.
// Inline: every view of a text reads it.
inline UINT SysStringLen(BSTR text) {
  if (!text) return 0;
  uint32_t byteCount;
  std::memcpy(&byteCount, reinterpret_cast<const char*>(text) - sizeof byteCount, sizeof byteCount);
  return byteCount / sizeof(OLECHAR);
}
// Replaces *target with a new copy of text; FALSE on allocation failure.
BOOL SysReAllocString(BSTR* target, const OLECHAR* text);

// Number of BSTRs allocated and not yet freed in this process (the leak check reads it); freed
// blocks kept for reuse do not count.
long BstrLiveCount();

// The text of a BSTR, null read as empty.
inline std::u16string_view BstrView(BSTR text) {
  return text ? std::u16string_view(text, SysStringLen(text)) : std::u16string_view();
}

// The system's reference-counted text: copies share one BSTR; null and empty stay distinct.
class bstr_t final {
 public:
  bstr_t() = default;
  bstr_t(const OLECHAR* text);  // copies; nullptr gives a null text
  bstr_t(std::u16string_view text);  // never null, also for an empty view
  bstr_t(const std::u16string& text) : bstr_t(std::u16string_view(text)) {}
  // Copying, moving, assigning and destroying are inline: most texts in passing are null or
  // merely shared.
  bstr_t(const bstr_t& other) : text_(other.text_) {
    if (text_) ++ShareCount(text_);
  }
  bstr_t(bstr_t&& other) noexcept : text_(other.text_) { other.text_ = nullptr; }
  bstr_t& operator=(const bstr_t& other) {
    if (other.text_) ++ShareCount(other.text_);
    if (text_) Release();
    text_ = other.text_;
    return *this;
  }
  bstr_t& operator=(bstr_t&& other) noexcept {
    if (this != &other) {
      if (text_) Release();
      text_ = other.text_;
      other.text_ = nullptr;
    }
    return *this;
  }
  ~bstr_t() {
    if (text_) Release();
  }

  // Takes ownership of a BSTR allocated by SysAllocString; nothing is allocated for it.
  // Allocation failures in the wrapper raise ComError(E_OUTOFMEMORY).
  static bstr_t Attach(BSTR text);

  bool is_null() const { return text_ == nullptr; }
  UINT length() const { return SysStringLen(text_); }
  bool empty() const { return length() == 0; }
  std::u16string_view view() const { return BstrView(text_); }
  std::u16string str() const { return std::u16string(view()); }
  // Never null: an empty text for a null one.
  const OLECHAR* c_str() const { return text_ ? text_ : u""; }
  // The shared BSTR itself (null for a null text); the wrapper keeps ownership.
  BSTR raw() const { return text_; }
  // A new BSTR owned by the caller (null for a null text).
  BSTR copy() const;

  bstr_t& operator+=(std::u16string_view more);
  friend bstr_t operator+(const bstr_t& a, std::u16string_view b) {
    bstr_t r(a.view());
    r += b;
    return r;
  }
  friend bool operator==(const bstr_t& a, const bstr_t& b) { return a.view() == b.view(); }
  friend bool operator==(const bstr_t& a, std::u16string_view b) { return a.view() == b; }
  friend bool operator==(const bstr_t& a, const OLECHAR* b) { return a.view() == std::u16string_view(b ? b : u""); }
  friend bool operator<(const bstr_t& a, const bstr_t& b) { return a.view() < b.view(); }

 private:
  // The share count stands just before the byte count. The wrapper is used from one thread.
  static uint32_t& ShareCount(BSTR text) {
    return *reinterpret_cast<uint32_t*>(reinterpret_cast<char*>(text) - 2 * sizeof(uint32_t));
  }
  void Release();
  BSTR text_ = nullptr;
};
