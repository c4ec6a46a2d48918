// The outline of the grid's rows: each row has a level and a state, and a collapsed node hides
// its descendants through their hidden flag.
//
// A row's descendants are the rows after it with a greater level, up to the next row whose level
// is at most its own; a node is a row that has descendants. Levels below 0 count as 0. Expanding
// a node shows its descendants again, except those below a node that is still collapsed, and
// shows nothing when a node above it is collapsed. Rows outside every node keep their hidden
// flag whatever the outline does. Changing a level alone hides or shows nothing. The fixed
// header rows stand outside the outline: they are never a node, never a descendant, and their
// state, which can be set and read, hides nothing.
#pragma once
#include "hosted/grid/grid_cell_store.h"

class RowOutline final {
 public:
  static constexpr LONG kExpanded = 0;
  static constexpr LONG kCollapsed = 2;

  explicit RowOutline(GridCellStore& store) : store_(store) {}

  // The fixed row is a row like any other here: with a deeper row below it, it is a node, and
  // ShowLevel collapses it. Keeping fixed rows out of the outline belongs in these two.
  bool IsNode(LONG row) const;
  // Fails (E_INVALIDARG) for a state other than kExpanded and kCollapsed.
  void SetState(LONG row, LONG state);
  // Collapses every row at level or deeper and expands the rest.
  void ShowLevel(SHORT level);

 private:
  SHORT Level(LONG row) const;
  bool HasCollapsedAncestor(LONG row) const;
  void ApplyToDescendants(LONG node);

  GridCellStore& store_;
};
