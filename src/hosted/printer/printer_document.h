// What the printer control holds: the settings put on it, and the document composed from
// windows that it prints.
#pragma once
#include <optional>
#include <vector>

#include "hosted/grid/grid_snapshot.h"
#include "platform/com/bstr.h"
#include "platform/com/variant.h"
#include "platform/win/window.h"

struct PrinterSettings {
  bstr_t documentName;
  bstr_t headerFontName;
  float headerFontSize = 0;
  SHORT headerFontBold = 0;
  bstr_t headerText;
  bstr_t footerText;
  LONG orientation = 0;
  variant_t pageSettingA;
  variant_t pageSettingB;
  variant_t pageSettingC;
  variant_t pageSettingD;
  LONG previewSetting = 0;
};

// A window composed into the document, as it was when it was rendered: what a window hosting
// a grid showed is kept as the grid's snapshot; of any other window only its handle is known.
struct RenderedWindow {
  HWND window = nullptr;
  std::optional<GridSnapshot> grid;
};

struct PrinterDocument {
  PrinterSettings settings;  // as they stood when the document was started
  std::vector<RenderedWindow> windows;
};
