// Where the attributes of one element stand, noted at the first lookup: a reader asks an
// element object for some ten names in a row, most of them absent, and each later lookup
// compares against the notes instead of walking the element's attributes in the tree again.
#pragma once
#include <array>
#include <cstdint>
#include <pugixml.hpp>
#include <string_view>

class AttributeIndex {
 public:
  // The first attribute of the element with that name, or a null attribute. Inline for the
  // common case, a name starting with a plain ASCII character: a name whose first byte no
  // attribute's name starts with is absent, whatever follows it.
  pugi::xml_attribute Find(pugi::xml_node element, std::u16string_view name) {
    if (generation_ != appended_) Note(element);
    if (overflowing_ || name.empty() || name[0] == u'\0' || name[0] >= 0x80) return FindInTree(element, name);
    const char first = static_cast<char>(name[0]);
    for (int i = 0; i < count_; ++i)
      if (firsts_[i] == first) return FindInNotes(element, name);
    return {};
  }

  // Every attribute appended to any element of any tree passes here, so that notes taken
  // before it are taken again.
  static void NoteAppended() { ++appended_; }

 private:
  // Counts appended attributes across all trees; notes taken at another count are stale, and
  // notes never taken stand at a count it never reaches. The DOM is used from one thread.
  static inline uint64_t appended_ = 0;
  static constexpr uint64_t kNeverNoted = UINT64_MAX;
  // Elements with more attributes are looked up in the tree each time.
  static constexpr int kCapacity = 6;
  void Note(pugi::xml_node element);
  pugi::xml_attribute FindInNotes(pugi::xml_node element, std::u16string_view name) const;
  static pugi::xml_attribute FindInTree(pugi::xml_node element, std::u16string_view name);

  // Each name's first byte is kept here, so that a lookup reads the tree only for the rare
  // name that starts alike.
  std::array<char, kCapacity> firsts_{};
  std::array<const char*, kCapacity> names_{};
  std::array<pugi::xml_attribute, kCapacity> attributes_;
  int count_ = 0;
  bool overflowing_ = false;
  uint64_t generation_ = kNeverNoted;
};
