/*
 * Recognises a picture file by its first bytes and decodes it with stb_image into 32-bit pixels.
 * Bitmap, GIF and JPEG bytes go to the library as they are; an icon is first rebuilt in memory as
 * a bitmap file, so a single decoding path serves them all. The kind travels beside the bytes,
 * since a rebuilt icon would otherwise pass for a bitmap. DecodePicture answers null when a step
 * refuses the bytes.
 */
#include "platform/ole/picture_decoding.h"

#include <stb_image.h>

#include <climits>
#include <cstring>
#include <string_view>

namespace {

bool StartsWith(std::span<const BYTE> bytes, std::string_view prefix) {
  return bytes.size() >= prefix.size() && std::memcmp(bytes.data(), prefix.data(), prefix.size()) == 0;
}

// The caller makes sure that at + width lies inside bytes and that width is at most 4. The bytes
// 34 12 read with width 2 give 0x1234.
DWORD LittleEndian(std::span<const BYTE> bytes, size_t at, size_t width) {
  DWORD value = 0;
  for (size_t i = 0; i < width; ++i) value |= static_cast<DWORD>(bytes[at + i]) << (8 * i);
  return value;
}

void PutLittleEndian(std::vector<BYTE>& bytes, size_t at, DWORD value) {
  for (size_t i = 0; i < 4; ++i) bytes[at + i] = static_cast<BYTE>(value >> (8 * i));
}

// An icon's first image as the bitmap file it would be on its own: a file header in front of
// its info header, colours and picture, with the height that counts picture and mask together
// halved to the picture's own. Empty when the icon is cut short or its image is no bitmap.
std::vector<BYTE> IconImageAsBitmapFile(std::span<const BYTE> icon) {
  constexpr size_t kDirectorySize = 6, kEntrySize = 16, kInfoHeaderSize = 40, kFileHeaderSize = 14;
  if (icon.size() < kDirectorySize + kEntrySize || LittleEndian(icon, 4, 2) == 0) return {};
  const size_t imageSize = LittleEndian(icon, kDirectorySize + 8, 4);
  const size_t imageOffset = LittleEndian(icon, kDirectorySize + 12, 4);
  // The offset is tested first so that the subtraction cannot wrap. In an icon of 100 bytes, an
  // image of 20 at offset 90 is refused, as only 10 remain.
  if (imageOffset > icon.size() || imageSize > icon.size() - imageOffset) return {};
  const std::span<const BYTE> image = icon.subspan(imageOffset, imageSize);
  if (image.size() < kInfoHeaderSize) return {};
  const size_t headerSize = LittleEndian(image, 0, 4);
  // This also turns away PNG images inside icons: their first four bytes, read as a header size,
  // give over a billion.
  if (headerSize < kInfoHeaderSize || headerSize > image.size()) return {};
  const auto height = static_cast<LONG>(LittleEndian(image, 8, 4));
  const DWORD bitCount = LittleEndian(image, 14, 2);
  size_t colours = LittleEndian(image, 32, 4);
  // A count of 0 stands for the full palette: 16 colours at 4 bits, 256 at 8.
  if (colours == 0 && bitCount <= 8) colours = size_t{1} << bitCount;
  if (bitCount > 8) colours = 0;
  // Palette entries take 4 bytes each; dividing the space left avoids a product that could
  // overflow.
  if (colours > (image.size() - headerSize) / 4) return {};

  std::vector<BYTE> file(kFileHeaderSize + image.size());
  file[0] = 'B';
  file[1] = 'M';
  PutLittleEndian(file, 2, static_cast<DWORD>(file.size()));
  // Where the pixels start: for a 40-byte header and 16 colours, 14 + 40 + 64 = 118.
  PutLittleEndian(file, 10, static_cast<DWORD>(kFileHeaderSize + headerSize + 4 * colours));
  std::memcpy(file.data() + kFileHeaderSize, image.data(), image.size());
  // Must follow the copy, which brings in the doubled height: 64 becomes 32. The signed division
  // keeps a negative height negative.
  PutLittleEndian(file, kFileHeaderSize + 8, static_cast<DWORD>(height / 2));
  return file;
}

std::shared_ptr<const PictureImage> DecodeWithLibrary(std::span<const BYTE> bytes, PictureKind kind) {
  if (bytes.size() > INT_MAX) return nullptr;
  const auto length = static_cast<int>(bytes.size());
  int width = 0, height = 0, channels = 0;
  // Reads the dimensions alone, so a picture over the limit is refused before its pixels are
  // decoded.
  if (!stbi_info_from_memory(bytes.data(), length, &width, &height, &channels)) return nullptr;
  if (width <= 0 || height <= 0) return nullptr;
  if (static_cast<size_t>(width) * static_cast<size_t>(height) > kMaxPicturePixelBytes / 4) return nullptr;

  // The final 4 asks for red, green, blue and alpha whatever the file holds; channels still
  // reports the file's own number.
  stbi_uc* rgba = stbi_load_from_memory(bytes.data(), length, &width, &height, &channels, 4);
  if (!rgba) return nullptr;
  auto picture = std::make_shared<PictureImage>();
  picture->kind = kind;
  picture->width = width;
  picture->height = height;
  const size_t count = static_cast<size_t>(width) * static_cast<size_t>(height);
  picture->pixels.resize(count);
  for (size_t i = 0; i < count; ++i) {
    const stbi_uc* p = rgba + 4 * i;
    // Red lands in the low byte, as in a COLORREF, and alpha in the high one: opaque red is
    // 0xFF0000FF.
    picture->pixels[i] = static_cast<DWORD>(p[0]) | (static_cast<DWORD>(p[1]) << 8) | (static_cast<DWORD>(p[2]) << 16) |
                         (static_cast<DWORD>(p[3]) << 24);
  }
  stbi_image_free(rgba);
  return picture;
}

}  // namespace

std::optional<PictureKind> PictureKindOf(std::span<const BYTE> bytes) {
  if (StartsWith(bytes, "BM")) return PictureKind::Bitmap;
  if (StartsWith(bytes, "GIF87a") || StartsWith(bytes, "GIF89a")) return PictureKind::Gif;
  if (StartsWith(bytes, "\xFF\xD8")) return PictureKind::Jpeg;
  // The length is given because the literal begins with a zero byte; without it the prefix would
  // be empty and match any input.
  if (StartsWith(bytes, std::string_view("\0\0\1\0", 4))) return PictureKind::Icon;
  return std::nullopt;
}

std::shared_ptr<const PictureImage> DecodePicture(std::span<const BYTE> bytes) {
  const std::optional<PictureKind> kind = PictureKindOf(bytes);
  if (!kind) return nullptr;
  if (*kind != PictureKind::Icon) return DecodeWithLibrary(bytes, *kind);
  const std::vector<BYTE> bitmap = IconImageAsBitmapFile(bytes);
  if (bitmap.empty()) return nullptr;
  return DecodeWithLibrary(bitmap, PictureKind::Icon);
}
