#include "type_listing.h"

#include "platform/com/com_ptr.h"
#include "platform/crt/utf8.h"
#include "platform/ole/type_names.h"

namespace {

std::string Text(BSTR text) { return Utf16ToUtf8(BstrView(text)); }

// The name and help text, as "NAME" and "\"HELP\"".
std::pair<std::string, std::string> Documentation(ITypeInfo& info, MEMBERID memid) {
  BSTR name = nullptr;
  BSTR help = nullptr;
  info.GetDocumentation(memid, &name, &help, nullptr, nullptr);
  std::pair<std::string, std::string> texts{Text(name), "\"" + Text(help) + "\""};
  SysFreeString(name);
  SysFreeString(help);
  return texts;
}

std::string FunctionLine(ITypeInfo& info, const FUNCDESC& function) {
  BSTR names[32] = {};
  UINT count = 0;
  info.GetNames(function.memid, names, 32, &count);
  std::string line = "  " + std::to_string(function.memid) + " " + InvokeKindName(function.invkind) + " " +
                     (count > 0 ? Text(names[0]) : "?") + "(";
  for (SHORT i = 0; i < function.cParams; ++i) {
    if (i > 0) line += ", ";
    if (static_cast<UINT>(i) + 1 < count) line += Text(names[i + 1]) + ": ";
    line += TypeDescName(function.lprgelemdescParam[i].tdesc);
  }
  for (UINT i = 0; i < count; ++i) SysFreeString(names[i]);
  return line + ") -> " + TypeDescName(function.elemdescFunc.tdesc) + " " + Documentation(info, function.memid).second;
}

void ListInterface(ITypeInfo& info, std::vector<std::string>& lines) {
  TYPEATTR* attributes = nullptr;
  if (FAILED(info.GetTypeAttr(&attributes))) return;
  const auto [name, help] = Documentation(info, MEMBERID_NIL);
  const bool dual = attributes->wTypeFlags & TYPEFLAG_FDUAL;
  lines.push_back((dual ? "interface " : "dispinterface ") + name + (dual ? " (dual) " : " ") + help);
  for (UINT i = 0; i < attributes->cFuncs; ++i) {
    FUNCDESC* function = nullptr;
    if (FAILED(info.GetFuncDesc(i, &function))) continue;
    lines.push_back(FunctionLine(info, *function));
    info.ReleaseFuncDesc(function);
  }
  info.ReleaseTypeAttr(attributes);
}

ComPtr<ITypeInfo> Implemented(ITypeInfo& coclass, UINT index) {
  HREFTYPE reference = 0;
  ComPtr<ITypeInfo> info;
  if (SUCCEEDED(coclass.GetRefTypeOfImplType(index, &reference))) coclass.GetRefTypeInfo(reference, info.put());
  return info;
}

}  // namespace

std::vector<std::string> TypeListing(ITypeInfo& coclass) {
  std::vector<std::string> lines;
  ComPtr<ITypeLib> library;
  UINT index = 0;
  if (SUCCEEDED(coclass.GetContainingTypeLib(library.put(), &index))) {
    BSTR name = nullptr;
    BSTR help = nullptr;
    TLIBATTR* attributes = nullptr;
    library->GetDocumentation(-1, &name, &help, nullptr, nullptr);
    library->GetLibAttr(&attributes);
    lines.push_back("library " + Text(name) + " " + std::to_string(attributes->wMajorVerNum) + "." +
                    std::to_string(attributes->wMinorVerNum) + " \"" + Text(help) + "\"");
    library->ReleaseTLibAttr(attributes);
    SysFreeString(name);
    SysFreeString(help);
  }
  TYPEATTR* attributes = nullptr;
  if (FAILED(coclass.GetTypeAttr(&attributes))) return lines;
  const WORD implemented = attributes->cImplTypes;
  coclass.ReleaseTypeAttr(attributes);
  const auto [name, help] = Documentation(coclass, MEMBERID_NIL);
  std::string line = "coclass " + name + " " + help + ":";
  std::vector<ComPtr<ITypeInfo>> interfaces;
  for (UINT i = 0; i < implemented; ++i) {
    INT flags = 0;
    coclass.GetImplTypeFlags(i, &flags);
    ComPtr<ITypeInfo> info = Implemented(coclass, i);
    if (!info) continue;
    line += std::string(i > 0 ? "," : "") + ((flags & IMPLTYPEFLAG_FDEFAULT) ? " default" : "") +
            ((flags & IMPLTYPEFLAG_FSOURCE) ? " source" : "") + " " + Documentation(*info.get(), MEMBERID_NIL).first;
    interfaces.push_back(std::move(info));
  }
  lines.push_back(line);
  for (const ComPtr<ITypeInfo>& info : interfaces) ListInterface(*info.get(), lines);
  return lines;
}
