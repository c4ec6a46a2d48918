/*
 * Sends debug text and message boxes to two process-wide sinks that can be swapped at run time.
 * The setters put a default in place of an empty function, so the calls can run the current sink
 * without testing it. The views a sink gets are lent for the length of the call.
 */
#include "platform/win/output_sinks.h"

#include <cstdio>
#include <string>
#include <utility>

#include "platform/crt/ansi_code_page.h"
#include "platform/crt/utf8.h"

namespace {

void WriteLineToStandardError(const std::string& line) {
  std::fwrite(line.data(), 1, line.size(), stderr);
  std::fputc('\n', stderr);
}

void DefaultDebugOutput(std::u16string_view text) { WriteLineToStandardError(Utf16ToUtf8(text)); }

int DefaultMessageBox(HWND, std::u16string_view text, std::u16string_view caption, UINT) {
  // Owner and type are ignored; caption "Save" with text "Done" gives the line "[Save] Done".
  WriteLineToStandardError("[" + Utf16ToUtf8(caption) + "] " + Utf16ToUtf8(text));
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
  // The old sink is handed back, so a caller can restore it later by setting it again.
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
  // The wide copy must outlive the call below, because the sink sees a view into it.
  std::u16string wide = FromAnsi(text ? std::string_view(text) : std::string_view());
  OutputDebugString(wide.c_str());
}

int MessageBox(HWND owner, LPCOLESTR text, LPCOLESTR caption, UINT type) {
  MessageBoxSink sink = BoxSink();
  return sink(owner, TextOf(text), TextOf(caption), type);
}
