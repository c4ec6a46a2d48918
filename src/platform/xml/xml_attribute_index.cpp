#include "platform/xml/xml_attribute_index.h"

#include <algorithm>

#include "platform/xml/xml_utf.h"

namespace {

bool IsPlainAscii(std::u16string_view name) {
  return std::all_of(name.begin(), name.end(), [](char16_t c) { return c != u'\0' && c < 0x80; });
}

// Whether a tree name (UTF-8, NUL-terminated) is exactly the ASCII name; a different first
// character, the common case, decides at once.
bool TreeNameIs(const char* treeName, std::u16string_view ascii) {
  for (char16_t c : ascii) {
    if (static_cast<unsigned char>(*treeName) != c) return false;
    ++treeName;
  }
  return *treeName == '\0';
}

}  // namespace

void AttributeIndex::Note(pugi::xml_node element) {
  overflowing_ = false;
  generation_ = appended_;
  count_ = 0;
  for (pugi::xml_attribute attribute = element.first_attribute(); attribute; attribute = attribute.next_attribute()) {
    if (count_ == kCapacity) {
      overflowing_ = true;
      return;
    }
    attributes_[count_] = attribute;
    names_[count_] = attribute.name();
    firsts_[count_] = names_[count_][0];
    ++count_;
  }
}

pugi::xml_attribute AttributeIndex::FindInNotes(pugi::xml_node element, std::u16string_view name) const {
  if (!IsPlainAscii(name)) return FindInTree(element, name);
  const char first = static_cast<char>(name[0]);
  for (int i = 0; i < count_; ++i)
    if (firsts_[i] == first && TreeNameIs(names_[i], name)) return attributes_[i];
  return {};
}

// Names beyond ASCII (or holding a NUL) take the tree text conversion; a tree name is never
// empty, so an empty name finds nothing either way.
pugi::xml_attribute AttributeIndex::FindInTree(pugi::xml_node element, std::u16string_view name) {
  if (!IsPlainAscii(name)) return element.attribute(Utf16ToTreeText(name).c_str());
  for (pugi::xml_attribute attribute = element.first_attribute(); attribute; attribute = attribute.next_attribute())
    if (TreeNameIs(attribute.name(), name)) return attribute;
  return {};
}
