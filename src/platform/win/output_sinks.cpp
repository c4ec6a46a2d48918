#include "platform/win/output_sinks.h"

#include <cstdio>
#include <string>
#include <utility>

#include "platform/crt/ansi_code_page.h"

namespace {

void AppendUtf8(std::string& out, char32_t c) {
  if (c < 0x80) {
    out += static_cast<char>(c);
  } else if (c < 0x800) {
    out += static_cast<char>(0xC0 | (c >> 6));
    out += static_cast<char>(0x80 | (c & 0x3F));
  } else if (c < 0x10000) {
    out += static_cast<char>(0xE0 | (c >> 12));
    out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (c & 0x3F));
  } else {
    out += static_cast<char>(0xF0 | (c >> 18));
    out += static_cast<char>(0x80 | ((c >> 12) & 0x3F));
    out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (c & 0x3F));
  }
}

bool IsHighSurrogate(char16_t c) { return c >= 0xD800 && c <= 0xDBFF; }
bool IsLowSurrogate(char16_t c) { return c >= 0xDC00 && c <= 0xDFFF; }

// An unpaired surrogate becomes U+FFFD.
std::string ToUtf8(std::u16string_view text) {
  std::string out;
  out.reserve(text.size());
  for (size_t i = 0; i < text.size(); ++i) {
    char16_t c = text[i];
    if (IsHighSurrogate(c) && i + 1 < text.size() && IsLowSurrogate(text[i + 1])) {
      AppendUtf8(out, 0x10000 + ((static_cast<char32_t>(c) - 0xD800) << 10) + (text[i + 1] - 0xDC00));
      ++i;
    } else if (IsHighSurrogate(c) || IsLowSurrogate(c)) {
      AppendUtf8(out, 0xFFFD);
    } else {
      AppendUtf8(out, c);
    }
  }
  return out;
}

void WriteLineToStandardError(const std::string& line) {
  std::fwrite(line.data(), 1, line.size(), stderr);
  std::fputc('\n', stderr);
}

void DefaultDebugOutput(std::u16string_view text) { WriteLineToStandardError(ToUtf8(text)); }

int DefaultMessageBox(HWND, std::u16string_view text, std::u16string_view caption, UINT) {
  WriteLineToStandardError("[" + ToUtf8(caption) + "] " + ToUtf8(text));
  return IDOK;
}

DebugOutputSink& DebugSink() {
  static DebugOutputSink sink = DefaultDebugOutput;
  return sink;
}

MessageBoxSink& BoxSink() {
  static MessageBoxSink sink = DefaultMessageBox;
  return sink;
}

std::u16string_view TextOf(LPCOLESTR text) { return text ? std::u16string_view(text) : std::u16string_view(); }

}  // namespace

DebugOutputSink SetDebugOutputSink(DebugOutputSink sink) {
  if (!sink) sink = DefaultDebugOutput;
  return std::exchange(DebugSink(), std::move(sink));
}

MessageBoxSink SetMessageBoxSink(MessageBoxSink sink) {
  if (!sink) sink = DefaultMessageBox;
  return std::exchange(BoxSink(), std::move(sink));
}

void OutputDebugString(LPCOLESTR text) {
  DebugOutputSink sink = DebugSink();  // a sink may replace itself while it runs
  sink(TextOf(text));
}

void OutputDebugStringA(const char* text) {
  std::u16string wide = FromAnsi(text ? std::string_view(text) : std::string_view());
  OutputDebugString(wide.c_str());
}

int MessageBox(HWND owner, LPCOLESTR text, LPCOLESTR caption, UINT type) {
  MessageBoxSink sink = BoxSink();
  return sink(owner, TextOf(text), TextOf(caption), type);
}
