// The columns and rows of a load: their objects, the four position tables, the corner label,
// the outline parents, and each column's and row's set-up in the grid.
#include <algorithm>
#include <array>
#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "model/column.h"
#include "model/content_element.h"
#include "model/content_loader.h"
#include "model/content_xml.h"
#include "model/format_info.h"
#include "model/key_constants.h"
#include "model/load_failure.h"
#include "model/row.h"
#include "model/workpaper.h"
#include "platform/com/com_error.h"
#include "platform/com/fast_paths.h"
#include "platform/win/output_sinks.h"
#include "platform/xml/xml_calls.h"

namespace {

// Every extra slot in the tables of a load beyond the model's count.
constexpr size_t kSpareSlots = 10;

// The colour and flags that mark a row's label cell.
constexpr LONG kRowLabelMarkColor = 0x7D7D7D;

}  // namespace

// The elements of one name below G at any depth, in document order: a C or R element counts
// wherever it stands, also outside Cols and Rows. Found in the tree when the fast paths are on
// and G is this platform's own, else through the DOM.
class ElementsBelow final {
 public:
  // The C elements and the R elements: in the tree one walk finds both.
  static std::pair<ElementsBelow, ElementsBelow> ColumnsAndRows(IXMLDOMElement* g) {
    const KeyConstants& k = Keys();
    const XmlElementView view = kFastPaths ? XmlElementView::Of(g) : XmlElementView();
    if (!view) return {ElementsBelow(g, k.elemC), ElementsBelow(g, k.elemR)};
    const std::string c = TreeName(k.elemC);
    const std::string r = TreeName(k.elemR);
    const std::array<std::string_view, 2> names{c, r};
    ElementsBelow columns;
    ElementsBelow rows;
    view.ForEachDescendantElement(
        names, [&](size_t i, XmlElementView element) { (i == 0 ? columns : rows).inTree_.emplace_back(element); });
    return {std::move(columns), std::move(rows)};
  }

  LONG Count() const { return list_ ? XmlListLength(list_.get()) : static_cast<LONG>(inTree_.size()); }

  // The row or column read from element i.
  template <class Model>
  std::unique_ptr<Model> Build(LONG i, Workpaper* owner) const {
    if (list_) return std::make_unique<Model>(ElementAt(list_.get(), i).get(), owner);
    return std::make_unique<Model>(inTree_[static_cast<size_t>(i)], owner);
  }

 private:
  ElementsBelow() = default;
  ElementsBelow(IXMLDOMElement* g, const bstr_t& name) {
    ThrowIfFailed(g->getElementsByTagName(name.raw(), list_.put()));
  }

  std::vector<TreeElement> inTree_;
  ComPtr<IXMLDOMNodeList> list_;
};

namespace {

// Raises LoadFailure after writing the message, as the structural faults of a content do.
[[noreturn]] void FailStructure(const char16_t* message) {
  OutputDebugString(message);
  throw LoadFailure();
}

}  // namespace

void Workpaper::LoadColumnsAndRows(IXMLDOMElement* g) {
  const auto [columns, rows] = ElementsBelow::ColumnsAndRows(g);
  LoadColumns(g, columns);
  LoadRows(g, rows);
}

void Workpaper::LoadColumns(IXMLDOMElement* g, const ElementsBelow& elements) {
  const KeyConstants& k = Keys();
  if (!GetChildElement(g, k.elemCols)) FailStructure(u"Columns element not found.");
  const LONG count = elements.Count();
  if (count == 0) FailStructure(u"No Column elements found.");

  numColumns_ = count;
  columnsByNumber_.clear();
  columnsByNumber_.resize(static_cast<size_t>(count) + kSpareSlots);
  columnNumbersByGridCol_.assign(static_cast<size_t>(count) + kSpareSlots, -1);
  Grid().PutGridCurrentRow(0);
  for (LONG i = 0; i < count; ++i) {
    std::unique_ptr<Column> column = elements.Build<Column>(i, this);
    const Column* entered = column.get();
    columnsByNumber_[static_cast<size_t>(column->GetNumber())] = std::move(column);
    SetupGridColumn(entered);
  }
}

