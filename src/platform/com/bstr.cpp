#include "platform/com/bstr.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>

#include "platform/com/com_error.h"
#include "platform/com/free_block_list.h"

namespace {

long liveBstrs = 0;

// The allocation holds bstr_t's 32-bit share count, a 32-bit byte count, the characters and a
// terminating NUL; a BSTR points at the first character.
constexpr size_t kPrefixBytes = 2 * sizeof(uint32_t);
constexpr UINT kMaxLength = (UINT32_MAX - kPrefixBytes - sizeof(OLECHAR)) / sizeof(OLECHAR);

BYTE* Block(BSTR text) { return reinterpret_cast<BYTE*>(text) - kPrefixBytes; }

// Readers make and drop short texts by the hundred thousand, so freed BSTRs of up to
// kCachedLength characters wait on a list per size class to be handed out again. Every block
// of a class, new or reused, has the class's full size (kClassStep characters more than the
// class below, the NUL included), so a freed block finds its class by its length alone.
constexpr UINT kClassStep = 8;
constexpr UINT kClassCount = 8;
constexpr UINT kCachedLength = kClassStep * kClassCount - 1;
constexpr int kKeptPerClass = 256;

FreeBlockList<kKeptPerClass> sizeClasses[kClassCount];

bool IsCached(UINT length) { return kReuseFreedBlocks && length <= kCachedLength; }

BYTE* NewBlock(UINT length) {
  if (!IsCached(length)) return static_cast<BYTE*>(std::malloc(kPrefixBytes + (size_t{length} + 1) * sizeof(OLECHAR)));
  if (void* kept = sizeClasses[length / kClassStep].Take()) return static_cast<BYTE*>(kept);
  return static_cast<BYTE*>(std::malloc(kPrefixBytes + (length / kClassStep + 1) * kClassStep * sizeof(OLECHAR)));
}

void DropBlock(BYTE* block, UINT length) {
  if (IsCached(length) && sizeClasses[length / kClassStep].Keep(block)) return;
  std::free(block);
}

// The wrapper raises E_OUTOFMEMORY where the plain functions answer null.
BSTR AllocateOrRaise(std::u16string_view text) {
  BSTR result = SysAllocString(text);
  if (!result) IssueError(E_OUTOFMEMORY);
  return result;
}

}  // namespace

BSTR AllocBstrToFill(UINT length) {
  if (length > kMaxLength) return nullptr;
  BYTE* block = NewBlock(length);
  if (!block) return nullptr;
  // A reused block carries the share count of its last owner: both counts are written afresh.
  const uint32_t prefix[2] = {1, static_cast<uint32_t>(size_t{length} * sizeof(OLECHAR))};
  std::memcpy(block, prefix, kPrefixBytes);
  BSTR result = reinterpret_cast<BSTR>(block + kPrefixBytes);
  result[length] = u'\0';
  ++liveBstrs;
  return result;
}

BSTR SysAllocStringLen(const OLECHAR* text, UINT length) {
  BSTR result = AllocBstrToFill(length);
  if (!result) return nullptr;
  const size_t bytes = size_t{length} * sizeof(OLECHAR);
  if (text)
    std::memcpy(result, text, bytes);
  else
    std::memset(result, 0, bytes);
  return result;
}

BSTR SysAllocString(const OLECHAR* text) {
  if (!text) return nullptr;
  return SysAllocString(std::u16string_view(text));
}

BSTR SysAllocString(std::u16string_view text) {
  if (text.size() > kMaxLength) return nullptr;
  // A default view has no data; it still gives an empty text, not a null one.
  return SysAllocStringLen(text.empty() ? u"" : text.data(), static_cast<UINT>(text.size()));
}

void SysFreeString(BSTR text) {
  if (!text) return;
  --liveBstrs;
  DropBlock(Block(text), SysStringLen(text));
}

BOOL SysReAllocString(BSTR* target, const OLECHAR* text) {
  if (!target) return FALSE;
  // The new copy is made first: text may point into the old string.
  BSTR copy = SysAllocString(text);
  if (text && !copy) return FALSE;
  SysFreeString(*target);
  *target = copy;
  return TRUE;
}

long BstrLiveCount() { return liveBstrs; }

// --- bstr_t ---

bstr_t::bstr_t(const OLECHAR* text) {
  if (text) *this = Attach(AllocateOrRaise(text));
}

bstr_t::bstr_t(std::u16string_view text) : bstr_t(Attach(AllocateOrRaise(text))) {}

bstr_t bstr_t::Attach(BSTR text) {
  bstr_t result;
  if (text) {
    ShareCount(text) = 1;
    result.text_ = text;
  }
  return result;
}

BSTR bstr_t::copy() const {
  if (!text_) return nullptr;
  return AllocateOrRaise(view());
}

bstr_t& bstr_t::operator+=(std::u16string_view more) {
  // Copies share one BSTR, so appending always makes a new one.
  const std::u16string_view current = view();
  if (more.size() > kMaxLength - current.size()) IssueError(E_OUTOFMEMORY);
  BSTR joined = SysAllocStringLen(nullptr, static_cast<UINT>(current.size() + more.size()));
  if (!joined) IssueError(E_OUTOFMEMORY);
  std::copy(current.begin(), current.end(), joined);
  std::copy(more.begin(), more.end(), joined + current.size());
  *this = Attach(joined);
  return *this;
}

void bstr_t::Release() {
  if (text_ && --ShareCount(text_) == 0) SysFreeString(text_);
  text_ = nullptr;
}
