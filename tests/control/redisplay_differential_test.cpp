// The redisplay after an edit shows only what the edit can have changed: random workpapers and
// random sequences of edits run on two controls, one redisplaying every cell at every step, and
// after every step both grids show the same in every cell and ChangedContent hands out the same.
#include <gtest/gtest.h>

#include <fstream>
#include <random>
#include <string>
#include <vector>

#include "support/activated_control.h"
#include "support/com_testing.h"
#include "support/locale_override.h"
#include "support/path_bstr.h"
#include "support/temporary_folder.h"

namespace {

// Builds small random workpapers as XML, loads the same one into two controls, applies the same
// edit to both and compares what they show as lists of strings. RandomContent is the single source
// of chance: it makes the XML first and then goes on to supply the position, value and kind of
// edit for each step. RedisplayRoads owns the pair of controls, and its Both runs a step on one
// and then the other, takes a Snapshot of each and reports the first entry that differs. A second
// test uses fixed content that is large instead of random.
constexpr LONG kSettings[] = {GridSettingAlignment, GridSettingAlignmentB, GridSettingCheckState, GridSettingBackColor,
                              GridSettingForeColor};
// Type() draws an index from 0 to 6 into this table, so its bounds have to change together with
// the number of names here.
const char16_t* const kTypes[] = {u"Numeric", u"Calc", u"Text", u"Enum", u"Date", u"CheckBox", u"Formula"};

// A workpaper of a few rows and columns with formulas of every form: from columns, rows and
// cells, in both directions of SUM, lower-case ones, chains, outline rows with totals, formats.
class RandomContent final {
 public:
  // The size is drawn before anything else because Row() and Col() take their limits from it. All
  // later draws come from the same engine, so one draw added or removed anywhere changes what a
  // given seed produces from there on.
  explicit RandomContent(uint32_t seed) : random_(seed) {
    rows_ = Pick(3, 9);
    cols_ = Pick(2, 6);
  }

  // Each call draws afresh and so gives another workpaper; the caller keeps the string to load
  // both controls from it and to print it on failure.
  std::u16string Xml() {
    std::u16string xml =
        u"<G NC=\"" + Number(cols_) + u"\" NR=\"" + Number(rows_) + u"\" SZ=\"" + Number(Pick(0, 1)) + u"\"><O/><Cols>";
    for (LONG c = 0; c < cols_; ++c) {
      xml += u"<C N=\"" + Number(c) + u"\" D=\"" + Type() + u"\" DE=\"" + Number(Pick(0, 3)) + u"\"";
      // The argument of Formula says who owns the formula: 0 a column, 1 a row, 2 a cell. It
      // decides which form of SUM is written.
      if (Chance(4)) xml += u" M=\"" + Formula(0) + u"\"";
      if (Chance(5)) xml += u" A=\"" + Number(Pick(0, 9)) + u"\"";
      xml += u"><L>c" + Number(c) + u"</L>";
      if (Chance(5)) xml += u"<FI FC=\"255\"/>";
      xml += u"<CI V=\"1\">One</CI><CI V=\"2\">Two</CI></C>";
    }
    xml += u"</Cols><Rows>";
    for (LONG r = 0; r < rows_; ++r) {
      // About half the rows are at level 0 and half at level 1. SP and CS go only on level 0 rows,
      // S only on level 1 rows.
      const LONG level = Chance(2) ? 0 : 1;
      xml += u"<R N=\"" + Number(r) + u"\" L=\"" + Number(level) + u"\"";
      if (level == 0 && Chance(2)) xml += u" SP=\"1\"";
      if (level == 0 && Chance(2)) xml += u" CS=\"1\"";
      if (level == 1 && Chance(3, 4)) xml += u" S=\"1\"";
      if (Chance(6)) xml += u" M=\"" + Formula(1) + u"\"";
      xml += u"><L>r" + Number(r) + u"</L></R>";
    }
    xml += u"</Rows><Cells>";
    for (LONG r = 0; r < rows_; ++r) {
      for (LONG c = 0; c < cols_; ++c) {
        // About one cell in five gets no CL element at all, so cells missing from the XML are
        // covered as well.
        if (Chance(5)) continue;
        xml += u"<CL R=\"" + Number(r) + u"\" C=\"" + Number(c) + u"\"";
        // Value and formula are drawn independently: a cell may have both, one of them or neither.
        if (Chance(3)) xml += u" V=\"" + Value() + u"\"";
        if (Chance(3)) xml += u" M=\"" + Formula(2) + u"\"";
        if (Chance(8)) xml += u" D=\"" + Type() + u"\"";
        xml += u"/>";
      }
    }
    return xml + u"</Cells></G>";
  }

