// WallpaperPicture: the short-lived holder of the picture that SetWallpaper gives the grid.
//
// The picture file is read whole and loaded through a memory stream over its bytes. It is looked
// for under three names, each built in a buffer of kPathBufferSize characters (a name that does
// not fit is not tried), the first that opens being read:
//   1. the path unchanged (a relative path from the current directory);
//   2. the control's module folder (the module's file cut after its last separator) with the
//      path appended;
//   3. the second name cut at its last separator, then after the last separator of what remains,
//      with the path appended: for a plain file name, the folder above the module's folder.
// "/" and "\" are both separators. The path is only ever read as a picture. A file larger than
// kMaxPictureFileSize is not read, as if it did not exist.
#pragma once
#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

#include "platform/com/com_ptr.h"
#include "platform/ole/picture.h"
#include "platform/win/global_memory.h"

class WallpaperPicture final {
 public:
  static constexpr size_t kPathBufferSize = 512;
  static constexpr size_t kMaxPictureFileSize = size_t{256} << 20;

  WallpaperPicture() = default;
  ~WallpaperPicture() { ReleasePicture(); }
  WallpaperPicture(const WallpaperPicture&) = delete;
  WallpaperPicture& operator=(const WallpaperPicture&) = delete;

  void ReleasePicture() { picture_.Release(); }
  // Releases any held picture first; true when the file was read and held a picture.
  bool LoadPictureFile(std::string_view path);
  // The held picture's IPictureDisp, with a reference for the caller when keepReference is
  // set, otherwise borrowed from the holder; null when there is no picture.
  IPictureDisp* GetPictureDisp(bool keepReference) const;

  // The file's bytes in new movable, zero-filled global memory for the caller to free; null
  // when no name opens, the file is too large, or its bytes cannot be had.
  static HGLOBAL ReadPictureFile(std::string_view path);
  // The names tried, in order (those that do not fit the buffer left out).
  static std::optional<std::string> ModuleFolderCandidate(std::string_view path);
  static std::optional<std::string> ParentFolderCandidate(std::string_view moduleCandidate, std::string_view path);

 private:
  ComPtr<IPicture> picture_;
};
