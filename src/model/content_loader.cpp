// SetContent's road and the steps of a load that read the G element itself.
#include "model/content_loader.h"

#include <algorithm>
#include <cstdint>
#include <exception>
#include <limits>
#include <string_view>
#include <vector>

#include "model/column.h"
#include "model/content_xml.h"
#include "model/debug_copy.h"
#include "model/format_info.h"
#include "model/key_constants.h"
#include "model/load_failure.h"
#include "model/row.h"
#include "model/workpaper.h"
#include "platform/com/com_error.h"
#include "platform/com/variant.h"
#include "platform/crt/ansi_code_page.h"
#include "platform/crt/elapsed_clock.h"
#include "platform/crt/number_reading.h"
#include "platform/crt/unmap_beside.h"
#include "platform/win/output_sinks.h"
#include "platform/xml/xml_calls.h"
#include "platform/xml/xml_document.h"

namespace {

// Texts at least this long are always XML; shorter ones may name a file or URL.
constexpr size_t kNameLengthLimit = 500;

// The number of outline levels that a load collapses and expands in turn (10 down to 0).
constexpr SHORT kDeepestOutlineLevel = 10;

// Extra width and height that automatic sizing adds to columns and rows.
constexpr int kAutoSizeExtraWidth = 80;
constexpr int kAutoSizeExtraHeight = 6;

constexpr std::u16string_view kLandscape = u"L";

bool StartsMarkup(char first) {
  return first == '<' || first == ' ' || first == '\t' || first == '\r' || first == '\n';
}

// Grid positions and range bounds go to the grid as 32-bit integer variants.
variant_t At(LONG position) { return variant_t(static_cast<int>(position)); }

// The grid's count for a model count and its header rows or columns, reckoned in 64 bits. A
// sum beyond the 32-bit range goes to the grid as the nearest end of that range, which the grid
// refuses like any count beyond its maximum.
LONG GridCount(LONG count, LONG headers) {
  const int64_t sum = int64_t{count} + headers;
  return static_cast<LONG>(
      std::clamp<int64_t>(sum, std::numeric_limits<LONG>::min(), std::numeric_limits<LONG>::max()));
}

// The first element named G in document order, wherever it stands; null when there is none.
// The search stops there rather than listing every G of the document.
ComPtr<IXMLDOMElement> FindContentRoot(IXMLDOMDocument* document) {
  return XmlSelectSingleNode(document, u".//" + Keys().elemG.str()).As<IXMLDOMElement>();
}

// Expands the outline parents of the selected rows. The walk from each selected row, the last
// one first, expands the row when it has a level, then, going up, every row whose level is
// lower than that of the row expanded last, and ends at the first row of level 0 (which is
// expanded when its level is the lower one).
//
// Stepped one row at a time, a selection inside a large group costs the square of its size.
// So the levels are read once, each walk jumps straight to the next row that can end or extend
// it, and a walk that reaches a row an earlier walk went on from stops there: the rest of its
// path is the same, and expanding a row twice changes nothing.
void ExpandOutlineParents(IGridControl& grid, LONG firstRow, LONG lastRow) {
  if (lastRow < firstRow) return;
  const size_t count = static_cast<size_t>(lastRow) + 1;
  std::vector<SHORT> levels(count);
  for (LONG j = 0; j <= lastRow; ++j) levels[static_cast<size_t>(j)] = grid.GetGridRowOutlineLevel(j);

  // next[j]: the nearest row above j whose level is lower than j's or 0, -1 when there is none.
  std::vector<LONG> next(count);
  std::vector<LONG> lower;  // rows of rising levels, the candidates for the rows below
  LONG lastZero = -1;
  for (LONG j = 0; j <= lastRow; ++j) {
    const SHORT level = levels[static_cast<size_t>(j)];
    while (!lower.empty() && levels[static_cast<size_t>(lower.back())] >= level) lower.pop_back();
    next[static_cast<size_t>(j)] = std::max(lower.empty() ? -1 : lower.back(), lastZero);
    lower.push_back(j);
    if (level == 0) lastZero = j;
  }

  std::vector<bool> walked(count);
  for (LONG i = lastRow; i >= firstRow; --i) {
    LONG row = i;
    if (levels[static_cast<size_t>(row)] == 0 || walked[static_cast<size_t>(row)]) continue;
    grid.PutGridRowOutlineState(row, 0);
    walked[static_cast<size_t>(row)] = true;
    for (LONG above = next[static_cast<size_t>(row)]; above >= 0; above = next[static_cast<size_t>(row)]) {
      const SHORT level = levels[static_cast<size_t>(above)];
      if (level >= levels[static_cast<size_t>(row)]) break;  // a level-0 row above a negative level
      if (walked[static_cast<size_t>(above)]) break;
      grid.PutGridRowOutlineState(above, 0);
      walked[static_cast<size_t>(above)] = true;
      if (level == 0) break;
      row = above;
    }
  }
}

// The grid's rows and columns as a fresh grid has them. The grid's clear empties the cells only;
// the outline, the hidden flags and the columns' choice lists and edit masks were set by the
// previous workpaper and would otherwise hide rows or offer choices in the next. Levels go
// first, so that resetting the states hides or shows nothing on the way.
void ResetGridRowsAndColumns(IGridControl& grid) {
  const LONG rows = grid.GetGridRowCount();
  for (LONG row = 0; row < rows; ++row) grid.PutGridRowOutlineLevel(row, 0);
  for (LONG row = 0; row < rows; ++row) {
    grid.PutGridRowOutlineState(row, 0);
    grid.PutGridRowHidden(row, VARIANT_FALSE);
  }
  const bstr_t none(u"");
  for (LONG col = 0; col < grid.GetGridColumnCount(); ++col) {
    grid.PutGridColumnHidden(col, VARIANT_FALSE);
    grid.PutGridColumnComboList(col, none);
    grid.PutGridColumnEditMask(col, none);
  }
}

}  // namespace