  LONG Rows() const { return rows_; }
  LONG Cols() const { return cols_; }
  LONG Pick(LONG low, LONG high) { return std::uniform_int_distribution<LONG>(low, high)(random_); }
  // With one argument the chance is one in that number, with two it is the first out of the
  // second: Chance(5) holds for one draw in five, Chance(3, 4) for three in four.
  bool Chance(LONG in, LONG of = 0) { return of ? Pick(1, of) <= in : Pick(1, in) == 1; }
  std::u16string Value() {
    switch (Pick(0, 4)) {
      case 0:
        return u"";
      case 1:
        return u"1";
      case 2:
        return u"0";
      default:
        // The fraction is written without a leading zero, so 12 and 5 give "12.5" and not "12.05".
        // Cases 3 and 4 both land here, which makes two values in five decimals.
        return Number(Pick(-50, 500)) + u"." + Number(Pick(0, 99));
    }
  }

 private:
  static std::u16string Number(LONG n) {
    std::u16string text;
    for (char c : std::to_string(n)) text += static_cast<char16_t>(c);
    return text;
  }
  std::u16string Type() { return kTypes[Pick(0, 6)]; }
  std::u16string Row() { return Number(Pick(0, rows_ - 1)); }
  std::u16string Col() { return Number(Pick(0, cols_ - 1)); }
  // One operand: a reference, a SUM in the origin's direction(s), a number or a group.
  std::u16string Operand(LONG origin, int depth) {
    // Only a cell's SUM names its direction, since a column's or row's formula has just one. With
    // start 1 and end 3 a cell gets SUM(C1:3) or SUM(R1:3), a column or row SUM(1:3).
    std::u16string sum = origin == 2 ? (Chance(2) ? u"SUM(C" : u"SUM(R") : u"SUM(";
    // Leaving out case 5 once depth is 2 is what ends the recursion: a group may hold a group, but
    // that inner one holds no further group.
    switch (Pick(0, depth > 1 ? 4 : 5)) {
      case 0:
        // Both indexes come from the whole workpaper, so a formula may refer to its own cell or
        // close a circle with others.
        return u"CELL(" + Row() + u"," + Col() + u")";
      case 1:
        return u"ROW(" + Row() + u")";
      case 2:
        return u"COL(" + Col() + u")";
      case 3: {
        // The ends are drawn separately and not sorted or clipped: SUM(2:0) runs backwards, and an
        // end of 4 lies outside a workpaper of two columns.
        const LONG start = Pick(0, 2);
        return sum + Number(start) + u":" + Number(Pick(0, 4)) + u")";
      }
      case 4:
        return Number(Pick(1, 9));
      default:
        return u"(" + Expression(origin, depth + 1) + u")";
    }
  }
  std::u16string Expression(LONG origin, int depth) {
    // One operand, then another for as long as a coin keeps falling the same way; half the
    // expressions stop at the first.
    std::u16string text = Operand(origin, depth);
    while (Chance(2)) text += std::u16string(1, u"*+-/"[Pick(0, 3)]) + Operand(origin, depth);
    return text;
  }
  std::u16string Formula(LONG origin) {
    std::u16string text = Chance(8) ? u"CLEAR" : Expression(origin, 0);
    if (Chance(4)) {
      // Only A to Z are shifted, digits and signs stay: CELL(1,0) becomes cell(1,0).
      for (char16_t& ch : text) ch = ch >= u'A' && ch <= u'Z' ? static_cast<char16_t>(ch - u'A' + u'a') : ch;
    }
    return text;
  }

