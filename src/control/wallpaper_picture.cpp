/*
 * Finds a picture file, reads it into global memory and has OLE turn the bytes into a picture
 * object that the holder keeps. LoadPictureFile drives this: ReadPictureFile tries the candidate
 * names in turn, ReadWhole copies the first file that opens, and the copy is freed once OLE has
 * read it. Failures along the way end as a null handle or an empty picture_, the one piece of
 * state, from which GetPictureDisp serves its callers.
 */
#include "control/wallpaper_picture.h"

#include <cstdio>
#include <memory>

#include "platform/crt/binary_file.h"
#include "platform/ole/hglobal_stream.h"
#include "platform/win/module_file.h"

namespace {

constexpr std::string_view kSeparators = "/\\";

// Strictly less, to leave room for the terminator: 511 characters fit a buffer of 512, 512 do not.
bool FitsTheBuffer(std::string_view name) { return name.size() < WallpaperPicture::kPathBufferSize; }

struct FileCloser {
  void operator()(std::FILE* file) const { std::fclose(file); }
};
using OpenFile = std::unique_ptr<std::FILE, FileCloser>;

OpenFile OpenCandidate(std::string_view name) {
  if (!FitsTheBuffer(name)) return nullptr;
  return OpenFile(OpenFileForReading(name));
}

// The file's whole content from its start; null when it is too large or cannot be read.
HGLOBAL ReadWhole(std::FILE* file) {
  if (std::fseek(file, 0, SEEK_END) != 0) return nullptr;
  const long size = std::ftell(file);
  // ftell reports failure as -1. The limit itself is still accepted: 268435456 bytes pass, one
  // more does not.
  if (size < 0 || static_cast<unsigned long>(size) > WallpaperPicture::kMaxPictureFileSize) return nullptr;
  // The position is at the end after measuring, so without this the read would get nothing.
  std::rewind(file);
  HGLOBAL memory = GlobalAlloc(GMEM_MOVEABLE, static_cast<size_t>(size));
  if (!memory) return nullptr;
  // A block of size zero has no bytes to lock, so an empty file skips the read and returns its
  // handle.
  if (size > 0) {
    void* bytes = GlobalLock(memory);
    // A short read counts as failure, so a partly filled block never reaches the caller.
    const bool whole = bytes && std::fread(bytes, 1, static_cast<size_t>(size), file) == static_cast<size_t>(size);
    GlobalUnlock(memory);
    if (!whole) {
      GlobalFree(memory);
      return nullptr;
    }
  }
  return memory;
}

}  // namespace

std::optional<std::string> WallpaperPicture::ModuleFolderCandidate(std::string_view path) {
  char module[kPathBufferSize];
  // The address of a function in this code selects the module that contains it, which need not be
  // the host's executable.
  const DWORD length =
      GetModuleFileNameA(ModuleOfAddress(reinterpret_cast<const void*>(&ReadPictureFile)), module, sizeof module);
  // Zero means failure, and a length equal to the buffer size means the name was truncated.
  if (length == 0 || length >= sizeof module) return std::nullopt;
  const std::string_view file(module, length);
  const size_t cut = file.find_last_of(kSeparators);
  if (cut == std::string_view::npos) return std::nullopt;
  std::string name(file.substr(0, cut + 1));
  name += path;
  if (!FitsTheBuffer(name)) return std::nullopt;
  return name;
}

// For the path "a.bmp", "C:\app\bin\a.bmp" is cut to "C:\app\bin" and then to "C:\app\", giving
// "C:\app\a.bmp". With "img/a.bmp" the two cuts only undo the path's own parts, so the result
// equals the module candidate.
std::optional<std::string> WallpaperPicture::ParentFolderCandidate(std::string_view moduleCandidate,
                                                                   std::string_view path) {
  const size_t last = moduleCandidate.find_last_of(kSeparators);
  if (last == std::string_view::npos) return std::nullopt;
  const std::string_view folder = moduleCandidate.substr(0, last);
  const size_t above = folder.find_last_of(kSeparators);
  if (above == std::string_view::npos) return std::nullopt;
  std::string name(folder.substr(0, above + 1));
  name += path;
  if (!FitsTheBuffer(name)) return std::nullopt;
  return name;
}

HGLOBAL WallpaperPicture::ReadPictureFile(std::string_view path) {
  OpenFile file = OpenCandidate(path);
  if (!file) {
    // The third name is derived from the second, so when the second cannot be built the third is
    // not tried either.
    if (std::optional<std::string> inModuleFolder = ModuleFolderCandidate(path)) {
      file = OpenCandidate(*inModuleFolder);
      if (!file)
        if (std::optional<std::string> above = ParentFolderCandidate(*inModuleFolder, path))
          file = OpenCandidate(*above);
    }
  }
  if (!file) return nullptr;
  return ReadWhole(file.get());
}

bool WallpaperPicture::LoadPictureFile(std::string_view path) {
  // Done before reading, so a failed load leaves the holder empty instead of showing the previous
  // picture.
  ReleasePicture();
  HGLOBAL memory = ReadPictureFile(path);
  if (!memory) return false;
  ComPtr<IStream> stream;
  // FALSE keeps ownership of the memory here, so it must be freed below, and only after the stream
  // over it is released.
  if (SUCCEEDED(CreateStreamOnHGlobal(memory, FALSE, stream.put())))
    OleLoadPicture(stream.get(), static_cast<LONG>(GlobalSize(memory)), FALSE, IID_IPicture, picture_.put_void());
  stream.Release();
  GlobalFree(memory);
  return static_cast<bool>(picture_);
}

IPictureDisp* WallpaperPicture::GetPictureDisp(bool keepReference) const {
  if (!picture_) return nullptr;
  IPictureDisp* disp = nullptr;
  if (FAILED(picture_->QueryInterface(IPictureDisp::iid, reinterpret_cast<void**>(&disp)))) return nullptr;
  // The borrowed pointer relies on picture_ keeping the object alive, so it must not be used after
  // ReleasePicture or another load.
  if (!keepReference) disp->Release();
  return disp;
}
