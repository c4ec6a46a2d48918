/*
 * Converts UTF-16 to UTF-8 in one call and makes a second copy only when a zero byte needs
 * replacing.
 */
#include "platform/xml/xml_utf.h"

#include "platform/crt/utf8.h"

std::string Utf16ToTreeText(std::u16string_view text) {
  std::string out = Utf16ToUtf8(text);
  if (out.find('\0') == std::string::npos) return out;
  std::string replaced;
  for (char c : out) {
    if (c == '\0')
      AppendCodePointAsUtf8(replaced, kReplacementCharacter);
    else
      replaced += c;
  }
  return replaced;
}
