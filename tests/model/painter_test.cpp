/*
 * Draws painters into a small raster and compares the pixels that are no longer white with a map
 * built from plain coordinates. A CD fragment goes through PainterFrom to a Painter, PaintedPixels
 * paints it and collects the result, and AddRow, AddTriangle and AddAsterisk build the expected
 * map. The maps are compared whole, so a stray coloured pixel fails a test just as a missing one
 * does. Expected shapes have to be added in drawing order, because a later write to a pixel
 * replaces the earlier one. Other tests look at marker state, bad marker text and the number of
 * live GDI objects.
 */
#include "model/painter.h"

#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <typeinfo>
#include <utility>
#include <vector>

#include "platform/com/com_error.h"
#include "platform/gdi/device_context.h"
#include "platform/gdi/raster.h"
#include "support/xml_fragment.h"

namespace {

// COLORREF keeps red in its low byte, so kRed is 255 and kGreen is 255 * 256 = 65280, the decimal
// texts that the CD attributes below use for these colours.
constexpr COLORREF kWhite = RGB(255, 255, 255);
constexpr COLORREF kBlack = RGB(0, 0, 0);
constexpr COLORREF kRed = RGB(255, 0, 0);
constexpr COLORREF kGreen = RGB(0, 255, 0);

using Pixels = std::map<std::pair<int, int>, COLORREF>;  // (x, y) -> colour

// The order is left, right, top, bottom, as Paint takes them, and not that of the Windows RECT,
// which matters for initialisers such as {10, 50, 10, 15}. Horizontal rules stop before right: in
// kCell they cover x = 10 to 49.
struct Rect {
  LONG left, right, top, bottom;
};
constexpr Rect kCell{10, 50, 20, 40};

// Paints into a fresh white raster and answers every pixel that is no longer white.
Pixels PaintedPixels(const Painter& painter, Rect r = kCell) {
  // The raster leaves at least 10 pixels around kCell on each side, so drawing outside the cell is
  // seen too. The device context works on this local object and is therefore deleted before the
  // raster goes out of scope.
  Raster raster(80, 60, kWhite);
  HDC dc = CreateRasterDC(&raster);
  painter.Paint(dc, 3, 4, r.left, r.right, r.top, r.bottom);
  DeleteDC(dc);
  Pixels painted;
  for (int y = 0; y < raster.Height(); ++y) {
    for (int x = 0; x < raster.Width(); ++x) {
      // A pixel painted white cannot be told from an untouched one, so the tests draw in other
      // colours.
      if (raster.Pixel(x, y) != kWhite) painted[{x, y}] = raster.Pixel(x, y);
    }
  }
  return painted;
}

void AddRow(Pixels& p, int x0, int x1, int y, COLORREF colour) {
  for (int x = x0; x <= x1; ++x) p[{x, y}] = colour;
}

// A corner triangle: four rows of 5, 4, 3 and 2 pixels from the corner pixel (x, y), the rows
// going towards the cell's inside by `dy` and the pixels by `dx`.
void AddTriangle(Pixels& p, int x, int y, int dx, int dy, COLORREF colour) {
  // For the corner (48, 38) with dx = dy = -1 the rows are x 44..48 at y 38, 45..48 at 37, 46..48
  // at 36 and 47..48 at 35. AddRow only counts upwards, hence the min and max.
  for (int k = 0; k < 4; ++k) {
    const int far = x + dx * (4 - k);
    AddRow(p, std::min(x, far), std::max(x, far), y + dy * k, colour);
  }
}

// With left = 10 and c = 30 the vertical stroke is x = 15, y 26..32, and the two diagonals span x
// 13..17 and y 27..31.
void AddAsterisk(Pixels& p, int left, int c, COLORREF colour) {
  for (int y = c - 4; y <= c + 2; ++y) p[{left + 5, y}] = colour;
  for (int j = 0; j < 5; ++j) {
    p[{left + 3 + j, c - 3 + j}] = colour;
    p[{left + 3 + j, c + 1 - j}] = colour;
  }
}

// The parsed element is held by a temporary that lasts until CreatePainter has returned, so the
// painter must not depend on this caller keeping the element.
std::unique_ptr<Painter> PainterFrom(std::u16string_view cd) { return CreatePainter(ParseElement(cd).get()); }

// In kCell the left and upper corners lie on the edges themselves, but the right ones at right - 2
// = 48 and the lower ones at bottom - 2 = 38.
TEST(Painter, EachMarkerDrawsItsShapeInItsColour) {
  struct Case {
    const char16_t* cd;
    void (*expected)(Pixels&);
  } cases[] = {
      {u"<CD UL='255'/>", [](Pixels& p) { AddTriangle(p, 10, 20, +1, +1, kRed); }},
      {u"<CD UR='255'/>", [](Pixels& p) { AddTriangle(p, 48, 20, -1, +1, kRed); }},
      {u"<CD LL='255'/>", [](Pixels& p) { AddTriangle(p, 10, 38, +1, -1, kRed); }},
      {u"<CD LR='255'/>", [](Pixels& p) { AddTriangle(p, 48, 38, -1, -1, kRed); }},
      {u"<CD A='255'/>", [](Pixels& p) { AddAsterisk(p, 10, 30, kRed); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(Ascii(c.cd));
    Pixels expected;
    c.expected(expected);
    EXPECT_EQ(PaintedPixels(*PainterFrom(c.cd)), expected);
  }
}

TEST(Painter, AsteriskCentreAndOddHeight) {
  // The three strokes cross at (left + 5, c - 1), c the middle of the cell.
  Pixels painted = PaintedPixels(*PainterFrom(u"<CD A='65280'/>"));
  EXPECT_EQ(painted.at({15, 29}), kGreen);
  // This pixel lies on the falling diagonal and the next on the rising one, both one step left of
  // the crossing.
  EXPECT_EQ(painted.at({14, 28}), kGreen);
  EXPECT_EQ(painted.at({14, 30}), kGreen);

  // Height 5: the middle drops the remainder (c = 12), so the vertical stroke starts at top - 2.
  Pixels odd = PaintedPixels(*PainterFrom(u"<CD A='65280'/>"), {10, 50, 10, 15});
  Pixels expected;
  AddAsterisk(expected, 10, 12, kGreen);
  EXPECT_EQ(odd, expected);
  EXPECT_EQ(odd.at({15, 8}), kGreen);
}

TEST(Painter, LaterMarkersCoverEarlierOnesInDrawingOrder) {
  // Drawing order UL, UR, LL, LR, A. In a cell 6 wide the upper triangles overlap and UR wins;
  // in one 7 wide and 5 high LL, drawn after UR, covers the pixels they share.
  Pixels upper = PaintedPixels(*PainterFrom(u"<CD UL='255' UR='65280'/>"), {0, 6, 0, 20});
  // The UR corner is at x = 6 - 2 = 4 and its top row runs back to x = 0, the same five pixels as
  // the top row of UL.
  EXPECT_EQ(upper.at({0, 0}), kGreen);
  EXPECT_EQ(upper.at({4, 0}), kGreen);
  Pixels crossed = PaintedPixels(*PainterFrom(u"<CD UR='255' LL='65280'/>"), {0, 7, 0, 5});
  // UR has its corner at (5, 0) and LL at (0, 3). They share (1, 0), (2, 1), (3, 2) and (4, 3),
  // while (5, 0) belongs to UR alone.
  EXPECT_EQ(crossed.at({1, 0}), kGreen);
  EXPECT_EQ(crossed.at({4, 3}), kGreen);
  EXPECT_EQ(crossed.at({5, 0}), kRed);
}

TEST(Painter, LineStylesDrawBlackRules) {
  auto row = [](int y) { return [y](Pixels& p) { AddRow(p, 10, 49, y, kBlack); }; };
  // A column covers y = 20 to 39. The right rule is expected at x = right = 50, one pixel beyond
  // the end of the horizontal rules.
  auto column = [](int x) {
    return [x](Pixels& p) {
      for (int y = 20; y < 40; ++y) p[{x, y}] = kBlack;
    };
  };
  struct Case {
    const char16_t* cd;
    std::vector<std::function<void(Pixels&)>> lines;
  } cases[] = {
      {u"<CD T='line'/>", {row(38)}},
      {u"<CD T='doubleline'/>", {row(38), row(36)}},
      {u"<CD T='overline'/>", {row(20)}},
      {u"<CD T='overAndSingleLine'/>", {row(20), row(38)}},
      {u"<CD T='overAndDoubleLine'/>", {row(20), row(38), row(36)}},
      {u"<CD T='leftline'/>", {column(10)}},
      {u"<CD T='rightline'/>", {column(50)}},
      {u"<CD T='Line'/>", {}},
      {u"<CD T=''/>", {}},
      {u"<CD/>", {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(Ascii(c.cd));
    Pixels expected;
    for (const auto& line : c.lines) line(expected);
    EXPECT_EQ(PaintedPixels(*PainterFrom(c.cd)), expected);
  }
}

TEST(Painter, LineStylesDrawTheirMarkersThenTheLines) {
  Pixels black;
  AddTriangle(black, 48, 38, -1, -1, kBlack);  // colour 0 is black, and turns the marker on
  AddRow(black, 10, 49, 38, kBlack);
  EXPECT_EQ(PaintedPixels(*PainterFrom(u"<CD T='line' LR='0'/>")), black);

  Pixels red;
  AddTriangle(red, 48, 38, -1, -1, kRed);
  AddRow(red, 10, 49, 38, kBlack);  // the underline covers the triangle's bottom row
  EXPECT_EQ(PaintedPixels(*PainterFrom(u"<CD T='line' LR='255'/>")), red);

  Pixels capital;
  AddTriangle(capital, 10, 20, +1, +1, kRed);  // an unknown style still reads its markers
  EXPECT_EQ(PaintedPixels(*PainterFrom(u"<CD T='Line' UL='255'/>")), capital);
}

TEST(Painter, CompositesDrawLinesButNoMarkers) {
  Pixels single;
  AddRow(single, 10, 49, 20, kBlack);
  AddRow(single, 10, 49, 38, kBlack);
  EXPECT_EQ(PaintedPixels(*PainterFrom(u"<CD T='overAndSingleLine' UL='255' A='255'/>")), single);

  std::unique_ptr<Painter> composite = PainterFrom(u"<CD T='overAndDoubleLine' LR='255'/>");
  // The marker is read and kept although painting the composite leaves it out.
  EXPECT_TRUE(composite->IsMarkerOn(kMarkerLR));
  Pixels twice = single;
  AddRow(twice, 10, 49, 36, kBlack);
  EXPECT_EQ(PaintedPixels(*composite), twice);
}

TEST(Painter, CloneDrawsTheSameAsItsOriginal) {
  const char16_t* cds[] = {u"<CD UL='255' LR='65280'/>",   u"<CD T='line' UL='255'/>",
                           u"<CD T='doubleline' A='0'/>",  u"<CD T='overline' UR='255'/>",
                           u"<CD T='leftline' LL='255'/>", u"<CD T='rightline' LR='255'/>",
                           u"<CD T='overAndSingleLine'/>", u"<CD T='overAndDoubleLine'/>"};
  for (const char16_t* cd : cds) {
    SCOPED_TRACE(Ascii(cd));
    std::unique_ptr<Painter> original = PainterFrom(cd);
    std::unique_ptr<Painter> copy = original->Clone();
    // typeid of a dereferenced polymorphic object gives its dynamic type, so a clone cut down to
    // the base class would fail here.
    EXPECT_EQ(typeid(*copy), typeid(*original));
    const Pixels drawn = PaintedPixels(*original);
    original.reset();  // the clone owns all it needs, composites' members included
    EXPECT_EQ(PaintedPixels(*copy), drawn);
  }
}

TEST(Painter, PaintReleasesItsPens) {
  const size_t before = GdiLiveObjectCount();
  // Each temporary painter is destroyed at the end of its statement, so the count below covers
  // both painting and destruction.
  PaintedPixels(*PainterFrom(u"<CD T='overAndDoubleLine'/>"));
  PaintedPixels(*PainterFrom(u"<CD T='line' UL='1' UR='2' LL='3' LR='4' A='5'/>"));
  EXPECT_EQ(GdiLiveObjectCount(), before);
}

TEST(Painter, PaintsRectanglesAtTheEndsOfTheRangeWithoutHarm) {
  const LONG kMin = INT32_MIN, kMax = INT32_MAX;
  std::unique_ptr<Painter> markers = PainterFrom(u"<CD T='rightline' UL='1' UR='2' LL='3' LR='4' A='5'/>");
  // The middle of this cell is near y = 0, within the raster's height, but the asterisk stays out
  // of sight because its x is close to INT32_MIN.
  EXPECT_TRUE(PaintedPixels(*markers, {kMin, kMax, kMin, kMax}).empty());  // all of it far outside
  Pixels overline = PaintedPixels(*PainterFrom(u"<CD T='overline'/>"), {kMin, kMax, 0, kMax});
  EXPECT_EQ(overline.size(), 80u);  // the whole top raster row
  EXPECT_EQ(overline.at({0, 0}), kBlack);
}

TEST(SetMarker, ColourTurnsMarkersOnAndOff) {
  Painter p;
  for (UINT m = 0; m < kMarkerCount; ++m) EXPECT_FALSE(p.IsMarkerOn(m));
  p.SetMarker(kMarkerLL, 0xFF0000);
  EXPECT_TRUE(p.IsMarkerOn(kMarkerLL));
  EXPECT_EQ(p.MarkerColour(kMarkerLL), 0xFF0000u);
  p.SetMarker(kMarkerLL, kNoMarkerColour);
  EXPECT_FALSE(p.IsMarkerOn(kMarkerLL));
  p.SetMarker(5, 0);  // beyond the markers: nothing changes
  p.SetMarker(0xFFFFFFFF, 0);
  for (UINT m = 0; m < kMarkerCount; ++m) EXPECT_FALSE(p.IsMarkerOn(m));
  EXPECT_TRUE(PaintedPixels(p).empty());
}

TEST(CreatePainter, ReadsMarkersAsDecimalColours) {
  // An empty text and "-1" leave a marker off without an error, whereas "0" turns it on as black.
  // 16711680 is 0xFF0000.
  std::unique_ptr<Painter> p = PainterFrom(u"<CD UL='255' LL='-1' UR='' LR='16711680' A='0'/>");
  EXPECT_EQ(p->MarkerColour(kMarkerUL), 255u);
  EXPECT_FALSE(p->IsMarkerOn(kMarkerLL));  // "-1" is no colour
  EXPECT_FALSE(p->IsMarkerOn(kMarkerUR));
  EXPECT_EQ(p->MarkerColour(kMarkerLR), 0xFF0000u);
  EXPECT_TRUE(p->IsMarkerOn(kMarkerA));
}

TEST(CreatePainter, OnlyForCdElements) {
  // The element name is matched with its case, so "cd" gives no painter, and neither does a null
  // element.
  EXPECT_EQ(PainterFrom(u"<FI T='line' UL='255'/>"), nullptr);
  EXPECT_EQ(PainterFrom(u"<cd T='line'/>"), nullptr);
  EXPECT_EQ(CreatePainter(nullptr), nullptr);
}

TEST(CreatePainter, BadMarkerTextRaises) {
  const size_t before = GdiLiveObjectCount();
  // 4294967296 is 2^32, one more than 32 bits hold. The last text fails at A, after LR has already
  // given a valid colour.
  for (const char16_t* cd : {u"<CD T='overAndSingleLine' UL='red'/>", u"<CD A='4294967296'/>", u"<CD LR='1' A='x'/>"}) {
    SCOPED_TRACE(Ascii(cd));
    EXPECT_THROW(PainterFrom(cd), ComError);
  }
  EXPECT_EQ(GdiLiveObjectCount(), before);
}

}  // namespace
