// The cells of a load: default cells from the columns and rows that have something to give,
// one cell per CL element, and the outline rows' cells taking decimals and format from their
// parent row's cell.
#include <algorithm>
#include <map>
#include <memory>
#include <string_view>
#include <vector>

#include "calc/round_to_decimals.h"
#include "model/cell.h"
#include "model/column.h"
#include "model/content_loader.h"
#include "model/content_xml.h"
#include "model/format_info.h"
#include "model/hyperlink.h"
#include "model/key_constants.h"
#include "model/painter.h"
#include "model/row.h"
#include "model/workpaper.h"
#include "platform/com/com_error.h"
#include "platform/com/variant.h"
#include "platform/xml/xml_calls.h"

namespace {

constexpr std::u16string_view kNullValue = u"NULL";
// The back colour that an editable cell shows whatever its column's or row's format says;
// one text that every such format shares.
const bstr_t kEditableBackColor(u"16777215");

bool CarriesDefaults(const Column& column) {
  return !column.GetFormula().empty() || column.GetFormat() || column.GetPainter() || !column.GetDefaultValue().empty();
}

bool CarriesDefaults(const Row& row) {
  return !row.GetFormula().empty() || !row.GetHyperlinks().empty() || row.GetFormat() || row.GetPainter() ||
         !row.GetDefaultValue().empty();
}

// Whether some row takes its cells' decimals and format from a parent row: without one the
// outline pass has nothing to do.
bool HasOutlineChild(const std::vector<std::unique_ptr<Row>>& rows) {
  return std::any_of(rows.begin(), rows.end(), [](const std::unique_ptr<Row>& row) {
    return row && row->HasOutlineParent() && row->GetOutlineParent();
  });
}

// The VARIANT conversions of attribute texts: a text they do not take, the empty one
// included, raises the conversion's ComError.
LONG ToLong(std::u16string_view text) {
  LONG value = 0;
  ThrowIfFailed(VarI4FromStr(text, &value));
  return value;
}

LONG ToLong(const bstr_t& text) { return ToLong(text.view()); }

// An attribute that is only ever a number (R, C): converted from the text as the DOM hands it
// over, which is freed before a failed conversion raises; any case but a text is left to
// GetAttribute.
LONG LongAttribute(IXMLDOMElement* element, const bstr_t& name) {
  VARIANT value;
  VariantInit(&value);
  if (element && SUCCEEDED(element->getAttribute(name.raw(), &value)) && value.vt == VT_BSTR) {
    LONG number = 0;
    const HRESULT converted = VarI4FromStr(BstrView(value.bstrVal), &number);
    SysFreeString(value.bstrVal);
    ThrowIfFailed(converted);
    return number;
  }
  VariantClear(&value);
  return ToLong(GetAttribute(element, name));
}

double ToDouble(const bstr_t& text) {
  double value = 0.0;
  ThrowIfFailed(VarR8FromStr(text.view(), &value));
  return value;
}

// V by the cell's type. Only an Enum value without a choice list marks the cell dirty.
void StoreValue(Cell& cell, const bstr_t& value, IXMLDOMElement* cl) {
  switch (cell.GetType()) {
    case kTypeNumeric:
      cell.SetNumber(RoundToDecimals(ToDouble(value), cell.GetDecimals()), false);
      break;
    case kTypeCalc:
      cell.SetCalcValue(RoundToDecimals(ToDouble(value), cell.GetDecimals()), false);
      break;
    case kTypeText:
      cell.SetText(value, false);
      break;
    case kTypeEnum: {
      cell.ReadEnumItems(cl);
      if (cell.GetComboList().empty()) {
        cell.SetEnumValue(value, true);
        break;
      }
      const std::map<bstr_t, bstr_t>* items = cell.GetEnumItems();
      const auto item = items->find(value);
      cell.SetEnumValue(item == items->end() ? bstr_t(u"") : item->second, false);
      break;
    }
    case kTypeDate:
      cell.SetDate(value, false);
      break;
    case kTypeCheckBox:
      cell.SetCheckValue(value, false);
      break;
    default:
      break;
  }
}

// Without an A of its own, a cell still "General" takes a default by its type; the tests run
// one after the other, so the last that applies wins.
void ApplyDefaultAlignment(Cell& cell) {
  if (cell.GetAlignment() != kAlignGeneral) return;
  const auto& names = Keys().alignmentNames;
  const LONG type = cell.GetType();
  if (type == kTypeNumeric || type == kTypeCalc || !cell.GetFormula().empty())
    cell.SetAlignment(names[kAlignRightCenter]);
  if (type == kTypeText || type == kTypeDate) cell.SetAlignment(names[kAlignLeftCenter]);
  if (type == kTypeCheckBox) cell.SetAlignment(names[kAlignCenterCenter]);
}

// The format of a back colour alone that a cell without one gets: one for read-only cells and
// one for editable ones, each shared by all such cells.
const FormatInfo& BackColourOnly(bool readOnly) {
  static const FormatInfo locked(bstr_t(), bstr_t(), Keys().lockedBackColor, bstr_t(), bstr_t(), bstr_t(), bstr_t());
  static const FormatInfo editable(bstr_t(), bstr_t(), kEditableBackColor, bstr_t(), bstr_t(), bstr_t(), bstr_t());
  return readOnly ? locked : editable;
}

// A read-only cell keeps the back colour of its column's or row's format; an editable one
// shows white. readOnly is the flag as E left it: a check-box value that made the cell
// read-only since does not count.
void ApplyFormat(Cell& cell, bool readOnly, IXMLDOMElement* fi, IGridControl& grid) {
  if (fi) {
    cell.SetFormat(std::make_unique<FormatInfo>(fi));
  } else if (!cell.HasFormat()) {
    // A fresh format holds the back colour alone; it goes to the grid as the number it stands
    // for, as applying the format would put it.
    cell.ShareFormat(BackColourOnly(readOnly));
    static const variant_t lockedBack(ToLong(Keys().lockedBackColor));
    static const variant_t editableBack(ToLong(kEditableBackColor));
    const variant_t row(cell.GetGridRow()), col(cell.GetGridCol());
    grid.PutGridCellProperty(GridSettingBackColor, row, col, row, col, readOnly ? lockedBack : editableBack);
    return;
  } else if (!readOnly) {
    cell.GetFormat()->BC = kEditableBackColor;
  } else {
    return;
  }
  cell.GetFormat()->ApplyToCell(grid, cell.GetGridRow(), cell.GetGridCol());
}

}  // namespace

