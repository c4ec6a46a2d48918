// What the grid shows, taken at one moment, for whoever renders the grid's window (the printer
// control composes its pages from it). The printer finds the grid from the window it is given:
// GetHostedControl on that window, then IGridSnapshotSource.
//
// Every cell's look is resolved as the grid shows it: a setting the cell was not given is its
// column's (alignments) or the grid's (colours, font). Sizes are the grid's own units.
#pragma once
#include <memory>
#include <string>
#include <vector>

#include "platform/com/unknown.h"
#include "platform/ole/picture_decoding.h"
#include "platform/win/geometry.h"

class GridCellStore;

struct GridCellLook {
  LONG alignment = 9;  // 0 LeftTop .. 8 RightBottom by columns of three, 9 general
  LONG checkState = 0;  // 0 no check box, 1 ticked, 2 unticked
  LONG backColor = 0xFFFFFF;  // COLORREF
  LONG foreColor = 0;
  float fontSize = 8.0F;  // points
  size_t fontName = 0;  // index into GridSnapshot::fontNames
  bool bold = false;
  bool italic = false;
  bool underline = false;
};

struct GridSnapshot {
  LONG rows = 0;
  LONG columns = 0;
  LONG fixedRows = 1;  // the header rows and columns, which every printed page repeats
  LONG fixedColumns = 1;
  std::vector<std::u16string> texts;  // rows x columns, row by row
  std::vector<LONG> setting8;  // cell settings 8 and 9, laid out like texts
  std::vector<LONG> setting9;
  std::vector<GridCellLook> looks;  // laid out like texts
  std::vector<std::u16string> fontNames;  // each name once
  std::vector<bool> rowHidden;
  std::vector<SHORT> outlineLevels;
  std::vector<LONG> rowHeights;
  std::vector<bool> columnHidden;
  std::vector<LONG> columnWidths;
  LONG colorOption = 0;
  LONG displayOptionA = 0;
  LONG displayOptionB = 0;
  LONG outlineSetting = 0;
  // The background picture's pixels (null when the grid has none, or holds an object that is
  // no picture) and the alignment the grid was given for it.
  std::shared_ptr<const PictureImage> picture;
  LONG pictureAlignment = 0;
  // The selected cells, first corner above and left of the second.
  LONG selectionRow1 = 0, selectionCol1 = 0, selectionRow2 = -1, selectionCol2 = -1;

  size_t Index(LONG row, LONG col) const {
    return static_cast<size_t>(row) * static_cast<size_t>(columns) + static_cast<size_t>(col);
  }
  const std::u16string& Text(LONG row, LONG col) const { return texts[Index(row, col)]; }
  const GridCellLook& Look(LONG row, LONG col) const { return looks[Index(row, col)]; }
};

// The cells, rows and columns of the store; the grid-wide options are the caller's to add.
GridSnapshot SnapshotOf(const GridCellStore& store);

struct IGridSnapshotSource : IUnknown {
  static constexpr IID iid = MakeGuid("8D1F4A62-3C7B-4E95-B0A8-6F2E9D4C1B37");
  virtual GridSnapshot TakeSnapshot() = 0;
  // Raises the grid's draw-cell event for the cell onto the device context (a handle as a
  // long), its rectangle in the context's own coordinates, so that the grid's owner draws the
  // cell's decorations there, as it does on screen.
  virtual void DrawCellOnto(LONG dc, LONG row, LONG col, const RECT& rect) = 0;

 protected:
  ~IGridSnapshotSource() = default;
};
