/*
 * Widens a text file's content in one piece, passing a failed read on as nothing.
 */
#include "exchange/file_text.h"

#include "platform/crt/ansi_code_page.h"
#include "platform/crt/text_file.h"

std::optional<std::u16string> ReadFileToString(std::string_view narrowPath) {
  const std::optional<std::string> text = ReadTextFile(narrowPath);
  if (!text) return std::nullopt;
  return FromAnsi(*text);
}
