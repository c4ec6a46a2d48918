// FormatInfo: the visual format of a piece of the workpaper (font name and size, back and fore
// colour, italic, bold, underline), read from an FI element and handed to the hosted grid.
//
// Each member keeps its text as the content gave it; an empty text means "not given", and no
// apply operation touches the grid setting of an empty member. Numbers (TS, BC, FC) are only
// converted when applied, through the VARIANT conversion: a text it rejects raises ComError
// there, after the members before it have been applied.
#pragma once
#include <cstdint>
#include <memory>

#include "hosted/grid/grid_interface.h"
#include "platform/base/types.h"
#include "platform/com/bstr.h"
#include "platform/xml/xml_dom.h"

// The value of the attribute `name` when present and not empty; otherwise the text content of
// the first direct child element whose tag is exactly `name`; otherwise "".
bstr_t GetValueOrChild(IXMLDOMElement* element, const bstr_t& name);

class FormatInfo final {
 public:
  // Reads an FI element (its own tag plays no part).
  explicit FormatInfo(IXMLDOMElement* element);
  FormatInfo(bstr_t tf, bstr_t ts, bstr_t bc, bstr_t fc, bstr_t i, bstr_t b, bstr_t u);
  FormatInfo(const FormatInfo&) = default;
  FormatInfo& operator=(const FormatInfo&) = default;

  // Puts every non-empty member on the cell rectangle through GridCellProperty, in member order.
  void ApplyToCells(IGridControl& grid, LONG row1, LONG col1, LONG row2, LONG col2) const;
  // The row's data cells: the fixed columns are left out (counts read from the grid now).
  void ApplyToRow(IGridControl& grid, LONG gridRow) const;
  // The column's data cells, below the fixed rows.
  void ApplyToColumn(IGridControl& grid, LONG gridCol) const;
  void ApplyToCell(IGridControl& grid, LONG gridRow, LONG gridCol) const;
  // The grid-wide font and colours.
  void ApplyToGrid(IGridControl& grid) const;

  // Named by their content keys, in declaration order.
  bstr_t TF;  // font name
  bstr_t TS;  // font size in points
  bstr_t BC;  // back colour, a decimal COLORREF
  bstr_t FC;  // fore colour
  bstr_t I;  // italic: on for exactly "1"
  bstr_t B;  // bold
  bstr_t U;  // underline
};

// The format a cell holds: none, its own, or a shared one that outlives every holder and is
// never changed. The loader gives most cells a format of a back colour alone, one of two
// texts; sharing those spares an allocation per cell. Whoever asks for the format itself (get)
// is handed the holder's own copy first, so the sharing shows nowhere.
class CellFormat final {
 public:
  CellFormat() = default;
  ~CellFormat() { delete Owned(); }
  CellFormat(const CellFormat&) = delete;
  // Copies the other's own format; a shared one is shared again.
  CellFormat& operator=(const CellFormat& other);

  explicit operator bool() const { return bits_ != 0; }
  // Null without a format.
  FormatInfo* get() {
    if (bits_ & kShared) MakeOwn();
    return reinterpret_cast<FormatInfo*>(bits_);
  }
  void reset(std::unique_ptr<FormatInfo> format = nullptr);
  void Share(const FormatInfo& lasting) {
    delete Owned();
    bits_ = reinterpret_cast<uintptr_t>(&lasting) | kShared;
  }

 private:
  // Bit 0 marks a shared format: a FormatInfo's alignment keeps it clear in every address.
  static constexpr uintptr_t kShared = 1;
  FormatInfo* Owned() const { return bits_ & kShared ? nullptr : reinterpret_cast<FormatInfo*>(bits_); }
  const FormatInfo* Held() const { return reinterpret_cast<const FormatInfo*>(bits_ & ~kShared); }
  void MakeOwn();

  uintptr_t bits_ = 0;
};
static_assert(alignof(FormatInfo) >= 2, "CellFormat marks a shared format in bit 0 of its address");
