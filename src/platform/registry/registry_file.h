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

std::string RegistryFilePath();

// The trees in the file; empty ones when there is no file. Nothing when a file is there but
// cannot be read, so that no change is written over what could not be seen.
std::optional<RegistryHives> LoadRegistry();

// False when the file could not be written; the old file then stays as it was.
bool SaveRegistry(const RegistryHives& hives);
