// The redisplay shares formula results and the texts of stored numbers within one Recalculate;
// every shown text must still be what the uncached display gives. Random sheets are built twice
// from one seed: one is shown by Recalculate, the other cell by cell through Cell::Display
// without a cache, in store order.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "model/number_text_cache.h"
#include "platform/com/fast_paths.h"
#include "support/display_fixture.h"
#include "support/locale_override.h"

namespace {

std::u16string Number(LONG n) { return VarStrFromI4(n); }

// A random sheet: columns and rows with formulas, types and decimals, outline rows, and cells
// with values and formulas of every sort, upper and lower case, right and wrong.
class RandomSheet {
 public:
  explicit RandomSheet(uint32_t seed) : random_(seed) {
    rows_ = Pick(2, 9);
    cols_ = Pick(1, 6);
  }
  LONG Rows() const { return rows_; }
  LONG Columns() const { return cols_; }

  void Build(DisplayPaper& paper) {
    for (LONG c = 0; c < cols_; ++c) {
      std::u16string xml = u"<C N='" + Number(c) + u"' DE='" + Number(Pick(0, 3)) + u"'";
      if (Chance(0.3)) xml += u" D='" + std::u16string(Pick(0, 1) ? u"Calc" : u"Text") + u"'";
      if (Chance(0.3)) xml += u" M='" + Formula(0) + u"'";
      paper.AddColumn(xml + u"/>");
    }
    // Rows in a shuffled grid order, so that store order is not model order.
    std::vector<LONG> numbers(static_cast<size_t>(rows_));
    for (LONG r = 0; r < rows_; ++r) numbers[static_cast<size_t>(r)] = r;
    std::shuffle(numbers.begin(), numbers.end(), random_);
    std::vector<Row*> rows;
    for (LONG number : numbers) {
      std::u16string xml = u"<R N='" + Number(number) + u"'";
      if (Chance(0.2)) xml += u" M='" + Formula(1) + u"'";
      if (Chance(0.2)) xml += u" DE='" + Number(Pick(0, 2)) + u"'";
      if (Chance(0.25)) xml += u" SP='1'";
      if (Chance(0.25)) xml += u" CS='1'";
      if (Chance(0.3)) xml += u" S='1'";
      Row& row = paper.AddRow(xml + u"/>");
      if (!rows.empty() && Chance(0.7))
        row.SetOutlineParent(rows[static_cast<size_t>(Pick(0, static_cast<LONG>(rows.size()) - 1))]);
      if (Chance(0.5)) paper.TheGrid().PutGridRowOutlineState(row.GetGridRow(), 2);
      rows.push_back(&row);
    }
    for (LONG r = 0; r < rows_; ++r) {
      for (LONG c = 0; c < cols_; ++c) {
        if (Chance(0.25)) continue;
        Cell& cell = paper.InsertAt(r, c);
        if (Chance(0.5)) cell.SetFormula(bstr_t(Formula(2)));
        if (Chance(0.3)) cell.SetNumber(Pick(-2000, 2000) / 4.0, false);
        if (Chance(0.3)) cell.SetCalcValue(Pick(-50, 50), false);
        if (Chance(0.1)) cell.SetNull(true);
        if (Chance(0.1)) cell.SetDirty(true);
      }
    }
  }

 private:
  LONG Pick(LONG low, LONG high) { return std::uniform_int_distribution<LONG>(low, high)(random_); }
  bool Chance(double p) { return std::bernoulli_distribution(p)(random_); }

  // A reference number: mostly inside the sheet, sometimes one beyond.
  std::u16string Index(LONG count) { return Number(Pick(0, count)); }

  std::u16string Formula(int origin) {
    switch (Pick(0, 12)) {
      case 0:
        return Chance(0.5) ? u"clear" : u"CLEAR";
      case 1:
        return u"";
      default:
        return Expression(origin, 0);
    }
  }

