// Firing ITabvineEvents: what each Fire_ operation delivers, and how the sinks of the list are
// walked while the event runs.
#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

#include "support/activated_control.h"
#include "support/event_recorder.h"

namespace {

// Each test builds its own control, connects sinks to the ITabvineEvents connection point, calls a
// Fire_ operation straight on the control object and compares what the sinks recorded. Advise
// gives back the cookie with which a test can disconnect that sink later, even from inside an
// event. The table of cases checks one delivery at a time, its dispatch flags and arguments
// included; the tests after it change the sink list between events or while one runs.
class EventsFiringTest : public testing::Test {
 protected:
  EventsFiringTest() : control_(CreateControl()) {}

  CTabvineCtl& Control() { return ControlObject(control_.get()); }
  ComPtr<IConnectionPoint> Point() {
    ComPtr<IConnectionPoint> point;
    EXPECT_EQ(control_.As<IConnectionPointContainer>()->FindConnectionPoint(DIID_ITabvineEvents, point.put()), S_OK);
    return point;
  }
  // A refused connection is only recorded as a failure and the test goes on, so the caller may get
  // the initial cookie 0.
  DWORD Advise(const ComPtr<RecordingDispatch>& sink) {
    DWORD cookie = 0;
    EXPECT_EQ(Hr(Point()->Advise(static_cast<IDispatch*>(sink.get()), &cookie)), Hr(S_OK));
    return cookie;
  }
  static ComPtr<RecordingDispatch> NewSink() {
    return ComPtr<RecordingDispatch>(new RecordingDispatch(DIID_ITabvineEvents));
  }

