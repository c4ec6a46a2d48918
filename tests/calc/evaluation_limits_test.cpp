// Formulas that reach themselves, nest deeply or run long end with their value or "ERROR",
// however deep their groups and chains of references go.
#include <gtest/gtest.h>

#include <string>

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

TEST(EvaluationLimits, GroupsNestAsDeepAsTheTextGoes) {
  Cell scratch(1, 1, nullptr);
  auto nested = [](int depth) { return std::u16string(depth, u'(') + u"5" + std::u16string(depth, u')'); };
  EXPECT_EQ(Evaluate(scratch, nested(1001)), u"5");
  EXPECT_EQ(Evaluate(scratch, nested(200000) + u"+1"), u"6");
  EXPECT_EQ(Evaluate(scratch, u"2*" + nested(50000) + u"-(1+(2))"), u"4");
  EXPECT_EQ(Evaluate(scratch, std::u16string(100000, u'(')), u"ERROR");
  EXPECT_EQ(Evaluate(scratch, nested(50000) + u")"), u"ERROR");
  EXPECT_EQ(Evaluate(scratch, std::u16string(50000, u'(') + u"5/0" + std::u16string(50000, u')')), u"ERROR");
  std::u16string wide = nested(3000);
  for (int i = 0; i < 20; ++i) wide += u"+" + nested(3000);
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

// Column 0 of a 100,000-row sheet, whose cells the tests give formulas. The walk of
// referenced formulas keeps its own stack, so no chain is too long and a cycle of any length is
// "ERROR" (under AddressSanitizer too, whose frames would exhaust a native stack far sooner).
class ReferenceChain : public testing::Test {
 protected:
  static constexpr LONG kLength = 100000;
  ReferenceChain() : paper_(kLength, 1) {
    paper_.AddPlainColumns(1);
    paper_.AddPlainRows(kLength);
  }
  void Set(LONG row, const std::u16string& formula) { paper_.InsertAt(row, 0).SetFormula(bstr_t(formula)); }
  const Cell& At(LONG k) { return *paper_.FindCellByGXLoc(k, 0); }
  TestWorkpaper paper_;
};

// Row k refers to row k - 1 and adds 1: a running balance, through ROW or CELL.
TEST_F(ReferenceChain, ChainsOfAnyLengthGiveTheirValue) {
  Set(0, u"1");
  for (LONG k = 1; k < kLength; ++k) Set(k, (k % 2 ? u"ROW(" : u"CELL(") + Number(k - 1) + (k % 2 ? u")+1" : u",0)+1"));
  for (LONG k : {LONG{1}, LONG{1002}, LONG{1003}, kLength - 1}) EXPECT_EQ(EvaluateOwn(At(k)), Number(k + 1)) << k;
}

// Row k refers to row k + 1, so the chain is walked from the bottom of the store up.
TEST_F(ReferenceChain, AChainUpTheStoreGivesItsValue) {
  for (LONG k = 0; k + 1 < kLength; ++k) Set(k, u"(CELL(" + Number(k + 1) + u",0))+1");
  Set(kLength - 1, u"1");
  EXPECT_EQ(EvaluateOwn(At(0)), Number(kLength));
  EXPECT_EQ(EvaluateOwn(At(kLength - 1000)), u"1000");
}

// Row k adds 1 to the sum of the row above; the last row sums every row above it, each a
// formula that is not evaluated yet when the sum first reaches it.
TEST_F(ReferenceChain, SumsOverLongRunsOfFormulasGiveTheirValue) {
  constexpr LONG kRows = 1100;
  Set(0, u"1");
  for (LONG k = 1; k < kRows; ++k) Set(k, u"SUM(R" + Number(k - 1) + u":1)+1");
  Set(kRows, u"SUM(R0:" + Number(kRows) + u")");
  EXPECT_EQ(EvaluateOwn(At(kRows - 1)), Number(kRows));
  EXPECT_EQ(EvaluateOwn(At(kRows)), Number(kRows * (kRows + 1) / 2));
}

TEST_F(ReferenceChain, ALongCycleGivesError) {
  constexpr LONG kCycle = 50000;
  for (LONG k = 0; k < kCycle; ++k) Set(k, u"ROW(" + Number((k + 1) % kCycle) + u")+1");
  Set(kCycle, u"ROW(" + Number(kCycle / 2) + u")*2");  // outside the cycle, but it reaches into it
  for (LONG k : {LONG{0}, kCycle / 2, kCycle - 1, kCycle}) EXPECT_EQ(EvaluateOwn(At(k)), u"ERROR") << k;
}

}  // namespace
