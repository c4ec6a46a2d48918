// The grid's background picture.
#include <exception>

#include "control/tabvine_ctl.h"
#include "control/wallpaper_picture.h"
#include "platform/com/com_error.h"
#include "platform/crt/ansi_code_page.h"
#include "platform/win/output_sinks.h"

namespace {

// The grid's answers to the picture calls are not looked at: a grid that refuses the alignment
// still gets the picture, and the other way round.
template <class Call>
void IgnoringGridFailure(Call call) {
  try {
    call();
  } catch (const ComError&) {
  }
}

}  // namespace

// A file that is missing or holds no picture still sets the alignment and gives the grid a null
// picture. Once the call returns the grid holds the picture's only reference.
HRESULT CTabvineCtl::SetWallpaper(BSTR* filepath, LONG alignment) {
  try {
    if (!filepath || BstrView(*filepath).empty()) return E_FAIL;
    WallpaperPicture wallpaper;
    wallpaper.LoadPictureFile(ToAnsi(BstrView(*filepath)));
    ComPtr<IPictureDisp> picture = ComPtr<IPictureDisp>::Attach(wallpaper.GetPictureDisp(true));
    IGridControl& grid = Grid();
    IgnoringGridFailure([&] { grid.PutGridPictureAlignment(alignment); });
    IgnoringGridFailure([&] { grid.PutGridPicture(picture.get()); });
    return S_OK;
  } catch (const ComError& error) {
    OutputDebugString(error.Description().c_str());
    OutputDebugString(error.ErrorMessage().c_str());
    return E_FAIL;
  } catch (const std::exception& exception) {
    OutputDebugString((u"Caught exception: " + FromAnsi(exception.what())).c_str());
    return E_FAIL;
  } catch (...) {
    return E_FAIL;
  }
}
