// Decoding the bytes of a picture file into pixels.
//
// The kind is told by the first bytes alone: "BM" a bitmap, "GIF87a" or "GIF89a" a GIF (its
// first frame), FF D8 a JPEG, 00 00 01 00 an icon (its first image, which must be a bitmap of
// the icon's own form: an info header, its colours, then the picture above its mask; the mask
// is not read). Anything else, a file cut short before its pixels, and a picture whose stated size would need more
// than kMaxPicturePixelBytes of pixels decode to nothing, so a hostile file cannot exhaust
// memory. A file cut short inside its pixels shows the pixels it holds, the rest black.
#pragma once
#include <cstddef>
#include <memory>
#include <optional>
#include <span>
#include <vector>

#include "platform/base/types.h"

inline constexpr size_t kMaxPicturePixelBytes = size_t{256} << 20;

enum class PictureKind { Bitmap, Gif, Jpeg, Icon };

// The decoded pixels, row by row from the top. Each pixel is 0xAABBGGRR: a COLORREF in its low
// three bytes and the opacity in the top one (255 opaque, 0 fully transparent).
struct PictureImage {
  PictureKind kind = PictureKind::Bitmap;
  LONG width = 0;
  LONG height = 0;
  std::vector<DWORD> pixels;

  DWORD Pixel(LONG x, LONG y) const {
    return pixels[static_cast<size_t>(y) * static_cast<size_t>(width) + static_cast<size_t>(x)];
  }
};

// The kind the first bytes announce; nothing when they announce none of the four.
std::optional<PictureKind> PictureKindOf(std::span<const BYTE> bytes);

// Null when the bytes hold no picture of a recognised kind.
std::shared_ptr<const PictureImage> DecodePicture(std::span<const BYTE> bytes);
