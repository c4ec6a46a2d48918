// Text at the boundary of the document tree, which holds UTF-8. The general conversion comes
// with this header, so the layer's callers need only the one include.
#pragma once
#include <string>
#include <string_view>

#include "platform/crt/utf8.h"

// For texts stored in the tree by the building calls, whose strings end at a zero byte:
// U+0000 becomes U+FFFD, as an unpaired surrogate does. (Utf16ToUtf8 keeps U+0000; the
// parser's check refuses it in a text to parse.)
std::string Utf16ToTreeText(std::u16string_view text);
