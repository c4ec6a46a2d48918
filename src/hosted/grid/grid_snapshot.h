// What the grid shows, taken at one moment, for whoever renders the grid's window (the printer
// control composes its pages from it). The printer finds the grid from the window it is given:
// GetHostedControl on that window, then IGridSnapshotSource.
#pragma once
#include <memory>
#include <string>
#include <vector>

#include "platform/com/unknown.h"
#include "platform/ole/picture_decoding.h"

struct GridSnapshot {
  LONG rows = 0;
  LONG columns = 0;
  std::vector<std::u16string> texts;  // rows x columns, row by row
  std::vector<LONG> setting8;  // cell settings 8 and 9, laid out like texts
  std::vector<LONG> setting9;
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

  size_t Index(LONG row, LONG col) const {
    return static_cast<size_t>(row) * static_cast<size_t>(columns) + static_cast<size_t>(col);
  }
  const std::u16string& Text(LONG row, LONG col) const { return texts[Index(row, col)]; }
};

struct IGridSnapshotSource : IUnknown {
  static constexpr IID iid = MakeGuid("8D1F4A62-3C7B-4E95-B0A8-6F2E9D4C1B37");
  virtual GridSnapshot TakeSnapshot() = 0;

 protected:
  ~IGridSnapshotSource() = default;
};
