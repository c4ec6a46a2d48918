/*
 * Turns each grid event into one Fire on the connection point, with its arguments packed as
 * VARIANTs. The arrays run backwards, last argument first, because IDispatch::Invoke takes them
 * that way; the count beside each array must match its length. Out-arguments point at a local of
 * the raising method, which reads it again once Fire has returned.
 */
#include "hosted/grid/grid_event_source.h"

namespace {

// These VARIANTs hold plain numbers or borrowed pointers and own nothing, so no caller has to run
// VariantClear on them.
VARIANT Arg(VARTYPE type) {
  VARIANT v;
  VariantInit(&v);
  v.vt = type;
  return v;
}

VARIANT LongArg(LONG value) {
  VARIANT v = Arg(VT_I4);
  v.lVal = value;
  return v;
}

VARIANT ShortArg(SHORT value) {
  VARIANT v = Arg(VT_I2);
  v.iVal = value;
  return v;
}

VARIANT FloatArg(float value) {
  VARIANT v = Arg(VT_R4);
  v.fltVal = value;
  return v;
}

// The pointer must stay valid until Fire returns; callers pass the address of their own parameter.
VARIANT ShortRefArg(SHORT* value) {
  VARIANT v = Arg(VT_I2 | VT_BYREF);
  v.piVal = value;
  return v;
}

VARIANT BoolRefArg(VARIANT_BOOL* value) {
  VARIANT v = Arg(VT_BOOL | VT_BYREF);
  v.pboolVal = value;
  return v;
}

}  // namespace

void GridEventSource::MouseDown(SHORT button, SHORT shift, float x, float y) {
  VARIANT args[] = {FloatArg(y), FloatArg(x), ShortArg(shift), ShortArg(button)};
  point_.Fire(GridEventMouseDown, args, 4);
}

SHORT GridEventSource::KeyDown(SHORT keyCode, SHORT shift) {
  VARIANT args[] = {ShortArg(shift), ShortRefArg(&keyCode)};
  point_.Fire(GridEventKeyDown, args, 2);
  return keyCode;
}

void GridEventSource::AfterCollapse(LONG row, SHORT state) {
  VARIANT args[] = {ShortArg(state), LongArg(row)};
  point_.Fire(GridEventAfterCollapse, args, 2);
}

bool GridEventSource::Cancelled(DISPID id, LONG row, LONG col) {
  VARIANT_BOOL cancel = VARIANT_FALSE;
  VARIANT args[] = {BoolRefArg(&cancel), LongArg(col), LongArg(row)};
  point_.Fire(id, args, 3);
  // Compared with VARIANT_FALSE, so a sink that writes 1 instead of VARIANT_TRUE (-1) cancels too.
  return cancel != VARIANT_FALSE;
}

void GridEventSource::AfterEdit(LONG row, LONG col) {
  VARIANT args[] = {LongArg(col), LongArg(row)};
  point_.Fire(GridEventAfterEdit, args, 2);
}

SHORT GridEventSource::EditKeyPress(LONG row, LONG col, SHORT keyAscii) {
  VARIANT args[] = {ShortRefArg(&keyAscii), LongArg(col), LongArg(row)};
  point_.Fire(GridEventEditKeyPress, args, 3);
  return keyAscii;
}

bool GridEventSource::DrawCell(LONG dc, LONG row, LONG col, const RECT& rect) {
  VARIANT_BOOL done = VARIANT_FALSE;
  VARIANT args[] = {BoolRefArg(&done),  LongArg(rect.bottom), LongArg(rect.right), LongArg(rect.top),
                    LongArg(rect.left), LongArg(col),         LongArg(row),        LongArg(dc)};
  point_.Fire(GridEventDrawCell, args, 8);
  return done != VARIANT_FALSE;
}
