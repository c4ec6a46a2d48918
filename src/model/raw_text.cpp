/*
 * Writes texts into the arena's blocks as a length followed by UTF-8 bytes, and reads them back as
 * UTF-16. Both Keep and KeepUtf8Anywhere go through Start, which takes space from Room and writes
 * the length. ToBstr needs only the pointer, since the length in front tells it where the text
 * ends.
 */
#include "model/raw_text.h"

#include <algorithm>
#include <cstring>
#include <string>

#include "platform/crt/utf8.h"

namespace {

// A length of zero with no bytes after it. Being static, it outlives any Clear.
constexpr char kEmptyText[1] = {0};

bool IsAscii(std::u16string_view text) {
  return std::all_of(text.begin(), text.end(), [](char16_t c) { return c < 0x80; });
}

// One byte for each started group of 7 bits: 127 takes one, 128 takes two. Must agree with the
// loop in Start, which fills exactly this space.
size_t LengthBytes(size_t length) {
  size_t bytes = 1;
  for (; length >= 0x80; length >>= 7) ++bytes;
  return bytes;
}

}  // namespace

RawText RawText::Empty() { return RawText(kEmptyText); }

bstr_t RawText::ToBstr() const {
  if (!bytes_) return bstr_t();
  size_t length = 0;
  const auto* at = reinterpret_cast<const unsigned char*>(bytes_);
  for (int shift = 0;; shift += 7) {
    // The bytes 0xAC 0x02 give 0x2C + (2 << 7) = 300.
    length |= size_t{*at & 0x7Fu} << shift;
    if ((*at++ & 0x80) == 0) break;
  }
  const std::string_view utf8(reinterpret_cast<const char*>(at), length);
  // ASCII bytes equal their UTF-16 units, so widening each one is enough.
  if (std::all_of(utf8.begin(), utf8.end(), [](char c) { return static_cast<unsigned char>(c) < 0x80; }))
    return bstr_t(std::u16string(utf8.begin(), utf8.end()));
  return bstr_t(Utf8ToUtf16(utf8));
}

RawText RawTextArena::Keep(std::u16string_view text) {
  std::string converted;
  const bool ascii = IsAscii(text);
  if (!ascii) converted = Utf16ToUtf8(text);
  // An ASCII text takes as many bytes as it has units; any other must be converted before its
  // length is known.
  const size_t length = ascii ? text.size() : converted.size();
  char* start = nullptr;
  char* const at = Start(length, &start);
  if (ascii) {
    std::transform(text.begin(), text.end(), at, [](char16_t c) { return static_cast<char>(c); });
  } else {
    std::memcpy(at, converted.data(), length);
  }
  return RawText(start);
}

RawText RawTextArena::KeepUtf8Anywhere(std::string_view utf8) {
  char* start = nullptr;
  std::memcpy(Start(utf8.size(), &start), utf8.data(), utf8.size());
  return RawText(start);
}

char* RawTextArena::Start(size_t length, char** start) {
  *start = Room(LengthBytes(length) + length);
  char* at = *start;
  for (size_t rest = length;; rest >>= 7) {
    *at++ = static_cast<char>((rest & 0x7F) | (rest >= 0x80 ? 0x80 : 0));
    if (rest < 0x80) break;
  }
  return at;
}

void RawTextArena::Clear() {
  blocks_.clear();
  // With nothing left, the next text makes Room allocate a block instead of writing into a freed
  // one.
  next_ = nullptr;
  left_ = 0;
}

// A text larger than a block gets a block of its own, and the current one stays in use.
char* RawTextArena::Room(size_t bytes) {
  if (bytes > kBlockSize) {
    blocks_.push_back(std::make_unique_for_overwrite<char[]>(bytes));
    return blocks_.back().get();
  }
  if (bytes > left_) {
    // What remains of the old block goes unused. Growth of the vector moves only the pointers to
    // blocks, so texts already handed out stay where they are.
    blocks_.push_back(std::make_unique_for_overwrite<char[]>(kBlockSize));
    next_ = blocks_.back().get();
    left_ = kBlockSize;
  }
  char* room = next_;
  next_ += bytes;
  left_ -= bytes;
  return room;
}
