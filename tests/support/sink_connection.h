// SinkConnection: a sink advised on one event interface of a source of events while it lives,
// as a host connects to a control's events or a test to the grid's.
#pragma once
#include <gtest/gtest.h>

#include "platform/com/com_ptr.h"
#include "platform/com/connection_point.h"

class SinkConnection {
 public:
  SinkConnection(IConnectionPointContainer* source, const IID& events, IUnknown* sink) {
    EXPECT_NE(source, nullptr) << "no source of events";
    if (!source) return;
    EXPECT_EQ(source->FindConnectionPoint(events, point_.put()), S_OK);
    if (!point_) return;
    EXPECT_EQ(point_->Advise(sink, &cookie_), S_OK);
  }
  ~SinkConnection() {
    if (point_) point_->Unadvise(cookie_);
  }
  SinkConnection(const SinkConnection&) = delete;
  SinkConnection& operator=(const SinkConnection&) = delete;

 private:
  ComPtr<IConnectionPoint> point_;
  DWORD cookie_ = 0;
};
