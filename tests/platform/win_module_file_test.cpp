/*
 * Checks how code addresses map to modules and modules to file names, using the running executable
 * and the C library as known cases. It relies on Linux's /proc.
 */
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstring>
#include <filesystem>
#include <string>

#include "platform/win/module_file.h"

namespace {

std::string ModuleFileName(HMODULE module, DWORD size = 4096) {
  // The filler is not null, so a missing terminator would leave filler characters in the returned
  // name.
  std::string name(size, '\x7F');
  const DWORD length = GetModuleFileNameA(module, name.data(), size);
  return length == 0 ? std::string() : name.substr(0, std::strlen(name.c_str()));
}

void FunctionOfThisProgram() {}

TEST(ModuleFile, CodeLinkedIntoTheProgramNamesTheExecutable) {
  const std::string executable = std::filesystem::read_symlink("/proc/self/exe").string();
  // Null stands for the program itself, and GetModuleFileNameA accepts it as such.
  EXPECT_EQ(ModuleOfAddress(reinterpret_cast<const void*>(&FunctionOfThisProgram)), nullptr);
  EXPECT_EQ(ModuleFileName(nullptr), executable);
  EXPECT_TRUE(std::filesystem::path(executable).is_absolute());
}

TEST(ModuleFile, CodeOfASharedLibraryNamesItsFile) {
  HMODULE library = ModuleOfAddress(reinterpret_cast<const void*>(&::getpid));
  ASSERT_NE(library, nullptr);
  const std::string name = ModuleFileName(library);
  EXPECT_NE(name.find("libc"), std::string::npos) << name;
  EXPECT_TRUE(std::filesystem::exists(name)) << name;
  // Any address inside the module is no handle of it.
  EXPECT_EQ(ModuleFileName(static_cast<char*>(library) + 1), "");
}

TEST(ModuleFile, ANameThatDoesNotFitIsCutAndAnswersTheSize) {
  const std::string whole = ModuleFileName(nullptr);
  char name[8];
  // Seven characters and a terminator fill the buffer; returning the full size signals the cut.
  EXPECT_EQ(GetModuleFileNameA(nullptr, name, sizeof name), 8u);
  EXPECT_EQ(std::string(name), whole.substr(0, 7));
  EXPECT_EQ(GetModuleFileNameA(nullptr, name, 0), 0u);
  // One byte beyond the name is just enough, and the result then excludes the terminator.
  std::string exact(whole.size() + 1, '\0');
  EXPECT_EQ(GetModuleFileNameA(nullptr, exact.data(), static_cast<DWORD>(exact.size())), whole.size());
}

}  // namespace