  std::u16string Expression(int origin, int depth) {
    std::u16string text = Operand(origin, depth);
    if (depth < 3 && Chance(0.5)) {
      static constexpr char16_t kOperators[] = u"*+-/";
      text += Chance(0.15) ? u" " : u"";
      text += kOperators[Pick(0, 3)];
      text += Chance(0.15) ? u" " : u"";
      text += Expression(origin, depth + 1);
    }
    return text;
  }

  std::u16string Operand(int origin, int depth) {
    switch (Pick(0, 13)) {
      case 0:
        return Number(Pick(0, 20));
      case 1:
        return u"2.5";
      case 2:
        return u"-3";
      case 3:
        return depth < 3 ? u"(" + Expression(origin, depth + 1) + u")" : u"7";
      case 4:
      case 5:
        return u"ROW(" + Index(rows_) + u")";
      case 6:
        return u"COL(" + Index(cols_) + u")";
      case 7:
      case 8:
        return u"CELL(" + Index(rows_) + u"," + Index(cols_) + u")";
      case 9:
        return Sum(origin);
      case 10:
        return u"row(" + Index(rows_) + u")";
      case 11:
        return u"cell(" + Index(rows_) + u"," + Index(cols_) + u")";
      case 12:
        return origin == 2 ? u"sum(" + std::u16string(Chance(0.5) ? u"c" : u"r") + u"0:2)" : u"Sum(0:1)";
      default:
        return Chance(0.5) ? u"x(1)" : u"ROWS(1)";
    }
  }

  std::u16string Sum(int origin) {
    std::u16string direction;
    if (origin == 2) direction = Chance(0.5) ? u"C" : u"R";
    const LONG bound = direction == u"R" || origin == 1 ? rows_ : cols_;
    const LONG start = Pick(0, bound);
    return u"SUM(" + direction + Number(start) + u":" + Number(Pick(0, bound - start + 1)) + u")";
  }

