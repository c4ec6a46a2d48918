#include "server_registration.h"

#include <dlfcn.h>

#include <cstdio>

#include "output_text.h"
#include "platform/com/com_error.h"
#include "platform/crt/utf8.h"

namespace {

using RegistrationFunction = HRESULT (*)();

bool Fail(const std::string& message) {
  std::fprintf(stderr, "tabvine-host: %s\n", message.c_str());
  return false;
}

}  // namespace

bool RunServerRegistration(const std::string& modulePath, bool registering) {
  const char* entryPoint = registering ? "DllRegisterServer" : "DllUnregisterServer";
  // A path without a slash is taken as it stands, not searched for along the library path.
  const std::string path = modulePath.find('/') == std::string::npos ? "./" + modulePath : modulePath;
  void* module = dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL);
  if (!module) return Fail("cannot load " + modulePath + ": " + dlerror());
  auto call = reinterpret_cast<RegistrationFunction>(dlsym(module, entryPoint));
  if (!call) {
    dlclose(module);
    return Fail(modulePath + " has no " + entryPoint + "; it is not a server module");
  }
  const HRESULT hr = call();
  dlclose(module);
  if (FAILED(hr))
    return Fail(std::string(entryPoint) + " in " + modulePath + " failed: " + HresultText(hr) + " " +
                Utf16ToUtf8(SystemMessageText(hr)));
  std::printf("%s in %s succeeded.\n", entryPoint, modulePath.c_str());
  return true;
}
