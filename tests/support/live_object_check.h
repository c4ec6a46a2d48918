// Fails every test that leaves COM objects or BSTRs alive that it made: the live counts at the
// end of a test must equal those at its start (the fixture is destroyed by then).
#pragma once
#include <gtest/gtest.h>

class LiveObjectCheck : public testing::EmptyTestEventListener {
 public:
  void OnTestStart(const testing::TestInfo& test) override;
  void OnTestEnd(const testing::TestInfo& test) override;

 private:
  long objectsAtStart_ = 0;
  long bstrsAtStart_ = 0;
};
