/*
 * Turns row levels and node states into the rows' hidden flags. SetState changes one node and
 * recomputes only the rows below it, while ShowLevel sets every state and walks the whole grid
 * once. Both walks go from top to bottom with an AncestorStack, which must leave finished nodes
 * before a row's flag is decided and enter the row only afterwards, or a collapsed row would hide
 * itself.
 */
#include "hosted/grid/row_outline.h"

#include <algorithm>
#include <vector>

#include "platform/com/com_error.h"

namespace {

// The nodes above the row being looked at, innermost last, with how many of them are collapsed.
class AncestorStack final {
 public:
  // Collapsed nodes above the walk's starting point are counted here without an entry, so they are
  // never popped and keep hiding rows to the end.
  explicit AncestorStack(int collapsedAbove) : collapsed_(collapsedAbove) {}

  // Drops the entries that are no ancestor of a row at this level.
  void LeaveFor(SHORT level) {
    // An equal level is dropped too, since siblings are not ancestors. After levels 1, 2, 3, a row
    // of level 2 leaves only the 1.
    while (!entries_.empty() && entries_.back().level >= level) {
      if (entries_.back().collapsed) --collapsed_;
      entries_.pop_back();
    }
  }
  void Enter(SHORT level, bool collapsed) {
    entries_.push_back({level, collapsed});
    if (collapsed) ++collapsed_;
  }
  bool Empty() const { return entries_.empty(); }
  bool AnyCollapsed() const { return collapsed_ > 0; }

 private:
  struct Entry {
    SHORT level;
    bool collapsed;
  };
  std::vector<Entry> entries_;
  int collapsed_;
};

}  // namespace

SHORT RowOutline::Level(LONG row) const { return std::max<SHORT>(store_.Row(row).outlineLevel, 0); }

bool RowOutline::IsNode(LONG row) const {
  store_.CheckRow(row);
  // The row test comes before the level is read, so the last row is simply no node.
  return row >= GridCellStore::kFixedRows && store_.IsRow(row + 1) && Level(row + 1) > Level(row);
}

void RowOutline::SetState(LONG row, LONG state) {
  GridRow& record = store_.Row(row);
  if (state != kExpanded && state != kCollapsed) IssueError(E_INVALIDARG, bstr_t(u"Invalid outline state"));
  // An unchanged state leaves the hidden flags below untouched, including flags set by other
  // means.
  if (record.outlineState == state) return;
  record.outlineState = state;
  if (row >= GridCellStore::kFixedRows) ApplyToDescendants(row);
}

bool RowOutline::HasCollapsedAncestor(LONG row) const {
  for (LONG above = store_.OutlineParent(row); above >= 0; above = store_.OutlineParent(above))
    if (store_.Row(above).outlineState == kCollapsed) return true;
  return false;
}

void RowOutline::ApplyToDescendants(LONG node) {
  SHORT nodeLevel = Level(node);
  // Whether any ancestor is collapsed matters, not how many, so they add at most 1 and the node
  // itself another.
  int collapsedAbove = (HasCollapsedAncestor(node) ? 1 : 0) + (store_.Row(node).outlineState == kCollapsed ? 1 : 0);
  AncestorStack ancestors(collapsedAbove);
  for (LONG row = node + 1; row < store_.RowCount() && Level(row) > nodeLevel; ++row) {
    GridRow& record = store_.Row(row);
    ancestors.LeaveFor(Level(row));
    // For a node expanded at level 1 above levels 2 (collapsed), 3 and 2, the flags become shown,
    // hidden, shown.
    record.hidden = ancestors.AnyCollapsed();
    ancestors.Enter(Level(row), record.outlineState == kCollapsed);
  }
}

void RowOutline::ShowLevel(SHORT level) {
  AncestorStack ancestors(0);
  for (LONG row = 0; row < store_.RowCount(); ++row) {
    GridRow& record = store_.Row(row);
    record.outlineState = Level(row) >= level ? kCollapsed : kExpanded;
    // A header row gets its state but is never entered, so it hides nothing.
    if (row < GridCellStore::kFixedRows) continue;
    ancestors.LeaveFor(Level(row));
    // Rows without an ancestor keep their flag, so a top-level row hidden by other means stays
    // hidden.
    if (!ancestors.Empty()) record.hidden = ancestors.AnyCollapsed();
    ancestors.Enter(Level(row), record.outlineState == kCollapsed);
  }
}
