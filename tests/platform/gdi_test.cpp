/*
 * Checks a pixel raster with clipped line drawing, and the GDI calls that draw on it through a
 * device context. PixelsOf and Line turn a drawing into a set of coordinates, so tests compare
 * exact pixels whatever the drawing order. The device context tests create a context, draw from
 * its current position with the selected pen and delete the context before they look at the
 * raster. Two of them also compare the number of live objects at start and end to find any left
 * behind.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <set>
#include <utility>
#include <vector>

#include "platform/gdi/device_context.h"
#include "platform/gdi/raster.h"

namespace {

using PixelSet = std::set<std::pair<int, int>>;

constexpr COLORREF kWhite = RGB(255, 255, 255);
constexpr COLORREF kRed = RGB(255, 0, 0);

PixelSet PixelsOf(const Raster& raster, COLORREF color) {
  PixelSet pixels;
  for (int y = 0; y < raster.Height(); ++y) {
    for (int x = 0; x < raster.Width(); ++x) {
      if (raster.Pixel(x, y) == color) pixels.emplace(x, y);
    }
  }
  return pixels;
}

// The raster starts out white and the line is black, so only points with coordinates from 0 to 63
// can show up in the result.
PixelSet Line(int x0, int y0, int x1, int y1) {
  Raster raster(64, 64);
  raster.DrawLine(x0, y0, x1, y1, 0);
  return PixelsOf(raster, 0);
}

TEST(GdiRaster, ReadsBackAndClipsWritesOutside) {
  Raster raster(4, 3);
  EXPECT_EQ(raster.Pixel(3, 2), kWhite);
  raster.SetPixel(1, 2, kRed);
  raster.SetPixel(-1, 0, kRed);
  raster.SetPixel(4, 0, kRed);
  raster.SetPixel(0, 3, kRed);
  EXPECT_EQ(PixelsOf(raster, kRed), (PixelSet{{1, 2}}));
  EXPECT_EQ(raster.Pixel(-1, 0), CLR_INVALID);
  EXPECT_EQ(raster.Pixel(0, 3), CLR_INVALID);
  // A negative width gives an empty raster.
  EXPECT_EQ(Raster(-5, 2).Width(), 0);
}

TEST(GdiRaster, WrittenBoundsHoldWhatWasSetSinceTheLastFill) {
  auto bounds = [](const Raster& raster) {
    const RECT r = raster.Written();
    return std::vector<LONG>{r.left, r.top, r.right, r.bottom};
  };
  Raster raster(20, 10);
  // An empty rectangle is known by right not lying beyond left; its exact values are left open.
  EXPECT_LE(raster.Written().right, raster.Written().left);
  raster.SetPixel(25, 3, kRed);  // outside: nothing set
  EXPECT_LE(raster.Written().right, raster.Written().left);
  raster.DrawLine(3, 8, 12, 2, kRed);
  raster.SetPixel(15, 9, kRed);
  // Right and bottom are exclusive. The line's last drawn column is 11, where y is 8 - 8 * 6 / 9 =
  // 2.67, rounded to 3, hence the top of 3. The pixel at (15, 9) gives right 16 and bottom 10.
  EXPECT_EQ(bounds(raster), (std::vector<LONG>{3, 3, 16, 10}));  // the line's end point is not drawn
  raster.Fill(kWhite);
  EXPECT_LE(raster.Written().right, raster.Written().left);
  raster.SetPixel(0, 0, kRed);
  EXPECT_EQ(bounds(raster), (std::vector<LONG>{0, 0, 1, 1}));
}

TEST(GdiRaster, LinesLeaveTheirEndPointOut) {
  EXPECT_EQ(Line(2, 3, 7, 3), (PixelSet{{2, 3}, {3, 3}, {4, 3}, {5, 3}, {6, 3}}));
  EXPECT_EQ(Line(7, 3, 2, 3), (PixelSet{{7, 3}, {6, 3}, {5, 3}, {4, 3}, {3, 3}}));
  EXPECT_EQ(Line(5, 1, 5, 4), (PixelSet{{5, 1}, {5, 2}, {5, 3}}));
  EXPECT_EQ(Line(5, 4, 5, 1), (PixelSet{{5, 4}, {5, 3}, {5, 2}}));
  EXPECT_EQ(Line(1, 1, 4, 4), (PixelSet{{1, 1}, {2, 2}, {3, 3}}));
  EXPECT_EQ(Line(3, 3, 3, 3), PixelSet{});
}

TEST(GdiRaster, ShallowLinesCoverTheSamePixelsEitherWay) {
  // At x = 2 the exact y is 0.5. Such a tie has to go to the same row from both directions, or the
  // two sets below would differ.
  EXPECT_EQ(Line(0, 0, 4, 1), (PixelSet{{0, 0}, {1, 0}, {2, 1}, {3, 1}}));
  const std::pair<std::pair<int, int>, std::pair<int, int>> lines[] = {
      {{0, 0}, {4, 1}}, {{3, 10}, {20, 2}}, {{5, 5}, {6, 30}}, {{40, 7}, {1, 9}}, {{0, 63}, {63, 0}},
  };
  for (const auto& [a, b] : lines) {
    PixelSet forward = Line(a.first, a.second, b.first, b.second);
    PixelSet backward = Line(b.first, b.second, a.first, a.second);
    // Each direction leaves out its own end point, so both are added before comparing.
    forward.insert(b);
    backward.insert(a);
    EXPECT_EQ(forward, backward);
    // From (3, 10) to (20, 2) the distances are 17 and 8, which makes 17 steps and 18 pixels with
    // both ends.
    const size_t steps = static_cast<size_t>(std::max(std::abs(b.first - a.first), std::abs(b.second - a.second)));
    EXPECT_EQ(forward.size(), steps + 1);  // one pixel per step of the longer axis
  }
}

TEST(GdiRaster, FarAwayEndsAreClippedWithoutWalkingThere) {
  constexpr COLORREF kBlue = RGB(0, 0, 255);
  Raster raster(20, 10);
  // The distance of 4000000000 does not fit in a 32-bit int, so the ends cannot simply be
  // subtracted as int.
  raster.DrawLine(-2000000000, 5, 2000000000, 5, 0);
  raster.DrawLine(-1000000000, -1000000000, 1000000000, 1000000000, kRed);
  raster.DrawLine(2000000009, -2000000000, -1999999991, 2000000000, kRed);  // along x + y = 9
  for (int i = 0; i < 10; ++i) {
    EXPECT_EQ(raster.Pixel(i, i), kRed) << i;
    EXPECT_EQ(raster.Pixel(9 - i, i), kRed) << i;
  }
  // Row 5 has 20 pixels, and the red lines drawn later take over x = 5 and x = 4.
  EXPECT_EQ(PixelsOf(raster, 0).size(), 18u);  // row 5 but where the diagonals cross it

  raster.DrawLine(-2147483647 - 1, 0, 2147483647, 3, kBlue);  // spans that need more than 64 bits
  const PixelSet blue = PixelsOf(raster, kBlue);
  EXPECT_EQ(blue.size(), 20u);
  // The visible columns lie at the middle of the line, where y is just above 1.5 and rounds to 2.
  // The set is sorted by x first, so its ends are columns 0 and 19.
  EXPECT_EQ(blue.begin()->second, 2);
  EXPECT_EQ(blue.rbegin()->second, 2);
}

// The asterisk marker of a cell: a vertical stroke and two diagonals that cross it.
TEST(GdiDeviceContext, TheAsteriskStrokesSetExactlyTheirPixels) {
  Raster raster(30, 40);
  HDC dc = CreateRasterDC(&raster);
  HPEN pen = CreatePen(PS_SOLID, 1, kRed);
  HGDIOBJ previous = SelectObject(dc, pen);
  const int left = 10;
  const int top = 20;
  const int bottom = 38;
  // Here c is 20 + 18 / 2 = 29. The upright stroke covers rows 25 to 31 of column 15, and both
  // diagonals cross it at (15, 28).
  const int c = top + (bottom - top) / 2;
  MoveToEx(dc, left + 5, c - 4, nullptr);
  LineTo(dc, left + 5, c + 3);
  MoveToEx(dc, left + 3, c - 3, nullptr);
  LineTo(dc, left + 8, c + 2);
  MoveToEx(dc, left + 3, c + 1, nullptr);
  LineTo(dc, left + 8, c - 4);
  // The pen has to be deselected first, since DeleteObject refuses one that is still in use.
  SelectObject(dc, previous);
  DeleteObject(pen);
  DeleteDC(dc);

  PixelSet expected;
  for (int y = c - 4; y <= c + 2; ++y) expected.emplace(left + 5, y);
  for (int i = 0; i < 5; ++i) {
    expected.emplace(left + 3 + i, c - 3 + i);
    expected.emplace(left + 3 + i, c + 1 - i);
  }
  EXPECT_EQ(expected.size(), 15u);  // 7 + 5 + 5, less the shared centre twice
  EXPECT_EQ(PixelsOf(raster, kRed), expected);
  EXPECT_EQ(PixelsOf(raster, kWhite).size(), 30u * 40u - 15u);
}

TEST(GdiDeviceContext, LinesStartAtTheCurrentPositionAndMoveIt) {
  Raster raster(10, 10);
  HDC dc = CreateRasterDC(&raster);
  // Starts at -1 so that the zeros checked below must have been written by MoveToEx.
  POINT previous{-1, -1};
  ASSERT_TRUE(MoveToEx(dc, 1, 1, &previous));
  EXPECT_EQ(previous.x, 0);
  EXPECT_EQ(previous.y, 0);
  LineTo(dc, 4, 1);
  LineTo(dc, 4, 3);  // continues from (4, 1), which the first line left out
  MoveToEx(dc, 0, 0, &previous);
  EXPECT_EQ(previous.x, 4);
  EXPECT_EQ(previous.y, 3);
  DeleteDC(dc);
  // No pen was selected, so the lines are black, the color of the pen a new context starts with.
  // The position ended at (4, 3), yet that pixel stays unset.
  EXPECT_EQ(PixelsOf(raster, 0), (PixelSet{{1, 1}, {2, 1}, {3, 1}, {4, 1}, {4, 2}}));
}

TEST(GdiDeviceContext, PensAreSelectedRestoredAndDeleted) {
  // Counts are compared with this start value, so objects that already exist do not matter.
  const size_t liveAtStart = GdiLiveObjectCount();
  Raster raster(10, 10);
  HDC dc = CreateRasterDC(&raster);
  HPEN red = CreatePen(PS_SOLID, 1, kRed);
  HPEN none = CreatePen(PS_NULL, 1, kRed);
  EXPECT_EQ(GdiLiveObjectCount(), liveAtStart + 3);

  HGDIOBJ original = SelectObject(dc, red);
  EXPECT_EQ(original, GetStockObject(BLACK_PEN));
  MoveToEx(dc, 0, 0, nullptr);
  LineTo(dc, 3, 0);
  // The refused call leaves the pen valid, and the same call succeeds further down once the pen is
  // no longer selected.
  EXPECT_FALSE(DeleteObject(red));  // still selected: kept
  EXPECT_EQ(SelectObject(dc, none), red);
  // A PS_NULL pen sets no pixels but still moves the position from (3, 0) to (3, 5), where the
  // next line begins.
  LineTo(dc, 3, 5);
  EXPECT_EQ(SelectObject(dc, original), none);
  LineTo(dc, 0, 5);
  EXPECT_EQ(PixelsOf(raster, kRed), (PixelSet{{0, 0}, {1, 0}, {2, 0}}));
  EXPECT_EQ(PixelsOf(raster, 0), (PixelSet{{3, 5}, {2, 5}, {1, 5}}));

  EXPECT_TRUE(DeleteObject(red));
  EXPECT_TRUE(DeleteObject(none));
  EXPECT_FALSE(DeleteObject(red));
  EXPECT_EQ(SelectObject(dc, red), nullptr);  // a deleted pen is not taken up
  EXPECT_TRUE(DeleteObject(GetStockObject(BLACK_PEN)));  // stock objects stay
  EXPECT_EQ(SelectObject(dc, GetStockObject(BLACK_PEN)), GetStockObject(BLACK_PEN));
  EXPECT_TRUE(DeleteDC(dc));
  EXPECT_FALSE(DeleteDC(dc));
  // The handle is no longer valid, and drawing with it reports failure.
  EXPECT_FALSE(LineTo(dc, 1, 1));
  EXPECT_EQ(GdiLiveObjectCount(), liveAtStart);
}

TEST(GdiDeviceContext, DeletingTheDeviceContextReleasesItsPen) {
  const size_t liveAtStart = GdiLiveObjectCount();
  Raster raster(2, 2);
  HDC dc = CreateRasterDC(&raster);
  HPEN pen = CreatePen(PS_SOLID, 1, kRed);
  SelectObject(dc, pen);
  DeleteDC(dc);
  // The pen was never deselected, so this succeeds only if deleting the context gave up its hold
  // on the pen.
  EXPECT_TRUE(DeleteObject(pen));
  EXPECT_EQ(GdiLiveObjectCount(), liveAtStart);
}

}  // namespace
