// The G element and the road of a load: how the text is read (XML, or a file or URL it names),
// the object definitions, the grid-wide settings and what a load does not reset, automatic
// sizing and the auto-selected range.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "hosted/grid/auto_size.h"
#include "support/capture.h"
#include "support/com_testing.h"
#include "support/content_files.h"
#include "support/content_parts.h"
#include "support/grid_readers.h"
#include "support/loading_workpaper.h"
#include "support/temporary_folder.h"
#include "support/working_folder.h"

namespace {

namespace fs = std::filesystem;

// Loads contents into a LoadingWorkpaper and compares the result code, the settings the workpaper
// keeps and what the grid then reports. The same setting can live in both workpaper and grid, so
// several tests load twice into one workpaper, some changing one side by hand in between, to tell
// what is kept, put back or read afresh. Numbers in a content count from 0, while grid rows and
// columns count from 1 because 0 holds the labels. The expansion of outlines is checked against
// states worked out by hand and against a plain walk over the rows. Wide copies byte by byte, so
// it is right for ASCII text only.
std::u16string Wide(const std::string& text) { return std::u16string(text.begin(), text.end()); }

// Two columns and one row, with the given attributes and children of G.
std::u16string Small(std::u16string_view attributes, std::u16string_view children = u"<O/>") {
  // The attributes follow NC and NR in the same tag, so they must not repeat either: XML allows an
  // attribute only once per element.
  return ContentOf({.g = u"NC='2' NR='1' " + std::u16string(attributes),
                    .objects = children,
                    .cols = u"<C N='0'/><C N='1'/>",
                    .rows = u"<R N='0'/>"});
}

TEST(ContentText, AShortTextNotStartingWithMarkupNamesAFileOrURL) {
  const std::string path = ContentPath("tiny.xml");
  const std::string folder = path.substr(0, path.rfind('/'));
  const std::u16string kTiny =
      u"<G NC='1' NR='1'><O/><Cols><C N='0' D='Text'/></Cols><Rows><R N='0'/></Rows><Cells><CL R='0' C='0' V='tiny'/>"
      u"</Cells></G>";
  struct Case {
    const char* what;
    std::u16string text;
    HRESULT result;
  };
  // The 9 is the length of "/tiny.xml", so the run of slashes brings the name to exactly 499 or
  // 500 characters, and a run of slashes in a path counts as one. The folder's own path may take
  // at most 490 characters, or the unsigned subtraction wraps. The limit lies between the two: 499
  // characters are still opened as a file, 500 are parsed as XML. Text that is parsed but is no
  // XML and a file that is missing both end in E_POINTER.
  const Case cases[] = {
      {"a file name", Wide(path), S_OK},
      {"a file: URL", Wide("file://" + path), S_OK},
      {"a name of 499 characters", Wide(folder + std::string(499 - folder.size() - 9, '/') + "/tiny.xml"), S_OK},
      {"a name of 500 characters is parsed", Wide(folder + std::string(500 - folder.size() - 9, '/') + "/tiny.xml"),
       E_POINTER},
      {"a name after a blank is parsed", Wide(" " + path), E_POINTER},
      {"XML", kTiny, S_OK},
      {"XML after a line feed", u"\n" + kTiny, S_OK},
      {"XML after a tab", u"\t" + kTiny, S_OK},
      {"XML after a carriage return", u"\r" + kTiny, S_OK},
      {"XML after a letter is a name", u"x" + kTiny, E_POINTER},
      {"a missing file", u"missing-content.xml", E_POINTER},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    LoadingWorkpaper workpaper;
    DebugOutputCapture output;
    ASSERT_EQ(Hr{workpaper.Load(c.text)}, Hr{c.result});
    if (c.result == S_OK) {
      // Only tiny.xml and kTiny hold this cell text, so it shows that the content was really read,
      // by either road.
      EXPECT_EQ(CellText(workpaper.TheGrid(), 1, 1), u"tiny");
    }
  }
}

TEST(ContentText, AnUnmappedFirstCharacterIsAQuestionMarkSoAName) {
  const TemporaryFolder folder("content_text");
  // The file names are written as UTF-8 bytes, and the load below names the same characters in
  // UTF-16, the second one as a surrogate pair.
  fs::copy_file(ContentPath("tiny.xml"), folder.Path() / "\xc4\x81tiny.xml");  // U+0101
  fs::copy_file(ContentPath("tiny.xml"), folder.Path() / "\xf0\x9f\x98\x80tiny.xml");  // U+1F600
  // The names must be relative, so that the unmapped character is the first one the load looks at.
  // The question mark serves only to tell a name from markup: the file is found only if the
  // original characters are used to open it.
  const WorkingFolder inFolder(folder.Path());
  for (const std::u16string& name : {std::u16string(u"\u0101tiny.xml"), std::u16string(u"\U0001F600tiny.xml")}) {
    LoadingWorkpaper workpaper;
    EXPECT_EQ(Hr{workpaper.Load(name)}, Hr{S_OK}) << Narrow(name);
  }
}

TEST(ContentText, GIsTheFirstElementOfThatNameWhereverItStands) {
  LoadingWorkpaper workpaper;
  // Two G elements stand side by side, neither at the root. The FC of the first, 7, must win over
  // the 9 of the second.
  ASSERT_EQ(
      Hr{workpaper.Load(u"<Envelope><Meta/><Body>" + Small(u"FC='7'") + Small(u"FC='9'") + u"</Body></Envelope>")},
      Hr{S_OK});
  EXPECT_EQ(workpaper.FCValue(), 7);
}

TEST(ObjectDefinitions, NamesRunToTheFirstGapAndDefinitionsAccumulate) {
  LoadingWorkpaper workpaper;
  // Account has no M2, so reading stops after M1 and 'Lost' is never taken. An empty M0 ends the
  // names just as a missing one does, which leaves Gap with an empty list although it has an M1.
  ASSERT_EQ(
      Hr{workpaper.Load(Small(u"", u"<O><Account M0='Code' M1='Owner' M3='Lost'/><Empty/><Gap M0='' M1='x'/></O>"))},
      Hr{S_OK});
  // This is a reference to the workpaper's own map, so the checks after the second load see its
  // new state.
  const auto& definitions = workpaper.ObjectDefinitions();
  EXPECT_EQ(definitions.at(bstr_t(u"Account")), (std::vector<bstr_t>{bstr_t(u"Code"), bstr_t(u"Owner")}));
  EXPECT_TRUE(definitions.at(bstr_t(u"Empty")).empty());
  EXPECT_TRUE(definitions.at(bstr_t(u"Gap")).empty());

  ASSERT_EQ(Hr{workpaper.Load(Small(u"", u"<O><Empty M0='Now'/></O>"))}, Hr{S_OK});
  // A name that comes again gets its new list, while Account and Gap stay from the first load,
  // which keeps the size at 3.
  EXPECT_EQ(definitions.at(bstr_t(u"Empty")), (std::vector<bstr_t>{bstr_t(u"Now")}));
  EXPECT_EQ(definitions.count(bstr_t(u"Account")), 1U);
  EXPECT_EQ(definitions.size(), 3U);
}

TEST(GridAttributes, ReadOnlyOnceSetStaysAndEditingIsNeverGivenBack) {
  LoadingWorkpaper workpaper;
  IGridControl& grid = workpaper.TheGrid();
  ASSERT_EQ(Hr{workpaper.Load(Small(u"E='0'"))}, Hr{S_OK});
  EXPECT_EQ(workpaper.ReadOnly(), 1);
  EXPECT_EQ(grid.GetGridEditMode(), 0);

  // Editing is switched on again by hand, so that a 0 after the load proves that the load took it
  // away. E='1' does not lift the read-only state that is already set.
  grid.PutGridEditMode(2);
  ASSERT_EQ(Hr{workpaper.Load(Small(u"E='1'"))}, Hr{S_OK});
  EXPECT_EQ(workpaper.ReadOnly(), 1);
  EXPECT_EQ(grid.GetGridEditMode(), 0);

  workpaper.SetReadOnlyProperty(0);
  ASSERT_EQ(Hr{workpaper.Load(Small(u"E='1'"))}, Hr{S_OK});
  EXPECT_EQ(workpaper.ReadOnly(), 0);
  // Even with read-only cleared and E='1' the mode stays at the 0 left by the load before: a load
  // can take editing away but does not give it back.
  EXPECT_EQ(grid.GetGridEditMode(), 0);
  // With a blank ahead of the digit the value is not read as '0', so the workpaper does not become
  // read-only.
  ASSERT_EQ(Hr{workpaper.Load(Small(u"E=' 0'"))}, Hr{S_OK});
  EXPECT_EQ(workpaper.ReadOnly(), 0);
}

TEST(GridAttributes, LandscapeOnceSetStays) {
  LoadingWorkpaper workpaper;
  // Only a capital L counts. Once it has set 1, a later 'P' does not set it back.
  ASSERT_EQ(Hr{workpaper.Load(Small(u"O='l'"))}, Hr{S_OK});
  EXPECT_EQ(workpaper.PrintOrientation(), 0);
  ASSERT_EQ(Hr{workpaper.Load(Small(u"O='L'"))}, Hr{S_OK});
  EXPECT_EQ(workpaper.PrintOrientation(), 1);
  ASSERT_EQ(Hr{workpaper.Load(Small(u"O='P'"))}, Hr{S_OK});
  EXPECT_EQ(workpaper.PrintOrientation(), 1);
}

TEST(GridAttributes, DefaultAlignmentsGoToAllColumnsAndStayForLaterLoads) {
  LoadingWorkpaper workpaper;
  IGridControl& grid = workpaper.TheGrid();
  ASSERT_EQ(Hr{workpaper.Load(Small(u"FA='RightCenter'"))}, Hr{S_OK});
  // Column 0, the label column, is included: the defaults go to each of the grid's three columns,
  // not just to the two of the content.
  for (LONG col = 0; col < 3; ++col) {
    EXPECT_EQ(grid.GetGridColumnFixedAlignment(col), kAlignRightCenter) << col;
    EXPECT_EQ(grid.GetGridColumnAlignment(col), kAlignGeneral) << col;
  }
  // A number is taken as well as a name, here 1 for LeftCenter. This load gives no FA, so the
  // header alignment of the first load is applied again.
  ASSERT_EQ(Hr{workpaper.Load(Small(u"A='1'"))}, Hr{S_OK});
  EXPECT_EQ(workpaper.HeaderAlignment(), kAlignRightCenter);
  EXPECT_EQ(workpaper.DataAlignment(), kAlignLeftCenter);
  EXPECT_EQ(grid.GetGridColumnFixedAlignment(2), kAlignRightCenter);
  EXPECT_EQ(grid.GetGridColumnAlignment(2), kAlignLeftCenter);
}

TEST(GridAttributes, FormatFCAndOutlineComeBackWithALoadThatGivesNone) {
  LoadingWorkpaper workpaper;
  IGridControl& grid = workpaper.TheGrid();
  ASSERT_EQ(Hr{workpaper.Load(u"<G NC='1' NR='2' FC='3'><O/><FI BC='255'/><Cols><C N='0'/></Cols>"
                              u"<Rows><R N='0' L='1'/><R N='1'/></Rows></G>")},
            Hr{S_OK});
  EXPECT_EQ(grid.GetGridBackColor(), 255);
  EXPECT_EQ(grid.GetGridFCOption(), 3);
  EXPECT_EQ(grid.GetGridOutlineSetting(), 5);

  // The grid is cleared by hand first. Otherwise the values could simply have stayed there, and
  // the checks would not show that the load puts them back from the workpaper.
  grid.PutGridBackColor(0);
  grid.PutGridFCOption(0);
  grid.PutGridOutlineSetting(0);
  ASSERT_EQ(Hr{workpaper.Load(Small(u""))}, Hr{S_OK});
  EXPECT_EQ(grid.GetGridBackColor(), 255);
  EXPECT_EQ(grid.GetGridFCOption(), 3);
  EXPECT_EQ(grid.GetGridOutlineSetting(), 5);
  // The second content has no row with a level, yet the workpaper still counts as outlined.
  EXPECT_TRUE(workpaper.HasOutline());
}

TEST(GridAttributes, SZIsReadAfreshByEveryLoad) {
  LoadingWorkpaper workpaper;
  ASSERT_EQ(Hr{workpaper.Load(Small(u"SZ='0'"))}, Hr{S_OK});
  EXPECT_EQ(workpaper.ZeroFillSuppressed(), 0);
  // A text that is no number gives 1, and the 0 of the load before is not kept.
  ASSERT_EQ(Hr{workpaper.Load(Small(u"SZ='no'"))}, Hr{S_OK});
  EXPECT_EQ(workpaper.ZeroFillSuppressed(), 1);
}

TEST(GridAttributes, TheModelCountsAreTheElementCountsAndNCSizesTheGrid) {
  LoadingWorkpaper workpaper;
  // NC is read as a leading number: the blank and the plus sign are passed over and reading stops
  // at the x, which gives 5. The grid then has 5 + 1 columns and 3 + 1 rows, the one extra being
  // for labels, while the model counts the single C and the single R.
  ASSERT_EQ(Hr{workpaper.Load(u"<G NC=' +5xyz' NR='3'><O/><Cols><C N='0'/></Cols><Rows><R N='0'/></Rows></G>")},
            Hr{S_OK});
  EXPECT_EQ(workpaper.GetNumColumns(), 1);
  EXPECT_EQ(workpaper.GetNumRows(), 1);
  EXPECT_EQ(workpaper.TheGrid().GetGridColumnCount(), 6);
  EXPECT_EQ(workpaper.TheGrid().GetGridRowCount(), 4);
}

TEST(AutoSize, TheHeaderRowIsOneSizedLineTimesTheLargestLineCountOfEveryLoad) {
  LoadingWorkpaper workpaper;
  IGridControl& grid = workpaper.TheGrid();
  ASSERT_EQ(Hr{workpaper.Load(
                u"<G NC='1' NR='1'><O/><Cols><C N='0'><L>Two\nLines</L></C></Cols><Rows><R N='0'/></Rows></G>")},
            Hr{S_OK});
  // The grid sizes one line; the load makes it as many lines as the label has.
  EXPECT_EQ(grid.GetGridRowHeight(0), (kLineHeight + 6) * 2);
  ASSERT_EQ(Hr{workpaper.Load(Small(u""))}, Hr{S_OK});
  // The second content has no line break at all, but the row keeps the height of two lines,
  // because the line count only grows from load to load.
  EXPECT_EQ(grid.GetGridRowHeight(0), (kLineHeight + 6) * 2);
  EXPECT_EQ(grid.GetGridColumnWidth(1), 80);
}

TEST(AutoSize, AHeaderRowOfManyLinesIsOneSizedLineTimesItsLineCount) {
  // 100,000 line breaks: the grid sizes one line, so the row is 100,001 lines and no more.
  LoadingWorkpaper workpaper;
  const std::u16string label(100000, u'\n');
  ASSERT_EQ(Hr{workpaper.Load(u"<G NC='1' NR='1'><O/><Cols><C N='0'><L>" + label +
                              u"x</L></C></Cols>"
                              u"<Rows><R N='0'/></Rows></G>")},
            Hr{S_OK});
  // The count holds the breaks, and the row height uses one line more than that.
  EXPECT_EQ(workpaper.HeaderLineCount(), 100000);
  EXPECT_EQ(workpaper.TheGrid().GetGridRowHeight(0), (kLineHeight + 6) * 100001);
}

TEST(AutoSize, IsLeftOutWhenTheHostSwitchedItOff) {
  LoadingWorkpaper workpaper;
  // Must be set before the load, since the sizing is part of it. Height and width then keep the
  // grid's defaults.
  workpaper.SetEnableAutoSize(0);
  ASSERT_EQ(Hr{workpaper.Load(Small(u""))}, Hr{S_OK});
  EXPECT_EQ(workpaper.TheGrid().GetGridRowHeight(0), kGridDefaultRowHeight);
  EXPECT_EQ(workpaper.TheGrid().GetGridColumnWidth(1), kGridDefaultColumnWidth);
}

// Six rows in three groups: numbers 0 and 3 are parents at level 1, 1 and 4 their children at
// level 2, 2 and 5 stand at level 0. The grid rows are the numbers plus one.
class AutoSelect : public testing::Test {
 protected:
  HRESULT Load(std::u16string_view attributes) {
    return workpaper_.Load(ContentOf({.g = u"NC='3' NR='6' " + std::u16string(attributes),
                                      .cols = u"<C N='0'/><C N='1'/><C N='2'/>",
                                      .rows = u"<R N='0' L='1' SP='1'/><R N='1' L='2' S='1'/><R N='2'/>"
                                              u"<R N='3' L='1' SP='1'/><R N='4' L='2' S='1'/><R N='5'/>"}));
  }
  // Entry 0 is the header row, so row number n of the content stands at entry n + 1.
  std::vector<LONG> States() {
    std::vector<LONG> states;
    for (LONG row = 0; row < 7; ++row) states.push_back(workpaper_.TheGrid().GetGridRowOutlineState(row));
    return states;
  }
  Selection Selected() { return GridSelection(workpaper_.TheGrid()); }

