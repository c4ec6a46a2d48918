/*
 * Saves a control's counts and flags through a table of properties and loads them back, with
 * in-memory stream, storage and property bag objects to hold them. The stream form packs the
 * values into one block with no names or header, so loading needs the same types in the same order
 * as saving. The storage form opens one fixed stream and hands over to the stream form, while the
 * bag form moves each value under its own name. The table is checked before a value moves, and
 * loaded values reach their members through one function that brings them into range.
 */
#include "platform/com/persist.h"

#include <algorithm>
#include <climits>
#include <cstring>
#include <memory>

#include "platform/com/stream_seek.h"

namespace {

using Bytes = std::vector<BYTE>;

// Streams stay below 2 GB, which keeps every position and size inside a LONG.
constexpr ULONGLONG kMaxStreamSize = 0x7FFFFFFF;

// A stream over bytes in memory. Streams opened on one storage element share its bytes, each
// with its own position, as the platform's storage streams do.
class MemoryStream final : public ComObjectBase, public IStream {
 public:
  explicit MemoryStream(std::shared_ptr<Bytes> bytes) : bytes_(std::move(bytes)) {}
  TABVINE_IUNKNOWN_IMPL

  HRESULT Read(void* buffer, ULONG size, ULONG* read) override {
    // The count is cleared first, so that a caller who ignores the result still finds 0 after a
    // failure.
    if (read) *read = 0;
    if (!buffer && size) return E_POINTER;
    const Bytes& bytes = *bytes_;
    // A seek may leave the position past the end; the test keeps the unsigned subtraction from
    // wrapping, and such a read gets 0 bytes.
    const ULONGLONG available = position_ < bytes.size() ? bytes.size() - position_ : 0;
    // A read near the end is cut short and still succeeds: with 10 bytes and the position at 8,
    // asking for 4 gives 2. Callers must look at the count.
    const auto count = static_cast<ULONG>(std::min<ULONGLONG>(size, available));
    if (count) std::memcpy(buffer, bytes.data() + position_, count);
    position_ += count;
    if (read) *read = count;
    return S_OK;
  }

  HRESULT Write(const void* buffer, ULONG size, ULONG* written) override {
    if (written) *written = 0;
    if (!buffer && size) return E_POINTER;
    // The position is tested first because the subtraction would wrap if it were above the limit.
    // Nothing has changed yet when this fails.
    if (position_ > kMaxStreamSize || size > kMaxStreamSize - position_) return E_OUTOFMEMORY;
    Bytes& bytes = *bytes_;
    const ULONGLONG end = position_ + size;
    if (end > bytes.size()) bytes.resize(end);  // a gap left by a seek past the end reads as zeros
    if (size) std::memcpy(bytes.data() + position_, buffer, size);
    position_ = end;
    if (written) *written = size;
    return S_OK;
  }

  HRESULT Seek(LONGLONG move, DWORD origin, ULONGLONG* position) override {
    return SeekStream(position_, bytes_->size(), move, origin, position);
  }

 private:
  // The cast matters: the caller gets an untyped pointer and will use it as an IStream, which is a
  // different base from ComObjectBase and may lie at another address.
  HRESULT QueryOwnInterface(REFIID riid, void** object) override {
    if (riid != IStream::iid) return E_NOINTERFACE;
    *object = static_cast<IStream*>(this);
    return S_OK;
  }

  std::shared_ptr<Bytes> bytes_;
  ULONGLONG position_ = 0;
};

// The new stream starts at position 0 and shares ownership of the bytes, which therefore outlive
// the storage if a stream is still held.
HRESULT OpenMemoryStream(std::shared_ptr<Bytes> bytes, IStream** stream) {
  return CreateComObject<MemoryStream>(IStream::iid, reinterpret_cast<void**>(stream), std::move(bytes));
}

// A storage of named streams, names compared exactly.
class MemoryStorage final : public ComObjectBase, public IStorage {
 public:
  MemoryStorage() = default;
  TABVINE_IUNKNOWN_IMPL

  HRESULT CreateStream(LPCOLESTR name, IStream** stream) override {
    if (stream) *stream = nullptr;
    if (!name || !stream) return E_POINTER;
    auto bytes = std::make_shared<Bytes>();
    // A name already in use gets fresh, empty bytes. Streams opened on it earlier keep the old
    // ones and no longer see what is written under the name.
    streams_[name] = bytes;
    return OpenMemoryStream(std::move(bytes), stream);
  }

  HRESULT OpenStream(LPCOLESTR name, IStream** stream) override {
    if (stream) *stream = nullptr;
    if (!name || !stream) return E_POINTER;
    // Looked up with find, since indexing the map would add an entry for a name that was never
    // created.
    auto it = streams_.find(name);
    if (it == streams_.end()) return STG_E_FILENOTFOUND;
    return OpenMemoryStream(it->second, stream);
  }

 private:
  HRESULT QueryOwnInterface(REFIID riid, void** object) override {
    if (riid != IStorage::iid) return E_NOINTERFACE;
    *object = static_cast<IStorage*>(this);
    return S_OK;
  }