void Workpaper::LoadCells(IXMLDOMElement* g) {
  cells_.Allocate(numRows_, numColumns_);

  // Column pass: every row of a column that has something to give. Rows stand only in grid
  // rows that their table covers, so the walk stops there even when NR made the grid larger.
  const LONG gridRows = Grid().GetGridRowCount();
  const LONG lastRow = std::min<LONG>(gridRows, static_cast<LONG>(rowNumbersByGridRow_.size()));
  std::vector<LONG> remembered;
  for (LONG c = 0; c < numColumns_; ++c) {
    Column* column = ColumnByNumber(c);
    if (!column) continue;
    if (!CarriesDefaults(*column)) {
      remembered.push_back(c + numRowHeaders_);
      continue;
    }
    for (LONG r = numColHeaders_; r < lastRow; ++r) InsertDefaultCell(RowAtGridRow(r), column);
  }

  // Row pass: the rows that have something to give, in the columns that had nothing.
  if (!remembered.empty()) {
    for (LONG r = 0; r < numRows_; ++r) {
      Row* row = RowByNumber(r);
      if (!row || !CarriesDefaults(*row)) continue;
      for (LONG gridCol : remembered) InsertDefaultCell(row, ColumnAtGridCol(gridCol));
    }
  }

  const ComPtr<IXMLDOMElement> cellsElement = GetChildElement(g, Keys().elemCells);
  if (!cellsElement) return;
  const ComPtr<IXMLDOMNodeList> elements = SelectNodes(cellsElement, Keys().elemCL);
  const LONG count = XmlListLength(elements.get());
  for (LONG i = 0; i < count; ++i) LoadCell(ElementAt(elements.get(), i).get());

  // Outline pass. Parent rows stand above their children, so in store order a parent row's
  // cells have taken their own parent's decimals and format before their children copy them.
  if (!HasOutlineChild(rowsByNumber_)) return;
  IGridControl& grid = Grid();
  for (Cell& cell : cells_) {
    const Row* row = RowByNumber(cell.GetGXRow());
    if (!row || !row->HasOutlineParent() || !row->GetOutlineParent()) continue;
    const CellStore::iterator parent = FindCellByGXLoc(row->GetOutlineParent()->GetNumber(), cell.GetGXCol());
    if (!IsValidCell(parent)) continue;
    cell.SetDecimals(parent->GetDecimals());
    if (const FormatInfo* format = parent->GetFormat()) {
      cell.SetFormat(std::make_unique<FormatInfo>(*format));
      cell.GetFormat()->ApplyToCell(grid, cell.GetGridRow(), cell.GetGridCol());
    }
  }
}

