// Workpaper: the model state that the control owns and that the model's readers, cells,
// formulas and display work on (rows and columns by number and by grid position, the cell
// store, the model counts, the load's settings), with the control's model operations.
// CTabvineCtl derives from it; a Cell, Row or Column refers to it as its owner.
#pragma once
#include <map>
#include <memory>
#include <utility>
#include <vector>

#include "hosted/grid/grid_interface.h"
#include "model/cell_store.h"
#include "platform/com/bstr.h"
#include "platform/com/com_ptr.h"
#include "platform/xml/xml_dom.h"

class Row;
class Column;
class GridControl;
class FormatInfo;
class BackColourRun;
class ElementsBelow;
struct CellLoading;
struct AutoSelectTexts;

class Workpaper {
 public:
  Workpaper();
  virtual ~Workpaper();
  Workpaper(const Workpaper&) = delete;
  Workpaper& operator=(const Workpaper&) = delete;

  // The hosted grid; raises E_POINTER when the control has none.
  IGridControl& Grid() const;
  void SetGrid(ComPtr<IGridControl> grid);

  // --- Lookups between grid and model positions ---
  Row* RowAtGridRow(LONG gridRow) const;
  Column* ColumnAtGridCol(LONG gridCol) const;
  Row* RowByNumber(LONG number) const;  // null outside the table or for an empty slot
  Column* ColumnByNumber(LONG number) const;

  // --- Cells ---
  CellStore::iterator FindCellByFlexLoc(LONG gridRow, LONG gridCol);
  CellStore::iterator FindCellByGXLoc(LONG row, LONG col);
  bool IsValidCell(const CellStore::iterator& it) const { return it != cells_.end(); }
  // Store a fresh cell built from its Row and Column over whatever the slot held; raise
  // LoadFailure with "Bad cell row or column in CTabvineCtl::InsertCellBy..." for a position
  // outside the grid, the store or the model.
  CellStore::iterator InsertCellByFlexLoc(LONG gridRow, LONG gridCol);
  CellStore::iterator InsertCellByGXLoc(LONG row, LONG col);
  // The grid's counts, read once for a run of insertions during which nothing changes them;
  // without them an insertion reads the grid's own.
  struct GridCounts {
    LONG rows = 0;
    LONG columns = 0;
  };
  GridCounts ReadGridCounts() const;
  // Where a model row or column stands in the grid, and the Row or Column standing there: what
  // InsertCellByGXLoc inserts at, with its LoadFailure for a number outside the model.
  struct RowPlace {
    LONG gridRow = -1;
    Row* there = nullptr;
  };
  struct ColumnPlace {
    LONG gridCol = -1;
    Column* there = nullptr;
  };
  RowPlace PlaceOfRow(LONG row) const;
  ColumnPlace PlaceOfColumn(LONG col) const;
  // Re-initialises the slot of that row and column in place; the end iterator, with nothing
  // changed, for a null row or column or a position outside the store.
  CellStore::iterator InsertDefaultCell(Row* row, Column* column);
  CellStore& Cells() { return cells_; }
  const CellStore& Cells() const { return cells_; }

  // --- What formulas read (calc/formula_cell.h) ---
  // The stored cells of one model row by column number, or of one model column by row number:
  // the walk of SUM, with the row or column looked up once. The line of a missing row or
  // column is false and holds no cell.
  class CellLine {
   public:
    explicit operator bool() const { return exists_; }
    // The stored cell at that number of the line, or null. Inline where the numbers stand in
    // grid order: SUM asks it of every addend.
    const Cell* At(LONG number) const {
      if (static_cast<uint32_t>(number) < static_cast<uint32_t>(direct_)) {
        return ofRow_ ? workpaper_->cells_.StoredInArray(gridPosition_, number + 1)
                      : workpaper_->cells_.StoredInArray(number + 1, gridPosition_);
      }
      if (ordered_ == 0) return LookUp(number);
      if (static_cast<uint32_t>(number) >= static_cast<uint32_t>(ordered_)) return nullptr;
      const CellStore::iterator it = ofRow_ ? workpaper_->cells_.find(gridPosition_, number + 1)
                                            : workpaper_->cells_.find(number + 1, gridPosition_);
      return it == workpaper_->cells_.end() ? nullptr : &*it;
    }

