// RawText and RawTextArena: the loaded V texts of the cells (the raw values), kept as narrow
// text side by side in blocks that the cell store owns, instead of a UTF-16 string apiece.
//
// A RawText is one pointer: null for no text, else the text's length as a base-128 number (7
// bits a byte, low bits first, the top bit set on every byte but the last) followed by its UTF-8
// bytes. The arena owns the bytes and only ever adds to them: a RawText stays readable until
// the arena is cleared. A text without unpaired surrogates, as every text from the document
// tree is, reads back unchanged; an unpaired surrogate reads back as U+FFFD.
#pragma once
#include <memory>
#include <string_view>
#include <vector>

#include "platform/com/bstr.h"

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
  RawText KeepUtf8(std::string_view utf8);
  // Every text kept so far becomes unreadable.
  void Clear();

 private:
  static constexpr size_t kBlockSize = 64 * 1024;
  // Room for that many bytes, in the current block or a new one.
  char* Room(size_t bytes);
  // Room for the length and its bytes, with the length written; answers where the bytes go.
  char* Start(size_t length, char** start);
  std::vector<std::unique_ptr<char[]>> blocks_;
  char* next_ = nullptr;
  size_t left_ = 0;
};
