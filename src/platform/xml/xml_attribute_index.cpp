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

pugi::xml_attribute WalkFor(pugi::xml_node element, std::u16string_view ascii) {
  for (pugi::xml_attribute attribute = element.first_attribute(); attribute; attribute = attribute.next_attribute())
    if (TreeNameIs(attribute.name(), ascii)) return attribute;
  return {};
}

}  // namespace

// Names beyond ASCII (or holding a NUL) take the tree text conversion; a tree name is never
// empty, so an empty name finds nothing.
pugi::xml_attribute AttributeIndex::FindAfresh(pugi::xml_node element, std::u16string_view name) {
  if (!IsPlainAscii(name)) return element.attribute(Utf16ToTreeText(name).c_str());
  if (name.empty()) return {};
  if (!noted_ || generation_ != appended_) Note(element);
  if (overflowing_) return WalkFor(element, name);
  return Confirm(element, name);
}

pugi::xml_attribute AttributeIndex::Confirm(pugi::xml_node element, std::u16string_view name) const {
  if (!IsPlainAscii(name)) return element.attribute(Utf16ToTreeText(name).c_str());
  const char first = static_cast<char>(name[0]);
  for (int i = 0; i < count_; ++i)
    if (firsts_[i] == first && TreeNameIs(names_[i], name)) return attributes_[i];
  return {};
}

void AttributeIndex::Note(pugi::xml_node element) {
  noted_ = true;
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
