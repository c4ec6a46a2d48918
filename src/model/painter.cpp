/*
 * Draws the decoration over one grid cell and builds the painter for it from an XML element.
 * CreatePainter picks the class by line style and switches on the markers. Paint then draws
 * markers first and rule lines after, so a line covers a marker where they meet. Everything goes
 * through Stroke, which draws with whatever pen is selected, so a SelectedPen must be alive around
 * each call. The two combined painters draw nothing themselves but call Paint on their members in
 * turn.
 */
#include "model/painter.h"

#include <algorithm>
#include <climits>

#include "model/content_xml.h"
#include "model/key_constants.h"
#include "platform/com/com_error.h"
#include "platform/com/variant.h"

namespace {

// Coordinates are worked out in 64 bits and clamped for the device context, so a cell
// rectangle at the ends of the 32-bit range cannot overflow; the raster clips what lies outside.
using Coord = long long;

// Clamping comes last, after any offset is applied: with right at INT_MIN, right - 2 is still
// exact in 64 bits and becomes INT_MIN here instead of wrapping round to a large positive number.
int ToDevice(Coord value) { return static_cast<int>(std::clamp<Coord>(value, INT_MIN, INT_MAX)); }

void Stroke(HDC dc, Coord x0, Coord y0, Coord x1, Coord y1) {
  MoveToEx(dc, ToDevice(x0), ToDevice(y0), nullptr);
  LineTo(dc, ToDevice(x1), ToDevice(y1));
}

// A one-pixel solid pen selected for the lifetime of the object; the previous pen goes back in
// before this one is deleted.
class SelectedPen final {
 public:
  SelectedPen(HDC dc, COLORREF colour)
      : dc_(dc), pen_(CreatePen(PS_SOLID, 1, colour)), previous_(SelectObject(dc, pen_)) {}
  ~SelectedPen() {
    SelectObject(dc_, previous_);
    DeleteObject(pen_);
  }
  // A copy would restore the old pen and delete this one a second time.
  SelectedPen(const SelectedPen&) = delete;
  SelectedPen& operator=(const SelectedPen&) = delete;

 private:
  HDC dc_;
  // Must stay declared before previous_: members are initialised in declaration order, and
  // previous_ is set by selecting this pen.
  HPEN pen_;
  HGDIOBJ previous_;
};

constexpr COLORREF kLineColour = 0;  // rule lines are black

// A right triangle with its right angle in a corner: four rows of 5, 4, 3 and 2 pixels from
// (x, y) on, going `dx` along the row and `dy` from row to row.
void Triangle(HDC dc, Coord x, Coord y, int dx, int dy) {
  // From (10, 20) with dx and dy +1, row 20 is stroked from 10 to 15 and so covers 10 to 14, and
  // row 23 covers 10 and 11. A negative dx or dy mirrors the shape into another corner.
  for (int k = 0; k < 4; ++k) Stroke(dc, x, y + dy * k, x + dx * (5 - k), y + dy * k);
}

void Asterisk(HDC dc, Coord left, Coord top, Coord bottom) {
  const Coord c = top + (bottom - top) / 2;  // rounds toward zero, as the original drawing did
  // The three strokes cross at (left + 5, c - 1). With top 20 and bottom 40, c is 30: the upright
  // covers rows 26 to 32 and the diagonals rows 27 to 31, so all are centred on row 29.
  Stroke(dc, left + 5, c - 4, left + 5, c + 3);
  Stroke(dc, left + 3, c - 3, left + 8, c + 2);
  Stroke(dc, left + 3, c + 1, left + 8, c - 4);
}

// Copies as T, so T must be the object's actual class. The line painters are final, which makes
// *this in their Clone exactly that.
template <class T>
std::unique_ptr<Painter> CloneOf(const T& painter) {
  return std::make_unique<T>(painter);
}

// Never answers null, so CreatePainter can set markers on the result whatever the style text is.
std::unique_ptr<Painter> PainterForStyle(const bstr_t& style) {
  const KeyConstants& k = Keys();
  if (style == k.lineStyleLine) return std::make_unique<SingleLiner>();
  if (style == k.lineStyleDoubleLine) return std::make_unique<DoubleLiner>();
  if (style == k.lineStyleOverLine) return std::make_unique<OverLiner>();
  if (style == k.lineStyleOverAndDoubleLine) return std::make_unique<DoubleAndOverLiner>();
  if (style == k.lineStyleOverAndSingleLine) return std::make_unique<SingleAndOverLiner>();
  if (style == k.lineStyleLeftLine) return std::make_unique<LeftLiner>();
  if (style == k.lineStyleRightLine) return std::make_unique<RightLiner>();
  return std::make_unique<Painter>();
}

}  // namespace

void Painter::SetMarker(UINT index, COLORREF colour) {
  if (index >= kMarkerCount) return;
  markerColours_[index] = colour;
  // The flag is derived from the colour in this one place, so the two cannot disagree.
  markerFlags_[index] = colour != kNoMarkerColour;
}

// Uses new because the copy constructor is protected, which std::make_unique could not call.
std::unique_ptr<Painter> Painter::Clone() const { return std::unique_ptr<Painter>(new Painter(*this)); }

void Painter::Paint(HDC dc, LONG, LONG, LONG left, LONG right, LONG top, LONG bottom) const {
  PaintMarkers(dc, left, right, top, bottom);
}

