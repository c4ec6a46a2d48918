// Where the registry is kept and how it is read and written.
//
// The file is $TABVINE_REGISTRY, else $XDG_CONFIG_HOME/tabvine/registry.reg, else
// ~/.config/tabvine/registry.reg. It is read on every use, so a change made by another process
// is seen at once, and replaced whole on every change: the new text goes to a temporary file in
// the same folder, which is then renamed over the old one, so a reader never sees half a file.
#pragma once
#include <optional>
#include <string>

#include "platform/registry/registry_text.h"

// A registry file larger than this is not read.
inline constexpr size_t kMaxRegistryFileBytes = size_t{16} << 20;

std::string RegistryFilePath();

// The trees in the file; empty ones when there is no file. Nothing when a file is there but
// cannot be read, so that no change is written over what could not be seen: one that is not a
// regular file (a FIFO, a device, a folder), one larger than kMaxRegistryFileBytes, or one
// that fails to read. Nothing here blocks: a FIFO without a writer is opened and refused.
std::optional<RegistryHives> LoadRegistry();

// False when the file could not be written; the old file then stays as it was.
bool SaveRegistry(const RegistryHives& hives);
