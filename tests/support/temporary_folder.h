// TemporaryFolder: a new empty folder of the test's own under the system's temporary folder,
// removed with all it holds when the object goes. Raises std::runtime_error when no folder can
// be made, which fails the test.
#pragma once
#include <filesystem>
#include <string_view>

class TemporaryFolder {
 public:
  explicit TemporaryFolder(std::string_view prefix);  // named prefix.XXXXXX
  ~TemporaryFolder();
  TemporaryFolder(const TemporaryFolder&) = delete;
  TemporaryFolder& operator=(const TemporaryFolder&) = delete;

  const std::filesystem::path& Path() const { return path_; }

 private:
  std::filesystem::path path_;
};
