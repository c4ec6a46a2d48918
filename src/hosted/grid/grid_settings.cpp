// The grid-wide settings: redraw, enabling, colours and fonts, the start-up and display options
// and the background picture.
#include "hosted/grid/grid_control.h"

// ---- Grid-wide settings ----

LONG GridControl::GetGridRedraw() {
  // Enter comes first in each accessor here, before options_, the store or the picture is touched,
  // and gets the method's own name; a new accessor should keep that order.
  Enter(__func__);
  return options_.redraw;
}

void GridControl::PutGridRedraw(LONG redraw) {
  Enter(__func__);
  options_.redraw = redraw;
}

VARIANT_BOOL GridControl::GetGridEnabled() {
  Enter(__func__);
  return options_.enabled;
}

// Only the flag changes here. While it is off, TypeCharacter and PressKey return at once and
// UserMayEdit refuses new edits, but an editor that is already open stays open.
void GridControl::PutGridEnabled(VARIANT_BOOL enabled) {
  Enter(__func__);
  // Comparing first makes 1 and VARIANT_TRUE store the same value.
  options_.enabled = Flag(enabled != VARIANT_FALSE);
}

LONG GridControl::GetGridFCOption() {
  Enter(__func__);
  return options_.fcOption;
}

void GridControl::PutGridFCOption(LONG value) {
  Enter(__func__);
  options_.fcOption = value;
}

LONG GridControl::GetGridBackColor() {
  Enter(__func__);
  return store_.Appearance().backColor;
}

void GridControl::PutGridBackColor(LONG color) {
  Enter(__func__);
  // Appearance() gives access to the store's own record, so the assignment changes it in place.
  // Colours and fonts live there, not in options_.
  store_.Appearance().backColor = color;
}

LONG GridControl::GetGridForeColor() {
  Enter(__func__);
  return store_.Appearance().foreColor;
}

void GridControl::PutGridForeColor(LONG color) {
  Enter(__func__);
  store_.Appearance().foreColor = color;
}

bstr_t GridControl::GetGridFontName() {
  Enter(__func__);
  return store_.Appearance().fontName;
}

void GridControl::PutGridFontName(const bstr_t& name) {
  Enter(__func__);
  // The name passes through TextOrEmpty before it is kept, as the editor's choice list and mask
  // do.
  store_.Appearance().fontName = TextOrEmpty(name);
}

float GridControl::GetGridFontSize() {
  Enter(__func__);
  return store_.Appearance().fontSize;
}

void GridControl::PutGridFontSize(float size) {
  Enter(__func__);
  store_.Appearance().fontSize = size;
}

SHORT GridControl::GetGridFontBold() {
  Enter(__func__);
  return store_.Appearance().bold;
}

// Bold, italic and underline are SHORTs here, while the cell settings of the same kind are
// VT_BOOL; a 1 put here reads back as 1, not as VARIANT_TRUE.
void GridControl::PutGridFontBold(SHORT value) {
  Enter(__func__);
  store_.Appearance().bold = value;
}

SHORT GridControl::GetGridFontItalic() {
  Enter(__func__);
  return store_.Appearance().italic;
}

void GridControl::PutGridFontItalic(SHORT value) {
  Enter(__func__);
  store_.Appearance().italic = value;
}

SHORT GridControl::GetGridFontUnderline() {
  Enter(__func__);
  return store_.Appearance().underline;
}

void GridControl::PutGridFontUnderline(SHORT value) {
  Enter(__func__);
  store_.Appearance().underline = value;
}

LONG GridControl::GetGridStartupOptionA() {
  Enter(__func__);
  return options_.startupA;
}

// The start-up options are independent: each has its own field, and its put stores the value with
// no range check.
void GridControl::PutGridStartupOptionA(LONG value) {
  Enter(__func__);
  options_.startupA = value;
}

LONG GridControl::GetGridStartupOptionB() {
  Enter(__func__);
  return options_.startupB;
}

void GridControl::PutGridStartupOptionB(LONG value) {
  Enter(__func__);
  options_.startupB = value;
}

LONG GridControl::GetGridStartupOptionC() {
  Enter(__func__);
  return options_.startupC;
}

void GridControl::PutGridStartupOptionC(LONG value) {
  Enter(__func__);
  options_.startupC = value;
}

LONG GridControl::GetGridStartupOptionD() {
  Enter(__func__);
  return options_.startupD;
}

void GridControl::PutGridStartupOptionD(LONG value) {
  Enter(__func__);
  options_.startupD = value;
}

VARIANT_BOOL GridControl::GetGridStartupOptionE() {
  Enter(__func__);
  return options_.startupE;
}

void GridControl::PutGridStartupOptionE(VARIANT_BOOL value) {
  Enter(__func__);
  // Stored as passed, without the Flag step that the enabled flag goes through.
  options_.startupE = value;
}

LONG GridControl::GetGridDisplayOptionA() {
  Enter(__func__);
  return options_.displayA;
}

void GridControl::PutGridDisplayOptionA(LONG value) {
  Enter(__func__);
  options_.displayA = value;
}

LONG GridControl::GetGridDisplayOptionB() {
  Enter(__func__);
  return options_.displayB;
}

void GridControl::PutGridDisplayOptionB(LONG value) {
  Enter(__func__);
  options_.displayB = value;
}

LONG GridControl::GetGridColorOption() {
  Enter(__func__);
  return options_.colorOption;
}

// Kept in options_, apart from the back and fore colours in Appearance(), so setting one leaves
// the others alone.
void GridControl::PutGridColorOption(LONG value) {
  Enter(__func__);
  options_.colorOption = value;
}

ComPtr<IDispatch> GridControl::GetGridPicture() {
  Enter(__func__);
  // The caller gets a ComPtr of its own, so the picture stays usable after a later put replaces
  // the grid's.
  return picture_;
}

void GridControl::PutGridPicture(IDispatch* picture) {
  Enter(__func__);
  picture_ = picture;
}

LONG GridControl::GetGridPictureAlignment() {
  Enter(__func__);
  return options_.pictureAlignment;
}

// Separate from picture_: clearing or replacing the picture leaves the alignment as it was.
void GridControl::PutGridPictureAlignment(LONG alignment) {
  Enter(__func__);
  options_.pictureAlignment = alignment;
}
