#include "control/type_library.h"

namespace {

// The library's names are ASCII; a name with other characters matches only exactly.
constexpr char16_t FoldCase(char16_t c) { return c >= u'A' && c <= u'Z' ? static_cast<char16_t>(c - u'A' + u'a') : c; }

bool SameNameIgnoringCase(std::u16string_view a, std::u16string_view b) {
  return std::ranges::equal(a, b, [](char16_t x, char16_t y) { return FoldCase(x) == FoldCase(y); });
}

}  // namespace

const MemberDescription* FindMember(const InterfaceDescription& interfaceDescription, DISPID dispid, WORD kinds) {
  for (const MemberDescription& member : interfaceDescription.members)
    if (member.dispid == dispid && (member.kind & kinds)) return &member;
  return nullptr;
}

const MemberDescription* FindMemberByName(const InterfaceDescription& interfaceDescription, std::u16string_view name) {
  for (const MemberDescription& member : interfaceDescription.members)
    if (SameNameIgnoringCase(member.name, name)) return &member;
  return nullptr;
}