  std::map<std::u16string, std::shared_ptr<Bytes>> streams_;
};

// A property bag of names to values, names compared exactly.
class MemoryPropertyBag final : public ComObjectBase, public IPropertyBag {
 public:
  MemoryPropertyBag() = default;
  TABVINE_IUNKNOWN_IMPL

  // var->vt names the wanted type; whatever else var holds is not released.
  HRESULT Read(LPCOLESTR name, VARIANT* var, IErrorLog*) override {
    if (!name || !var) return E_POINTER;
    auto it = values_.find(name);
    if (it == values_.end()) return E_INVALIDARG;
    // The answer is built aside, so var is left as it was when the copy or conversion fails.
    variant_t answer;
    HRESULT hr =
        var->vt == VT_EMPTY ? VariantCopy(&answer, &it->second) : VariantChangeType(&answer, &it->second, 0, var->vt);
    if (FAILED(hr)) return hr;
    *var = answer.Detach();
    return S_OK;
  }

  HRESULT Write(LPCOLESTR name, VARIANT* var) override {
    if (!name || !var) return E_POINTER;
    // A value given by reference is kept as the value it refers to.
    variant_t stored;
    // Converting to the same type without VT_BYREF follows the reference, so the bag does not
    // depend on the caller's variable afterwards. On failure, a value stored earlier under the
    // name stays.
    HRESULT hr = VariantChangeType(&stored, var, 0, var->vt & ~VT_BYREF);
    if (FAILED(hr)) return hr;
    values_[name] = std::move(stored);
    return S_OK;
  }

 private:
  HRESULT QueryOwnInterface(REFIID riid, void** object) override {
    if (riid != IPropertyBag::iid) return E_NOINTERFACE;
    *object = static_cast<IPropertyBag*>(this);
    return S_OK;
  }

  std::map<std::u16string, variant_t> values_;
};

// --- the property map helpers ---

constexpr const OLECHAR* kContentsStream = u"Contents";

// Bytes a value takes in the stream form. 0 marks a type that cannot be persisted, which
// CheckProperties turns into E_INVALIDARG.
size_t StreamSize(VARTYPE type) {
  switch (type) {
    case VT_UI4:
      return sizeof(ULONG);
    case VT_BOOL:
      return sizeof(VARIANT_BOOL);
    default:
      return 0;
  }
}

// Run before values move, so that the loops after it can dereference each member and rely on a
// non-zero size. An empty table passes, even with a null pointer.
HRESULT CheckProperties(const PersistedProperty* props, size_t count) {
  if (count && !props) return E_POINTER;
  for (size_t i = 0; i < count; ++i) {
    if (!props[i].name || !props[i].member) return E_POINTER;
    if (StreamSize(props[i].type) == 0) return E_INVALIDARG;
  }
  return S_OK;
}

// The member is a signed LONG but the stored value is unsigned: 0x80000000 would turn negative if
// merely cast, and is stored as 2147483647 instead.
LONG ClampedCount(ULONG value) { return value > static_cast<ULONG>(INT_MAX) ? INT_MAX : static_cast<LONG>(value); }

// Any non-zero value becomes VARIANT_TRUE, which is -1, so a stored 1 still compares equal to
// VARIANT_TRUE.
VARIANT_BOOL NormalisedFlag(VARIANT_BOOL value) { return value ? VARIANT_TRUE : VARIANT_FALSE; }

// The type decides how the untyped member pointer is written: VT_UI4 must point to a LONG, VT_BOOL
// to a VARIANT_BOOL. The value must already have the property's type.
void StoreValue(const PersistedProperty& prop, const VARIANT& value) {
  if (prop.type == VT_UI4)
    *static_cast<LONG*>(prop.member) = ClampedCount(value.ulVal);
  else
    *static_cast<VARIANT_BOOL*>(prop.member) = NormalisedFlag(value.boolVal);
}

// Lowest byte first, by shifts, so the layout is the same whatever the machine's byte order: 258
// in 4 bytes is 02 01 00 00.
void PutLittleEndian(BYTE* out, uint32_t value, size_t bytes) {
  for (size_t i = 0; i < bytes; ++i) out[i] = static_cast<BYTE>(value >> (8 * i));
}

uint32_t GetLittleEndian(const BYTE* in, size_t bytes) {
  uint32_t value = 0;
  for (size_t i = 0; i < bytes; ++i) value |= static_cast<uint32_t>(in[i]) << (8 * i);
  return value;
}

}  // namespace

HRESULT CreateMemoryStream(IStream** stream) {
  if (!stream) return E_POINTER;
  return OpenMemoryStream(std::make_shared<Bytes>(), stream);
}

HRESULT CreateMemoryStorage(IStorage** storage) {
  return CreateComObject<MemoryStorage>(IStorage::iid, reinterpret_cast<void**>(storage));
}

HRESULT CreateMemoryPropertyBag(IPropertyBag** bag) {
  return CreateComObject<MemoryPropertyBag>(IPropertyBag::iid, reinterpret_cast<void**>(bag));
}