ComPtr<IXMLDOMElement> ElementAt(IXMLDOMNodeList* list, LONG index) {
  ComPtr<IXMLDOMElement> element;
  ThrowIfFailed(XmlListItem(list, index).As(&element));
  return element;
}

ComPtr<IXMLDOMDocument> LoadXML(BSTR text) {
  const std::u16string_view view = BstrView(text);
  const char first = view.empty() ? '\0' : AnsiChar(view.front());
  if (view.size() < kNameLengthLimit && !StartsMarkup(first)) return LoadXMLFromURL(text);
  return LoadXMLFromString(text);
}

ComPtr<IXMLDOMDocument> LoadXMLFromString(BSTR text) {
  ComPtr<IXMLDOMDocument> document;
  if (FAILED(CreateXmlDocument(&document)))
    throw LoadFailure(bstr_t(u"Failure creating xml parser in LoadXMLFromString."));
  VARIANT_BOOL parsed = VARIANT_FALSE;
  ThrowIfFailed(document->loadXML(text, &parsed));
  return document;
}

ComPtr<IXMLDOMDocument> LoadXMLFromURL(BSTR text) {
  ComPtr<IXMLDOMDocument> document;
  if (FAILED(CreateXmlDocument(&document)))
    throw LoadFailure(bstr_t(u"Failure creating xml parser in LoadXMLFromURL."));
  const variant_t location(BstrView(text));
  VARIANT_BOOL loaded = VARIANT_FALSE;
  const HRESULT hr = document->load(location, &loaded);
  if (hr == kXmlSourceTooLarge) throw LoadFailure(bstr_t(u"Content file larger than 1 GiB in LoadXMLFromURL."));
  ThrowIfFailed(hr);
  return document;
}

// Redraw stays off after every failure and after an empty text: only a completed load turns
// it on again. An edit open in the grid belongs to the workpaper shown before: it is dropped
// first, or the grid would commit it into the new one at the load's first move.
HRESULT Workpaper::LoadContent(BSTR* sXML) {
  try {
    // The content document's memory, the largest a load holds, goes back beside the redisplay.
    const UnmapBeside unmapBeside;
    IGridControl& grid = Grid();
    grid.GridCancelEdit();
    grid.PutGridRedraw(0);
    busy_ = 1;
    const int64_t start = CrtClock();

    BSTR text = sXML ? *sXML : nullptr;
    if (BstrView(text).empty()) {
      busy_ = 0;
      return E_FAIL;
    }
    contentDocument_ = LoadXML(text);
    WriteDebugCopy(text);
    ClearModel();
    const AutoSelectTexts autoSelect = ReadContentDocument();

    if (HasOutline()) {
      for (SHORT level = kDeepestOutlineLevel; level >= 0; --level) grid.GridOutline(level);
    }
    Recalculate(-1);
    if (readOnly_ != 0) grid.PutGridEditMode(0);
    if (enableAutoSize_ != 0) AutoSize();
    AutoSelect(autoSelect);

    executionTime_ = ClockTicksToMilliseconds(CrtClock() - start);
    busy_ = 0;
    grid.PutGridRedraw(1);
    return S_OK;
  } catch (const LoadFailure& failure) {
    // The structural messages are already out; the parser and cell-position texts go out here.
    if (!failure.Message().empty()) OutputDebugString(failure.Message().c_str());
    busy_ = 0;
    return E_FAIL;
  } catch (const ComError& error) {
    OutputDebugString(error.Description().c_str());
    OutputDebugString(error.ErrorMessage().c_str());
    busy_ = 0;
    return error.Error();
  } catch (const std::exception& exception) {
    OutputDebugString((u"Caught exception: " + FromAnsi(exception.what())).c_str());
    busy_ = 0;
    return E_FAIL;
  } catch (...) {
    busy_ = 0;
    return E_FAIL;
  }
}