   private:
    friend class Workpaper;
    CellLine(const Workpaper& workpaper, bool ofRow, bool exists, LONG gridPosition, LONG ordered);
    // At through the table by number.
    const Cell* LookUp(LONG number) const;
    const Workpaper* workpaper_;
    bool ofRow_;
    bool exists_;
    LONG gridPosition_;  // the grid row of a row's line, the grid column of a column's
    LONG ordered_;  // the numbers of the line in grid order (GridOrder), 0 for unknown
    LONG direct_;  // the first of those, whose cells stand in the store's array
  };
  CellLine CellsOfRow(LONG row) const;
  CellLine CellsOfColumn(LONG col) const;
  // The stored cell at a model position, or null.
  const Cell* StoredCellAt(LONG row, LONG col) const;

  LONG GetNumRows() const { return numRows_; }
  LONG GetNumColumns() const { return numColumns_; }
  LONG GetDefaultAlignment() const { return defaultDataAlignment_; }
  LONG GetNumRowHeaders() const { return numRowHeaders_; }
  LONG GetNumColHeaders() const { return numColHeaders_; }
  // The SZ flag: numbers are shown zero-filled to their decimals only while it is 0.
  LONG ZeroFillSuppressed() const { return szFlag_; }
  // The slots of the tables by number: the numbers that may name a row or column.
  LONG RowNumberSlots() const { return static_cast<LONG>(rowsByNumber_.size()); }
  LONG ColumnNumberSlots() const { return static_cast<LONG>(columnsByNumber_.size()); }

  // --- Display (recalculate.cpp) ---
  // Redisplays every stored cell for gridRow -1 (after putting RightCenter on the data area),
  // else the stored cells of that grid row; raises the grid's ComError. After the first, a
  // redisplay of every cell shows only the cells whose display can have changed since the last
  // one, with what it showed then kept, when nothing it cannot follow has happened since; the
  // grid then shows what a display of every cell would show.
  void Recalculate(LONG gridRow);
  // Every change of what a stored cell holds that its display can show reports the cell's grid
  // position here, so that the next redisplay shows it and every cell that reads it.
  void NoteCellChanged(LONG gridRow, LONG gridCol) {
    if (redisplay_) NoteChangedSlot(gridRow, gridCol);
  }
  // A change that the next redisplay cannot follow cell by cell (a formula's text, the model's
  // structure): it shows every cell.
  void NoteFullRedisplay();
  // Whether a redisplay of every cell may show only what changed: on while the fast paths are.
  // Off, every redisplay shows every cell, the road the other is checked against.
  void SetIncrementalRedisplay(bool on);

  // --- Load state that the row and column readers raise (never lowered by a load) ---
  LONG HeaderLineCount() const { return headerLineCount_; }
  void RaiseHeaderLineCount(LONG lines) {
    if (lines > headerLineCount_) headerLineCount_ = lines;
  }
  bool HasOutline() const { return hasOutline_ != 0; }
  void MarkHasOutline() { hasOutline_ = 1; }
  // A number that has a slot in its table by number and no object there yet: the only numbers
  // a new row or column may take.
  bool IsFreeRowNumber(LONG number) const {
    return number >= 0 && static_cast<size_t>(number) < rowsByNumber_.size() && !rowsByNumber_[number];
  }
  bool IsFreeColumnNumber(LONG number) const {
    return number >= 0 && static_cast<size_t>(number) < columnsByNumber_.size() && !columnsByNumber_[number];
  }

  // The rest of the model operations (loading, display) are added by the files that build them.

  // --- Content loading (content_loader.cpp) ---
  // SetContent's road: parses the text (or loads the file or URL it names), replaces the model
  // and fills the grid. Never lets an exception out; every return clears the busy flag, and a
  // failure leaves redraw off and what was loaded up to it in place.
  HRESULT LoadContent(BSTR* sXML);
  BYTE IsBusy() const { return busy_; }
  LONG GetExecutionTime() const { return executionTime_; }

