// The encoding of an XML file: its byte-order mark, else the encoding its declaration names,
// else UTF-8.
//
// Understood: UTF-8, UTF-16 (little or big endian, with a byte-order mark or recognised by the
// zero bytes around the first "<"), "windows-1252" and "ISO-8859-1" (taken strictly: bytes
// 0x80..0x9F are the C1 controls, not the characters of the ANSI code page). A declared encoding that is
// none of these, one that contradicts 8-bit content ("UTF-16" without 16-bit bytes), and bytes
// that are not valid UTF-8 in a UTF-8 file make the file unreadable, like a text that does not
// parse. Unpaired surrogates in a UTF-16 file become U+FFFD.
#pragma once
#include <optional>
#include <string>
#include <string_view>

// A text to parse, as UTF-8. A UTF-8 file's bytes are the text as they stand, so whether they are
// valid UTF-8 is still to be found (the parse looks while it runs); a converted text is valid as
// it is made.
struct XmlSourceText {
  std::string utf8;
  bool utf8Unchecked = false;
};

// The file's text without its byte-order mark, or nothing when it cannot be decoded. A UTF-8
// file's bytes are the text: the copy given is taken over, and its UTF-8 is left unchecked.
std::optional<XmlSourceText> DecodeXmlBytes(std::string bytes);

// Whether the bytes are valid UTF-8 (IsValidUtf8's answer, sooner for mostly ASCII text).
bool IsValidUtf8Text(std::string_view bytes);
