#include "platform/crt/utf8.h"

#include <cstdint>
#include <cstring>

namespace {

// Reads one UTF-8 sequence at text[pos]; advances pos; answers U+FFFD for a broken one
// (the lead byte alone is consumed, so decoding resynchronises on the next byte).
char32_t DecodeUtf8(std::string_view text, size_t& pos, bool& valid) {
  const auto byte = [&](size_t i) { return static_cast<unsigned char>(text[i]); };
  const unsigned char lead = byte(pos);
  valid = true;
  if (lead < 0x80) {
    ++pos;
    return lead;
  }
  size_t length = 0;
  char32_t c = 0;
  char32_t minimum = 0;
  if (lead >= 0xC2 && lead <= 0xDF) {
    length = 2, c = lead & 0x1F, minimum = 0x80;
  } else if (lead >= 0xE0 && lead <= 0xEF) {
    length = 3, c = lead & 0x0F, minimum = 0x800;
  } else if (lead >= 0xF0 && lead <= 0xF4) {
    length = 4, c = lead & 0x07, minimum = 0x10000;
  }
  if (length == 0 || pos + length > text.size()) {
    ++pos;
    valid = false;
    return kReplacementCharacter;
  }
  for (size_t i = 1; i < length; ++i) {
    if ((byte(pos + i) & 0xC0) != 0x80) {
      ++pos;
      valid = false;
      return kReplacementCharacter;
    }
    c = (c << 6) | (byte(pos + i) & 0x3F);
  }
  if (c < minimum || c > 0x10FFFF || (c >= 0xD800 && c <= 0xDFFF)) {
    ++pos;
    valid = false;
    return kReplacementCharacter;
  }
  pos += length;
  return c;
}

// How many units at the start of text are ASCII. Texts are nearly all ASCII, so sixteen units
// are tested at a time, as four 64-bit words.
size_t AsciiRunLength(std::u16string_view text) {
  constexpr uint64_t kNonAsciiBits = 0xFF80FF80FF80FF80;
  size_t run = 0;
  for (; run + 16 <= text.size(); run += 16) {
    uint64_t words[4];
    std::memcpy(words, text.data() + run, sizeof words);
    if ((words[0] | words[1] | words[2] | words[3]) & kNonAsciiBits) break;
  }
  while (run < text.size() && text[run] < 0x80) ++run;
  return run;
}

// Appends ASCII units as bytes. The copy goes through plain pointers: a byte stored through
// out[i] might alias the string's own fields, which keeps the compiler from widening the loop.
void AppendNarrowed(std::string& out, std::u16string_view ascii) {
  const size_t at = out.size();
  out.resize(at + ascii.size());
  char* to = out.data() + at;
  const char16_t* from = ascii.data();
  for (size_t i = 0; i < ascii.size(); ++i) to[i] = static_cast<char>(from[i]);
}

// Appends the non-ASCII units at the start of text, a pair as one code point and an unpaired
// surrogate as U+FFFD; answers how many units it took.
size_t AppendNonAsciiRun(std::string& out, std::u16string_view text) {
  size_t i = 0;
  while (i < text.size() && text[i] >= 0x80) {
    const char16_t unit = text[i++];
    if (IsHighSurrogate(unit) && i < text.size() && IsLowSurrogate(text[i])) {
      AppendCodePointAsUtf8(out, 0x10000 + ((char32_t(unit) - 0xD800) << 10) + (char32_t(text[i]) - 0xDC00));
      ++i;
    } else {
      AppendCodePointAsUtf8(out, IsHighSurrogate(unit) || IsLowSurrogate(unit) ? kReplacementCharacter : unit);
    }
  }
  return i;
}

}  // namespace

void AppendCodePointAsUtf8(std::string& out, char32_t c) {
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

std::string Utf16ToUtf8(std::u16string_view text) {
  // Most texts are ASCII throughout: their leading ASCII run is narrowed as the string is made.
  size_t i = AsciiRunLength(text);
  std::string out(text.begin(), text.begin() + i);
  if (i < text.size()) out.reserve(text.size());
  while (i < text.size()) {
    i += AppendNonAsciiRun(out, text.substr(i));
    const size_t run = AsciiRunLength(text.substr(i));
    AppendNarrowed(out, text.substr(i, run));
    i += run;
  }
  return out;
}

void AppendUtf8AsUtf16(std::u16string& out, std::string_view text) {
  size_t pos = 0;
  bool valid = true;
  while (pos < text.size()) {
    const char32_t c = DecodeUtf8(text, pos, valid);
    if (c < 0x10000) {
      out += static_cast<char16_t>(c);
    } else {
      out += static_cast<char16_t>(0xD800 + ((c - 0x10000) >> 10));
      out += static_cast<char16_t>(0xDC00 + ((c - 0x10000) & 0x3FF));
    }
  }
}

std::u16string Utf8ToUtf16(std::string_view text) {
  std::u16string out;
  out.reserve(text.size());
  AppendUtf8AsUtf16(out, text);
  return out;
}

bool IsValidUtf8(std::string_view text) {
  size_t pos = 0;
  bool valid = true;
  while (pos < text.size()) {
    if (static_cast<unsigned char>(text[pos]) < 0x80) {
      ++pos;
      continue;
    }
    DecodeUtf8(text, pos, valid);
    if (!valid) return false;
  }
  return true;
}
