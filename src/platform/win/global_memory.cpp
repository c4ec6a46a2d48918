/*
 * Keeps memory blocks in a process-wide handle table, and each call looks its handle up afresh.
 * Locks are only counted: they neither move nor protect a block, and GlobalFree removes one that
 * is still locked.
 */
#include "platform/win/global_memory.h"

#include <new>
#include <stdexcept>
#include <vector>

#include "platform/win/handle_table.h"

namespace {

struct Block {
  std::vector<BYTE> bytes;
  int locks = 0;
};

HandleTable<HGLOBAL, Block>& Blocks() {
  static HandleTable<HGLOBAL, Block> table;
  return table;
}

}  // namespace

HGLOBAL GlobalAlloc(UINT, size_t bytes) {
  try {
    return Blocks().Add({std::vector<BYTE>(bytes), 0});
  } catch (const std::bad_alloc&) {
    // A size too large for a vector throws length_error instead of bad_alloc; both become the null
    // a caller expects.
    return nullptr;
  } catch (const std::length_error&) {
    return nullptr;
  }
}

void* GlobalLock(HGLOBAL memory) {
  Block* block = Blocks().Find(memory);
  if (!block || block->bytes.empty()) return nullptr;
  ++block->locks;
  // The address holds until the block is freed: the vector is not resized, and an unordered_map
  // does not move its elements when it grows.
  return block->bytes.data();
}

BOOL GlobalUnlock(HGLOBAL memory) {
  Block* block = Blocks().Find(memory);
  if (!block || block->locks == 0) return FALSE;
  // FALSE also reports the last successful unlock: after two locks, the first unlock answers TRUE
  // and the second FALSE.
  return --block->locks > 0 ? TRUE : FALSE;
}

HGLOBAL GlobalFree(HGLOBAL memory) {
  if (!Blocks().Find(memory)) return memory;
  Blocks().Remove(memory);
  return nullptr;
}

size_t GlobalSize(HGLOBAL memory) {
  Block* block = Blocks().Find(memory);
  return block ? block->bytes.size() : 0;
}

long GlobalLiveCount() { return Blocks().Count(); }
