// The module's resources besides the registry script (registry_script_102.h) and dialog 103
// (dialog_103.h), as data: string 100, the module's name; bitmap 101, the toolbox picture that
// the registry's ToolboxBitmap32 names; and the version block.
#pragma once
#include <array>
#include <span>
#include <string_view>

#include "platform/base/types.h"

inline constexpr int IDS_PROJNAME = 100;
inline constexpr int IDB_TABVINEQX = 101;

// The string table's text of that id; empty for an id it does not hold.
std::u16string_view ModuleString(int id);

// 16 x 16 pixels at 4 bits a pixel: each pixel an index into the 16-colour palette (0x00BBGGRR),
// rows from the bottom up as the platform's bitmaps keep them, two pixels a byte, the left one
// in the high half.
struct ToolboxBitmap {
  static constexpr int kWidth = 16;
  static constexpr int kHeight = 16;
  static constexpr int kBitsPerPixel = 4;
  std::array<DWORD, 16> palette;
  std::array<BYTE, kWidth * kHeight / 2> pixels;

  // The palette index of the pixel at (x, y), y counted from the top.
  int PixelAt(int x, int y) const;
};
const ToolboxBitmap& ToolboxBitmap101();

struct VersionString {
  std::u16string_view key;
  std::u16string_view value;
};

struct VersionBlock {
  std::array<WORD, 4> fileVersion;
  std::array<WORD, 4> productVersion;
  bool prerelease;
  DWORD fileOs;  // VOS__WINDOWS32
  DWORD fileType;  // VFT_DLL
  WORD language;  // US English
  WORD codePage;  // 1200, Unicode
  std::span<const VersionString> strings;
};
const VersionBlock& ModuleVersion();