// Nothing reads the content document once its cells are in: it is released here, on every
// exit, so that the parsed tree is gone before the redisplay fills the grid with texts. The
// tree is the largest thing a load holds, several times the size of the text it came from.
AutoSelectTexts Workpaper::ReadContentDocument() {
  struct Release {
    ComPtr<IXMLDOMDocument>& document;
    ~Release() { document = nullptr; }
  } release{contentDocument_};
  const ComPtr<IXMLDOMElement> g = FindContentRoot(contentDocument_.get());
  LoadObjectDefinitions(g.get());
  LoadGridAttributes(g.get());
  AutoSelectTexts autoSelect = LoadAutoSelect(g.get());
  LoadColumnsAndRows(g.get());
  LoadCells(g.get());
  return autoSelect;
}

// The cells go before the rows and columns they were built from.
void Workpaper::ClearModel() {
  NoteFullRedisplay();
  numRows_ = 0;
  numColumns_ = 0;
  cells_.Clear();
  Grid().GridClear(vtMissing, vtMissing);
  ResetGridRowsAndColumns(Grid());
  columnsByNumber_.clear();
  rowsByNumber_.clear();
  columnNumbersByGridCol_.clear();
  rowNumbersByGridRow_.clear();
}

// Definitions are added or replaced by name and never emptied, so a type defined by an earlier
// load stays known. Without G or O, and for a child of O that is not an element, the DOM
// calls raise their COM error.
void Workpaper::LoadObjectDefinitions(IXMLDOMElement* g) {
  const ComPtr<IXMLDOMElement> o = GetChildElement(g, Keys().elemO);
  const ComPtr<IXMLDOMNodeList> children = XmlChildNodes(o.get());
  const LONG count = XmlListLength(children.get());
  for (LONG i = 0; i < count; ++i) {
    const ComPtr<IXMLDOMElement> definition = ElementAt(children.get(), i);
    objectDefinitions_[XmlNodeName(definition.get())] = ReadMemberValues(definition.get());
  }
}

// ReadOnly and PrintOrientation are only ever raised by a load: a content with E = "1" or
// without O = "L" leaves them as an earlier one set them.
void Workpaper::LoadGridAttributes(IXMLDOMElement* g) {
  const KeyConstants& k = Keys();
  numColumns_ = CrtAtoi(GetAttribute(g, k.attrNC).view());
  numRows_ = CrtAtoi(GetAttribute(g, k.attrNR).view());
  if (GetAttribute(g, k.attrO) == kLandscape) printOrientation_ = 1;
  if (readOnly_ == 0 && !ParseFlag(GetAttribute(g, k.attrE), true)) readOnly_ = 1;
  if (const bstr_t fc = GetAttribute(g, k.attrFC); !fc.empty()) fcValue_ = CrtAtoi(fc.view());
  if (const ComPtr<IXMLDOMElement> fi = GetChildElement(g, k.elemFI))
    gridFormat_ = std::make_unique<FormatInfo>(fi.get());
  if (const bstr_t fa = GetAttribute(g, k.attrFA); !fa.empty()) defaultHeaderAlignment_ = ParseAlignment(fa);
  if (const bstr_t a = GetAttribute(g, k.attrA); !a.empty()) defaultDataAlignment_ = ParseAlignment(a);
  szFlag_ = ParseFlag(GetAttribute(g, k.attrSZ), true) ? 1 : 0;
  ApplyGridDefaults();
}

