// Text at the boundary of the document tree, which holds UTF-8 (the general conversion is
// crt/utf8.h).
#pragma once
#include <string>
#include <string_view>

// For texts stored in the tree by the building calls, whose strings end at a zero byte:
// U+0000 becomes U+FFFD, as an unpaired surrogate does. (Utf16ToUtf8 keeps U+0000; the
// parser's check refuses it in a text to parse.)
std::string Utf16ToTreeText(std::u16string_view text);

#include "platform/com/bstr.h"

// A text of the tree as the DOM hands it over (ReturnText's conversion): a null text for a
// view with a null data pointer, which stands for an absent one.
bstr_t TreeTextBstr(std::string_view utf8);
