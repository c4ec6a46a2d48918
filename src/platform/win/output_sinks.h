// Debugger output and message boxes, through replaceable sinks.
//
// Each call reaches the sink once, with its text exactly as given (no line end added). The
// default sinks write to standard error as UTF-8, one line per call; the default message box
// answers IDOK at once. A null text is taken as the empty text.
#pragma once
#include <functional>
#include <string_view>

#include "platform/base/types.h"
#include "platform/win/window.h"

inline constexpr UINT MB_OK = 0x0;
inline constexpr int IDOK = 1;

using DebugOutputSink = std::function<void(std::u16string_view text)>;
using MessageBoxSink = std::function<int(HWND owner, std::u16string_view text, std::u16string_view caption, UINT type)>;

// Each answers the sink it replaces; an empty function installs the default sink.
DebugOutputSink SetDebugOutputSink(DebugOutputSink sink);
MessageBoxSink SetMessageBoxSink(MessageBoxSink sink);

void OutputDebugString(LPCOLESTR text);
void OutputDebugStringA(const char* text);  // narrow text in the ANSI code page
int MessageBox(HWND owner, LPCOLESTR text, LPCOLESTR caption, UINT type);
