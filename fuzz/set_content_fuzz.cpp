// SetContent with any text, then ChangedContent, on one activated control. The input is UTF-8
// (a broken sequence reads as U+FFFD), or raw UTF-16LE behind the two bytes FF FE, which can
// carry any unit, unpaired surrogates and U+0000 among them.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "fuzz_control.h"
#include "platform/com/variant.h"
#include "platform/crt/utf8.h"

namespace {

std::u16string InputText(const uint8_t* data, size_t size) {
  if (size >= 2 && data[0] == 0xFF && data[1] == 0xFE) {
    std::u16string text((size - 2) / 2, u'\0');
    for (size_t i = 0; i < text.size(); ++i) text[i] = static_cast<char16_t>(data[2 + 2 * i] | (data[3 + 2 * i] << 8));
    return text;
  }
  return Utf8ToUtf16(std::string_view(reinterpret_cast<const char*>(data), size));
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static FuzzControl control;
  const HRESULT loaded = control.SetContent(InputText(data, size));
  if (loaded != S_OK && SUCCEEDED(loaded)) std::abort();  // a load answers S_OK or a failure
  variant_t changed;
  if (FAILED(control->get_ChangedContent(VT_BSTR, &changed))) std::abort();
  return 0;
}
