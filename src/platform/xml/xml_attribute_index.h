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
  // common case, current notes and a name starting with a plain ASCII character: a name
  // whose first byte no attribute's name starts with is absent, whatever follows it.
  pugi::xml_attribute Find(pugi::xml_node element, std::u16string_view name) {
    if (!noted_ || generation_ != appended_ || overflowing_ || name.empty() || name[0] == u'\0' ||
        name[0] >= 0x80)
      return FindAfresh(element, name);
    const char first = static_cast<char>(name[0]);
    for (int i = 0; i < count_; ++i)
      if (firsts_[i] == first) return Confirm(element, name);
    return {};
  }

  // Every attribute appended to any element of any tree passes here, so that notes taken
  // before it are taken again.
  static void NoteAppended() { ++appended_; }

 private:
  // Counts appended attributes across all trees; notes taken at another count are stale. The
  // DOM is used from one thread.
  static inline uint64_t appended_ = 0;
  // Elements with more attributes are looked up in the tree each time.
  static constexpr int kCapacity = 6;
  // Find, noting the attributes first when the notes are not current.
  pugi::xml_attribute FindAfresh(pugi::xml_node element, std::u16string_view name);
  // Find among current notes, one of which starts like the name.
  pugi::xml_attribute Confirm(pugi::xml_node element, std::u16string_view name) const;
  void Note(pugi::xml_node element);

  // Each name's first byte is kept here, so that a lookup reads the tree only for the rare
  // name that starts alike.
  std::array<char, kCapacity> firsts_{};
  std::array<const char*, kCapacity> names_{};
  std::array<pugi::xml_attribute, kCapacity> attributes_;
  int count_ = 0;
  bool noted_ = false;
  bool overflowing_ = false;
  uint64_t generation_ = 0;
};

