// Where the attributes of one element stand, noted at the first lookup: a reader asks an
// element object for some ten names in a row, most of them absent, and each later lookup
// compares against the notes instead of walking the element's attributes in the tree again.
#pragma once
#include <array>
#include <cstdint>
#include <pugixml.hpp>
#include <string_view>

class AttributeIndex final {
 public:
  // Whether the notes alone tell that the element has no attribute of that name (terminated
  // by a NUL, or null): they are current and no noted name starts with the name's first
  // character, a plain ASCII one. Inline: most names a reader asks for are absent, and this
  // answers them; the first character alone decides, so the name's length is never read.
  bool RulesOut(const char16_t* name) const {
    const char16_t first = name ? name[0] : u'\0';
    return generation_ == changes_ && first != u'\0' && first < 0x80 && !StartsANote(first);
  }
  // The value of the first attribute of the element with that name, or null when it has none.
  const char* Find(pugi::xml_node element, std::u16string_view name);

  // Every attribute appended to or set on any element of any tree passes here, so that notes
  // taken before it are taken again: a set value may stand elsewhere in memory.
  static void NoteChanged() { ++changes_; }

 private:
  // Counts attribute changes across all trees; notes taken at another count are stale, and
  // notes never taken stand at a count it never reaches. The DOM is used from one thread.
  static inline uint64_t changes_ = 0;
  static constexpr uint64_t kNeverNoted = UINT64_MAX;
  // Elements with more attributes are looked up in the tree each time.
  static constexpr int kCapacity = 6;

  bool StartsANote(char16_t ascii) const { return (firsts_[ascii / 64] >> (ascii % 64)) & 1; }
  void Note(pugi::xml_node element);
  static const char* FindInTree(pugi::xml_node element, std::u16string_view name);

  // One bit per ASCII character that a noted name starts with (all of them when the element
  // has too many attributes to note), so that a lookup reads the notes only for the rare name
  // that starts alike.
  std::array<uint64_t, 2> firsts_{};
  // Left unset beyond count_.
  std::array<const char*, kCapacity> names_;
  std::array<const char*, kCapacity> values_;
  int count_ = 0;
  bool overflowing_ = false;
  uint64_t generation_ = kNeverNoted;
};
