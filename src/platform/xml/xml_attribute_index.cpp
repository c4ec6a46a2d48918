#include "platform/xml/xml_attribute_index.h"

#include <algorithm>

#include "platform/com/fast_paths.h"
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
  generation_ = changes_;
  if (!kFastPaths) {
    // Noted as too large to note: every lookup goes to the tree.
    count_ = 0;
    firsts_ = {~uint64_t{0}, ~uint64_t{0}};
    overflowing_ = true;
    return;
  }
  // Counted and marked in locals: the tree's calls in between would make every member be read
  // and written again.
  int count = 0;
  std::array<uint64_t, 2> firsts{};
  bool overflowing = false;
  // A tree name is never empty and a null attribute's name is, so the name read first tells
  // the end of the attributes without asking the attribute itself.
  for (pugi::xml_attribute attribute = element.first_attribute();; attribute = attribute.next_attribute()) {
    const char* name = attribute.name();
    if (name[0] == '\0') break;
    if (count == kCapacity) {
      overflowing = true;
      firsts = {~uint64_t{0}, ~uint64_t{0}};
      break;
    }
    names_[count] = name;
    values_[count] = attribute.value();
    // A first byte beyond ASCII needs no bit: RulesOut leaves such names to Find.
    const auto first = static_cast<unsigned char>(name[0]);
    if (first < 0x80) firsts[first / 64] |= uint64_t{1} << (first % 64);
    ++count;
  }
  count_ = count;
  firsts_ = firsts;
  overflowing_ = overflowing;
}

const char* AttributeIndex::Find(pugi::xml_node element, std::u16string_view name) {
  if (generation_ != changes_) Note(element);
  if (overflowing_ || !IsPlainAscii(name)) return FindInTree(element, name);
  for (int i = 0; i < count_; ++i)
    if (TreeNameIs(names_[i], name)) return values_[i];
  return nullptr;
}

// Names beyond ASCII (or holding a NUL) take the tree text conversion; a tree name is never
// empty, so an empty name finds nothing either way.
const char* AttributeIndex::FindInTree(pugi::xml_node element, std::u16string_view name) {
  if (!IsPlainAscii(name)) {
    const pugi::xml_attribute attribute = element.attribute(Utf16ToTreeText(name).c_str());
    return attribute ? attribute.value() : nullptr;
  }
  for (pugi::xml_attribute attribute = element.first_attribute(); attribute; attribute = attribute.next_attribute())
    if (TreeNameIs(attribute.name(), name)) return attribute.value();
  return nullptr;
}
