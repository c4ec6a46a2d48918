// What a user and a host do with a control after a load, whatever the load left, and a picture
// of the grid to compare loads by.
#pragma once
#include <gtest/gtest.h>

#include <algorithm>
#include <ostream>
#include <string>
#include <vector>

#include "platform/com/variant.h"
#include "platform/gdi/raster.h"
#include "support/activated_control.h"
#include "support/com_testing.h"
#include "support/grid_readers.h"

// The grid's counts and every cell's text but the corner's, which a content without a corner
// label leaves as the load before set it.
struct GridPicture {
  LONG rows = 0;
  LONG cols = 0;
  std::vector<std::u16string> texts;
  friend bool operator==(const GridPicture&, const GridPicture&) = default;
  friend std::ostream& operator<<(std::ostream& out, const GridPicture& picture) {
    out << picture.rows << " x " << picture.cols << ":";
    for (const std::u16string& text : picture.texts) out << " [" << Narrow(text) << "]";
    return out;
  }
};

inline GridPicture PictureOf(const ActivatedControl& control) {
  GridControl& grid = *control.Grid();
  GridPicture picture{grid.GetGridRowCount(), grid.GetGridColumnCount(), {}};
  for (LONG r = 0; r < picture.rows; ++r)
    for (LONG c = 0; c < picture.cols; ++c)
      picture.texts.push_back(r == 0 && c == 0 ? std::u16string() : CellText(grid, r, c));
  return picture;
}

inline GridPicture PictureOfFreshLoad(std::u16string_view content) {
  ActivatedControl control;
  EXPECT_EQ(Hr{control.Load(content)}, Hr{S_OK});
  return PictureOf(control);
}

// Types into a few data cells, toggles, opens and cancels an edit, deletes a selection,
// clicks the outline buttons and draws what is visible: every step raises the grid's events
// into the control, and most end in a redisplay that evaluates every formula.
inline void ActAsUser(const ActivatedControl& control) {
  static const std::u16string kTyped[] = {u"12.345", u"abc", u"\xD800", u"-1e308", std::u16string(10000, u'9')};
  GridControl& grid = *control.Grid();
  GridUser user = control.User();
  const LONG rows = std::min<LONG>(grid.GetGridRowCount(), 4);
  const LONG cols = std::min<LONG>(grid.GetGridColumnCount(), 8);
  if (rows > 1 && cols > 1) {
    for (size_t i = 0; i < std::size(kTyped); ++i)
      user.TypeIntoCell(1 + static_cast<LONG>(i) % (rows - 1), 1 + static_cast<LONG>(i * 3) % (cols - 1), kTyped[i]);
    user.ToggleCheckBox(1, cols - 1);
    user.DoubleClick(rows - 1, 1);
    user.PressKey(VK_ESCAPE);
    user.Click(1, 1, GridUser::kRightButton);
    user.SelectRange(1, 1, rows - 1, cols - 1);
    user.PressKey(VK_DELETE);
  }
  for (LONG r = 1; r < rows; ++r) user.ClickOutlineNode(r);
  Raster raster(320, 240);
  user.DrawVisibleCells(raster);
}

// ChangedContent as text and as a document; each answer is let go at once.
inline void ReadChangedContent(const ActivatedControl& control) {
  for (LONG vartype : {VT_BSTR, VT_DISPATCH}) {
    variant_t value;
    const HRESULT hr = control->get_ChangedContent(vartype, &value);
    EXPECT_TRUE(hr == S_OK || FAILED(hr)) << Hr{hr};
  }
}