void Workpaper::SetupGridColumn(const Column* column) {
  if (!column) return;
  IGridControl& grid = Grid();
  const LONG g = column->GetGridCol();
  grid.PutGridCurrentColumn(g);
  grid.PutGridCurrentCellText(column->GetLabel());
  grid.PutGridColumnFixedAlignment(g, defaultHeaderAlignment_);
  grid.PutGridColumnAlignment(g, defaultDataAlignment_);
  if (const bstr_t list = column->GetComboList(); !list.empty()) grid.PutGridColumnComboList(g, list);
  if (const FormatInfo* format = column->GetFormat()) format->ApplyToColumn(grid, g);
  if (const FormatInfo* format = column->GetLabelFormat()) format->ApplyToCell(grid, 0, g);
  if (const bstr_t mask = column->GetEditMask(); !mask.empty()) grid.PutGridColumnEditMask(g, mask);
  // The highest column numbers (count + 9) stand one grid column beyond the table, which
  // then cannot name them; such a column is only found by its number.
  if (static_cast<size_t>(g) < columnNumbersByGridCol_.size())
    columnNumbersByGridCol_[static_cast<size_t>(g)] = column->GetNumber();
}

void Workpaper::LoadRows(IXMLDOMElement* g, const ElementsBelow& elements) {
  const KeyConstants& k = Keys();
  const ComPtr<IXMLDOMElement> rows = GetChildElement(g, k.elemRows);
  if (!rows) FailStructure(u"Rows element not found.");
  const LONG count = elements.Count();
  if (count == 0) FailStructure(u"No Row elements found.");

  LoadRowsLabel(rows.get());
  IGridControl& grid = Grid();
  grid.PutGridCellText(0, 0, cornerLabel_);
  if (cornerLabelFormat_) cornerLabelFormat_->ApplyToCell(grid, 0, 0);
  nextGridRow_ = numColHeaders_;
  numRows_ = count;
  rowsByNumber_.clear();
  rowsByNumber_.resize(static_cast<size_t>(count) + kSpareSlots);
  rowNumbersByGridRow_.assign(static_cast<size_t>(count) + kSpareSlots, -1);
  grid.PutGridCurrentColumn(0);

  // The last row with the SP flag read so far, by its outline level. Levels are any 32-bit
  // number, so the level above is reckoned in 64 bits.
  std::map<int64_t, Row*> parentsByLevel;
  for (LONG i = 0; i < count; ++i) {
    std::unique_ptr<Row> owned = elements.Build<Row>(i, this);
    Row* row = owned.get();
    rowsByNumber_[static_cast<size_t>(row->GetNumber())] = std::move(owned);
    row->SetGridRow(nextGridRow_);
    SetupGridRow(row);
    if (row->IsOutlineParent()) parentsByLevel[row->GetLevel()] = row;
    if (row->HasOutlineParent()) {
      const auto parent = parentsByLevel.find(int64_t{row->GetLevel()} - 1);
      row->SetOutlineParent(parent == parentsByLevel.end() ? nullptr : parent->second);
    }
    ++nextGridRow_;
  }
  if (HasOutline()) grid.PutGridOutlineSetting(5);
}

// The corner label and its format stay from an earlier load when the content gives none.
void Workpaper::LoadRowsLabel(IXMLDOMElement* rows) {
  const ComPtr<IXMLDOMElement> label = GetChildElement(rows, Keys().elemL);
  if (!label) return;
  cornerLabel_ = GetElementText(label);
  const std::u16string_view text = cornerLabel_.view();
  RaiseHeaderLineCount(static_cast<LONG>(std::count(text.begin(), text.end(), u'\n')));
  if (const ComPtr<IXMLDOMElement> fi = GetChildElement(label, Keys().elemFI))
    cornerLabelFormat_ = std::make_unique<FormatInfo>(fi.get());
}

void Workpaper::SetupGridRow(const Row* row) {
  if (!row) return;
  IGridControl& grid = Grid();
  const LONG g = row->GetGridRow();
  grid.PutGridCurrentRow(g);
  grid.PutGridCurrentCellText(row->GetLabel());
  grid.GridCurrentCellMarking(kRowLabelMarkColor, 0, 0, 0, 1, 0, 0);
  grid.PutGridRowOption(g, VARIANT_TRUE);
  grid.PutGridRowOutlineLevel(g, static_cast<SHORT>(row->GetLevel()));
  if (const FormatInfo* format = row->GetFormat()) format->ApplyToRow(grid, g);
  if (const FormatInfo* format = row->GetLabelFormat()) format->ApplyToCell(grid, g, 0);
  rowNumbersByGridRow_[static_cast<size_t>(g)] = row->GetNumber();
}
