// The content files under tests/data/content: by path, and as the text a host would hand over.
#pragma once
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <string_view>

#include "platform/crt/ansi_code_page.h"
#include "platform/crt/text_file.h"

inline std::string ContentPath(std::string_view name) {
  return std::string(TABVINE_TEST_DATA) + "/content/" + std::string(name);
}

inline std::u16string ContentFile(std::string_view name) {
  const std::string path = ContentPath(name);
  const std::optional<std::string> text = ReadTextFile(path);
  EXPECT_TRUE(text) << "missing content file " << path;
  return text ? FromAnsi(*text) : std::u16string();
}
