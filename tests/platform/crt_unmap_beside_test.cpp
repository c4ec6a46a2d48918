// Mappings handed to UnmapLater are gone at once without a scope, and by the end of the scope
// they were handed over in, inner or outer.
#include <gtest/gtest.h>
#include <sys/mman.h>
#include <unistd.h>

#include "platform/crt/unmap_beside.h"

namespace {

constexpr size_t kBytes = size_t{4} << 20;

void* FreshMapping() {
  void* base = ::mmap(nullptr, kBytes, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
  EXPECT_NE(base, MAP_FAILED);
  static_cast<char*>(base)[0] = 1;
  return base;
}

bool Mapped(void* base) {
  unsigned char resident = 0;
  return ::mincore(base, static_cast<size_t>(::sysconf(_SC_PAGESIZE)), &resident) == 0;
}

TEST(UnmapBeside, HandedOverMappingsAreGoneByTheEndOfTheirScope) {
  void* alone = FreshMapping();
  UnmapLater(alone, kBytes);
  EXPECT_FALSE(Mapped(alone));

  void* outer = FreshMapping();
  void* inner = FreshMapping();
  {
    const UnmapBeside outerScope;
    UnmapLater(outer, kBytes);
    {
      const UnmapBeside innerScope;
      UnmapLater(inner, kBytes);
    }
    EXPECT_FALSE(Mapped(inner));
  }
  EXPECT_FALSE(Mapped(outer));
}

}  // namespace
