#include "platform/xml/xml_tree_arena.h"

#include <sys/mman.h>
#include <unistd.h>

#include <cstdint>
#include <cstdlib>
#include <pugixml.hpp>

#include "platform/crt/page_warmer.h"
#include "platform/crt/unmap_beside.h"

#if defined(__SANITIZE_ADDRESS__)
#include <sanitizer/lsan_interface.h>
#endif

namespace {

// The copy of the text the tree is parsed from, then the tree: at most about 16 bytes for a byte
// of text (an element of four bytes, "<a/>", is a node of 64), and mostly about five. A tree
// that outgrows the reservation goes on in malloc.
constexpr size_t kReservedPerTextByte = 1 + 16;
constexpr size_t kReservedSlack = size_t{1} << 20;
// How far ahead of the parse its pages are faulted in: some tens of pugixml's pages.
constexpr size_t kWarmLead = size_t{1} << 20;

// Every block starts with its tag, and keeps malloc's alignment after it.
constexpr size_t kTagBytes = 16;
enum class BlockTag : uint64_t { kMalloc = 0x4d414c4c4f43ULL, kArena = 0x4152454e41ULL };

thread_local XmlTreeArena* tArena = nullptr;

size_t PageSize() {
  static const size_t size = static_cast<size_t>(::sysconf(_SC_PAGESIZE));
  return size;
}

size_t RoundUpToPage(size_t bytes) { return (bytes + PageSize() - 1) & ~(PageSize() - 1); }

void* Tagged(void* block, BlockTag tag) {
  *static_cast<BlockTag*>(block) = tag;
  return static_cast<char*>(block) + kTagBytes;
}

void* Allocate(size_t size) {
  if (size > SIZE_MAX - kTagBytes) return nullptr;
  if (tArena)
    if (void* block = tArena->Take(size + kTagBytes)) return Tagged(block, BlockTag::kArena);
  void* block = std::malloc(size + kTagBytes);
  return block ? Tagged(block, BlockTag::kMalloc) : nullptr;
}

void Deallocate(void* pointer) {
  if (!pointer) return;
  void* block = static_cast<char*>(pointer) - kTagBytes;
  if (*static_cast<BlockTag*>(block) == BlockTag::kMalloc) std::free(block);
}

// Before main, so that every block pugixml ever hands out carries a tag.
[[maybe_unused]] const bool kInstalled = (pugi::set_memory_management_functions(&Allocate, &Deallocate), true);

void RegisterWithLeakCheck([[maybe_unused]] void* base, [[maybe_unused]] size_t size) {
#if defined(__SANITIZE_ADDRESS__)
  // Blocks of malloc that a document takes after its parse may be named only from the arena's
  // pages, which the leak check does not look into unless told.
  __lsan_register_root_region(base, size);
#endif
}

void UnregisterWithLeakCheck([[maybe_unused]] void* base, [[maybe_unused]] size_t size) {
#if defined(__SANITIZE_ADDRESS__)
  __lsan_unregister_root_region(base, size);
#endif
}

}  // namespace

XmlTreeArena::XmlTreeArena(size_t textBytes) {
  if (textBytes > (SIZE_MAX - kReservedSlack) / kReservedPerTextByte) return;
  const size_t size = RoundUpToPage(textBytes * kReservedPerTextByte + kReservedSlack);
  void* base = ::mmap(nullptr, size, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS | MAP_NORESERVE, -1, 0);
  if (base == MAP_FAILED) return;
  base_ = static_cast<char*>(base);
  reserved_ = size;
  RegisterWithLeakCheck(base_, reserved_);
}

XmlTreeArena::~XmlTreeArena() {
  if (!base_) return;
  UnregisterWithLeakCheck(base_, reserved_);
  UnmapLater(base_, reserved_);
}

void* XmlTreeArena::Take(size_t size) {
  const size_t aligned = (size + kTagBytes - 1) & ~(kTagBytes - 1);
  if (aligned < size || aligned > reserved_ - taken_) return nullptr;
  char* const block = base_ + taken_;
  taken_ += aligned;
  if (warmer_) warmer_->Reached(base_ + taken_, taken_);
  return block;
}

void XmlTreeArena::Trim() {
  const size_t kept = RoundUpToPage(taken_);
  if (kept >= reserved_) return;
  UnregisterWithLeakCheck(base_, reserved_);
  ::munmap(base_ + kept, reserved_ - kept);
  reserved_ = kept;
  if (kept == 0) {
    base_ = nullptr;
    return;
  }
  RegisterWithLeakCheck(base_, reserved_);
}

XmlTreeArena::Scope::Scope(XmlTreeArena& arena) : arena_(arena) {
  if (arena_.base_) {
    warmer_ = std::make_unique<PageWarmer>(arena_.base_, arena_.reserved_, kWarmLead);
    warmer_->Reached(arena_.base_ + arena_.taken_, arena_.taken_);  // what was taken before is written already
    arena_.warmer_ = warmer_.get();
  }
  tArena = &arena_;
}

XmlTreeArena::Scope::~Scope() {
  tArena = nullptr;
  arena_.warmer_ = nullptr;
  warmer_.reset();
  arena_.Trim();
}
