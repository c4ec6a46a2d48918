// UTF-16 <-> UTF-8 for text that leaves the control as bytes or comes back from them: the
// registry file, the document tree, standard error.
//
// Nothing here fails: a unit that cannot be converted (an unpaired surrogate, a broken UTF-8
// sequence) becomes U+FFFD, so a text handed in by a caller never crashes a reader of it.
// Whoever must refuse broken input asks IsValidUtf8 first.
#pragma once
#include <string>
#include <string_view>

inline constexpr char32_t kReplacementCharacter = 0xFFFD;

constexpr bool IsHighSurrogate(char16_t c) { return c >= 0xD800 && c <= 0xDBFF; }
constexpr bool IsLowSurrogate(char16_t c) { return c >= 0xDC00 && c <= 0xDFFF; }

// U+0000 is kept (as a zero byte).
std::string Utf16ToUtf8(std::u16string_view text);

void AppendUtf8AsUtf16(std::u16string& out, std::string_view text);
std::u16string Utf8ToUtf16(std::string_view text);

// True when text is well-formed UTF-8 (no overlong forms, no surrogates, nothing above U+10FFFF).
bool IsValidUtf8(std::string_view text);
// Appends the UTF-8 form of a code point (which must be a Unicode scalar value).
void AppendCodePointAsUtf8(std::string& out, char32_t c);
