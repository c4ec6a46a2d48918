// The clipboard text of a block of cells: narrow (ANSI code page) text, one line per grid row
// of the block, fields separated by TAB, lines by CR LF, nothing after the last line.
//
// Copying writes only what is stored and shown: a position without a stored cell, or in a hidden
// column, adds nothing at all, not even its TAB, so the fields after it move left. A check box
// travels as its check value ("1", "0" or ""), every other cell as the text the grid shows.
//
// Reading splits the text into fields one at a time; which cell a field goes to is the
// paster's business (hidden columns take no field, a CR ends the block's row).
#pragma once
#include <cstdint>
#include <string>
#include <string_view>

#include "platform/base/types.h"

class CellStore;
class Workpaper;

// A block of grid positions, both corners inclusive, walked rows outer.
struct GridBlock {
  int64_t row1 = 0;
  int64_t col1 = 0;
  int64_t row2 = 0;
  int64_t col2 = 0;
};

// The block with its second corner pulled in to the last position that can hold a stored cell,
// so that a host's far corner (2147483647, for one) costs no more than the store's extent.
GridBlock StoredPartOf(const CellStore& cells, LONG row1, LONG col1, LONG row2, LONG col2);

// The clipboard text of the block; raises the grid's ComError.
std::string ClipboardTextOf(const Workpaper& model, const GridBlock& block);

struct ClipboardField {
  std::string_view text;
  bool endsRow = false;  // a CR ended it
  bool endsText = false;  // it ran up to the end of the text
};

// Fields run up to the first TAB or CR or the end of the text. A TAB after a field is taken
// with it; a CR ends the row and takes the LF after it when there is one. A text that ends
// with a TAB or a line end therefore has one more, empty field, and the empty text is one
// empty field.
class ClipboardFieldReader {
 public:
  explicit ClipboardFieldReader(std::string_view text) : rest_(text) {}
  ClipboardField Next();

 private:
  std::string_view rest_;
};
