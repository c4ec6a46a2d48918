// RawText and RawTextArena: the loaded V texts of the cells (the raw values), kept as narrow
// text side by side in blocks that the cell store owns, instead of a UTF-16 string apiece.
//
// A RawText is one pointer: null for no text, else the text's length as a base-128 number (7
// bits a byte, low bits first, the top bit set on every byte but the last) followed by its UTF-8
// bytes. The arena owns the bytes and only ever adds to them: a RawText stays readable until
// the arena is cleared. A text without unpaired surrogates, as every text from the document
// tree is, reads back unchanged; an unpaired surrogate reads back as U+FFFD.
#pragma once
#include <cstring>
#include <memory>
#include <string_view>
#include <vector>

#include "platform/com/bstr.h"
#include "platform/com/fast_paths.h"

class RawText final {
 public:
  RawText() = default;
  // The empty text, which lives in no arena.
  static RawText Empty();
  bool is_null() const { return bytes_ == nullptr; }
  // A new text; null for the null text.
  bstr_t ToBstr() const;

 private:
  friend class RawTextArena;
  explicit RawText(const char* bytes) : bytes_(bytes) {}
  const char* bytes_ = nullptr;
};

class RawTextArena final {
 public:
  RawTextArena() = default;
  RawTextArena(const RawTextArena&) = delete;
  RawTextArena& operator=(const RawTextArena&) = delete;

  RawText Keep(std::u16string_view text);
  // The same text given as UTF-8, kept byte for byte: for well-formed UTF-8 without U+0000,
  // as every text of the document tree is, this is what Keep of its UTF-16 form keeps.
  // Inline for a short text that fits the block in use, as nearly every value of a load does:
  // its length in one byte, then its bytes, where Room would have put them.
  RawText KeepUtf8(std::string_view utf8) {
    const size_t length = utf8.size();
    if (!kFastPaths || length >= 0x80 || length >= left_) return KeepUtf8Anywhere(utf8);
    char* const start = next_;
    start[0] = static_cast<char>(length);
    std::memcpy(start + 1, utf8.data(), length);
    next_ += length + 1;
    left_ -= length + 1;
    return RawText(start);
  }
  // Every text kept so far becomes unreadable.
  void Clear();

 private:
  static constexpr size_t kBlockSize = 64 * 1024;
  RawText KeepUtf8Anywhere(std::string_view utf8);
  // Room for that many bytes, in the current block or a new one.
  char* Room(size_t bytes);
  // Room for the length and its bytes, with the length written; answers where the bytes go.
  char* Start(size_t length, char** start);
  std::vector<std::unique_ptr<char[]>> blocks_;
  char* next_ = nullptr;
  size_t left_ = 0;
};