  std::mt19937 random_;
  LONG rows_;
  LONG cols_;
};

// Everything a user sees of the grid, cell by cell, and ChangedContent's text.
std::vector<std::u16string> Snapshot(const ActivatedControl& control) {
  GridControl& grid = *control.Grid();
  std::vector<std::u16string> state;
  const LONG rows = grid.GetGridRowCount();
  const LONG cols = grid.GetGridColumnCount();
  for (LONG r = 0; r < rows; ++r) {
    // Row state goes in ahead of the row's cells, so a row hidden in only one grid is reported as
    // such before its cells are compared.
    state.push_back(u"row " + VarStrFromI4(r) + u" hidden " + VarStrFromI4(grid.GetGridRowHidden(r)) + u" state " +
                    VarStrFromI4(grid.GetGridRowOutlineState(r)));
    for (LONG c = 0; c < cols; ++c) {
      std::u16string cell =
          VarStrFromI4(r) + u"," + VarStrFromI4(c) + u" \"" + grid.GetGridCellText(r, c).str() + u"\"";
      for (LONG setting : kSettings) {
        const variant_t value =
            grid.GetGridCellProperty(setting, variant_t(static_cast<int>(r)), variant_t(static_cast<int>(c)));
        cell += u" " + value.ToBstr().str();
      }
      state.push_back(cell);
    }
  }
  for (LONG c = 0; c < cols; ++c)
    state.push_back(u"col " + VarStrFromI4(c) + u" hidden " + VarStrFromI4(grid.GetGridColumnHidden(c)));
  // The changed content is the last entry, so a difference in the grid is reported ahead of one in
  // this text.
  variant_t changed;
  EXPECT_EQ(control->get_ChangedContent(8, &changed), S_OK);
  state.push_back(changed.ToBstr().str());
  return state;
}

// Two controls on the same content: one redisplays every cell at every step.
class RedisplayRoads {
 public:
  explicit RedisplayRoads(const std::u16string& content) {
    // Set before Load, so that the load itself already runs with the setting. The other control
    // keeps its default.
    full_.Object().SetIncrementalRedisplay(false);
    // EXPECT and not ASSERT, because ASSERT returns from the function and a constructor does not
    // allow that.
    for (ActivatedControl* control : {&changes_, &full_}) EXPECT_EQ(control->Load(content), S_OK);
  }

  // Does the same to both and answers whether both now show the same.
  template <class Step>
  testing::AssertionResult Both(const Step& step) {
    // The step runs twice, so it must not draw random numbers or keep state from the first run.
    step(changes_);
    step(full_);
    const std::vector<std::u16string> shown = Snapshot(changes_);
    const std::vector<std::u16string> expected = Snapshot(full_);
    // Comparing goes as far as the shorter list. If one grid has an extra row, the entry for that
    // row meets the other's "col 0" entry and is reported here; the size check below catches lists
    // that agree up to the end of the shorter.
    for (size_t i = 0; i < std::min(shown.size(), expected.size()); ++i) {
      if (shown[i] != expected[i]) {
        return testing::AssertionFailure()
               << "shows " << Narrow(shown[i]) << "\n  where every cell redisplayed shows " << Narrow(expected[i]);
      }
    }
    if (shown.size() != expected.size()) return testing::AssertionFailure() << "grids of other sizes";
    return testing::AssertionSuccess();
  }

