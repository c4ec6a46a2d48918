/*
 * Takes both live counts when a test starts and again when it ends, and adds a test failure for
 * each count that differs.
 */
#include "support/live_object_check.h"

#include "platform/com/bstr.h"
#include "platform/com/com_object.h"

void LiveObjectCheck::OnTestStart(const testing::TestInfo&) {
  objectsAtStart_ = ComLiveObjectCount();
  bstrsAtStart_ = BstrLiveCount();
}

void LiveObjectCheck::OnTestEnd(const testing::TestInfo&) {
  const long objects = ComLiveObjectCount();
  const long bstrs = BstrLiveCount();
  // A drop fails as well as a leak: 3 at the start and 2 at the end is reported too.
  if (objects != objectsAtStart_)
    ADD_FAILURE() << "live COM objects: " << objectsAtStart_ << " at the start of the test, " << objects
                  << " at its end";
  if (bstrs != bstrsAtStart_)
    ADD_FAILURE() << "live BSTRs: " << bstrsAtStart_ << " at the start of the test, " << bstrs << " at its end";
}
