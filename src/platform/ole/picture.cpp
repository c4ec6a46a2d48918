/*
 * Turns the bytes of a stream into a picture object and serves its type, size and pixels.
 * OleLoadPicture gathers the bytes with ReadStreamBytes, has DecodePicture make an image of them
 * and wraps it in a Picture, which never changes it. The getters and Invoke answer from that same
 * image, so both faces report the same values. PictureImageOf goes the other way, from an
 * interface pointer back to the pixels.
 */
#include "platform/ole/picture.h"

#include <algorithm>
#include <cmath>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/base/ascii.h"
#include "platform/com/com_object.h"
#include "platform/com/com_ptr.h"

namespace {

class Picture final : public ComObjectBase, public IPicture, public IPictureDisp, public IPictureImage {
 public:
  explicit Picture(std::shared_ptr<const PictureImage> image) : image_(std::move(image)) {}
  TABVINE_IUNKNOWN_IMPL

  HRESULT get_Type(SHORT* type) override {
    if (!type) return E_POINTER;
    *type = image_->kind == PictureKind::Icon ? PICTYPE_ICON : PICTYPE_BITMAP;
    return S_OK;
  }
  HRESULT get_Width(OLE_XSIZE_HIMETRIC* width) override {
    if (!width) return E_POINTER;
    *width = PixelsToHimetric(image_->width);
    return S_OK;
  }
  HRESULT get_Height(OLE_YSIZE_HIMETRIC* height) override {
    if (!height) return E_POINTER;
    *height = PixelsToHimetric(image_->height);
    return S_OK;
  }

  std::shared_ptr<const PictureImage> Image() override { return image_; }

  HRESULT GetTypeInfoCount(UINT* count) override {
    if (!count) return E_POINTER;
    *count = 0;
    return S_OK;
  }
  HRESULT GetTypeInfo(UINT, LCID, ITypeInfo**) override { return E_NOTIMPL; }
  HRESULT GetIDsOfNames(REFIID, LPOLESTR* names, UINT count, LCID, DISPID* ids) override;
  HRESULT Invoke(DISPID id, REFIID, LCID, WORD flags, DISPPARAMS* params, VARIANT* result, EXCEPINFO*, UINT*) override;

 private:
  HRESULT QueryOwnInterface(REFIID riid, void** object) override {
    // Each branch casts to the base asked for, because the bases lie at different addresses and
    // void** carries no type to adjust by. IDispatch is answered through IPictureDisp, which
    // derives from it.
    if (riid == IPicture::iid)
      *object = static_cast<IPicture*>(this);
    else if (riid == IPictureDisp::iid || riid == IDispatch::iid)
      *object = static_cast<IPictureDisp*>(this);
    else if (riid == IPictureImage::iid)
      *object = static_cast<IPictureImage*>(this);
    else
      return E_NOINTERFACE;
    return S_OK;
  }

