// Any bytes as a picture file: read through a stream over global memory, as SetWallpaper hands
// a file to the picture loader, then the pixels looked at whole. A picture must answer its size
// and pixels that match it; bytes that are no picture must give CTL_E_INVALIDPICTURE.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>

#include "platform/com/com_ptr.h"
#include "platform/ole/hglobal_stream.h"
#include "platform/ole/picture.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  HGLOBAL memory = GlobalAlloc(GMEM_MOVEABLE, size);
  if (!memory) return 0;
  if (void* bytes = GlobalLock(memory)) {
    std::memcpy(bytes, data, size);
    GlobalUnlock(memory);
  }
  ComPtr<IStream> stream;
  if (FAILED(CreateStreamOnHGlobal(memory, TRUE, stream.put()))) std::abort();
  ComPtr<IPicture> picture;
  const HRESULT hr = OleLoadPicture(stream.get(), static_cast<LONG>(size), FALSE, IID_IPicture, picture.put_void());
  if (FAILED(hr)) {
    if (hr != CTL_E_INVALIDPICTURE || picture) std::abort();
    return 0;
  }
  const std::shared_ptr<const PictureImage> image = PictureImageOf(picture.get());
  if (!image || image->width <= 0 || image->height <= 0 ||
      image->pixels.size() != static_cast<size_t>(image->width) * static_cast<size_t>(image->height))
    std::abort();
  DWORD all = 0;
  for (DWORD pixel : image->pixels) all |= pixel;
  return static_cast<int>(all & 0);
}
