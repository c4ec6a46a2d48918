/*
 * Reads the visual format of an FI element as texts and puts it on the hosted grid. Row, column
 * and single-cell formats all reduce to a rectangle that one method fills setting by setting,
 * while grid-wide defaults go through setters of their own. The rest manages the holder of a
 * cell's format, a single tagged address that is deleted only when the cell owns it.
 */
#include "model/format_info.h"

#include "model/content_xml.h"
#include "model/key_constants.h"
#include "platform/com/com_error.h"
#include "platform/com/com_ptr.h"
#include "platform/com/variant.h"

namespace {

// Number texts go through the VARIANT conversion; a text it rejects raises here.
float ToFloat(const bstr_t& text) {
  float value = 0;
  ThrowIfFailed(VarR4FromStr(text.view(), &value));
  return value;
}

LONG ToLong(const bstr_t& text) {
  LONG value = 0;
  ThrowIfFailed(VarI4FromStr(text.view(), &value));
  return value;
}

bool IsOn(const bstr_t& flag) { return flag == Keys().flagTrue; }

bstr_t TagName(IXMLDOMNode* node) {
  BSTR name = nullptr;
  ThrowIfFailed(node->get_nodeName(&name));
  return bstr_t::Attach(name);
}

bstr_t TextContent(IXMLDOMNode* node) {
  BSTR text = nullptr;
  ThrowIfFailed(node->get_text(&text));
  return bstr_t::Attach(text);
}

}  // namespace

bstr_t GetValueOrChild(IXMLDOMElement* element, const bstr_t& name) {
  bstr_t value = GetAttribute(element, name);
  if (!value.empty()) return value;
  // GetAttribute answers a null element with an empty text, so a missing element is caught here,
  // ahead of the first direct DOM call.
  if (!element) IssueError(E_POINTER);
  ComPtr<IXMLDOMNode> child;
  ThrowIfFailed(element->get_firstChild(child.put()));
  while (child) {
    DOMNodeType type = NODE_ELEMENT;
    ThrowIfFailed(child->get_nodeType(&type));
    // The first match decides even when its text is empty; a later child of the same name is not
    // looked at.
    if (type == NODE_ELEMENT && TagName(child.get()) == name) return TextContent(child.get());
    ComPtr<IXMLDOMNode> next;
    ThrowIfFailed(child->get_nextSibling(next.put()));
    child = std::move(next);
  }
  return bstr_t();
}

// Each member is looked up on its own, so one element may give TF as an attribute and BC as a
// child.
FormatInfo::FormatInfo(IXMLDOMElement* element)
    : TF(GetValueOrChild(element, Keys().fmtTF)),
      TS(GetValueOrChild(element, Keys().fmtTS)),
      BC(GetValueOrChild(element, Keys().fmtBC)),
      FC(GetValueOrChild(element, Keys().fmtFC)),
      I(GetValueOrChild(element, Keys().fmtI)),
      B(GetValueOrChild(element, Keys().fmtB)),
      U(GetValueOrChild(element, Keys().fmtU)) {}

FormatInfo::FormatInfo(bstr_t tf, bstr_t ts, bstr_t bc, bstr_t fc, bstr_t i, bstr_t b, bstr_t u)
    : TF(std::move(tf)),
      TS(std::move(ts)),
      BC(std::move(bc)),
      FC(std::move(fc)),
      I(std::move(i)),
      B(std::move(b)),
      U(std::move(u)) {}

void FormatInfo::ApplyToCells(IGridControl& grid, LONG row1, LONG col1, LONG row2, LONG col2) const {
  const variant_t r1(row1), c1(col1), r2(row2), c2(col2);
  auto put = [&](LONG setting, const variant_t& value) { grid.PutGridCellProperty(setting, r1, c1, r2, c2, value); };
  if (!TF.empty()) put(GridSettingFontName, variant_t(TF));
  if (!TS.empty()) put(GridSettingFontSize, variant_t(ToFloat(TS)));
  if (!BC.empty()) put(GridSettingBackColor, variant_t(ToLong(BC)));
  if (!FC.empty()) put(GridSettingForeColor, variant_t(ToLong(FC)));
  // An empty flag leaves the grid's setting alone, while "0", or any other text but "1", switches
  // it off.
  if (!I.empty()) put(GridSettingItalic, variant_t(IsOn(I)));
  if (!B.empty()) put(GridSettingBold, variant_t(IsOn(B)));
  if (!U.empty()) put(GridSettingUnderline, variant_t(IsOn(U)));
}

void FormatInfo::ApplyToRow(IGridControl& grid, LONG gridRow) const {
  // Grid indexes start at 0: with 1 fixed column out of 6, the range runs from column 1 to 5.
  ApplyToCells(grid, gridRow, grid.GetGridFixedColumnCount(), gridRow, grid.GetGridColumnCount() - 1);
}

void FormatInfo::ApplyToColumn(IGridControl& grid, LONG gridCol) const {
  ApplyToCells(grid, grid.GetGridFixedRowCount(), gridCol, grid.GetGridRowCount() - 1, gridCol);
}

void FormatInfo::ApplyToCell(IGridControl& grid, LONG gridRow, LONG gridCol) const {
  ApplyToCells(grid, gridRow, gridCol, gridRow, gridCol);
}

void FormatInfo::ApplyToGrid(IGridControl& grid) const {
  auto flag = [](const bstr_t& text) { return static_cast<SHORT>(IsOn(text) ? 1 : 0); };
  if (!TF.empty()) grid.PutGridFontName(TF);
  if (!TS.empty()) grid.PutGridFontSize(ToFloat(TS));
  if (!BC.empty()) grid.PutGridBackColor(ToLong(BC));
  if (!FC.empty()) grid.PutGridForeColor(ToLong(FC));
  if (!I.empty()) grid.PutGridFontItalic(flag(I));
  if (!B.empty()) grid.PutGridFontBold(flag(B));
  if (!U.empty()) grid.PutGridFontUnderline(flag(U));
}

CellFormat& CellFormat::operator=(const CellFormat& other) {
  if (this == &other) return *this;
  if (other.bits_ & kShared) {
    Share(*other.Held());
  } else {
    // The copy is made before reset deletes the old format, so a failed allocation leaves this
    // cell as it was.
    reset(other.bits_ ? std::make_unique<FormatInfo>(*other.Held()) : nullptr);
  }
  return *this;
}

void CellFormat::reset(std::unique_ptr<FormatInfo> format) {
  // Owned() is null for a shared format, which therefore survives for its other holders.
  delete Owned();
  bits_ = reinterpret_cast<uintptr_t>(format.release());
}

// get() calls this only for a shared format, so nothing is deleted; an owned one would leak. The
// new address has bit 0 clear, which marks the copy as this cell's own.
void CellFormat::MakeOwn() { bits_ = reinterpret_cast<uintptr_t>(new FormatInfo(*Held())); }