  ComPtr<ITabvine> control_;
};

// The fire member is a plain function pointer, so the lambdas in the table can't capture anything;
// each gets the control as its argument.
struct FiringCase {
  const char* name;
  void (*fire)(CTabvineCtl&);
  const char* delivered;
};

void PrintTo(const FiringCase& c, std::ostream* out) { *out << c.name; }

const FiringCase kFiringCases[] = {
    {"InvokeLink", [](CTabvineCtl& c) { c.Fire_OnInvokeLink(bstr_t(u"Lease"), bstr_t(u"https://x/y"), 3, 4); },
     "OnInvokeLink(\"Lease\", \"https://x/y\", 3, 4)"},
    {"MenuItem", [](CTabvineCtl& c) { c.Fire_OnMenuItem(57634, 2, -1); }, "OnMenuItem(57634, 2, -1)"},
    {"ActivateCell", [](CTabvineCtl& c) { c.Fire_OnActivateCell(0, 5, bstr_t(u"1.5"), bstr_t(u"2")); },
     "OnActivateCell(0, 5, \"1.5\", \"2\")"},
    {"AfterEdit", [](CTabvineCtl& c) { c.Fire_OnAfterEdit(4, 2, bstr_t(u"old"), bstr_t(u"new")); },
     "OnAfterEdit(4, 2, \"old\", \"new\")"},
    {"DoubleClick", [](CTabvineCtl& c) { c.Fire_OnDoubleClick(3, 2); }, "OnDoubleClick(3, 2)"},
    {"AfterCollapse", [](CTabvineCtl& c) { c.Fire_OnAfterCollapse(7, 2); }, "OnAfterCollapse(7, 2)"},
    // Null and empty texts both arrive as an empty VT_BSTR.
    {"NullTexts", [](CTabvineCtl& c) { c.Fire_OnAfterEdit(1, 1, bstr_t(), bstr_t(u"")); },
     "OnAfterEdit(1, 1, \"\", \"\")"},
};

class FiringCaseTest : public EventsFiringTest, public testing::WithParamInterface<FiringCase> {};

TEST_P(FiringCaseTest, DispidAndArgumentsInOrder) {
  EventRecorder recorder(control_.get());
  GetParam().fire(Control());
  // This has to stop the test on failure, because the lines below index the first call.
  ASSERT_EQ(recorder.Calls().size(), 1u);
  EXPECT_EQ(DescribeEvent(recorder.Calls()[0]), GetParam().delivered);
  EXPECT_EQ(recorder.Calls()[0].flags, DISPATCH_METHOD);
  EXPECT_TRUE(recorder.Calls()[0].namedArgs.empty());
  // A text argument must carry an allocated string even in the NullTexts case, where a default
  // bstr_t goes in; a null bstrVal fails here.
  for (const variant_t& arg : recorder.Calls()[0].args) EXPECT_TRUE(arg.vt != VT_BSTR || arg.bstrVal);
}

INSTANTIATE_TEST_SUITE_P(Events, FiringCaseTest, testing::ValuesIn(kFiringCases),
                         [](const testing::TestParamInfo<FiringCase>& test) { return std::string(test.param.name); });

TEST_F(EventsFiringTest, NoConnectedSinkIsNoFault) {
  // Fired with no sink connected. The count of 1 below shows that this event was neither an error
  // nor kept for the sink that connects later.
  Control().Fire_OnDoubleClick(1, 1);
  EventRecorder recorder(control_.get());
  Control().Fire_OnDoubleClick(1, 1);
  EXPECT_EQ(recorder.Calls().size(), 1u);
}

TEST_F(EventsFiringTest, EverySinkReceivesEveryEventInListOrder) {
  auto first = NewSink(), second = NewSink(), third = NewSink();
  std::vector<int> order;
  first->onInvoke = [&](const RecordingDispatch::Call&) { order.push_back(1); };
  second->onInvoke = [&](const RecordingDispatch::Call&) { order.push_back(2); };
  third->onInvoke = [&](const RecordingDispatch::Call&) { order.push_back(3); };
  const DWORD firstCookie = Advise(first);
  Advise(second);
  Control().Fire_OnDoubleClick(1, 2);
  Control().Fire_OnAfterCollapse(3, 0);
  EXPECT_EQ(order, (std::vector<int>{1, 2, 1, 2}));

  // A newly connected sink takes the first empty place, so it is called first.
  order.clear();
  EXPECT_EQ(Point()->Unadvise(firstCookie), S_OK);
  Advise(third);
  Control().Fire_OnDoubleClick(1, 2);
  EXPECT_EQ(order, (std::vector<int>{3, 2}));
  // Two events before the reconnection and one after it make three, so the second sink missed
  // nothing while its neighbour was replaced.
  EXPECT_EQ(second->calls.size(), 3u);
}

TEST_F(EventsFiringTest, AFailingSinkDoesNotKeepTheNextFromTheEvent) {
  auto failing = NewSink(), next = NewSink();
  failing->invokeResult = E_FAIL;
  // The failing sink is connected first and therefore called first; only then does the call to the
  // next one prove that the walk went on.
  Advise(failing);
  Advise(next);
  Control().Fire_OnAfterEdit(0, 0, bstr_t(u"a"), bstr_t(u"b"));
  ASSERT_EQ(next->calls.size(), 1u);
  EXPECT_EQ(DescribeEvent(next->calls[0]), "OnAfterEdit(0, 0, \"a\", \"b\")");
}

TEST_F(EventsFiringTest, ASinkDisconnectedInAnEventIsNotCalledAgain) {
  auto first = NewSink(), second = NewSink(), late = NewSink();
  Advise(first);
  const DWORD secondCookie = Advise(second);
  first->onInvoke = [&](const RecordingDispatch::Call&) {
    Advise(late);  // a new place, beyond the ones the event walks
    // The second sink stands behind the first in the list, so it is disconnected before the walk
    // gets to it.
    Point()->Unadvise(secondCookie);
  };
  Control().Fire_OnDoubleClick(1, 1);
  EXPECT_EQ(first->calls.size(), 1u);
  EXPECT_TRUE(second->calls.empty());
  EXPECT_TRUE(late->calls.empty());

  // Without this the second event would connect the late sink once more and use the spent cookie
  // again.
  first->onInvoke = nullptr;
  Control().Fire_OnDoubleClick(1, 1);
  EXPECT_EQ(late->calls.size(), 1u);
}

TEST_F(EventsFiringTest, ASinkThatDisconnectsItselfMayBeItsLastHolder) {
  // The cookie lives outside the block because the handler captures it by reference and runs after
  // the block has ended.
  DWORD cookie = 0;
  {
    auto sink = NewSink();
    cookie = Advise(sink);
    sink->onInvoke = [&](const RecordingDispatch::Call&) { Point()->Unadvise(cookie); };
  }
  // The test's own reference is gone by now, so the Unadvise inside the handler may release the
  // last one while Invoke is still running.
  Control().Fire_OnDoubleClick(1, 1);
  EXPECT_EQ(Hr(Point()->Unadvise(cookie)), Hr(CONNECT_E_NOCONNECTION));
}

}  // namespace
