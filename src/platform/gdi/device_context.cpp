/*
 * Keeps pens and device contexts in two tables keyed by handle number and draws lines through the
 * selected pen into a raster. A handle is that number in pointer form, and a call that finds
 * nothing under it answers FALSE or null. The tables are tied together by each pen's selections
 * count, which creating, deleting and selecting keep equal to the number of contexts whose pen
 * field names it. DeleteObject refuses while that count is above zero, so the pen a context names
 * stays in the table and can be fetched with at().
 */
#include "platform/gdi/device_context.h"

#include <memory>
#include <unordered_map>

#include "platform/win/handle.h"

namespace {

struct Pen {
  int style = PS_SOLID;
  COLORREF color = 0;
  bool stock = false;
  int selections = 0;  // device contexts that have it selected
};

struct DeviceContext {
  Raster* raster = nullptr;
  POINT position;
  DWORD pen = 0;  // handle number of the selected pen
};

// Handles are small numbers, never reused, so that a device context survives the trip through
// the 32-bit long that the grid's draw-cell event carries it in. Each object is looked up by
// its number before use, so a stale or made-up handle is refused rather than followed.
constexpr DWORD kStockBlackPen = 1;
// Both tables draw from this one counter, so a pen's handle passed as a device context finds
// nothing. It starts just past the stock pen's number.
DWORD nextHandle = 2;

// Filled in a lambda because an initializer list would have to copy its elements, and unique_ptr
// cannot be copied.
std::unordered_map<DWORD, std::unique_ptr<Pen>>& Pens() {
  static std::unordered_map<DWORD, std::unique_ptr<Pen>> pens = [] {
    std::unordered_map<DWORD, std::unique_ptr<Pen>> stock;
    stock.emplace(kStockBlackPen, std::make_unique<Pen>(Pen{PS_SOLID, RGB(0, 0, 0), true, 0}));
    return stock;
  }();
  return pens;
}

std::unordered_map<DWORD, std::unique_ptr<DeviceContext>>& DeviceContexts() {
  static std::unordered_map<DWORD, std::unique_ptr<DeviceContext>> contexts;
  return contexts;
}

template <typename Object>
Object* Find(std::unordered_map<DWORD, std::unique_ptr<Object>>& table, const void* handle) {
  const auto found = table.find(HandleNumber(handle));
  return found == table.end() ? nullptr : found->second.get();
}

Pen* FindPen(const void* handle) { return Find(Pens(), handle); }
DeviceContext* FindDC(const void* handle) { return Find(DeviceContexts(), handle); }

}  // namespace

HDC CreateRasterDC(Raster* raster) {
  if (!raster) return nullptr;
  const DWORD number = nextHandle++;
  DeviceContexts().emplace(number, std::make_unique<DeviceContext>(DeviceContext{raster, POINT{}, kStockBlackPen}));
  ++Pens().at(kStockBlackPen)->selections;
  return HandleFromNumber<HDC>(number);
}

BOOL DeleteDC(HDC dc) {
  DeviceContext* context = FindDC(dc);
  if (!context) return FALSE;
  // Must come before the erase, which destroys the context that names the pen.
  --Pens().at(context->pen)->selections;
  DeviceContexts().erase(HandleNumber(dc));
  return TRUE;
}

HPEN CreatePen(int style, int, COLORREF color) {
  const DWORD number = nextHandle++;
  Pens().emplace(number, std::make_unique<Pen>(Pen{style, color, false, 0}));
  return HandleFromNumber<HPEN>(number);
}

HGDIOBJ GetStockObject(int object) { return object == BLACK_PEN ? HandleFromNumber<HGDIOBJ>(kStockBlackPen) : nullptr; }

HGDIOBJ SelectObject(HDC dc, HGDIOBJ object) {
  DeviceContext* context = FindDC(dc);
  Pen* pen = FindPen(object);
  if (!context || !pen) return nullptr;
  const DWORD previous = context->pen;
  // Reselecting the pen already in place leaves its count as it was: 1 drops to 0 and returns to
  // 1.
  --Pens().at(previous)->selections;
  ++pen->selections;
  context->pen = HandleNumber(object);
  return HandleFromNumber<HGDIOBJ>(previous);
}

BOOL DeleteObject(HGDIOBJ object) {
  Pen* pen = FindPen(object);
  if (!pen) return FALSE;
  // Tested before the selections, so a stock pen answers TRUE even while a context uses it.
  if (pen->stock) return TRUE;
  if (pen->selections > 0) return FALSE;
  Pens().erase(HandleNumber(object));
  return TRUE;
}

BOOL MoveToEx(HDC dc, int x, int y, POINT* previous) {
  DeviceContext* context = FindDC(dc);
  if (!context) return FALSE;
  if (previous) *previous = context->position;
  context->position = POINT{x, y};
  return TRUE;
}

BOOL LineTo(HDC dc, int x, int y) {
  DeviceContext* context = FindDC(dc);
  if (!context) return FALSE;
  const Pen& pen = *Pens().at(context->pen);
  // A PS_NULL pen skips the drawing only; the position below still moves.
  if (pen.style != PS_NULL) context->raster->DrawLine(context->position.x, context->position.y, x, y, pen.color);
  context->position = POINT{x, y};
  return TRUE;
}

// The 1 taken off is the stock pen, present from the first call of Pens(): with nothing made, 1 -
// 1 + 0 is 0.
size_t GdiLiveObjectCount() { return Pens().size() - 1 + DeviceContexts().size(); }
