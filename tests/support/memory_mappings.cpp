/*
 * Scans the kernel's listing for the mapping that holds an address and searches that mapping's
 * flags for the huge-page one.
 */
#include "support/memory_mappings.h"

#include <cstdint>
#include <fstream>
#include <sstream>

std::string MappingFlags(const void* address) {
  const auto at = reinterpret_cast<uintptr_t>(address);
  std::ifstream smaps("/proc/self/smaps");
  bool inside = false;
  for (std::string line; std::getline(smaps, line);) {
    uintptr_t start = 0, end = 0;
    char dash = 0;
    std::istringstream range(line);
    // A mapping's first line is "start-end perms ..."; its other lines are "Key: value".
    if (range >> std::hex >> start >> dash >> end && dash == '-' && line.find(':') > line.find(' ')) {
      // The end is exclusive: an address equal to it is not in this mapping.
      inside = at >= start && at < end;
      continue;
    }
    // The blank after the colon stays and one is added at the end, so " hg " matches in first or
    // last place too.
    if (inside && line.starts_with("VmFlags:")) return line.substr(8) + " ";
  }
  return {};
}

bool AsksForHugePages(const void* address) { return MappingFlags(address).find(" hg ") != std::string::npos; }

bool KernelHasHugePages() { return std::ifstream("/sys/kernel/mm/transparent_hugepage/enabled").good(); }
