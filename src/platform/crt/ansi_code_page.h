// The narrow ("ANSI") code page of the control: Windows-1252.
//
// Text crosses into narrow form for files, the clipboard and the C library's readings. Every
// character that the code page cannot hold becomes one "?": an unpaired surrogate is one
// character, and so is a whole surrogate pair (a code point beyond the BMP). There is no
// best-fit mapping ("ā" is "?", not "a"). The five bytes that the code page leaves unassigned
// (0x81, 0x8D, 0x8F, 0x90, 0x9D) stand for the control characters of the same number, both ways,
// so every byte survives a round trip through UTF-16.
#pragma once
#include <string>
#include <string_view>

std::string ToAnsi(std::u16string_view text);
// ToAnsi's text added to the end of out.
void AppendAnsi(std::u16string_view text, std::string& out);
std::u16string FromAnsi(std::string_view text);

// One UTF-16 unit; any surrogate half is "?".
char AnsiChar(char16_t c);
// The UTF-16 unit a narrow byte stands for.
char16_t UnicodeChar(char c);