void Painter::PaintMarkers(HDC dc, LONG left, LONG right, LONG top, LONG bottom) const {
  // Drawn in this order, not index order: where markers overlap in a small cell the later one
  // covers the earlier.
  static constexpr UINT kDrawingOrder[] = {kMarkerUL, kMarkerUR, kMarkerLL, kMarkerLR, kMarkerA};
  for (UINT marker : kDrawingOrder) {
    if (!markerFlags_[marker]) continue;
    // Lives for one pass of the loop, so the previous pen is back before the next marker selects
    // its own.
    SelectedPen pen(dc, markerColours_[marker]);
    switch (marker) {
      case kMarkerUL:
        Triangle(dc, left, top, +1, +1);
        break;
      case kMarkerUR:
        // With right at 50 the top row runs leftwards from x = 48 to 44. The widening to Coord
        // must come before the subtraction, or it would be done in 32 bits.
        Triangle(dc, Coord{right} - 2, top, -1, +1);
        break;
      case kMarkerLL:
        // Starts at the lowest row and goes up, so the longest row lies at the bottom.
        Triangle(dc, left, Coord{bottom} - 2, +1, -1);
        break;
      case kMarkerLR:
        Triangle(dc, Coord{right} - 2, Coord{bottom} - 2, -1, -1);
        break;
      case kMarkerA:
        Asterisk(dc, left, top, bottom);
        break;
    }
  }
}

std::unique_ptr<Painter> SingleLiner::Clone() const { return CloneOf(*this); }

void SingleLiner::Paint(HDC dc, LONG, LONG, LONG left, LONG right, LONG top, LONG bottom) const {
  PaintMarkers(dc, left, right, top, bottom);
  SelectedPen pen(dc, kLineColour);
  Stroke(dc, left, Coord{bottom} - 2, right, Coord{bottom} - 2);
}

std::unique_ptr<Painter> DoubleLiner::Clone() const { return CloneOf(*this); }

void DoubleLiner::Paint(HDC dc, LONG, LONG, LONG left, LONG right, LONG top, LONG bottom) const {
  PaintMarkers(dc, left, right, top, bottom);
  SelectedPen pen(dc, kLineColour);
  Stroke(dc, left, Coord{bottom} - 2, right, Coord{bottom} - 2);
  // With bottom at 40 the lines lie on rows 38 and 36, leaving row 37 free between them.
  Stroke(dc, left, Coord{bottom} - 4, right, Coord{bottom} - 4);
}

std::unique_ptr<Painter> OverLiner::Clone() const { return CloneOf(*this); }

void OverLiner::Paint(HDC dc, LONG, LONG, LONG left, LONG right, LONG top, LONG bottom) const {
  PaintMarkers(dc, left, right, top, bottom);
  SelectedPen pen(dc, kLineColour);
  Stroke(dc, left, top, right, top);
}

std::unique_ptr<Painter> LeftLiner::Clone() const { return CloneOf(*this); }

void LeftLiner::Paint(HDC dc, LONG, LONG, LONG left, LONG right, LONG top, LONG bottom) const {
  PaintMarkers(dc, left, right, top, bottom);
  SelectedPen pen(dc, kLineColour);
  Stroke(dc, left, top, left, bottom);
}

std::unique_ptr<Painter> RightLiner::Clone() const { return CloneOf(*this); }

void RightLiner::Paint(HDC dc, LONG, LONG, LONG left, LONG right, LONG top, LONG bottom) const {
  PaintMarkers(dc, left, right, top, bottom);
  SelectedPen pen(dc, kLineColour);
  Stroke(dc, right, top, right, bottom);
}

std::unique_ptr<Painter> SingleAndOverLiner::Clone() const { return CloneOf(*this); }

void SingleAndOverLiner::Paint(HDC dc, LONG gridRow, LONG gridCol, LONG left, LONG right, LONG top, LONG bottom) const {
  // Each member selects and releases its own pen, so none is needed here.
  over_.Paint(dc, gridRow, gridCol, left, right, top, bottom);
  single_.Paint(dc, gridRow, gridCol, left, right, top, bottom);
}

std::unique_ptr<Painter> DoubleAndOverLiner::Clone() const { return CloneOf(*this); }

void DoubleAndOverLiner::Paint(HDC dc, LONG gridRow, LONG gridCol, LONG left, LONG right, LONG top, LONG bottom) const {
  over_.Paint(dc, gridRow, gridCol, left, right, top, bottom);
  double_.Paint(dc, gridRow, gridCol, left, right, top, bottom);
}

std::unique_ptr<Painter> CreatePainter(IXMLDOMElement* element) {
  if (!element) return nullptr;
  BSTR tag = nullptr;
  ThrowIfFailed(element->get_tagName(&tag));
  if (bstr_t::Attach(tag) != Keys().elemCD) return nullptr;

  const KeyConstants& k = Keys();
  std::unique_ptr<Painter> painter = PainterForStyle(GetAttribute(element, k.attrT));
  // Pairs each attribute with its marker index by name, so the order of the entries does not
  // matter.
  const struct {
    const bstr_t& attribute;
    UINT marker;
  } markers[] = {
      {k.attrUL, kMarkerUL}, {k.attrLL, kMarkerLL}, {k.attrUR, kMarkerUR}, {k.attrLR, kMarkerLR}, {k.attrA, kMarkerA}};
  for (const auto& m : markers) {
    bstr_t text = GetAttribute(element, m.attribute);
    // A marker with empty attribute text stays off, as every marker is in a new painter.
    if (text.empty()) continue;
    LONG colour = 0;
    ThrowIfFailed(VarI4FromStr(text.view(), &colour));  // the painter made so far goes with the throw
    // The number is signed, so a text of "-1" becomes 0xFFFFFFFF, which is kNoMarkerColour, and
    // leaves the marker off.
    painter->SetMarker(m.marker, static_cast<COLORREF>(colour));
  }
  return painter;
}
