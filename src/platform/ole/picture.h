// OLE pictures: the picture object that OleLoadPicture makes from the bytes of a picture file.
//
// The object answers IPicture, IPictureDisp (its dispatch face, with the property gets Type,
// Width and Height by name or by their dispatch identifiers) and IPictureImage, the stand-in's
// own way to the decoded pixels for whoever draws the picture (picture_decoding.h says which
// files decode). Sizes are in HIMETRIC units (hundredths of a millimetre) at 96 pixels to the
// inch, rounded to the nearest unit. A picture of a bitmap, GIF or JPEG file has the type
// PICTYPE_BITMAP, one of an icon PICTYPE_ICON.
#pragma once
#include <memory>

#include "platform/com/persist.h"
#include "platform/com/unknown.h"
#include "platform/ole/picture_decoding.h"

using OLE_XSIZE_HIMETRIC = LONG;
using OLE_YSIZE_HIMETRIC = LONG;

inline constexpr SHORT PICTYPE_BITMAP = 1;
inline constexpr SHORT PICTYPE_ICON = 3;

inline constexpr DISPID DISPID_PICT_TYPE = 3;
inline constexpr DISPID DISPID_PICT_WIDTH = 4;
inline constexpr DISPID DISPID_PICT_HEIGHT = 5;

// The picture file was read but holds no picture that can be shown.
inline constexpr HRESULT CTL_E_INVALIDPICTURE = MakeHResult(0x800A01E1);

struct IPicture : IUnknown {
  static constexpr IID iid = MakeGuid("7BF80980-BF32-101A-8BBB-00AA00300CAB");
  virtual HRESULT get_Type(SHORT* type) = 0;
  virtual HRESULT get_Width(OLE_XSIZE_HIMETRIC* width) = 0;
  virtual HRESULT get_Height(OLE_YSIZE_HIMETRIC* height) = 0;

 protected:
  ~IPicture() = default;
};
inline constexpr const IID& IID_IPicture = IPicture::iid;

struct IPictureDisp : IDispatch {
  static constexpr IID iid = MakeGuid("7BF80981-BF32-101A-8BBB-00AA00300CAB");

 protected:
  ~IPictureDisp() = default;
};
inline constexpr const IID& IID_IPictureDisp = IPictureDisp::iid;

struct IPictureImage : IUnknown {
  static constexpr IID iid = MakeGuid("3E8B6C12-9A47-4D5F-B2C1-7F0A5D9E4B83");
  // Never null; the pixels stay valid as long as the caller keeps the pointer.
  virtual std::shared_ptr<const PictureImage> Image() = 0;

 protected:
  ~IPictureImage() = default;
};

// Reads size bytes of the stream from where it stands (size 0: everything up to its end, at
// most kMaxPicturePixelBytes) and makes a picture of them, answering riid. E_POINTER for a null
// stream or out pointer, E_INVALIDARG for a negative size, the stream's failure code,
// CTL_E_INVALIDPICTURE for bytes that hold no picture, E_NOINTERFACE for an interface the
// picture does not answer. runMode is not read.
HRESULT OleLoadPicture(IStream* stream, LONG size, BOOL runMode, REFIID riid, void** picture);

// The pixels of a picture object that any of its interfaces names; null for null or anything
// that is no picture of the stand-in.
std::shared_ptr<const PictureImage> PictureImageOf(IUnknown* picture);

// A length in pixels as HIMETRIC units at 96 pixels to the inch.
LONG PixelsToHimetric(LONG pixels);
