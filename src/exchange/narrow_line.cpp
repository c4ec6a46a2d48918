/*
 * Converts wide text and numbers to the ANSI code page and appends them to the gathered line.
 */
#include "exchange/narrow_line.h"

#include "platform/com/number_text.h"
#include "platform/crt/ansi_code_page.h"

void NarrowLine::AppendWide(std::u16string_view text) { AppendAnsi(text, text_); }

void NarrowLine::AppendNumber(double value) {
  char16_t digits[kNumberTextCapacity];
  AppendAnsi(std::u16string_view(digits, WriteR8Text(value, digits)), text_);
}
