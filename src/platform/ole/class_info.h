// The class information a host asks a control for: which interface its events come through, so
// that it can connect a sink without reading the type library.
#pragma once
#include "platform/com/unknown.h"

struct IProvideClassInfo : IUnknown {
  static constexpr IID iid = MakeGuid("B196B283-BAB4-101A-B69C-00AA00341D07");
  // The coclass's type information.
  virtual HRESULT GetClassInfo(ITypeInfo** info) = 0;

 protected:
  ~IProvideClassInfo() = default;
};

inline constexpr DWORD GUIDKIND_DEFAULT_SOURCE_DISP_IID = 1;

struct IProvideClassInfo2 : IProvideClassInfo {
  static constexpr IID iid = MakeGuid("A6BC3AC0-DBAA-11CE-9DE3-00AA004BB851");
  // For GUIDKIND_DEFAULT_SOURCE_DISP_IID the identifier of the default event interface;
  // E_INVALIDARG for any other kind.
  virtual HRESULT GetGUID(DWORD guidKind, GUID* guid) = 0;

 protected:
  ~IProvideClassInfo2() = default;
};