  std::mt19937 random_;
  LONG rows_;
  LONG cols_;
};

// Everything the two displays wrote, cell by cell over the whole grid.
std::vector<std::u16string> GridTexts(DisplayPaper& paper) {
  IGridControl& grid = paper.TheGrid();
  std::vector<std::u16string> texts;
  for (LONG r = 0; r < grid.GetGridRowCount(); ++r) {
    for (LONG c = 0; c < grid.GetGridColumnCount(); ++c) texts.push_back(grid.GetGridCellText(r, c).str());
  }
  return texts;
}

// Recalculate without the cache: the cells of one grid row, or all for -1, in store order.
void DisplayUncached(DisplayPaper& paper, LONG gridRow) {
  for (Cell& cell : paper.Cells()) {
    if (gridRow == -1 || cell.GetGridRow() == gridRow) cell.Display(paper.TheGrid());
  }
}

std::string Describe(DisplayPaper& paper) {
  std::string text;
  for (const Cell& cell : paper.Cells()) {
    text += "(" + std::to_string(cell.GetGXRow()) + "," + std::to_string(cell.GetGXCol()) + ") " +
            Ascii(cell.GetFormula().view()) + "\n";
  }
  return text;
}

TEST(CachedRedisplay, ShowsWhatTheUncachedDisplayShowsOnRandomSheets) {
  for (uint32_t seed = 1; seed <= 1500; ++seed) {
    RandomSheet shape(seed);
    DisplayPaper cached(shape.Rows(), shape.Columns());
    DisplayPaper uncached(shape.Rows(), shape.Columns());
    RandomSheet(seed).Build(cached);
    RandomSheet(seed).Build(uncached);
    const std::string before = Describe(cached);
    // One grid row first, then all cells twice; the last round meets every displayed formula
    // upper-cased.
    const LONG gridRow = static_cast<LONG>(seed % static_cast<uint32_t>(shape.Rows())) + 1;
    for (LONG round : {gridRow, LONG{-1}, LONG{-1}}) {
      cached.Recalculate(round);
      DisplayUncached(uncached, round);
      ASSERT_EQ(GridTexts(cached), GridTexts(uncached)) << "seed " << seed << " round " << round << "\n" << before;
      ASSERT_EQ(Describe(cached), Describe(uncached)) << "seed " << seed;
    }
  }
}

// Longer than any native recursion would go under the sanitizers.
constexpr LONG kLong = 1100;

// One column of `length` rows whose formulas the test gives; 0 decimals.
class LongSheet : public testing::Test {
 protected:
  void Make(LONG length) {
    cached_ = std::make_unique<DisplayPaper>(length, 1);
    uncached_ = std::make_unique<DisplayPaper>(length, 1);
    for (DisplayPaper* paper : {cached_.get(), uncached_.get()}) {
      paper->AddPlainColumns(1);
      paper->AddPlainRows(length);
    }
  }
  void SetFormula(LONG row, const std::u16string& formula) {
    for (DisplayPaper* paper : {cached_.get(), uncached_.get()}) paper->InsertAt(row, 0).SetFormula(bstr_t(formula));
  }
  std::u16string Cached(LONG row) { return cached_->Shown(*cached_->FindCellByGXLoc(row, 0)); }
  std::u16string Shown(LONG value) { return cached_->FindCellByGXLoc(0, 0)->FormatNumber(value).str(); }
  // The uncached display of one cell; the formulas are upper case, so order plays no part.
  std::u16string Uncached(LONG row) {
    Cell& cell = *uncached_->FindCellByGXLoc(row, 0);
    cell.Display(uncached_->TheGrid());
    return uncached_->Shown(cell);
  }
  std::unique_ptr<DisplayPaper> cached_;
  std::unique_ptr<DisplayPaper> uncached_;
};

// Row k holds ROW(k - 1)+1: a running balance, displayed from the top.
TEST_F(LongSheet, AChainDownTheStoreShowsItsValues) {
  const LONG length = kLong;
  Make(length);
  SetFormula(0, u"1");
  for (LONG k = 1; k < length; ++k) SetFormula(k, u"ROW(" + Number(k - 1) + u")+1");
  cached_->Recalculate(-1);
  for (LONG k = 0; k < length; ++k) ASSERT_EQ(Cached(k), Shown(k + 1)) << k;
  for (LONG k : {LONG{0}, LONG{1001}, LONG{1002}, length - 1}) EXPECT_EQ(Cached(k), Uncached(k)) << k;
}

// Row k holds ROW(k + 1)+1, so the first row displayed walks the whole chain.
TEST_F(LongSheet, AChainUpTheStoreShowsItsValues) {
  const LONG length = 2 * kLong;
  Make(length);
  for (LONG k = 0; k + 1 < length; ++k) SetFormula(k, u"ROW(" + Number(k + 1) + u")+1");
  SetFormula(length - 1, u"1");
  cached_->Recalculate(-1);
  for (LONG k = 0; k < length; ++k) ASSERT_EQ(Cached(k), Shown(length - k)) << k;
  for (LONG k : {LONG{0}, kLong, length - 1}) EXPECT_EQ(Cached(k), Uncached(k)) << k;
}

// A formula that nests deeply in its own text has its value, and so does every cell that
// refers to it.
TEST_F(LongSheet, OneFormulaNestingDeeplyItself) {
  auto nested = [](LONG depth) { return std::u16string(depth, u'(') + u"5" + std::u16string(depth, u')'); };
  Make(4);
  SetFormula(0, nested(20000));
  SetFormula(1, u"ROW(0)+1");
  SetFormula(2, u"ROW(1)+" + nested(kLong));
  SetFormula(3, u"ROW(0)+ROW(2)");
  cached_->Recalculate(-1);
  EXPECT_EQ(Cached(0), u"5 ");
  EXPECT_EQ(Cached(3), Shown(16));
  for (LONG k = 0; k < 4; ++k) EXPECT_EQ(Cached(k), Uncached(k)) << k;
}

// Every row refers to a random row through a random number of groups; cycles and long paths
// are frequent.
TEST_F(LongSheet, RandomLongReferencesShowWhatTheUncachedDisplayShows) {
  for (uint32_t seed = 1; seed <= 4; ++seed) {
    std::mt19937 random(seed);
    const LONG length = kLong + 400;
    Make(length);
    for (LONG k = 0; k < length; ++k) {
      const LONG roll = std::uniform_int_distribution<LONG>(0, 99)(random);
      LONG target = roll < 45 ? k - 1 : roll < 90 ? k + 1 : std::uniform_int_distribution<LONG>(0, length - 1)(random);
      if (roll == 99 || target < 0 || target >= length) {
        SetFormula(k, u"5");
        continue;
      }
      const int groups = std::uniform_int_distribution<int>(0, 2)(random);
      SetFormula(k,
                 std::u16string(groups, u'(') + u"ROW(" + Number(target) + u")" + std::u16string(groups, u')') + u"+1");
    }
    cached_->Recalculate(-1);
    std::uniform_int_distribution<LONG> anyRow(0, length - 1);
    for (int sample = 0; sample < 60; ++sample) {
      const LONG k = anyRow(random);
      ASSERT_EQ(Cached(k), Uncached(k)) << "seed " << seed << " row " << k;
    }
  }
}

// A long cycle is "ERROR" all along, and so is a formula that reaches into it.
TEST_F(LongSheet, ALongCycleIsErrorEverywhere) {
  const LONG length = kLong + 100;
  Make(length + 1);
  for (LONG k = 0; k < length; ++k) SetFormula(k, u"(ROW(" + Number((k + 1) % length) + u")+1)");
  SetFormula(length, u"ROW(5)*2");
  cached_->Recalculate(-1);
  for (LONG k = 0; k <= length; ++k) ASSERT_EQ(Cached(k), u"ERROR") << k;
  for (LONG k : {LONG{0}, length / 2, length}) EXPECT_EQ(Uncached(k), u"ERROR");
}

// SUMs down one column from two starts, in the store's order, whose addends include gaps,
// formulas that give nothing, "ERROR", a lower-case formula read before the display
// upper-cases it (row 3 reads row 12) and SUMs shorter than one kept before them: a SUM that
// continues from a kept running total must show what adding every addend again shows.
TEST_F(LongSheet, RunningSumsShowWhatTheUncachedDisplayShows) {
  const std::u16string formulas[] = {u"2.5",        u"",           u"SUM(R0:2)",  u"SUM(R10:3)",  u"x(1)",
                                     u"1.25",       u"SUM(R0:6)",  u"",           u"SUM(R0:3)+1", u"SUM(R0:9)",
                                     u"-4",         u"",           u"cell(0,0)",  u"SUM(R0:13)",  u"SUM(R5:9)",
                                     u"",           u"3",          u"1/0",        u"SUM(R0:18)",  u"SUM(R0:19)",
                                     u"SUM(R0:17)", u"SUM(R0:21)", u"SUM(R0:22)", u"SUM(R10:5)+0"};
  const LONG length = std::size(formulas);
  Make(length);
  for (LONG k = 0; k < length; ++k) {
    if (!formulas[k].empty()) SetFormula(k, formulas[k]);
  }
  for (int round = 0; round < 2; ++round) {
    cached_->Recalculate(-1);
    DisplayUncached(*uncached_, -1);
    ASSERT_EQ(GridTexts(*cached_), GridTexts(*uncached_)) << "round " << round;
  }
  EXPECT_EQ(Cached(22), u"ERROR");
  EXPECT_NE(Cached(20), u"ERROR");
}

// Totals at the foot of columns whose rows stand in grid order, over what a column may hold
// above them: values that are no short decimals (the order of the additions shows), gaps,
// calculated values set and unset, and formulas of every kind in the middle (a SUM of the rows
// above it, "ERROR", a lower-case formula, a SUM down the column that another column's formula
// makes first, from higher up than the display has reached).
TEST(CachedRedisplay, ColumnTotalsShowWhatTheUncachedDisplayShows) {
  struct Entry {
    const char16_t* formula = nullptr;
    double number = 0;
    enum { kNone, kNumber, kCalc, kUnsetCalc } kind = kNone;
  };
  const auto number = [](double v) { return Entry{nullptr, v, Entry::kNumber}; };
  const auto calc = [](double v) { return Entry{nullptr, v, Entry::kCalc}; };
  const auto formula = [](const char16_t* text) { return Entry{text, 0, Entry::kNone}; };
  const Entry gap;
  const Entry unsetCalc{nullptr, 0, Entry::kUnsetCalc};
  const std::vector<std::vector<Entry>> columns = {
      {number(0.1), number(0.2), number(0.3), number(1e-7), number(123456.789), number(-0.1), number(1.0 / 3),
       number(2.675)},
      {gap, number(1.5), calc(0), unsetCalc, gap, calc(-2.25), number(1e20), number(-1e20)},
      {unsetCalc, unsetCalc, gap, unsetCalc, gap, gap, unsetCalc, gap},
      {number(0.7), number(0.1), formula(u"CELL(0,0)*2"), number(0.2), gap, number(0.3), number(0.4), number(0.5)},
      {number(1), number(2), number(3), formula(u"1/0"), number(4), number(5), number(6), number(7)},
      {number(0.3), number(0.6), formula(u"cell(0,0)"), number(0.9), number(1.1), number(1.3), number(1.7), gap},
      {number(0.01), number(0.02), formula(u"SUM(R0:2)"), number(0.03), number(0.04), gap, number(0.05), number(5)},
      {number(0.11), number(0.22), number(0.33), number(0.44), number(0.55), number(0.66), number(0.77),
       formula(u"SUM(R0:7)")},
      {formula(u"CELL(7,7)"), number(3), number(4), gap, number(5), number(6), number(7), number(8)},
  };
  constexpr LONG kAbove = 8;
  const LONG width = static_cast<LONG>(columns.size());
  DisplayPaper cached(kAbove + 2, width);
  DisplayPaper uncached(kAbove + 2, width);
  for (DisplayPaper* paper : {&cached, &uncached}) {
    paper->AddPlainColumns(width);
    paper->AddPlainRows(kAbove + 2);
    for (LONG c = 0; c < width; ++c) {
      for (LONG r = 0; r < kAbove; ++r) {
        const Entry& entry = columns[static_cast<size_t>(c)][static_cast<size_t>(r)];
        if (entry.kind == Entry::kNone && !entry.formula) continue;
        Cell& cell = paper->InsertAt(r, c);
        if (entry.formula) cell.SetFormula(bstr_t(entry.formula));
        if (entry.kind == Entry::kNumber) cell.SetNumber(entry.number, false);
        if (entry.kind == Entry::kCalc) cell.SetCalcValue(entry.number, false);
        if (entry.kind == Entry::kUnsetCalc) cell.SetTypeCode(kTypeCalc);
      }
      paper->InsertAt(kAbove, c).SetFormula(bstr_t(u"SUM(R0:8)"));
      paper->InsertAt(kAbove + 1, c).SetFormula(bstr_t(u"SUM(R0:9)"));
    }
  }
  for (int round = 0; round < 2; ++round) {
    cached.Recalculate(-1);
    DisplayUncached(uncached, -1);
    ASSERT_EQ(GridTexts(cached), GridTexts(uncached)) << "round " << round;
  }
  EXPECT_EQ(cached.Shown(*cached.FindCellByGXLoc(kAbove, 4)), u"ERROR");
  EXPECT_EQ(cached.Shown(*cached.FindCellByGXLoc(kAbove, 2)), u"");
}

// Equal values of equal decimals show one shared text; a Calc value shares it with a Numeric
// one; other decimals and the other zero are texts of their own.
TEST(SharedNumberTexts, EqualKeysShareOneTextInTheGrid) {
  DisplayPaper paper(2, 3);
  paper.AddColumn(u"<C N='0' DE='2'/>");
  paper.AddColumn(u"<C N='1' DE='2'/>");
  paper.AddColumn(u"<C N='2' DE='3'/>");
  paper.AddPlainRows(2);
  Cell* cells[2][3];
  for (LONG r = 0; r < 2; ++r) {
    for (LONG c = 0; c < 3; ++c) cells[r][c] = &paper.InsertAt(r, c);
  }
  for (Cell* cell : cells[0]) cell->SetNumber(1.5, false);
  cells[1][0]->SetCalcValue(1.5, false);
  cells[1][1]->SetNumber(-0.0, false);
  cells[1][2]->SetNumber(0.0, false);
  paper.Recalculate(-1);

  const char16_t* expected[2][3] = {{u"1.50 ", u"1.50 ", u"1.500 "}, {u"1.50 ", u"0.00 ", u"0.000 "}};
  IGridControl& grid = paper.TheGrid();
  const auto raw = [&](LONG r, LONG c) { return grid.GetGridCellText(r + 1, c + 1).raw(); };
  for (LONG r = 0; r < 2; ++r) {
    for (LONG c = 0; c < 3; ++c) EXPECT_EQ(paper.Shown(*cells[r][c]), expected[r][c]) << r << "," << c;
  }
  // The sharing is the fast path's own: the plain road makes a text for every cell.
  if (!kFastPaths) return;
  EXPECT_EQ(raw(0, 0), raw(0, 1));
  EXPECT_EQ(raw(0, 0), raw(1, 0));
  EXPECT_NE(raw(0, 0), raw(0, 2));
}

// Every part of the key counts: a text kept under one key never answers for another.
TEST(SharedNumberTexts, DecimalsZeroFillAndSeparatorArePartsOfTheKey) {
  DisplayPaper paper(1, 1);
  Cell& cell = paper.SingleCell();
  NumberTextCache texts(1);
  const auto expectShown = [&](double value, std::u16string_view shown) {
    EXPECT_EQ(cell.FormatNumber(value).str(), shown) << value;
    EXPECT_EQ(texts.TextFor(cell, value).str(), shown) << value;
  };
  cell.SetDecimals(2);
  expectShown(1.5, u"1.50 ");
  cell.SetDecimals(3);
  expectShown(1.5, u"1.500 ");
  paper.SetSZ(1);
  expectShown(1.5, u"1.5 ");
  paper.SetSZ(0);
  expectShown(1.5, u"1.500 ");
  {
    LocaleOverride comma(u',');
    const std::u16string shown = cell.FormatNumber(1.5).str();
    EXPECT_NE(shown, u"1.500 ");
    expectShown(1.5, shown);
  }
  expectShown(1.5, u"1.500 ");
}

// A table of 16 slots starts afresh once 8 texts are kept; the texts stay right throughout.
TEST(SharedNumberTexts, AFullTableStartsAfreshWithoutWrongTexts) {
  DisplayPaper paper(1, 1);
  Cell& cell = paper.SingleCell();
  cell.SetDecimals(2);
  NumberTextCache texts(4);
  for (int round = 0; round < 3; ++round) {
    for (int quarters = -20; quarters < 20; ++quarters) {
      const double value = quarters / 4.0;
      const bstr_t first = texts.TextFor(cell, value);
      ASSERT_EQ(first.str(), cell.FormatNumber(value).str()) << value;
      ASSERT_EQ(texts.TextFor(cell, value).raw(), first.raw()) << value;
    }
  }
}

// A table for many cells grows with its texts instead of starting afresh at its first size:
// after 5,000 distinct values every one still answers with the text it was given first.
TEST(SharedNumberTexts, ATableForManyCellsGrowsAndKeepsItsTexts) {
  DisplayPaper paper(1, 1);
  Cell& cell = paper.SingleCell();
  cell.SetDecimals(2);
  NumberTextCache texts(100000);
  std::vector<bstr_t> first;
  for (int cents = 0; cents < 5000; ++cents) first.push_back(texts.TextFor(cell, cents / 100.0));
  for (int cents = 0; cents < 5000; ++cents) {
    const bstr_t& again = texts.TextFor(cell, cents / 100.0);
    ASSERT_EQ(again.raw(), first[static_cast<size_t>(cents)].raw()) << cents;
    ASSERT_EQ(again.str(), cell.FormatNumber(cents / 100.0).str()) << cents;
  }
}

}  // namespace
