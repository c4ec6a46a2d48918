// Painters: the decoration drawn over one grid cell after the grid has drawn it. The base class
// draws up to five coloured markers (a triangle in each corner, an asterisk at the left middle);
// the line-style subclasses draw the markers and then black rule lines.
//
// A painter has a single owner (a row, a column or a cell) that holds it through a Painter
// pointer; copies are made only by Clone. All lines are drawn with the platform's convention
// that the end point of a stroke is not drawn.
#pragma once
#include <memory>

#include "platform/base/types.h"
#include "platform/gdi/device_context.h"
#include "platform/xml/xml_dom.h"

// Marker indices, the order of the flags and colours (not the drawing order).
enum PainterMarker : UINT {
  kMarkerUL = 0,  // upper left corner
  kMarkerLL = 1,  // lower left corner
  kMarkerUR = 2,  // upper right corner
  kMarkerLR = 3,  // lower right corner
  kMarkerA = 4,  // asterisk at the left middle
};
inline constexpr UINT kMarkerCount = 5;
inline constexpr COLORREF kNoMarkerColour = 0xFFFFFFFF;

class Painter {
 public:
  Painter() = default;
  virtual ~Painter() = default;
  Painter& operator=(const Painter&) = delete;

  // A new painter of the same class with the same markers, owned by the caller.
  virtual std::unique_ptr<Painter> Clone() const;
  // Draws the cell's decoration. The rectangle comes in the order left, right, top, bottom;
  // the grid position is passed along but no painter here needs it.
  virtual void Paint(HDC dc, LONG gridRow, LONG gridCol, LONG left, LONG right, LONG top, LONG bottom) const;

  // kNoMarkerColour turns the marker off; any other colour turns it on. An index beyond the
  // markers changes nothing.
  void SetMarker(UINT index, COLORREF colour);
  bool IsMarkerOn(UINT index) const { return index < kMarkerCount && markerFlags_[index] != 0; }
  COLORREF MarkerColour(UINT index) const { return index < kMarkerCount ? markerColours_[index] : kNoMarkerColour; }

 protected:
  Painter(const Painter&) = default;
  void PaintMarkers(HDC dc, LONG left, LONG right, LONG top, LONG bottom) const;

 private:
  BYTE markerFlags_[kMarkerCount] = {};
  COLORREF markerColours_[kMarkerCount] = {kNoMarkerColour, kNoMarkerColour, kNoMarkerColour, kNoMarkerColour,
                                           kNoMarkerColour};
};

// "line": the markers, then an underline at bottom - 2.
class SingleLiner final : public Painter {
 public:
  SingleLiner() = default;
  std::unique_ptr<Painter> Clone() const override;
  void Paint(HDC dc, LONG gridRow, LONG gridCol, LONG left, LONG right, LONG top, LONG bottom) const override;
};

// "doubleline": the markers, then underlines at bottom - 2 and bottom - 4.
class DoubleLiner final : public Painter {
 public:
  DoubleLiner() = default;
  std::unique_ptr<Painter> Clone() const override;
  void Paint(HDC dc, LONG gridRow, LONG gridCol, LONG left, LONG right, LONG top, LONG bottom) const override;
};

// "overline": the markers, then a line along the top edge.
class OverLiner final : public Painter {
 public:
  OverLiner() = default;
  std::unique_ptr<Painter> Clone() const override;
  void Paint(HDC dc, LONG gridRow, LONG gridCol, LONG left, LONG right, LONG top, LONG bottom) const override;
};

// "leftline": the markers, then a vertical line along x = left.
class LeftLiner final : public Painter {
 public:
  LeftLiner() = default;
  std::unique_ptr<Painter> Clone() const override;
  void Paint(HDC dc, LONG gridRow, LONG gridCol, LONG left, LONG right, LONG top, LONG bottom) const override;
};

// "rightline": the markers, then a vertical line along x = right.
class RightLiner final : public Painter {
 public:
  RightLiner() = default;
  std::unique_ptr<Painter> Clone() const override;
  void Paint(HDC dc, LONG gridRow, LONG gridCol, LONG left, LONG right, LONG top, LONG bottom) const override;
};

// "overAndSingleLine": lets an OverLiner and then a SingleLiner draw. Only the members draw,
// and nothing sets their markers, so this painter shows lines but never markers, even when
// its own markers are set.
class SingleAndOverLiner final : public Painter {
 public:
  SingleAndOverLiner() = default;
  std::unique_ptr<Painter> Clone() const override;
  void Paint(HDC dc, LONG gridRow, LONG gridCol, LONG left, LONG right, LONG top, LONG bottom) const override;

 private:
  OverLiner over_;
  SingleLiner single_;
};

// "overAndDoubleLine": an OverLiner and then a DoubleLiner, without markers as above.
class DoubleAndOverLiner final : public Painter {
 public:
  DoubleAndOverLiner() = default;
  std::unique_ptr<Painter> Clone() const override;
  void Paint(HDC dc, LONG gridRow, LONG gridCol, LONG left, LONG right, LONG top, LONG bottom) const override;

 private:
  OverLiner over_;
  DoubleLiner double_;
};

// The painter a CD element describes: the class from its line style T (a plain Painter for any
// other text), the markers from UL, LL, UR, LR and A as decimal COLORREFs. Null for an element
// not named "CD". A marker text the VARIANT conversion rejects raises ComError.
std::unique_ptr<Painter> CreatePainter(IXMLDOMElement* element);