  // Never null: OleLoadPicture turns a failed decode away before it makes the object, so the
  // getters follow the pointer unchecked.
  std::shared_ptr<const PictureImage> image_;
};

struct PictureProperty {
  std::u16string_view name;
  DISPID id;
};
constexpr PictureProperty kProperties[] = {
    {u"type", DISPID_PICT_TYPE}, {u"width", DISPID_PICT_WIDTH}, {u"height", DISPID_PICT_HEIGHT}};

HRESULT Picture::GetIDsOfNames(REFIID, LPOLESTR* names, UINT count, LCID, DISPID* ids) {
  if (!names || !ids) return E_POINTER;
  if (count == 0) return S_OK;
  HRESULT hr = S_OK;
  // Only names[0] is looked up; further names would be argument names, and these properties take
  // no arguments. Asking for "Width" and "x" gives the identifiers 4 and DISPID_UNKNOWN, with
  // DISP_E_UNKNOWNNAME as the answer.
  for (UINT i = 0; i < count; ++i) ids[i] = DISPID_UNKNOWN;
  const std::u16string_view name = names[0] ? std::u16string_view(names[0]) : std::u16string_view();
  for (const PictureProperty& property : kProperties)
    if (EqualsIgnoringAsciiCase(name, property.name)) ids[0] = property.id;
  if (ids[0] == DISPID_UNKNOWN || count > 1) hr = DISP_E_UNKNOWNNAME;
  return hr;
}

HRESULT Picture::Invoke(DISPID id, REFIID, LCID, WORD flags, DISPPARAMS* params, VARIANT* result, EXCEPINFO*, UINT*) {
  if (id != DISPID_PICT_TYPE && id != DISPID_PICT_WIDTH && id != DISPID_PICT_HEIGHT) return DISP_E_MEMBERNOTFOUND;
  // The properties are read-only, so a call without the get flag is told that there is no such
  // member.
  if (!(flags & DISPATCH_PROPERTYGET)) return DISP_E_MEMBERNOTFOUND;
  if (params && params->cArgs != 0) return DISP_E_BADPARAMCOUNT;
  // A caller that wants no result still gets success, after the identifier, flags and argument
  // count have been checked.
  if (!result) return S_OK;
  variant_t value;
  if (id == DISPID_PICT_TYPE) {
    SHORT type = 0;
    get_Type(&type);
    value = variant_t(type);
  } else {
    value = variant_t(static_cast<int>(PixelsToHimetric(id == DISPID_PICT_WIDTH ? image_->width : image_->height)));
  }
  *result = value.Detach();
  return S_OK;
}

// The bytes the stream holds from where it stands, up to size (or its end for size 0), and
// never more than a picture may take.
HRESULT ReadStreamBytes(IStream* stream, LONG size, std::vector<BYTE>& bytes) {
  // With size 0, one byte beyond the limit is asked for, so that a stream that is too long shows
  // itself at the end instead of being cut to fit: exactly the limit passes, one byte more is
  // refused.
  const size_t wanted = size > 0 ? static_cast<size_t>(size) : kMaxPicturePixelBytes + 1;
  constexpr size_t kChunk = size_t{1} << 16;
  for (;;) {
    // The buffer grows by at most 64 KiB a turn, so a large size claimed for a short stream does
    // not allocate it all at once. A size of 100000 is asked for as 65536 and then 34464 bytes, if
    // the reads come back full.
    const size_t step = std::min(kChunk, wanted - bytes.size());
    if (step == 0) break;
    const size_t start = bytes.size();
    bytes.resize(start + step);
    ULONG read = 0;
    const HRESULT hr = stream->Read(bytes.data() + start, static_cast<ULONG>(step), &read);
    // Cuts off what the read did not fill. A short read just leads to another turn; only a read of
    // 0 bytes ends the loop early, and then having fewer bytes than asked for is no error here.
    bytes.resize(start + read);
    if (FAILED(hr)) return hr;
    if (read == 0) break;
  }
  return bytes.size() > kMaxPicturePixelBytes ? CTL_E_INVALIDPICTURE : S_OK;
}

}  // namespace

// 96 pixels give 2540; 1 pixel is 26.46 and gives 26.
LONG PixelsToHimetric(LONG pixels) { return static_cast<LONG>(std::lround(pixels * 2540.0 / 96.0)); }

HRESULT OleLoadPicture(IStream* stream, LONG size, BOOL, REFIID riid, void** picture) {
  if (!picture) return E_POINTER;
  *picture = nullptr;
  if (!stream) return E_POINTER;
  if (size < 0) return E_INVALIDARG;
  std::vector<BYTE> bytes;
  if (HRESULT hr = ReadStreamBytes(stream, size, bytes); FAILED(hr)) return hr;
  std::shared_ptr<const PictureImage> image = DecodePicture(bytes);
  if (!image) return CTL_E_INVALIDPICTURE;
  return CreateComObject<Picture>(riid, picture, std::move(image));
}

std::shared_ptr<const PictureImage> PictureImageOf(IUnknown* picture) {
  if (!picture) return nullptr;
  // Released on return, while the shared pointer handed back keeps the pixels alive even if the
  // picture object goes away.
  ComPtr<IPictureImage> image;
  if (FAILED(picture->QueryInterface(IPictureImage::iid, image.put_void()))) return nullptr;
  return image->Image();
}
