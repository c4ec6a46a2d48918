// What FormulaReferences finds in a formula's text: every position any evaluation may read.
#include "calc/formula_references.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// The references as texts: "p r,c", "down c r0-r1", "across r c0-c1".
class Recorded final : public FormulaReferences::Visitor {
 public:
  void Point(LONG row, LONG col) override { found.push_back("p " + std::to_string(row) + "," + std::to_string(col)); }
  void Down(LONG col, int64_t start, int64_t end) override {
    found.push_back("down " + std::to_string(col) + " " + std::to_string(start) + "-" + std::to_string(end));
  }
  void Across(LONG row, int64_t start, int64_t end) override {
    found.push_back("across " + std::to_string(row) + " " + std::to_string(start) + "-" + std::to_string(end));
  }
  std::vector<std::string> found;
};

TEST(FormulaReferences, FindsEveryCallOfTheTextForTheEvaluatingCell) {
  // The evaluating cell stands at model row 5, column 3.
  const struct {
    const char16_t* formula;
    LONG origin;
    std::vector<std::string> found;
  } cases[] = {
      {u"CELL(1,2)+ROW(4)*COL(0)", 2, {"p 1,2", "p 4,3", "p 5,0"}},
      {u"cell(1,2)", 2, {"p 1,2"}},  // the display upper-cases it before long
      {u"Sum(C1:2)-rOw(4)", 2, {"across 5 1-3", "p 4,3"}},
      {u"SUM(0:3)", 0, {"across 5 0-3"}},
      {u"SUM(2:4)", 1, {"down 3 2-6"}},
      {u"SUM(C1:2)-SUM(R0:5)", 2, {"across 5 1-3", "down 3 0-5"}},
      {u"SUM(0:3)", 2, {}},  // an own formula names its direction
      {u"SUM(1:0)+ROW(x)+CELL(1)+CELL(1,)", 2, {}},
      {u"(2*(ROW(1)))-7", 0, {"p 1,3"}},
      {u"ROW(ROW(1))", 0, {"p 1,3"}},  // more than the evaluator reads, which is harmless
      {u"5 ROW(2)", 0, {"p 2,3"}},
      {u"ROW(1", 0, {}},
      {u"CLEAR", 0, {}},
  };
  for (const auto& c : cases) {
    Recorded recorded;
    FormulaReferences::Find(c.formula, c.origin, 5, 3, recorded);
    EXPECT_EQ(recorded.found, c.found) << std::u16string(c.formula).size();
  }
}

// A text of many unclosed calls reads in one pass.
TEST(FormulaReferences, AnAbsurdTextEndsQuickly) {
  std::u16string text;
  for (int i = 0; i < 200000; ++i) text += u"SUM(";
  Recorded recorded;
  FormulaReferences::Find(text, 0, 0, 0, recorded);
  EXPECT_TRUE(recorded.found.empty());
}

}  // namespace
