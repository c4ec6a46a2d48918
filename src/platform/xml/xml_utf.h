// UTF-16 <-> UTF-8 at the boundary of the document tree, which holds UTF-8.
//
// Nothing here fails: a unit that cannot be converted (an unpaired surrogate, a broken UTF-8
// sequence) becomes U+FFFD, so a text handed in by a caller never crashes the tree.
#pragma once
#include <string>
#include <string_view>

// U+0000 is kept (as a zero byte); the parser's check refuses it in a text to parse.
std::string Utf16ToUtf8(std::u16string_view text);
// For texts stored in the tree by the building calls, whose strings end at a zero byte:
// U+0000 also becomes U+FFFD.
std::string Utf16ToTreeText(std::u16string_view text);

void AppendUtf8AsUtf16(std::u16string& out, std::string_view text);
std::u16string Utf8ToUtf16(std::string_view text);

// True when text is well-formed UTF-8 (no overlong forms, no surrogates, nothing above U+10FFFF).
bool IsValidUtf8(std::string_view text);
// Appends the UTF-8 form of a code point (which must be a Unicode scalar value).
void AppendCodePointAsUtf8(std::string& out, char32_t c);
