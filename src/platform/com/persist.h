// Persistence: a memory stream, a storage holding named streams, a property bag, and the
// persistence interfaces a control answers.
#pragma once
#include <map>
#include <string>
#include <vector>

#include "platform/com/com_object.h"
#include "platform/com/com_ptr.h"

inline constexpr DWORD STREAM_SEEK_SET = 0;
inline constexpr DWORD STREAM_SEEK_CUR = 1;
inline constexpr DWORD STREAM_SEEK_END = 2;

struct IStream : IUnknown {
  static constexpr IID iid = MakeGuid("0000000C-0000-0000-C000-000000000046");
  virtual HRESULT Read(void* buffer, ULONG size, ULONG* read) = 0;
  virtual HRESULT Write(const void* buffer, ULONG size, ULONG* written) = 0;
  // origin STREAM_SEEK_SET, _CUR or _END; before the start is STG_E_INVALIDFUNCTION
  virtual HRESULT Seek(LONGLONG move, DWORD origin, ULONGLONG* position) = 0;

 protected:
  ~IStream() = default;
};

struct IStorage : IUnknown {
  static constexpr IID iid = MakeGuid("0000000B-0000-0000-C000-000000000046");
  virtual HRESULT CreateStream(LPCOLESTR name, IStream** stream) = 0;  // replaces a stream of that name
  virtual HRESULT OpenStream(LPCOLESTR name, IStream** stream) = 0;  // STG_E_FILENOTFOUND when absent

 protected:
  ~IStorage() = default;
};

struct IErrorLog;

struct IPropertyBag : IUnknown {
  static constexpr IID iid = MakeGuid("55272A00-42CB-11CE-8135-00AA004BB851");
  // E_INVALIDARG when the name is absent; the value is converted to var->vt when that is not VT_EMPTY.
  virtual HRESULT Read(LPCOLESTR name, VARIANT* var, IErrorLog* log) = 0;
  virtual HRESULT Write(LPCOLESTR name, VARIANT* var) = 0;

 protected:
  ~IPropertyBag() = default;
};

struct IPersist : IUnknown {
  static constexpr IID iid = MakeGuid("0000010C-0000-0000-C000-000000000046");
  virtual HRESULT GetClassID(CLSID* clsid) = 0;

 protected:
  ~IPersist() = default;
};

struct IPersistStreamInit : IPersist {
  static constexpr IID iid = MakeGuid("7FD52380-4E07-101B-AE2D-08002B2EC713");
  virtual HRESULT IsDirty() = 0;
  virtual HRESULT Load(IStream* stream) = 0;
  virtual HRESULT Save(IStream* stream, BOOL clearDirty) = 0;
  virtual HRESULT InitNew() = 0;

 protected:
  ~IPersistStreamInit() = default;
};

struct IPersistStorage : IPersist {
  static constexpr IID iid = MakeGuid("0000010A-0000-0000-C000-000000000046");
  virtual HRESULT IsDirty() = 0;
  virtual HRESULT InitNew(IStorage* storage) = 0;
  virtual HRESULT Load(IStorage* storage) = 0;
  virtual HRESULT Save(IStorage* storage, BOOL sameAsLoad) = 0;

 protected:
  ~IPersistStorage() = default;
};

struct IPersistPropertyBag : IPersist {
  static constexpr IID iid = MakeGuid("37D84F60-42CB-11CE-8135-00AA004BB851");
  virtual HRESULT InitNew() = 0;
  virtual HRESULT Load(IPropertyBag* bag, IErrorLog* log) = 0;
  virtual HRESULT Save(IPropertyBag* bag, BOOL clearDirty, BOOL saveAll) = 0;

 protected:
  ~IPersistPropertyBag() = default;
};

// Stand-in objects a host (or a test) persists a control into.
HRESULT CreateMemoryStream(IStream** stream);
HRESULT CreateMemoryStorage(IStorage** storage);
HRESULT CreateMemoryPropertyBag(IPropertyBag** bag);

// A control's property map entry, shared by the three persistence forms: a named member of a
// given VARIANT type, read and written through a pointer to it.
struct PersistedProperty {
  const char16_t* name;
  VARTYPE type;  // VT_UI4 for a 32-bit count or extent, VT_BOOL for a flag
  void* member;  // LONG* for VT_UI4, VARIANT_BOOL* for VT_BOOL
};
// Writes/reads the properties in order. Only VT_UI4 and VT_BOOL entries are accepted
// (E_INVALIDARG otherwise). Loading a VT_UI4 value clamps it to 0..INT_MAX into its LONG
// member; a loaded flag is VARIANT_TRUE or VARIANT_FALSE.
//
// The stream form is the stand-in's own: each value in order as its raw bytes, little-endian
// (4 for VT_UI4, 2 for VT_BOOL), from the stream's position on. A stream too short to hold them
// all changes no member and answers STG_E_READFAULT.
HRESULT SaveProperties(IStream* stream, const PersistedProperty* props, size_t count);
HRESULT LoadProperties(IStream* stream, const PersistedProperty* props, size_t count);
// The storage form holds one stream "Contents" in the stream form; a storage without it
// answers STG_E_FILENOTFOUND.
HRESULT SaveProperties(IStorage* storage, const PersistedProperty* props, size_t count);
HRESULT LoadProperties(IStorage* storage, const PersistedProperty* props, size_t count);
// The property bag form holds one value per name, of the entry's type. A property the bag lacks
// or cannot give as its type keeps the member's value; the others still load.
HRESULT SaveProperties(IPropertyBag* bag, const PersistedProperty* props, size_t count);
HRESULT LoadProperties(IPropertyBag* bag, const PersistedProperty* props, size_t count);
