#include "platform/gdi/device_context.h"

#include <memory>
#include <unordered_map>

struct HPEN__ {
  int style = PS_SOLID;
  COLORREF color = 0;
  bool stock = false;
  int selections = 0;  // device contexts that have it selected
};

struct HDC__ {
  Raster* raster = nullptr;
  POINT position;
  HPEN pen = nullptr;
};

namespace {

// The live objects by handle; a handle is looked up here before it is used, so a stale or
// made-up handle is refused rather than followed.
template <typename Object>
std::unordered_map<void*, std::unique_ptr<Object>>& Live() {
  static std::unordered_map<void*, std::unique_ptr<Object>> objects;
  return objects;
}

HPEN StockBlackPen() {
  static HPEN__ pen{PS_SOLID, RGB(0, 0, 0), true, 0};
  return &pen;
}

template <typename Object>
Object* Find(void* handle) {
  const auto found = Live<Object>().find(handle);
  return found == Live<Object>().end() ? nullptr : found->second.get();
}

HPEN FindPen(HGDIOBJ object) { return object == StockBlackPen() ? StockBlackPen() : Find<HPEN__>(object); }

template <typename Object>
Object* Adopt(std::unique_ptr<Object> object) {
  Object* handle = object.get();
  Live<Object>().emplace(handle, std::move(object));
  return handle;
}

}  // namespace

HDC CreateRasterDC(Raster* raster) {
  if (!raster) return nullptr;
  HDC dc = Adopt(std::make_unique<HDC__>(HDC__{raster, POINT{}, StockBlackPen()}));
  ++dc->pen->selections;
  return dc;
}

BOOL DeleteDC(HDC dc) {
  if (!Find<HDC__>(dc)) return FALSE;
  --dc->pen->selections;
  Live<HDC__>().erase(dc);
  return TRUE;
}

HPEN CreatePen(int style, int, COLORREF color) {
  return Adopt(std::make_unique<HPEN__>(HPEN__{style, color, false, 0}));
}

HGDIOBJ GetStockObject(int object) { return object == BLACK_PEN ? StockBlackPen() : nullptr; }

HGDIOBJ SelectObject(HDC dc, HGDIOBJ object) {
  HPEN pen = FindPen(object);
  if (!Find<HDC__>(dc) || !pen) return nullptr;
  HPEN previous = dc->pen;
  --previous->selections;
  ++pen->selections;
  dc->pen = pen;
  return previous;
}

BOOL DeleteObject(HGDIOBJ object) {
  HPEN pen = FindPen(object);
  if (!pen) return FALSE;
  if (pen->stock) return TRUE;
  if (pen->selections > 0) return FALSE;
  Live<HPEN__>().erase(object);
  return TRUE;
}

BOOL MoveToEx(HDC dc, int x, int y, POINT* previous) {
  if (!Find<HDC__>(dc)) return FALSE;
  if (previous) *previous = dc->position;
  dc->position = POINT{x, y};
  return TRUE;
}

BOOL LineTo(HDC dc, int x, int y) {
  if (!Find<HDC__>(dc)) return FALSE;
  if (dc->pen->style != PS_NULL) dc->raster->DrawLine(dc->position.x, dc->position.y, x, y, dc->pen->color);
  dc->position = POINT{x, y};
  return TRUE;
}

size_t GdiLiveObjectCount() { return Live<HPEN__>().size() + Live<HDC__>().size(); }
