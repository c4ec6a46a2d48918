// What the kernel says of this process's mappings (/proc/self/smaps), for tests of memory that
// asks for huge pages.
#pragma once
#include <string>

// The flags of the mapping that holds the address ("rd wr mr mw me ac hg"...), each between
// blanks; empty when no mapping holds it.
std::string MappingFlags(const void* address);
// Whether the mapping that holds the address has asked for huge pages.
bool AsksForHugePages(const void* address);
// Whether this kernel has transparent huge pages, so that memory can ask for them.
bool KernelHasHugePages();
