#include "model/content_element.h"

#include "platform/com/com_error.h"
#include "platform/com/number_text.h"

LONG ToLong(std::u16string_view text) {
  LONG value = 0;
  ThrowIfFailed(VarI4FromStr(text, &value));
  return value;
}

LONG ToLong(std::string_view text) {
  if (LONG value = 0; ReadPlainWholeNumber(text, &value)) return value;
  constexpr size_t kShort = 16;
  char16_t wide[kShort];
  if (text.size() > kShort) return ToLong(TreeTextBstr(text));
  for (size_t i = 0; i < text.size(); ++i) {
    const auto byte = static_cast<unsigned char>(text[i]);
    if (byte >= 0x80) return ToLong(TreeTextBstr(text));
    wide[i] = byte;
  }
  return ToLong(std::u16string_view(wide, text.size()));
}
