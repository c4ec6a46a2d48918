// Formulas that reach themselves, nest deeply or run long end with their value or "ERROR".
#include <gtest/gtest.h>

#include <string>

#include "calc/evaluation_scope.h"
#include "model/cell.h"
#include "support/test_workpaper.h"

namespace {

std::u16string Number(LONG n) { return VarStrFromI4(n); }

std::u16string Evaluate(const Cell& cell, const std::u16string& formula) {
  return cell.EvaluateFormula(bstr_t(formula)).str();
}

std::u16string EvaluateOwn(const Cell& cell) { return cell.EvaluateFormula(cell.GetFormula()).str(); }

TEST(EvaluationLimits, CyclesThroughOtherCellsGiveError) {
  TestWorkpaper paper(1, 4);
  paper.AddPlainColumns(4);
  paper.AddPlainRows(1);
  Cell& a = paper.InsertAt(0, 0);
  Cell& b = paper.InsertAt(0, 1);
  Cell& c = paper.InsertAt(0, 2);
  Cell& d = paper.InsertAt(0, 3);
  a.SetFormula(bstr_t(u"COL(1)+1"));
  b.SetFormula(bstr_t(u"COL(2)+1"));
  c.SetFormula(bstr_t(u"COL(0)+1"));
  d.SetFormula(bstr_t(u"COL(0)*2"));  // outside the cycle, but it reaches into it
  for (const Cell* cell : {&a, &b, &c, &d}) EXPECT_EQ(EvaluateOwn(*cell), u"ERROR");

  // A SUM over its own cell reaches its own formula.
  a.SetFormula(bstr_t(u"SUM(C0:2)"));
  b.SetFormula(bstr_t(u"5"));
  EXPECT_EQ(EvaluateOwn(a), u"ERROR");
  // Reaching a cell twice without a cycle is no fault.
  c.SetFormula(bstr_t(u"COL(1)+COL(1)"));
  EXPECT_EQ(EvaluateOwn(c), u"10");
  d.SetFormula(bstr_t(u"SUM(C1:2)+COL(2)"));
  EXPECT_EQ(EvaluateOwn(d), u"25");
}

TEST(EvaluationLimits, GroupsNestUpToTheLimit) {
  Cell scratch(1, 1, nullptr);
  const int limit = EvaluationScope<Cell>::kMaxNesting;
  auto nested = [](int depth) { return std::u16string(depth, u'(') + u"5" + std::u16string(depth, u')'); };
  EXPECT_EQ(Evaluate(scratch, nested(limit)), u"5");
  EXPECT_EQ(Evaluate(scratch, nested(limit) + u"+1"), u"6");
  EXPECT_EQ(Evaluate(scratch, nested(limit + 1)), u"ERROR");
  EXPECT_EQ(Evaluate(scratch, std::u16string(100000, u'(')), u"ERROR");
  EXPECT_EQ(Evaluate(scratch, nested(50000)), u"ERROR");
  // Side by side, groups do not add up.
  std::u16string wide = nested(limit);
  for (int i = 0; i < 20; ++i) wide += u"+" + nested(limit);
  EXPECT_EQ(Evaluate(scratch, wide), u"105");
}

TEST(EvaluationLimits, LongOperatorChainsNeedNoNesting) {
  Cell scratch(1, 1, nullptr);
  std::u16string sum = u"1";
  for (int i = 0; i < 100000; ++i) sum += u"+1";
  EXPECT_EQ(Evaluate(scratch, sum), u"100001");
  // Right to left: 1-(1-(1-...)) alternates, here over the groups of a 100,000-operator chain.
  std::u16string alternating = u"(1)";
  for (int i = 0; i < 100000; ++i) alternating += u"-(1)";
  EXPECT_EQ(Evaluate(scratch, alternating), u"1");
  EXPECT_EQ(Evaluate(scratch, sum + u"-3"), u"ERROR");
  EXPECT_EQ(Evaluate(scratch, sum + u"/0"), u"ERROR");
}

// Cell k of column 0 holds ROW(k - 1)+1 and cell 0 holds 1, so cell k is worth k + 1 and its
// evaluation nests k referenced formulas.
class ReferenceChain : public testing::Test {
 protected:
  static constexpr LONG kLength = 5000;
  ReferenceChain() : paper_(kLength, 1) {
    paper_.AddPlainColumns(1);
    paper_.AddPlainRows(kLength);
    paper_.InsertAt(0, 0).SetFormula(bstr_t(u"1"));
    for (LONG k = 1; k < kLength; ++k) {
      paper_.InsertAt(k, 0).SetFormula(bstr_t(u"ROW(" + Number(k - 1) + u")+1"));
    }
  }
  const Cell& At(LONG k) { return *paper_.FindCellByGXLoc(k, 0); }
  TestWorkpaper paper_;
};

TEST_F(ReferenceChain, ChainsWithinTheNestingLimitGiveTheirValue) {
  EXPECT_EQ(EvaluateOwn(At(10)), u"11");
  EXPECT_EQ(EvaluateOwn(At(EvaluationScope<Cell>::kMaxNesting)), Number(EvaluationScope<Cell>::kMaxNesting + 1));
}

TEST_F(ReferenceChain, DeeperChainsGiveError) {
  EXPECT_EQ(EvaluateOwn(At(EvaluationScope<Cell>::kMaxNesting + 1)), u"ERROR");
  EXPECT_EQ(EvaluateOwn(At(kLength - 1)), u"ERROR");
}

}  // namespace