 protected:
  // --- Steps of a load; each raises ComError or LoadFailure and undoes nothing ---
  void ClearModel();
  // Reads G and everything below it, then releases the content document, also on a failure.
  AutoSelectTexts ReadContentDocument();
  // InsertCellByFlexLoc with the Row and Column that stand at the position (either may be null).
  [[noreturn]] static void FailGXLoc();
  CellStore::iterator InsertCellAt(LONG gridRow, LONG gridCol, Row* row, Column* column,
                                   const GridCounts* counts = nullptr);
  void LoadObjectDefinitions(IXMLDOMElement* g);
  void LoadGridAttributes(IXMLDOMElement* g);
  void ApplyGridDefaults();
  AutoSelectTexts LoadAutoSelect(IXMLDOMElement* g) const;
  void AutoSize();
  void AutoSelect(const AutoSelectTexts& texts);
  // grid_setup.cpp
  // The C and R elements below G, for LoadColumns and LoadRows.
  void LoadColumnsAndRows(IXMLDOMElement* g);
  void LoadColumns(IXMLDOMElement* g, const ElementsBelow& elements);
  void LoadRows(IXMLDOMElement* g, const ElementsBelow& elements);
  void LoadRowsLabel(IXMLDOMElement* rows);
  void SetupGridColumn(const Column* column);
  void SetupGridRow(const Row* row);
  // cells_loader.cpp
  void LoadCells(IXMLDOMElement* g);
  // Over a content element of either road (content_element.h).
  template <class Element>
  bool LoadCellElements(const Element& g);
  template <class Element>
  void ReadCellElements(const Element& cells, CellLoading& loading);
  template <class Element>
  void LoadCell(const Element& cl, CellLoading& loading);
  // A CL with its attributes read already (ReadAttributes' texts and its answer, R and C as numbers).
  template <class Element, class Texts>
  void LoadCell(const Element& cl, const Texts& texts, bool hasChildNodes, LONG gxRow, LONG gxCol,
                CellLoading& loading);
  Cell& InsertLoadedCell(LONG row, LONG col, CellLoading& loading);

  // Members in the order the control declares them (start values as the control sets them).
  CellStore cells_;
  std::map<bstr_t, std::vector<bstr_t>> objectDefinitions_;
  std::vector<std::unique_ptr<Column>> columnsByNumber_;  // count + 10 slots after a load
  std::vector<std::unique_ptr<Row>> rowsByNumber_;
  std::unique_ptr<FormatInfo> gridFormat_;
  LONG defaultHeaderAlignment_ = 4;
  LONG defaultDataAlignment_ = 9;
  LONG numRowHeaders_ = 1;  // fixed columns of the grid; never changed
  LONG numColHeaders_ = 1;  // fixed rows of the grid; never changed
  BYTE busy_ = 1;
  LONG headerLineCount_ = 0;
  LONG fcValue_ = 0;
  BYTE hasOutline_ = 0;
  LONG nextGridRow_ = 1;
  bstr_t cornerLabel_;
  std::unique_ptr<FormatInfo> cornerLabelFormat_;
  LONG executionTime_ = -1;
  std::vector<LONG> rowNumbersByGridRow_;
  std::vector<LONG> columnNumbersByGridCol_;
  LONG szFlag_ = 1;
  ComPtr<IGridControl> grid_;
  LONG numRows_ = 0;
  LONG numColumns_ = 0;
  LONG readOnly_ = 0;
  LONG printOrientation_ = 0;
  LONG enableAutoSize_ = 1;
  // Created with the control; each load puts the document it parsed in its place and lets it
  // go once it has read it.
  ComPtr<IXMLDOMDocument> contentDocument_;

 private:
  struct RedisplayMemory;
  void NoteChangedSlot(LONG gridRow, LONG gridCol);
  void NoteInserted(const Cell& cell);
  void RedisplayRow(IGridControl& grid, LONG gridRow);
  void FullRedisplay(IGridControl& grid);
  bool MayRedisplayChangesOnly(const GridControl* own) const;
  void RedisplayChanges(IGridControl& grid, const std::vector<std::pair<LONG, LONG>>& edited);

  // The rows and the columns whose numbers stand in grid order: number n, for every n below
  // the count, at grid position n + 1, and no row or column with another number. The lines of
  // SUM and the lookups of formulas then go straight to the store, as the tables would lead
  // them. Found by every redisplay of all cells, which comes after every load; forgotten as
  // soon as the tables may change (NoteFullRedisplay). 0 for unknown.
  struct GridOrder {
    LONG rows = 0;
    LONG columns = 0;
  };
  void FindGridOrder();
  GridOrder gridOrder_;

  bool incrementalRedisplay_ = true;  // and the fast paths on
  // What the last redisplay of every cell left to the next one; null when the next must show
  // every cell.
  std::unique_ptr<RedisplayMemory> redisplay_;
};
