// The editor and the user's side: edit mode, the editor's lists and mask, and what typing, keys
// and moves do; GridUser and the grid's window come here.
#include "hosted/grid/grid_control.h"

namespace {

constexpr WPARAM kTabKey = 0x09;
constexpr char16_t kEnterChar = u'\r';
constexpr char16_t kTabChar = u'\t';
constexpr char16_t kEscapeChar = 0x1B;
constexpr char16_t kBackspaceChar = 0x08;

}  // namespace

// ---- Editing ----

LONG GridControl::GetGridEditMode() {
  Enter(__func__);
  return options_.editMode;
}

void GridControl::PutGridEditMode(LONG mode) {
  Enter(__func__);
  options_.editMode = mode;
}

LONG GridControl::GetGridEditingState() {
  Enter(__func__);
  return editor_.open ? 1 : 0;
}

void GridControl::GridCancelEdit() {
  Enter(__func__);
  editor_ = Editor();
}

bstr_t GridControl::GetGridEditText() {
  Enter(__func__);
  if (editor_.open) return bstr_t(editor_.text);
  return store_.IsCell(current_.row, current_.col) ? store_.Text(current_.row, current_.col) : bstr_t(u"");
}

bstr_t GridControl::GetGridEditComboList() {
  Enter(__func__);
  return options_.editComboList;
}

void GridControl::PutGridEditComboList(const bstr_t& list) {
  Enter(__func__);
  options_.editComboList = TextOrEmpty(list);
}

bstr_t GridControl::GetGridEditMask() {
  Enter(__func__);
  return options_.editMask;
}

void GridControl::PutGridEditMask(const bstr_t& mask) {
  Enter(__func__);
  options_.editMask = TextOrEmpty(mask);
}

void GridControl::GridCurrentCellMarking(LONG color, SHORT a, SHORT b, SHORT c, SHORT d, SHORT e, SHORT f) {
  Enter(__func__);
  options_.marking = {color, {a, b, c, d, e, f}};
}

GridCellMarking GridControl::GetGridCurrentCellMarking() {
  Enter(__func__);
  return options_.marking;
}

// ---- The user's side ----

bool GridControl::UserMayEdit(CellPosition cell) const {
  return options_.enabled && options_.editMode != 0 && store_.IsCell(cell.row, cell.col) &&
         cell.row >= GridCellStore::kFixedRows && cell.col >= GridCellStore::kFixedColumns;
}

// Before-edit and start-edit may each cancel; a sink that changes the grid under them (turns
// editing off, drops the cell, opens another edit) stops the edit as well.
bool GridControl::BeginEdit(CellPosition cell, std::u16string_view text) {
  const EditCycle cycle(*this, cell);
  auto stillPossible = [&] { return !editor_.open && UserMayEdit(cell); };
  if (!stillPossible()) return false;
  if (events_.BeforeEdit(cell.row, cell.col) || !stillPossible()) return false;
  if (events_.StartEdit(cell.row, cell.col) || !stillPossible()) return false;
  editor_ = Editor{true, false, cell, std::u16string(text)};
  return true;
}

// Answers false only when validate-edit was cancelled: the editor then stays open. A commit
// asked for while validate-edit runs (a sink selecting a cell) is the one already under way.
bool GridControl::CommitEdit() {
  if (!editor_.open || editor_.ending) return true;
  const CellPosition cell = editor_.cell;
  const EditCycle cycle(*this, cell);
  bool cancel;
  {
    struct Ending {
      Editor& editor;
      ~Ending() { editor.ending = false; }
    } ending{editor_};
    editor_.ending = true;
    cancel = events_.ValidateEdit(cell.row, cell.col);
  }
  if (!editor_.open) return true;
  if (cancel) return false;
  std::u16string text = std::move(editor_.text);
  editor_ = Editor();
  store_.SetText(cell.row, cell.col, bstr_t(text));
  CountWrite(cell.row, cell.col);
  events_.AfterEdit(cell.row, cell.col);
  return true;
}

