// ScopedRegistry: points the registry at a new empty file of the test's own while it lives,
// and back at the run's registry after.
#pragma once
#include <cstdlib>
#include <filesystem>
#include <optional>
#include <string>

#include "support/temporary_folder.h"

class ScopedRegistry {
 public:
  ScopedRegistry() : folder_("tabvine-registry"), file_(folder_.Path() / "registry.reg") {
    if (const char* old = std::getenv("TABVINE_REGISTRY")) old_ = old;
    setenv("TABVINE_REGISTRY", file_.c_str(), 1);
  }
  ~ScopedRegistry() {
    if (old_)
      setenv("TABVINE_REGISTRY", old_->c_str(), 1);
    else
      unsetenv("TABVINE_REGISTRY");
  }
  ScopedRegistry(const ScopedRegistry&) = delete;
  ScopedRegistry& operator=(const ScopedRegistry&) = delete;

  const std::filesystem::path& File() const { return file_; }

 private:
  TemporaryFolder folder_;
  std::filesystem::path file_;
  std::optional<std::string> old_;
};
