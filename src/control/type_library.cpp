/*
 * Both lookups scan a member table in order and return a pointer into it; a property's name
 * therefore finds its get, while FindMember's kinds can pick out the put.
 */
#include "control/type_library.h"

#include "platform/base/ascii.h"

namespace {}  // namespace

const MemberDescription* FindMember(const InterfaceDescription& interfaceDescription, DISPID dispid, WORD kinds) {
  for (const MemberDescription& member : interfaceDescription.members)
    if (member.dispid == dispid && (member.kind & kinds)) return &member;
  return nullptr;
}

const MemberDescription* FindMemberByName(const InterfaceDescription& interfaceDescription, std::u16string_view name) {
  for (const MemberDescription& member : interfaceDescription.members)
    if (EqualsIgnoringAsciiCase(member.name, name)) return &member;
  return nullptr;
}
