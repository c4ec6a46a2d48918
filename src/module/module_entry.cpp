// The shared module that a host loads. Loading it is DllMain's process attach and unloading
// it the detach; the server's code, its entry points included, is linked in whole from the
// control's library, and the version script exports the entry points alone.
#include "control/server_entry_points.h"

namespace {

[[gnu::constructor]] void ModuleLoaded() { DllMain(nullptr, DLL_PROCESS_ATTACH, nullptr); }
[[gnu::destructor]] void ModuleUnloaded() { DllMain(nullptr, DLL_PROCESS_DETACH, nullptr); }

}  // namespace