  LoadingWorkpaper workpaper_;
};

constexpr LONG kE = 0;  // expanded
constexpr LONG kC = 2;  // collapsed

TEST_F(AutoSelect, OnlyASecondRowSelectsThatRowAndExpandsItsParents) {
  ASSERT_EQ(Hr{Load(u"AutoSelectRow2='4'")}, Hr{S_OK});
  // Without a first row the second one names the only row, number 4 at grid row 5, and without
  // columns the selection spans all three.
  EXPECT_EQ(Selected(), (Selection{5, 1, 5, 3}));
  // From grid row 5 at level 2 the walk goes up to row 4 at level 1 and ends at row 3, the first
  // at level 0, which is expanded too.
  EXPECT_EQ(States(), (std::vector<LONG>{kC, kC, kC, kE, kE, kE, kC}));
}

TEST_F(AutoSelect, AFirstColumnOnlySelectsAllRowsAndExpandsEveryParent) {
  ASSERT_EQ(Hr{Load(u"AutoSelectCol1='1'")}, Hr{S_OK});
  EXPECT_EQ(Selected(), (Selection{1, 2, 6, 2}));
  // Grid row 2 leads through row 1 up to the header row, and row 5 through 4 up to 3. Row 6 is
  // itself at level 0 and expands nothing, not even itself.
  EXPECT_EQ(States(), (std::vector<LONG>{kE, kE, kE, kE, kE, kE, kC}));
}

TEST_F(AutoSelect, ARangeOfRowsAndColumns) {
  ASSERT_EQ(Hr{Load(u"AutoSelectRow1='1' AutoSelectRow2='3' AutoSelectCol1='2' AutoSelectCol2='0'")}, Hr{S_OK});
  // The columns are given as 2 and then 0, and the selection puts them in order as grid columns 1
  // to 3.
  EXPECT_EQ(Selected(), (Selection{2, 1, 4, 3}));
  EXPECT_EQ(States(), (std::vector<LONG>{kE, kE, kE, kE, kE, kC, kC}));
}

TEST_F(AutoSelect, WithoutAValidRangeSelectsTheFirstCellAndExpandsNothing) {
  // One bad bound drops the whole range, even when the others are valid: row 1 is fine, but not
  // together with row -1 or column 7. The fixture's one workpaper takes all five loads in turn, so
  // nothing of a former range may show.
  for (const char16_t* attributes : {u"", u"AutoSelectRow1='9'", u"AutoSelectRow1='1' AutoSelectRow2='-1'",
                                     u"AutoSelectRow1='1' AutoSelectCol1='7'", u"AutoSelectCol2='12'"}) {
    SCOPED_TRACE(Narrow(attributes));
    ASSERT_EQ(Hr{Load(attributes)}, Hr{S_OK});
    EXPECT_EQ(Selected(), (Selection{1, 1, 1, 1}));
    EXPECT_EQ(States(), (std::vector<LONG>(7, kC)));
  }
}

// The walk of each selected row, one row at a time, as the expansion is defined.
std::vector<bool> ExpandedByWalking(const std::vector<SHORT>& levels, LONG firstRow, LONG lastRow) {
  std::vector<bool> expanded(levels.size());
  // Marks are only ever set and never cleared, so the order in which the selected rows are walked
  // does not change the result.
  for (LONG i = lastRow; i >= firstRow; --i) {
    SHORT last = 0;
    for (LONG j = i; j >= 0; --j) {
      const SHORT level = levels[static_cast<size_t>(j)];
      // A selected row at level 0 belongs to no group, so its walk ends before it marks anything.
      if (j == i && level == 0) break;
      // Above the start, only a row with a lower level than the last one marked is a parent. With
      // levels 0, 1, 2, 2 and a start at the last row, the other 2 is passed over, then the 1 and
      // the 0 are marked.
      if (j == i || level < last) {
        last = level;
        expanded[static_cast<size_t>(j)] = true;
      }
      // Only level 0 ends the walk. A negative level does not: after -1 the walk goes on and marks
      // a -2 further up, but it would stop at a 0 without marking it.
      if (level == 0) break;
    }
  }
  return expanded;
}

TEST(AutoSelectOutline, ExpandsWhatWalkingEachSelectedRowUpwardsExpands) {
  // Levels from -2 to 4 in a fixed pseudo-random order, so groups, gaps and negative levels
  // meet in every combination.
  constexpr LONG kRows = 300;
  // With this entry the index into levels is the grid row, and its level 0 stands for the top of
  // the outline.
  std::vector<SHORT> levels{0};  // the header row
  std::u16string rows;
  unsigned seed = 12345;
  for (LONG n = 0; n < kRows; ++n) {
    seed = seed * 1103515245 + 12345;
    // The remainder is 0 to 6, so the level is -2 to 4. The cast to int must come before the
    // subtraction, which would wrap in unsigned arithmetic. The first draw gives 54236, a multiple
    // of 7, so row number 0 has level -2.
    const SHORT level = static_cast<SHORT>(static_cast<int>((seed >> 16) % 7) - 2);
    levels.push_back(level);
    rows += u"<R N='" + Wide(std::to_string(n)) + u"' L='" + Wide(std::to_string(level)) + u"'/>";
  }
  // The attributes hold row numbers and the two fields the matching grid rows, one higher: 40 to
  // 199 becomes 41 to 200. A column alone selects all rows.
  struct Range {
    const char* attributes;
    LONG firstRow, lastRow;
  };
  const Range ranges[] = {
      {"AutoSelectCol1='0'", 1, kRows},
      {"AutoSelectRow1='40' AutoSelectRow2='199'", 41, 200},
      {"AutoSelectRow1='250'", 251, 251},
  };
  for (const Range& range : ranges) {
    SCOPED_TRACE(range.attributes);
    // A new workpaper for each range, so that no expansion carries over from the one before.
    LoadingWorkpaper workpaper;
    ASSERT_EQ(Hr{workpaper.Load(u"<G NC='1' NR='" + Wide(std::to_string(kRows)) + u"' " + Wide(range.attributes) +
                                u"><O/><Cols><C N='0'/></Cols><Rows>" + rows + u"</Rows></G>")},
              Hr{S_OK});
    const std::vector<bool> expanded = ExpandedByWalking(levels, range.firstRow, range.lastRow);
    // Runs from the header row to the last data row, 301 in all, so rows that must stay collapsed
    // are checked too.
    for (LONG row = 0; row <= kRows; ++row) {
      EXPECT_EQ(workpaper.TheGrid().GetGridRowOutlineState(row), expanded[static_cast<size_t>(row)] ? kE : kC)
          << "row " << row;
    }
  }
}

// "." for a shown grid row, "h" for a hidden one, from the first data row on.
std::string ShownRows(IGridControl& grid) {
  std::string rows;
  // Starts at 1 to leave out the header row, which the callers check by itself where it matters.
  for (LONG row = 1; row < grid.GetGridRowCount(); ++row) rows += grid.GetGridRowHidden(row) ? 'h' : '.';
  return rows;
}

// The header row stands above the outline: a first data row at level 1 is a group's own row
// and stays shown with the current cell on it; only the groups' children are collapsed.
TEST(LoadOutline, AFirstDataRowWithALevelStaysShown) {
  LoadingWorkpaper workpaper;
  ASSERT_EQ(Hr{workpaper.Load(ContentFile("outline_first_row.xml"))}, Hr{S_OK});
  IGridControl& grid = workpaper.TheGrid();
  EXPECT_EQ(ShownRows(grid), ".h.h");
  EXPECT_EQ(GridSelection(grid), (Selection{1, 1, 1, 1}));
  // ShownRows does not cover the header row, so it gets a check of its own.
  EXPECT_EQ(grid.GetGridRowHidden(0), VARIANT_FALSE);
}

// What one workpaper set on the grid's rows and columns is gone in the next: nothing stays
// hidden, grouped or offered.
TEST(LoadOutline, ALoadStartsFromRowsAndColumnsAsAFreshGridHasThem) {
  LoadingWorkpaper workpaper;
  IGridControl& grid = workpaper.TheGrid();
  ASSERT_EQ(Hr{workpaper.Load(ContentFile("outlined_group.xml"))}, Hr{S_OK});
  // These asserts make sure that the first load really set hidden rows, a list and a mask. Without
  // them the checks after the second load could pass on a grid that never had any.
  ASSERT_EQ(ShownRows(grid), ".hhh");
  ASSERT_EQ(grid.GetGridColumnComboList(1), u"#1;Open|#2;Closed");
  ASSERT_EQ(grid.GetGridColumnEditMask(2), u"99/99/9999");
  // Hidden by hand and not by a content, so the next load has to undo changes made to the grid
  // from outside as well.
  grid.PutGridColumnHidden(2, VARIANT_TRUE);

  ASSERT_EQ(Hr{workpaper.Load(ContentFile("flat.xml"))}, Hr{S_OK});
  EXPECT_EQ(ShownRows(grid), "....");
  EXPECT_EQ(GridSelection(grid), (Selection{3, 1, 3, 2}));
  for (LONG row = 0; row < grid.GetGridRowCount(); ++row) EXPECT_EQ(grid.GetGridRowOutlineLevel(row), 0) << row;
  // Column 0 is included, so the label column too must be shown and have neither list nor mask.
  for (LONG col = 0; col < grid.GetGridColumnCount(); ++col) {
    EXPECT_EQ(grid.GetGridColumnHidden(col), VARIANT_FALSE) << col;
    EXPECT_EQ(grid.GetGridColumnComboList(col), u"") << col;
    EXPECT_EQ(grid.GetGridColumnEditMask(col), u"") << col;
  }
}

}  // namespace
