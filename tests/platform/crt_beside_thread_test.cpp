// Work beside the caller's: both pieces have ended when RunBeside returns, the second one on
// another thread when the process may run elsewhere, and its failure reaches the caller.
#include <gtest/gtest.h>

#include <stdexcept>
#include <thread>

#include "platform/crt/beside_thread.h"

namespace {

TEST(BesideThread, BothPiecesHaveEndedAndTheSecondRanOnAnotherThread) {
  const std::thread::id caller = std::this_thread::get_id();
  std::thread::id asideThread, hereThread;
  bool asideDone = false, hereDone = false;
  RunBeside(
      [&] {
        asideThread = std::this_thread::get_id();
        asideDone = true;
      },
      [&] {
        hereThread = std::this_thread::get_id();
        hereDone = true;
      });
  EXPECT_TRUE(asideDone);
  EXPECT_TRUE(hereDone);
  EXPECT_EQ(hereThread, caller);
  if (AnotherCpuAllowed()) {
    EXPECT_NE(asideThread, caller);
  }
}

TEST(BesideThread, AFailureBesideIsThrownOnceBothHaveEnded) {
  bool hereDone = false;
  EXPECT_THROW(RunBeside([] { throw std::runtime_error("aside"); }, [&] { hereDone = true; }), std::runtime_error);
  EXPECT_TRUE(hereDone);
}

}  // namespace