// Sizes the grid once, from NC and NR, before any column or row is set up; the ranges below
// use the counts the grid answers.
void Workpaper::ApplyGridDefaults() {
  const KeyConstants& k = Keys();
  IGridControl& grid = Grid();
  grid.PutGridColumnCount(GridCount(numColumns_, numRowHeaders_));
  grid.PutGridRowCount(GridCount(numRows_, numColHeaders_));
  const LONG lastRow = grid.GetGridRowCount() - 1;
  const LONG lastCol = grid.GetGridColumnCount() - 1;

  const variant_t headerFont(k.headerFontName);
  grid.PutGridCellProperty(GridSettingFontName, At(0), At(0), At(0), At(lastCol), headerFont);
  grid.PutGridCellProperty(GridSettingFontName, At(0), At(0), At(lastRow), At(0), headerFont);
  grid.PutGridCellProperty(GridSettingFontName, At(numColHeaders_), At(numRowHeaders_), At(lastRow), At(lastCol),
                           variant_t(k.dataFontName));
  variant_t fontSize(k.gridFontSize);
  fontSize.ChangeType(VT_R4);
  grid.PutGridCellProperty(GridSettingFontSize, At(0), At(0), At(lastRow), At(lastCol), fontSize);

  grid.PutGridColumnFixedAlignment(-1, defaultHeaderAlignment_);
  grid.PutGridColumnAlignment(-1, defaultDataAlignment_);
  if (gridFormat_) gridFormat_->ApplyToGrid(grid);
  grid.PutGridFCOption(fcValue_);
}

AutoSelectTexts Workpaper::LoadAutoSelect(IXMLDOMElement* g) const {
  const KeyConstants& k = Keys();
  AutoSelectTexts texts{GetAttribute(g, k.attrAutoSelectRow1), GetAttribute(g, k.attrAutoSelectCol1),
                        GetAttribute(g, k.attrAutoSelectRow2), GetAttribute(g, k.attrAutoSelectCol2)};
  if (texts.row1.empty() && !texts.row2.empty()) texts.row1 = texts.row2;
  if (texts.row2.empty() && !texts.row1.empty()) texts.row2 = texts.row1;
  if (texts.col1.empty() && !texts.col2.empty()) texts.col1 = texts.col2;
  if (texts.col2.empty() && !texts.col1.empty()) texts.col2 = texts.col1;
  return texts;
}

// Widths first, then heights; the header row then grows by one line per line break of the
// tallest label, which the grid's own sizing does not count.
void Workpaper::AutoSize() {
  IGridControl& grid = Grid();
  const LONG lastRow = grid.GetGridRowCount() - 1;
  const LONG lastCol = grid.GetGridColumnCount() - 1;
  grid.GridSelect(0, 0, At(lastRow), At(lastCol));
  grid.PutGridAutoSizeMode(0);
  grid.GridAutoSize(0, At(lastCol), vtMissing, At(kAutoSizeExtraWidth));
  grid.PutGridAutoSizeMode(1);
  grid.GridAutoSize(0, At(lastCol), vtMissing, At(kAutoSizeExtraHeight));
  const int64_t height = int64_t{grid.GetGridRowHeight(0)} * (int64_t{1} + headerLineCount_);
  grid.PutGridRowHeight(0, static_cast<LONG>(std::min<int64_t>(height, std::numeric_limits<LONG>::max())));
}

// The texts are model numbers. A number that names no loaded row or column selects the first
// data cell, like a content without any auto-select range, and expands nothing.
void Workpaper::AutoSelect(const AutoSelectTexts& texts) {
  IGridControl& grid = Grid();
  LONG r1 = 1;
  LONG c1 = 1;
  LONG r2 = 1;
  LONG c2 = 1;
  bool named = true;
  if (!texts.row1.empty()) {
    const Row* first = RowByNumber(CrtAtoi(texts.row1.view()));
    const Row* second = RowByNumber(CrtAtoi(texts.row2.view()));
    named = first && second;
    if (named) {
      r1 = first->GetGridRow();
      r2 = second->GetGridRow();
    }
  }
  if (!texts.col1.empty()) {
    const Column* first = ColumnByNumber(CrtAtoi(texts.col1.view()));
    const Column* second = ColumnByNumber(CrtAtoi(texts.col2.view()));
    named = named && first && second;
    if (first && second) {
      c1 = first->GetGridCol();
      c2 = second->GetGridCol();
    }
  }
  if (texts.row1.empty() && !texts.col1.empty()) {
    r1 = numColHeaders_;
    r2 = grid.GetGridRowCount() - 1;
  }
  if (!texts.row1.empty() && texts.col1.empty()) {
    c1 = numRowHeaders_;
    c2 = grid.GetGridColumnCount() - 1;
  }
  if ((texts.row1.empty() && texts.col1.empty()) || !named) {
    grid.GridSelect(1, 1, At(1), At(1));
    return;
  }
  grid.GridSelect(r1, c1, At(r2), At(c2));
  ExpandOutlineParents(grid, r1, r2);
}
