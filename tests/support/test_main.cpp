// The main of every test program: keeps the tests off the user's registry and checks each test
// for COM objects and BSTRs it leaves behind.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <system_error>

#include "support/live_object_check.h"

namespace {

// A fresh folder of the test run's own, for the registry file, unless the caller named one.
std::filesystem::path IsolateRegistry() {
  if (std::getenv("TABVINE_REGISTRY")) return {};
  std::string folder = (std::filesystem::temp_directory_path() / "tabvine-test-XXXXXX").string();
  if (!mkdtemp(folder.data())) {
    std::perror("tabvine tests: cannot make a folder for the registry");
    std::exit(EXIT_FAILURE);
  }
  setenv("TABVINE_REGISTRY", (std::filesystem::path(folder) / "registry.reg").c_str(), 1);
  return folder;
}

}  // namespace

int main(int argc, char** argv) {
  testing::InitGoogleTest(&argc, argv);
  const std::filesystem::path registryFolder = IsolateRegistry();
  testing::UnitTest::GetInstance()->listeners().Append(new LiveObjectCheck);
  const int result = RUN_ALL_TESTS();
  std::error_code ignored;
  if (!registryFolder.empty()) std::filesystem::remove_all(registryFolder, ignored);
  return result;
}
