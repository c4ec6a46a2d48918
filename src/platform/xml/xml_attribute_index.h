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
  // The first attribute of the element with that name, or a null attribute.
  pugi::xml_attribute Find(pugi::xml_node element, std::u16string_view name);

 private:
  // Elements with more attributes are looked up in the tree each time.
  static constexpr int kCapacity = 6;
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

// Every attribute appended to any element of any tree passes here, so that notes taken before
// it are taken again.
void NoteAttributeAppended();
