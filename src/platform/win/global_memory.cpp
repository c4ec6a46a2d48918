#include "platform/win/global_memory.h"

#include <new>
#include <stdexcept>
#include <unordered_map>
#include <vector>

namespace {

struct Block {
  std::vector<BYTE> bytes;
  int locks = 0;
};

class BlockTable {
 public:
  Block* Find(HGLOBAL memory) {
    auto it = blocks_.find(HandleNumber(memory));
    return it == blocks_.end() ? nullptr : &it->second;
  }
  HGLOBAL Add(Block block) {
    DWORD number = nextNumber_++;
    blocks_.emplace(number, std::move(block));
    return HandleFromNumber<HGLOBAL>(number);
  }
  void Remove(HGLOBAL memory) { blocks_.erase(HandleNumber(memory)); }
  long Count() const { return static_cast<long>(blocks_.size()); }

 private:
  std::unordered_map<DWORD, Block> blocks_;
  DWORD nextNumber_ = 1;
};

BlockTable& Blocks() {
  static BlockTable table;
  return table;
}

}  // namespace

HGLOBAL GlobalAlloc(UINT, size_t bytes) {
  try {
    return Blocks().Add({std::vector<BYTE>(bytes), 0});
  } catch (const std::bad_alloc&) {
    return nullptr;
  } catch (const std::length_error&) {
    return nullptr;
  }
}

void* GlobalLock(HGLOBAL memory) {
  Block* block = Blocks().Find(memory);
  if (!block || block->bytes.empty()) return nullptr;
  ++block->locks;
  return block->bytes.data();
}

BOOL GlobalUnlock(HGLOBAL memory) {
  Block* block = Blocks().Find(memory);
  if (!block || block->locks == 0) return FALSE;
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
