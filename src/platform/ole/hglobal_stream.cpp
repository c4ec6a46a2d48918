/*
 * Serves a block of global memory as an IStream, with one position that Read, Write and Seek
 * share. The size is taken once, at construction, and Lock compares it with the block's present
 * size before bytes are copied. Each copy unlocks the block straight afterwards, so no lock is
 * held between calls.
 */
#include "platform/ole/hglobal_stream.h"

#include <algorithm>
#include <cstring>

#include "platform/com/com_object.h"
#include "platform/com/stream_seek.h"

namespace {

class HGlobalStream final : public ComObjectBase, public IStream {
 public:
  HGlobalStream(HGLOBAL memory, BOOL deleteOnRelease)
      : memory_(memory), size_(GlobalSize(memory)), deleteOnRelease_(deleteOnRelease) {}
  ~HGlobalStream() override {
    if (deleteOnRelease_) GlobalFree(memory_);
  }
  TABVINE_IUNKNOWN_IMPL

  HRESULT Read(void* buffer, ULONG size, ULONG* read) override {
    if (read) *read = 0;
    if (!buffer && size) return E_POINTER;
    // A position past the end counts as 0 bytes left; plain unsigned subtraction would wrap to a
    // huge number.
    const ULONGLONG available = position_ < size_ ? size_ - position_ : 0;
    const auto count = static_cast<ULONG>(std::min<ULONGLONG>(size, available));
    // Answered before Lock, so a read at the end succeeds with 0 bytes without looking at the
    // block.
    if (count == 0) return S_OK;
    const BYTE* bytes = Lock();
    if (!bytes) return STG_E_READFAULT;
    std::memcpy(buffer, bytes + position_, count);
    GlobalUnlock(memory_);
    position_ += count;
    if (read) *read = count;
    return S_OK;
  }

  HRESULT Write(const void* buffer, ULONG size, ULONG* written) override {
    if (written) *written = 0;
    if (!buffer && size) return E_POINTER;
    if (size == 0) return S_OK;
    // All or nothing: with size 10 and position 8, a write of 3 exceeds the 2 left and leaves
    // block and position unchanged. The first test keeps the subtraction from wrapping.
    if (position_ > size_ || size > size_ - position_) return STG_E_MEDIUMFULL;
    BYTE* bytes = Lock();
    if (!bytes) return STG_E_MEDIUMFULL;
    std::memcpy(bytes + position_, buffer, size);
    GlobalUnlock(memory_);
    position_ += size;
    if (written) *written = size;
    return S_OK;
  }

  HRESULT Seek(LONGLONG move, DWORD origin, ULONGLONG* position) override {
    return SeekStream(position_, size_, move, origin, position);
  }

 private:
  HRESULT QueryOwnInterface(REFIID riid, void** object) override {
    if (riid != IStream::iid) return E_NOINTERFACE;
    *object = static_cast<IStream*>(this);
    return S_OK;
  }

  // Null once the block has been freed (or shrunk away) under the stream.
  BYTE* Lock() const {
    // Any change of size counts, growth included.
    if (GlobalSize(memory_) != size_) return nullptr;
    return static_cast<BYTE*>(GlobalLock(memory_));
  }

  HGLOBAL memory_;
  size_t size_;
  BOOL deleteOnRelease_;
  ULONGLONG position_ = 0;
};

}  // namespace

HRESULT CreateStreamOnHGlobal(HGLOBAL memory, BOOL deleteOnRelease, IStream** stream) {
  if (!stream) return E_POINTER;
  *stream = nullptr;
  if (!memory) return E_INVALIDARG;
  return CreateComObject<HGlobalStream>(IStream::iid, reinterpret_cast<void**>(stream), memory, deleteOnRelease);
}
