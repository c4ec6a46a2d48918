/*
 * Holds module resources as constants and hands them out by reference or view. The toolbox picture
 * is drawn as rows of hex digits, which BuildBitmap packs at compile time into the stored pixel
 * layout; PixelAt undoes that packing for one pixel. The version block refers to its strings
 * through a span, so their table needs static storage.
 */
#include "resources/module_resources.h"

namespace {

// The toolbox picture: a small grid of cells under a dark header row, one palette index a
// character, top row first.
constexpr std::array<std::string_view, ToolboxBitmap::kHeight> kToolboxRows = {
    "0000000000000000", "0888888888888880", "0844444444444480", "0844444444444480",
    "08FFFF8FFFF8FF80", "08FFFF8FFFF8FF80", "0888888888888880", "08FFFF8FFFF8FF80",
    "08FFFF8FFFF8FF80", "0888888888888880", "08FFFF8FFFF8FF80", "08FFFF8FFFF8FF80",
    "0888888888888880", "08FFFF8FFFF8FF80", "0888888888888880", "0000000000000000",
};

// The platform's standard 16 colours.
constexpr std::array<DWORD, 16> kPalette = {
    0x000000, 0x000080, 0x008000, 0x008080, 0x800000, 0x800080, 0x808000, 0xC0C0C0,
    0x808080, 0x0000FF, 0x00FF00, 0x00FFFF, 0xFF0000, 0xFF00FF, 0xFFFF00, 0xFFFFFF,
};

// Takes 0 to 9 and capital A to F; a lowercase a would give 42 instead of 10.
constexpr BYTE HexValue(char c) { return static_cast<BYTE>(c <= '9' ? c - '0' : c - 'A' + 10); }

constexpr ToolboxBitmap BuildBitmap() {
  ToolboxBitmap bitmap{kPalette, {}};
  for (int y = 0; y < ToolboxBitmap::kHeight; ++y) {
    // The rows are drawn top first but stored bottom first: y = 14 reads row 1, whose first pair,
    // 0 and 8, becomes 0x08 in byte 112.
    const std::string_view row = kToolboxRows[static_cast<size_t>(ToolboxBitmap::kHeight - 1 - y)];
    for (int x = 0; x < ToolboxBitmap::kWidth; x += 2)
      bitmap.pixels[static_cast<size_t>((y * ToolboxBitmap::kWidth + x) / 2)] =
          static_cast<BYTE>(HexValue(row[static_cast<size_t>(x)]) << 4 | HexValue(row[static_cast<size_t>(x) + 1]));
  }
  return bitmap;
}

constexpr ToolboxBitmap kToolboxBitmap = BuildBitmap();

constexpr VersionString kVersionStrings[] = {
    {u"BuildStamp", u"Build started at unknown time"},
    {u"CompanyName", u"Ostrel"},
    {u"FileDescription", u"tabvine Module"},
    {u"FileVersion", u"v15.00 Release"},
    {u"InternalName", u"tabvine"},
    {u"OriginalFilename", u"tabvine.DLL"},
    {u"ProductName", u"Korvane Qx"},
    {u"ProductVersion", u"15.00"},
};

constexpr DWORD kVosWindows32 = 0x00000004;
constexpr DWORD kVftDll = 0x00000002;

constexpr VersionBlock kVersion{{15, 0, 0, 0}, {15, 0, 0, 0}, true, kVosWindows32,
                                kVftDll,       0x0409,        1200, kVersionStrings};

}  // namespace

std::u16string_view ModuleString(int id) { return id == IDS_PROJNAME ? u"tabvine" : u""; }

// Flips y back and picks the half by whether x is even: (1, 1) reads byte (14 * 16 + 1) / 2 = 112,
// which is 0x08, and takes its low half, 8. Both coordinates must lie in 0 to 15.
int ToolboxBitmap::PixelAt(int x, int y) const {
  const BYTE pair = pixels[static_cast<size_t>(((kHeight - 1 - y) * kWidth + x) / 2)];
  return x % 2 == 0 ? pair >> 4 : pair & 0x0F;
}

const ToolboxBitmap& ToolboxBitmap101() { return kToolboxBitmap; }

const VersionBlock& ModuleVersion() { return kVersion; }