void Workpaper::LoadCell(IXMLDOMElement* cl) {
  const KeyConstants& k = Keys();
  const LONG gxRow = LongAttribute(cl, k.attrR);
  const LONG gxCol = LongAttribute(cl, k.attrC);
  Cell& cell = *InsertCellByGXLoc(gxRow, gxCol);

  if (const bstr_t e = GetAttribute(cl, k.attrE); e == k.flagFalse) {
    cell.SetReadOnly(true);
  } else if (e == k.flagTrue) {
    cell.SetReadOnly(false);
  }
  const bool readOnly = cell.IsReadOnly();
  if (const bstr_t de = GetAttribute(cl, k.attrDE); !de.empty()) cell.SetDecimals(ToLong(de));
  if (const bstr_t m = GetAttribute(cl, k.attrM); !m.empty()) cell.SetFormula(m);
  if (const bstr_t em = GetAttribute(cl, k.attrEM); !em.empty()) cell.SetEditMask(em);
  if (const bstr_t d = GetAttribute(cl, k.attrD); !d.empty()) cell.SetType(d);

  if (const bstr_t v = GetAttribute(cl, k.attrV); v == kNullValue) {
    cell.SetNull(true);
  } else if (!v.empty()) {
    cell.SetRawValue(v);
    StoreValue(cell, v, cl);
  }

  if (const bstr_t a = GetAttribute(cl, k.attrA); !a.empty()) {
    cell.SetAlignment(a);
  } else {
    ApplyDefaultAlignment(cell);
  }

  // Most cells have no children at all; for them the child lookups are left out.
  const bool hasChildren = HasChildNodes(cl);
  ApplyFormat(cell, readOnly, hasChildren ? GetChildElement(cl, k.elemFI).get() : nullptr, Grid());
  if (hasChildren) {
    const ComPtr<IXMLDOMNodeList> links = SelectNodes(cl, k.elemHL);
    const LONG linkCount = XmlListLength(links.get());
    for (LONG i = 0; i < linkCount; ++i) cell.AddHyperlink(ReadHyperlink(ElementAt(links.get(), i).get()));
    if (const ComPtr<IXMLDOMElement> cd = GetChildElement(cl, k.elemCD)) {
      if (const std::unique_ptr<Painter> painter = CreatePainter(cd.get())) cell.SetPainter(painter->Clone());
    }
  }
  if (!cell.GetPainter() && cell.HasLinks()) cell.SetPainter(std::make_unique<Painter>());

  if (const bstr_t o = GetAttribute(cl, k.attrO); !o.empty()) {
    cell.SetObjectName(o);
    cell.SetVMText(GetAttribute(cl, k.attrVM));
    const auto definition = objectDefinitions_.find(o);
    const size_t members = definition == objectDefinitions_.end() ? 0 : definition->second.size();
    for (size_t i = 0; i < members; ++i)
      cell.AddMemberValue(GetAttribute(cl, NumberedKey(k.attrM, static_cast<LONG>(i))));
  }
}
