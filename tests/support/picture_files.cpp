#include "support/picture_files.h"

#include <stb_image_write.h>

#include <fstream>
#include <stdexcept>
#include <vector>

namespace {

BYTE Red(DWORD colour) { return static_cast<BYTE>(colour); }
BYTE Green(DWORD colour) { return static_cast<BYTE>(colour >> 8); }
BYTE Blue(DWORD colour) { return static_cast<BYTE>(colour >> 16); }

DWORD ColourAt(int y) { return y == 0 ? kTopColour : kRestColour; }

// Top row first, three bytes (red, green, blue) a pixel.
std::vector<BYTE> RgbRows(int width, int height) {
  std::vector<BYTE> rgb;
  for (int y = 0; y < height; ++y)
    for (int x = 0; x < width; ++x) {
      const DWORD colour = ColourAt(y);
      rgb.insert(rgb.end(), {Red(colour), Green(colour), Blue(colour)});
    }
  return rgb;
}

void AppendTo(void* context, void* data, int size) {
  auto* out = static_cast<std::string*>(context);
  out->append(static_cast<const char*>(data), static_cast<size_t>(size));
}

void PutLittleEndian(std::string& out, DWORD value, int bytes) {
  for (int i = 0; i < bytes; ++i) out.push_back(static_cast<char>(value >> (8 * i)));
}

// LZW codes of a fixed width, packed from the lowest bit up into sub-blocks of at most 255 bytes.
class GifCodeWriter {
 public:
  void Put(unsigned code, int width) {
    bits_ |= code << count_;
    count_ += width;
    while (count_ >= 8) {
      bytes_.push_back(static_cast<char>(bits_ & 0xFF));
      bits_ >>= 8;
      count_ -= 8;
    }
  }
  std::string Blocks() {
    if (count_ > 0) bytes_.push_back(static_cast<char>(bits_ & 0xFF));
    std::string out;
    for (size_t at = 0; at < bytes_.size(); at += 255) {
      const std::string block = bytes_.substr(at, 255);
      out.push_back(static_cast<char>(block.size()));
      out += block;
    }
    out.push_back('\0');
    return out;
  }

 private:
  std::string bytes_;
  unsigned bits_ = 0;
  int count_ = 0;
};

}  // namespace

std::string BitmapFileBytes(int width, int height) {
  std::string out;
  const std::vector<BYTE> rgb = RgbRows(width, height);
  if (!stbi_write_bmp_to_func(AppendTo, &out, width, height, 3, rgb.data())) throw std::runtime_error("bmp");
  return out;
}

std::string JpegFileBytes(int width, int height) {
  std::string out;
  const std::vector<BYTE> rgb = RgbRows(width, height);
  if (!stbi_write_jpg_to_func(AppendTo, &out, width, height, 3, rgb.data(), 95)) throw std::runtime_error("jpg");
  return out;
}

// Colour 0 is the top colour, 1 the rest. With a minimum code size of 2 the codes are 3 bits
// wide; a clear code before every second pixel keeps the table from growing past them.
std::string GifFileBytes(int width, int height) {
  std::string out = "GIF89a";
  PutLittleEndian(out, static_cast<DWORD>(width), 2);
  PutLittleEndian(out, static_cast<DWORD>(height), 2);
  out += {'\xF1', '\0', '\0'};  // a global table of 4 colours
  for (DWORD colour : {kTopColour, kRestColour, DWORD{0}, DWORD{0}})
    out += {static_cast<char>(Red(colour)), static_cast<char>(Green(colour)), static_cast<char>(Blue(colour))};
  out += ',';
  PutLittleEndian(out, 0, 4);
  PutLittleEndian(out, static_cast<DWORD>(width), 2);
  PutLittleEndian(out, static_cast<DWORD>(height), 2);
  out += {'\0', '\2'};  // no local table; minimum code size 2
  constexpr unsigned kClear = 4, kEnd = 5;
  GifCodeWriter codes;
  int written = 0;
  for (int y = 0; y < height; ++y)
    for (int x = 0; x < width; ++x) {
      if (written++ % 2 == 0) codes.Put(kClear, 3);
      codes.Put(y == 0 ? 0 : 1, 3);
    }
  codes.Put(kEnd, 3);
  out += codes.Blocks();
  out += ';';
  return out;
}

std::string IconFileBytes(int width, int height) {
  const DWORD maskRowBytes = static_cast<DWORD>((width + 31) / 32 * 4);
  const DWORD imageSize = 40 + static_cast<DWORD>(width * height * 4) + maskRowBytes * static_cast<DWORD>(height);
  std::string out;
  PutLittleEndian(out, 0, 2);
  PutLittleEndian(out, 1, 2);  // an icon
  PutLittleEndian(out, 1, 2);  // of one image
  out += {static_cast<char>(width), static_cast<char>(height), '\0', '\0'};
  PutLittleEndian(out, 1, 2);  // planes
  PutLittleEndian(out, 32, 2);  // bits a pixel
  PutLittleEndian(out, imageSize, 4);
  PutLittleEndian(out, 22, 4);  // the image right after this one entry
  PutLittleEndian(out, 40, 4);
  PutLittleEndian(out, static_cast<DWORD>(width), 4);
  PutLittleEndian(out, static_cast<DWORD>(2 * height), 4);  // picture and mask
  PutLittleEndian(out, 1, 2);
  PutLittleEndian(out, 32, 2);
  out.append(4 * 6, '\0');  // no compression, sizes and colours left to the reader
  for (int y = height - 1; y >= 0; --y)  // bottom row first
    for (int x = 0; x < width; ++x) {
      const DWORD colour = ColourAt(y);
      out +=
          {static_cast<char>(Blue(colour)), static_cast<char>(Green(colour)), static_cast<char>(Red(colour)), '\xFF'};
    }
  out.append(maskRowBytes * static_cast<size_t>(height), '\0');  // every pixel shown
  return out;
}

void WriteFileBytes(const std::filesystem::path& path, const std::string& bytes) {
  std::ofstream file(path, std::ios::binary);
  file << bytes;
  if (!file) throw std::runtime_error("cannot write " + path.string());
}
