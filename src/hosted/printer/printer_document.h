// What the printer control holds: the settings put on it, and the document composed from
// windows that it prints.
#pragma once
#include <cstdint>
#include <memory>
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
  std::shared_ptr<const GridSnapshot> grid;
};

// What the grid's owner drew onto a page through the draw-cell event: the drawn pixels of the
// page's printable area in grid units, cropped to the rectangle they cover.
struct OwnerDrawing {
  LONG left = 0;  // grid units from the printable area's top-left corner
  LONG top = 0;
  LONG width = 0;
  LONG height = 0;
  std::vector<uint32_t> pixels;  // COLORREF values row by row; kUndrawn where nothing was drawn
  static constexpr uint32_t kUndrawn = 0x01000000;
};

// One printed page: the grid rows and columns it shows, top to bottom and left to right (the
// repeated header row and column first).
struct PrintedPage {
  std::shared_ptr<const GridSnapshot> grid;
  std::vector<LONG> rows;
  std::vector<LONG> columns;
  std::shared_ptr<const OwnerDrawing> drawing;  // null when the owner drew nothing
};

struct PrinterDocument {
  PrinterSettings settings;  // as they stood when the document was started
  std::vector<RenderedWindow> windows;
  std::vector<PrintedPage> pages;
};
