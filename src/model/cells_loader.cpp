// The cells of a load: default cells from the columns and rows that have something to give,
// one cell per CL element, and the outline rows' cells taking decimals and format from their
// parent row's cell.
#include <algorithm>
#include <array>
#include <map>
#include <memory>
#include <string_view>
#include <type_traits>
#include <vector>

#include "calc/round_to_decimals.h"
#include "model/attributes_ahead.h"
#include "model/back_colour_run.h"
#include "model/cell.h"
#include "model/cell_store.h"
#include "model/column.h"
#include "model/content_element.h"
#include "model/content_loader.h"
#include "model/content_xml.h"
#include "model/format_info.h"
#include "model/hyperlink.h"
#include "model/key_constants.h"
#include "model/painter.h"
#include "model/row.h"
#include "model/workpaper.h"
#include "platform/com/com_error.h"
#include "platform/com/fast_paths.h"
#include "platform/com/variant.h"
#include "platform/crt/page_warmer.h"
#include "platform/xml/xml_calls.h"
#include "platform/xml/xml_utf.h"

namespace {

const bstr_t kNullValue(u"NULL");
// How far ahead of the cells being built the store's pages are faulted in: a few thousand cells.
constexpr size_t kCellWarmLead = size_t{512} << 10;
// The back colour that an editable cell shows whatever its column's or row's format says;
// one text that every such format shares.
const bstr_t kEditableBackColor(u"16777215");

bool CarriesDefaults(const Column& column) {
  return !column.GetFormula().empty() || column.GetFormat() || column.GetPainter() || !column.GetDefaultValue().empty();
}

bool CarriesDefaults(const Row& row) {
  return !row.GetFormula().empty() || row.HasHyperlinks() || row.GetFormat() || row.GetPainter() ||
         !row.GetDefaultValue().empty();
}

// Whether some row takes its cells' decimals and format from a parent row: without one the
// outline pass has nothing to do.
bool HasOutlineChild(const std::vector<std::unique_ptr<Row>>& rows) {
  return std::any_of(rows.begin(), rows.end(), [](const std::unique_ptr<Row>& row) {
    return row && row->HasOutlineParent() && row->GetOutlineParent();
  });
}

// V read as a number and rounded to the cell's decimals.
double RoundedNumber(std::u16string_view text, LONG decimals) {
  double value = 0.0;
  ThrowIfFailed(VarR8FromStr(text, &value));
  return RoundToDecimals(value, decimals);
}

// A plain text at the cell's decimals reads as the rounded value already (round_to_decimals.h)
// and skips both steps.
double StoredNumber(const bstr_t& text, LONG decimals) {
  double value = 0.0;
  if (kFastPaths && ReadPlainAtDecimals(text.view(), decimals, &value)) return value;
  return RoundedNumber(text.view(), decimals);
}
// A plain text of the tree is read from its UTF-8; any other is widened (ReadWidened).
double StoredNumber(std::string_view text, LONG decimals) {
  if (!kFastPaths) return StoredNumber(TreeTextBstr(text), decimals);
  if (double value = 0.0; ReadPlainAtDecimals(text, decimals, &value)) return value;
  return ReadWidened(text, [decimals](std::u16string_view wide) { return RoundedNumber(wide, decimals); });
}

// V as the raw value. The tree's UTF-8 is checked when parsed, so it is kept as it stands and
// reads back as its BSTR would; the plain road converts to UTF-16 and back.
RawText KeepRawValue(CellStore& cells, const bstr_t& value) { return cells.KeepRawValue(value.view()); }
RawText KeepRawValue(CellStore& cells, std::string_view value) {
  if (!kFastPaths) return cells.KeepRawValue(TreeTextBstr(value).view());
  return cells.KeepRawValue(value);
}

// V by the cell's type. Only an Enum value without a choice list marks the cell dirty.
template <class Element>
void StoreValue(Cell& cell, const typename Element::Text& value, const Element& cl) {
  switch (cell.GetType()) {
    case kTypeNumeric:
      cell.SetNumber(StoredNumber(value, cell.GetDecimals()), false);
      break;
    case kTypeCalc:
      cell.SetCalcValue(StoredNumber(value, cell.GetDecimals()), false);
      break;
    case kTypeText:
      cell.SetText(AsBstr(value), false);
      break;
    case kTypeEnum: {
      cell.ReadEnumItems(cl.Object().get());
      const bstr_t& text = AsBstr(value);
      if (cell.GetComboList().empty()) {
        cell.SetEnumValue(text, true);
        break;
      }
      const std::map<bstr_t, bstr_t>* items = cell.GetEnumItems();
      const auto item = items->find(text);
      cell.SetEnumValue(item == items->end() ? bstr_t(u"") : item->second, false);
      break;
    }
    case kTypeDate:
      cell.SetDate(AsBstr(value), false);
      break;
    case kTypeCheckBox:
      cell.SetCheckValue(AsBstr(value), false);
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

// The attributes of a CL element, in the order of their slots.
enum CellAttribute { kR, kC, kE, kDE, kM, kEM, kD, kV, kA, kO, kVM, kCellAttributeCount };

const AttributeNames<kCellAttributeCount>& CellAttributeNames() {
  const KeyConstants& k = Keys();
  static const AttributeNames<kCellAttributeCount> names(std::array<bstr_t, kCellAttributeCount>{
      k.attrR, k.attrC, k.attrE, k.attrDE, k.attrM, k.attrEM, k.attrD, k.attrV, k.attrA, k.attrO, k.attrVM});
  return names;
}

}  // namespace

// What every CL of a load reads alike, found once for all of them.
struct CellLoading {
  CellLoading(Workpaper& workpaper, const CellStore& cells)
      : warmer(cells.ArrayData(), cells.ArrayBytes(), kCellWarmLead),
        grid(workpaper.Grid()),
        backColours(grid),
        gridCounts(kFastPaths ? workpaper.ReadGridCounts() : Workpaper::GridCounts{}) {}

  // The store's slots are fresh memory, filled in document order, which is mostly slot order.
  PageWarmer warmer;
  size_t cellBytes = 0;  // of the cells built so far
  const KeyConstants& keys = Keys();
  const AttributeNames<kCellAttributeCount>& names = CellAttributeNames();
  IGridControl& grid;
  BackColourRun backColours;
  // A back colour alone as a format, and as the number the grid is given for it.
  const FormatInfo& lockedFormat = BackColourOnly(true);
  const FormatInfo& editableFormat = BackColourOnly(false);
  const variant_t lockedBack{ToLong(Keys().lockedBackColor)};
  const variant_t editableBack{ToLong(kEditableBackColor)};
  // Nothing a cell's reading writes into the grid changes its counts, nor its rows; the plain
  // road reads the counts and finds the row at every insertion.
  const Workpaper::GridCounts gridCounts;
  LONG rowNumber = -1;  // of the last cell, which stands at rowPlace
  Workpaper::RowPlace rowPlace;
};

namespace {

// A read-only cell keeps the back colour of its column's or row's format; an editable one
// shows white. readOnly is the flag as E left it: a check-box value that made the cell
// read-only since does not count.
template <class Element>
void ApplyFormat(Cell& cell, bool readOnly, const Element& fi, CellLoading& loading) {
  if (fi) {
    cell.SetFormat(std::make_unique<FormatInfo>(fi.Object().get()));
  } else if (!cell.HasFormat()) {
    // A fresh format holds the back colour alone; it goes to the grid as the number it stands
    // for, as applying the format would put it.
    cell.ShareFormat(readOnly ? loading.lockedFormat : loading.editableFormat);
    loading.backColours.Add(cell.GetGridRow(), cell.GetGridCol(), readOnly ? loading.lockedBack : loading.editableBack);
    return;
  } else if (!readOnly) {
    cell.GetFormat()->BC = kEditableBackColor;
  } else {
    return;
  }
  loading.backColours.Flush();
  cell.GetFormat()->ApplyToCell(loading.grid, cell.GetGridRow(), cell.GetGridCol());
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

  const bool read = kFastPaths ? LoadCellElements(TreeElement(XmlElementView::Of(g))) : false;
  if (!read && !LoadCellElements(DomElement(ComPtr<IXMLDOMElement>(g)))) return;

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

// False, with nothing read, for an element that is not there: a TreeElement over an element
// object of another kind, or G without a Cells child.
template <class Element>
bool Workpaper::LoadCellElements(const Element& g) {
  if (!g) return false;
  const Element cells = g.Child(Keys().elemCells);
  if (!cells) return false;
  CellLoading loading(*this, cells_);
  try {
    ReadCellElements(cells, loading);
  } catch (...) {
    loading.backColours.Flush();
    throw;
  }
  loading.backColours.Flush();
  return true;
}

// The CL children in document order. A large Cells element of the tree has its CLs walked and
// their attributes read on a thread beside this one (attributes_ahead.h), which stops before a
// failing cell's exception leaves; what a cell does with its attributes happens here alone.
template <class Element>
void Workpaper::ReadCellElements(const Element& cells, CellLoading& loading) {
  if constexpr (std::is_same_v<Element, TreeElement>) {
    if (kFastPaths) {
      // R and C come first among the names, and are read ahead as whole numbers too.
      static_assert(kR == 0 && kC == 1);
      using Ahead = AttributesAhead<kCellAttributeCount, 2>;
      if (const auto ahead = Ahead::Start(cells.View(), TreeName(loading.keys.elemCL), loading.names)) {
        while (const Ahead::Read* read = ahead->Next()) {
          const LONG gxRow = read->wholes[kR] >= 0 ? read->wholes[kR] : ToLong(read->texts[kR]);
          const LONG gxCol = read->wholes[kC] >= 0 ? read->wholes[kC] : ToLong(read->texts[kC]);
          LoadCell(read->element, read->texts, read->hasChildNodes, gxRow, gxCol, loading);
        }
        return;
      }
    }
  }
  cells.ForEachChild(loading.keys.elemCL, [&](const Element& cl) { LoadCell(cl, loading); });
}

// InsertCellByGXLoc with the counts read once and the row of the cell before when it is the same:
// the CL elements of a row mostly come one after the other.
Cell& Workpaper::InsertLoadedCell(LONG row, LONG col, CellLoading& loading) {
  if (row != loading.rowNumber || loading.rowNumber < 0) {
    loading.rowPlace = PlaceOfRow(row);
    loading.rowNumber = row;
  }
  const ColumnPlace columnPlace = PlaceOfColumn(col);
  Cell& cell = *InsertCellAt(loading.rowPlace.gridRow, columnPlace.gridCol, loading.rowPlace.there, columnPlace.there,
                             &loading.gridCounts);
  loading.cellBytes += sizeof(Cell);
  loading.warmer.Reached(&cell + 1, loading.cellBytes);
  return cell;
}

template <class Element>
void Workpaper::LoadCell(const Element& cl, CellLoading& loading) {
  std::array<typename Element::Text, kCellAttributeCount> texts;
  const bool hasChildNodes = cl.ReadAttributes(loading.names, texts);
  const LONG gxRow = ToLong(texts[kR]);
  const LONG gxCol = ToLong(texts[kC]);
  LoadCell(cl, texts, hasChildNodes, gxRow, gxCol, loading);
}

template <class Element, class Texts>
void Workpaper::LoadCell(const Element& cl, const Texts& texts, bool hasChildren, LONG gxRow, LONG gxCol,
                         CellLoading& loading) {
  const KeyConstants& k = loading.keys;
  // Most cells have no children at all; for them the child lookups are left out.
  Cell& cell = kFastPaths ? InsertLoadedCell(gxRow, gxCol, loading) : *InsertCellByGXLoc(gxRow, gxCol);

  if (IsKey(texts[kE], k.flagFalse)) {
    cell.SetReadOnly(true);
  } else if (IsKey(texts[kE], k.flagTrue)) {
    cell.SetReadOnly(false);
  }
  const bool readOnly = cell.IsReadOnly();
  if (!IsEmpty(texts[kDE])) cell.SetDecimals(ToLong(texts[kDE]));
  if (!IsEmpty(texts[kM])) cell.SetFormula(AsBstr(texts[kM]));
  if (!IsEmpty(texts[kEM])) cell.SetEditMask(AsBstr(texts[kEM]));
  if (!IsEmpty(texts[kD])) cell.SetTypeCode(CellTypeOf(texts[kD]));

  if (IsKey(texts[kV], kNullValue)) {
    cell.SetNull(true);
  } else if (!IsEmpty(texts[kV])) {
    cell.SetRawValue(KeepRawValue(cells_, texts[kV]));
    StoreValue(cell, texts[kV], cl);
  }

  if (!IsEmpty(texts[kA])) {
    cell.SetAlignment(AsBstr(texts[kA]));
  } else {
    ApplyDefaultAlignment(cell);
  }

  ApplyFormat(cell, readOnly, hasChildren ? cl.Child(k.elemFI) : Element(), loading);
  if (hasChildren) {
    cl.ForEachChild(k.elemHL, [&](const Element& link) { cell.AddHyperlink(ReadHyperlink(link.Object().get())); });
    if (const Element cd = cl.Child(k.elemCD)) {
      if (const std::unique_ptr<Painter> painter = CreatePainter(cd.Object().get())) cell.SetPainter(painter->Clone());
    }
  }
  if (!cell.GetPainter() && cell.HasLinks()) cell.SetPainter(std::make_unique<Painter>());

  if (!IsEmpty(texts[kO])) {
    const bstr_t o = AsBstr(texts[kO]);
    cell.SetObjectName(o);
    cell.SetVMText(AsBstr(texts[kVM]));
    const auto definition = objectDefinitions_.find(o);
    const size_t members = definition == objectDefinitions_.end() ? 0 : definition->second.size();
    for (size_t i = 0; i < members; ++i)
      cell.AddMemberValue(AsBstr(cl.Attribute(NumberedKey(k.attrM, static_cast<LONG>(i)))));
  }
}
