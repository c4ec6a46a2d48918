/*
 * Carries text between UTF-16 callers and the tree's UTF-8, with one function for each direction.
 */
#include "platform/xml/xml_utf.h"

#include "platform/com/com_error.h"
#include "platform/crt/utf8.h"
#include "platform/xml/xml_node_core.h"

std::string Utf16ToTreeText(std::u16string_view text) {
  std::string out = Utf16ToUtf8(text);
  if (out.find('\0') == std::string::npos) return out;
  std::string replaced;
  // UTF-8 uses a zero byte only for U+0000, so testing single bytes cannot split a longer
  // character.
  for (char c : out) {
    if (c == '\0')
      AppendCodePointAsUtf8(replaced, kReplacementCharacter);
    else
      replaced += c;
  }
  return replaced;
}

bstr_t TreeTextBstr(std::string_view utf8) {
  if (!utf8.data()) return bstr_t();
  BSTR text = nullptr;
  ThrowIfFailed(ReturnText(utf8, &text));
  return bstr_t::Attach(text);
}