// The values are gathered into one block and written with a single call, at the stream's current
// position. A count of 258 followed by a true flag gives 02 01 00 00 FF FF.
HRESULT SaveProperties(IStream* stream, const PersistedProperty* props, size_t count) {
  if (!stream) return E_POINTER;
  if (HRESULT hr = CheckProperties(props, count); FAILED(hr)) return hr;
  Bytes block;
  for (size_t i = 0; i < count; ++i) {
    const size_t size = StreamSize(props[i].type);
    // The casts to unsigned types of the member's own width keep a negative value from spreading
    // its sign: VARIANT_TRUE becomes 0xFFFF, not 0xFFFFFFFF.
    const uint32_t value = props[i].type == VT_UI4
                               ? static_cast<ULONG>(*static_cast<const LONG*>(props[i].member))
                               : static_cast<USHORT>(*static_cast<const VARIANT_BOOL*>(props[i].member));
    block.resize(block.size() + size);
    PutLittleEndian(block.data() + block.size() - size, value, size);
  }
  ULONG written = 0;
  HRESULT hr = stream->Write(block.data(), static_cast<ULONG>(block.size()), &written);
  if (FAILED(hr)) return hr;
  // A stream may report success and yet take fewer bytes, which counts as a failure here.
  return written == block.size() ? S_OK : STG_E_MEDIUMFULL;
}

HRESULT LoadProperties(IStream* stream, const PersistedProperty* props, size_t count) {
  if (!stream) return E_POINTER;
  if (HRESULT hr = CheckProperties(props, count); FAILED(hr)) return hr;
  size_t total = 0;
  for (size_t i = 0; i < count; ++i) total += StreamSize(props[i].type);
  // The whole block is read before any member changes: a short stream changes nothing.
  Bytes block(total);
  ULONG read = 0;
  HRESULT hr = stream->Read(block.data(), static_cast<ULONG>(total), &read);
  if (FAILED(hr)) return hr;
  // Reaching the end early is not an error to the stream, so only the count tells that the block
  // is incomplete.
  if (read != total) return STG_E_READFAULT;
  const BYTE* in = block.data();
  for (size_t i = 0; i < count; ++i) {
    const size_t size = StreamSize(props[i].type);
    VARIANT value;
    value.vt = props[i].type;
    if (value.vt == VT_UI4)
      value.ulVal = GetLittleEndian(in, size);
    else
      value.boolVal = static_cast<VARIANT_BOOL>(GetLittleEndian(in, size));
    StoreValue(props[i], value);
    in += size;
  }
  return S_OK;
}

HRESULT SaveProperties(IStorage* storage, const PersistedProperty* props, size_t count) {
  if (!storage) return E_POINTER;
  ComPtr<IStream> stream;
  HRESULT hr = storage->CreateStream(kContentsStream, stream.put());
  if (FAILED(hr)) return hr;
  return SaveProperties(stream.get(), props, count);
}

HRESULT LoadProperties(IStorage* storage, const PersistedProperty* props, size_t count) {
  if (!storage) return E_POINTER;
  ComPtr<IStream> stream;
  // The stream is opened anew, so reading starts at its first byte. A storage without it gives the
  // storage's own error, and no member changes.
  HRESULT hr = storage->OpenStream(kContentsStream, stream.put());
  if (FAILED(hr)) return hr;
  return LoadProperties(stream.get(), props, count);
}

HRESULT SaveProperties(IPropertyBag* bag, const PersistedProperty* props, size_t count) {
  if (!bag) return E_POINTER;
  if (HRESULT hr = CheckProperties(props, count); FAILED(hr)) return hr;
  for (size_t i = 0; i < count; ++i) {
    variant_t value;
    value.vt = props[i].type;
    if (value.vt == VT_UI4)
      value.ulVal = static_cast<ULONG>(*static_cast<const LONG*>(props[i].member));
    else
      value.boolVal = *static_cast<const VARIANT_BOOL*>(props[i].member);
    // Stops at the first failure; properties written before it stay in the bag.
    if (HRESULT hr = bag->Write(props[i].name, &value); FAILED(hr)) return hr;
  }
  return S_OK;
}

// Unlike the stream form, this one is not all or nothing: each property is found by name and
// stands alone, so S_OK does not mean that every member was set.
HRESULT LoadProperties(IPropertyBag* bag, const PersistedProperty* props, size_t count) {
  if (!bag) return E_POINTER;
  if (HRESULT hr = CheckProperties(props, count); FAILED(hr)) return hr;
  for (size_t i = 0; i < count; ++i) {
    variant_t value;
    // Tells the bag which type is wanted; left empty, it would ask for the value as stored.
    value.vt = props[i].type;
    // A property the bag lacks, or holds as something that is no value of its type, keeps the
    // member's value; the others still load.
    if (FAILED(bag->Read(props[i].name, &value, nullptr))) continue;
    // A bag may answer in another type than the one asked for. The value is converted here because
    // StoreValue reads the union field that belongs to the property's type.
    if (value.vt != props[i].type && FAILED(VariantChangeType(&value, &value, 0, props[i].type))) continue;
    StoreValue(props[i], value);
  }
  return S_OK;
}
