// What a registration tool does with a server module: loads it, calls its DllRegisterServer
// or DllUnregisterServer, and unloads it. The outcome is one line: on standard output when it
// succeeded, on standard error when not.
#pragma once
#include <string>

// True when the module was found, loaded and its entry point succeeded.
bool RunServerRegistration(const std::string& modulePath, bool registering);