 private:
  ActivatedControl changes_;
  ActivatedControl full_;
};

// The grid as the host gets it: through TheGrid.
ComPtr<GridControl> TheGrid(const ActivatedControl& control) {
  ComPtr<IDispatch> grid;
  EXPECT_EQ(control->get_TheGrid(grid.put()), S_OK);
  return GridControl::FromUnknown(grid.get());
}

TEST(RedisplayOfChanges, ShowsWhatRedisplayingEveryCellShows) {
  const TemporaryFolder folder("redisplay");
  const std::filesystem::path csv = folder.Path() / "import.csv";
  for (uint32_t seed = 1; seed <= 300; ++seed) {
    RandomContent content(seed);
    const std::u16string xml = content.Xml();
    RedisplayRoads roads(xml);
    std::string done;
    for (int step = 0; step < 25; ++step) {
      // Grid positions count from 1 where the XML counts from 0: the rows N="0" to N="8" of a
      // nine-row workpaper are 1 to 9 here.
      const LONG row = content.Pick(1, content.Rows());
      const LONG col = content.Pick(1, content.Cols());
      // Clipped to the workpaper: from row 4 of 5 an extent of 2 would reach 6 and becomes 5. An
      // extent of 0 leaves a single row.
      const LONG row2 = std::min(content.Rows(), row + content.Pick(0, 2));
      const LONG col2 = std::min(content.Cols(), col + content.Pick(0, 2));
      const std::u16string typed = content.Value();
      // One coin for two actions: a flag of the CSV import, and setting or clearing in
      // SetReadOnly.
      const VARIANT_BOOL over = content.Chance(2) ? VARIANT_TRUE : VARIANT_FALSE;
      // Written anew at every step, whatever the action. The temporary stream closes at the end of
      // the statement, so the import reads a complete file.
      std::ofstream(csv) << Narrow(content.Value()) << "," << Narrow(content.Value()) << "\n"
                         << Narrow(content.Value()) << ",x\n";
      const LONG action = content.Pick(0, 13);
      const SHORT level = static_cast<SHORT>(content.Pick(0, 1));
      // Noted before the step runs, so the list in a failure message ends with the step that
      // failed: " 3@2,1" is action 3 at row 2, column 1.
      done += " " + std::to_string(action) + "@" + std::to_string(row) + "," + std::to_string(col);
      // Everything random was drawn above; a draw in here would give the two controls different
      // edits.
      const auto act = [&](ActivatedControl& control) {
        switch (action) {
          case 0:
          case 1:
          case 2:
            control.User().TypeIntoCell(row, col, typed);
            break;
          case 3:
            control.User().SelectRange(row, col, row2, col2);
            control.User().PressKey(VK_DELETE);
            break;
          case 4:
            control.User().ClickOutlineNode(row);
            break;
          case 5:
            TheGrid(control)->GridOutline(level);
            break;
          case 6:
            TheGrid(control)->PutGridCellText(row, col, bstr_t(u"host"));
            break;
          case 7:
            control.User().ToggleCheckBox(row, col);
            break;
          case 8:
            control->CutCell(row, col, row2, col2);
            // The target starts at the last row of the range just cut, so it overlaps the source:
            // rows 2 to 4 are pasted from row 4 on.
            control->PasteCell(row2, col);
            break;
          case 9:
            control->ClearOverride(row, col, row2, col2);
            break;
          case 10: {
            // The braces end the override with the case, so the snapshots are taken without it.
            const LocaleOverride comma(u',');
            control.User().TypeIntoCell(row, col, typed);
            break;
          }
          case 11:
            control->ImportFromCSV(PathBstr(csv.string()).raw(), over, VARIANT_FALSE, row, col);
            break;
          case 12:
            control->SetReadOnly(over ? 1 : 0, row, col, row2, col2);
            break;
          default:
            // The roads make other grid calls, so what a failure leaves differs; the redisplay
            // after it must show the same again.
            control.Grid()->FailCall("PutGridCellText", E_FAIL, 2);
            control.User().TypeIntoCell(row, col, typed);
            // Cleared ahead of the recalculation, which would otherwise run into a fault that the
            // typing did not use up.
            control.Grid()->ClearFaults();
            control.Object().Recalculate(-1);
            break;
        }
      };
      // Stops at the first difference, since later steps would start from unequal grids. Seed,
      // steps and XML together are what is needed to repeat it.
      ASSERT_TRUE(roads.Both(act)) << "seed " << seed << ", steps" << done << "\n" << Narrow(xml);
    }
  }
}

// Past some thousands of cells that read others, the index is built on a thread of its own
// beside the load's display, from the cells as they are shown; some formulas are in lower case,
// which that display upper-cases. Column 1 doubles column 0, column 2 adds both.
TEST(RedisplayOfChanges, LargeWorkpaperShowsWhatRedisplayingEveryCellShows) {
  // Two formula cells in each row make 9000 cells that read others.
  constexpr LONG kRows = 4500;
  std::u16string xml = u"<G NC=\"3\" NR=\"" + VarStrFromI4(kRows) + u"\"><O/><Cols>";
  for (LONG c = 0; c < 3; ++c) xml += u"<C N=\"" + VarStrFromI4(c) + u"\" D=\"Numeric\" DE=\"2\"><L>c</L></C>";
  xml += u"</Cols><Rows>";
  for (LONG r = 0; r < kRows; ++r) xml += u"<R N=\"" + VarStrFromI4(r) + u"\"><L>r</L></R>";
  xml += u"</Rows><Cells>";
  for (LONG r = 0; r < kRows; ++r) {
    const std::u16string row = VarStrFromI4(r);
    // Rows 0, 7, 14 and so on get the lower-case form, in column 1 only; column 2 stays in upper
    // case.
    const std::u16string cell = r % 7 == 0 ? u"cell(" : u"CELL(";
    // Row 100 holds 3.25 here, so column 1 shows 6.5 and column 2 shows 9.75.
    xml += u"<CL R=\"" + row + u"\" C=\"0\" V=\"" + VarStrFromI4(r % 97) + u".25\"/>";
    xml += u"<CL R=\"" + row + u"\" C=\"1\" M=\"" + cell + row + u",0)*2\"/>";
    xml += u"<CL R=\"" + row + u"\" C=\"2\" M=\"CELL(" + row + u",1)+CELL(" + row + u",0)\"/>";
  }
  xml += u"</Cells></G>";
  RedisplayRoads roads(xml);
  // First and last row and two between. Rows 1 and 2801 are 0 and 2800 in the XML, both multiples
  // of 7, so their formula is a lower-case one. Typing 3.5 makes the row 3.5, 7 and 10.5.
  for (const LONG row : {1, 700, 2801, 4500}) {
    ASSERT_TRUE(roads.Both([&](ActivatedControl& control) { control.User().TypeIntoCell(row, 1, u"3.5"); }))
        << "typed into row " << row;
  }
}

}  // namespace
