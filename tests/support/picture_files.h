// Small picture files of each kind the control shows, made in memory for the tests: a picture
// of width x height whose top row is kTopColour and the rest kRestColour, so that a decoder
// that turns the picture upside down, or reads the wrong rows, shows it at once.
#pragma once
#include <filesystem>
#include <string>

#include "platform/base/types.h"

inline constexpr DWORD kTopColour = 0x0000FF;  // red, as a COLORREF
inline constexpr DWORD kRestColour = 0xFF0000;  // blue

// A 24-bit bitmap file, written by the maintained encoder.
std::string BitmapFileBytes(int width, int height);
// A baseline JPEG file (its colours are only near the two).
std::string JpegFileBytes(int width, int height);
// A GIF89a file with a four-colour table.
std::string GifFileBytes(int width, int height);
// An icon file of one 32-bit image (picture, then its mask).
std::string IconFileBytes(int width, int height);

void WriteFileBytes(const std::filesystem::path& path, const std::string& bytes);