// A printable character outside the editor opens it on the current cell with an empty text and
// is then typed into it; Enter outside the editor is the Enter key.
void GridControl::TypeCharacter(char16_t ch) {
  if (!options_.enabled) return;
  auto keep = KeepAlive();
  if (editor_.open) {
    TypeIntoEditor(ch);
  } else if (ch == kEnterChar) {
    PressKey(VK_RETURN, 0);
  } else if (ch >= u' ' && BeginEdit(current_, u"")) {
    TypeIntoEditor(ch);
  }
}

// Every character raises key press first; a sink that answers 0 swallows it.
void GridControl::TypeIntoEditor(char16_t ch) {
  const CellPosition cell = editor_.cell;
  SHORT key = events_.EditKeyPress(cell.row, cell.col, static_cast<SHORT>(ch));
  if (!editor_.open || key == 0) return;
  switch (const auto typed = static_cast<char16_t>(static_cast<uint16_t>(key))) {
    case kEnterChar:
      if (CommitEdit()) MoveBy(1, 0);
      break;
    case kTabChar:
      if (CommitEdit()) MoveBy(0, 1);
      break;
    case kEscapeChar:
      editor_ = Editor();
      break;
    case kBackspaceChar:
      if (!editor_.text.empty()) editor_.text.pop_back();
      break;
    default:
      editor_.text += typed;
      break;
  }
}

// In the editor the keys edit; outside it key-down comes first, and a sink that sets the key
// code to 0 takes the key. Arrows move the current cell and F2 opens the editor on the cell's
// text; every other key (Enter, Delete among them) is only reported.
void GridControl::PressKey(WPARAM key, SHORT shift) {
  if (!options_.enabled) return;
  auto keep = KeepAlive();
  if (editor_.open) {
    switch (key) {
      case VK_RETURN:
        TypeIntoEditor(kEnterChar);
        break;
      case VK_ESCAPE:
        TypeIntoEditor(kEscapeChar);
        break;
      case kTabKey:
        TypeIntoEditor(kTabChar);
        break;
      case VK_DOWN:
        if (CommitEdit()) MoveBy(1, 0);
        break;
      case VK_UP:
        if (CommitEdit()) MoveBy(-1, 0);
        break;
      default:
        break;
    }
    return;
  }
  SHORT code = events_.KeyDown(static_cast<SHORT>(key), shift);
  if (editor_.open) return;
  switch (static_cast<WPARAM>(static_cast<uint16_t>(code))) {
    case VK_DOWN:
      MoveBy(1, 0);
      break;
    case VK_UP:
      MoveBy(-1, 0);
      break;
    case VK_LEFT:
      MoveBy(0, -1);
      break;
    case VK_RIGHT:
      MoveBy(0, 1);
      break;
    case VK_F2:
      if (store_.IsCell(current_.row, current_.col)) BeginEdit(current_, store_.TextView(current_.row, current_.col));
      break;
    default:
      break;
  }
}

// Moves to the nearest row (column) in that direction that is neither fixed nor hidden; stays
// when there is none.
void GridControl::MoveBy(LONG rows, LONG cols) {
  if (!store_.IsCell(current_.row, current_.col)) return;
  CellPosition target = current_;
  auto step = [](LONG from, LONG by, LONG count, LONG fixed, auto hidden) {
    for (LONG at = from + by; at >= fixed && at < count; at += by)
      if (!hidden(at)) return at;
    return from;
  };
  if (rows)
    target.row = step(current_.row, rows, store_.RowCount(), GridCellStore::kFixedRows,
                      [this](LONG row) { return store_.Row(row).hidden; });
  if (cols)
    target.col = step(current_.col, cols, store_.ColumnCount(), GridCellStore::kFixedColumns,
                      [this](LONG col) { return store_.Column(col).hidden; });
  SetSelection(target, target);
  SetCurrentCell(target);
}
