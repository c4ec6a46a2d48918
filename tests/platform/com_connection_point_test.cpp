// Connection points: advising, the list with empty places, firing, and dispatch calls.
#include <gtest/gtest.h>

#include "platform/com/connection_point.h"
#include "support/com_testing.h"

namespace {

// An event source with a single connection point is driven by recording sinks, and the tests check
// which sinks are called, in what order and with what arguments. The fixture creates the source,
// Advise connects a sink and returns its cookie, and FireEvent sends one fixed event through the
// point. Sinks record their calls, and some also run a callback that changes the connections in
// the middle of an event. Cookies number the places in the list from 1, so a cookie shows whether
// a place was reused. The last tests call InvokeByDispid without a connection point.
constexpr IID kEvents = MakeGuid("7A0C2E11-5D3B-4E6F-8A9B-1C2D3E4F5A01");

class EventSource final : public ComObjectBase, public IConnectionPointContainer {
 public:
  EventSource() = default;
  TABVINE_IUNKNOWN_IMPL

  HRESULT EnumConnectionPoints(IEnumConnectionPoints**) override { return E_NOTIMPL; }
  HRESULT FindConnectionPoint(REFIID riid, IConnectionPoint** point) override {
    if (riid != kEvents) return CONNECT_E_NOCONNECTION;
    *point = &point_;
    // The caller gets a reference of its own, which it must release; BelongsToItsContainer does so
    // through its ComPtr.
    point_.AddRef();
    return S_OK;
  }
  DispatchConnectionPoint& Point() { return point_; }

 private:
  HRESULT QueryOwnInterface(REFIID riid, void** object) override {
    if (riid != IConnectionPointContainer::iid) return E_NOINTERFACE;
    *object = static_cast<IConnectionPointContainer*>(this);
    return S_OK;
  }

  // The point is told its container and its one event interface, and hands both back when asked.
  // As a member it dies with the source, which ends the connections still open.
  DispatchConnectionPoint point_{this, kEvents};
};

class ConnectionPointTest : public testing::Test {
 protected:
  ConnectionPointTest() : source_(new EventSource) {}

  ComPtr<RecordingDispatch> NewSink() { return ComPtr<RecordingDispatch>(new RecordingDispatch(kEvents)); }
  DWORD Advise(const ComPtr<RecordingDispatch>& sink) {
    // Stays 0 if the connection is refused, and 0 is not a valid cookie for Unadvise.
    DWORD cookie = 0;
    EXPECT_EQ(Hr(Point().Advise(static_cast<IDispatch*>(sink.get()), &cookie)), Hr(S_OK));
    return cookie;
  }
  DispatchConnectionPoint& Point() { return source_->Point(); }
  // Fires event 4 with (7, "text") in natural order.
  void FireEvent() {
    // Fire expects the last argument first, so the sink records 7 as args[0] and the text as
    // args[1].
    variant_t reversed[] = {variant_t(u"text"), variant_t(7)};
    Point().Fire(4, reversed, 2);
  }

  ComPtr<EventSource> source_;
  std::vector<int> order_;
};

TEST_F(ConnectionPointTest, SinksAreCalledInListOrderWithArgumentsInOrder) {
  auto first = NewSink(), second = NewSink();
  Advise(first);
  Advise(second);
  first->onInvoke = [&](const RecordingDispatch::Call&) { order_.push_back(1); };
  second->onInvoke = [&](const RecordingDispatch::Call&) { order_.push_back(2); };
  FireEvent();
  EXPECT_EQ(order_, (std::vector<int>{1, 2}));
  ASSERT_EQ(second->calls.size(), 1u);
  const RecordingDispatch::Call& call = second->calls[0];
  EXPECT_EQ(call.id, 4);
  EXPECT_EQ(call.flags, DISPATCH_METHOD);
  ASSERT_EQ(call.args.size(), 2u);
  EXPECT_EQ(call.args[0].vt, VT_I4);
  EXPECT_EQ(call.args[0].lVal, 7);
  EXPECT_EQ(call.args[1].ToBstr(), u"text");
}

TEST_F(ConnectionPointTest, EmptyPlacesAreReusedByTheNextAdvise) {
  auto a = NewSink(), b = NewSink(), c = NewSink(), d = NewSink();
  EXPECT_EQ(Advise(a), 1u);
  const DWORD cookieB = Advise(b);
  EXPECT_EQ(Advise(c), 3u);
  EXPECT_EQ(Hr(Point().Unadvise(cookieB)), Hr(S_OK));
  // The cookies were 1, 2 and 3; d takes the place that b left and so gets 2 again, not 4.
  EXPECT_EQ(Advise(d), cookieB);
  a->onInvoke = [&](const RecordingDispatch::Call&) { order_.push_back(1); };
  c->onInvoke = [&](const RecordingDispatch::Call&) { order_.push_back(3); };
  d->onInvoke = [&](const RecordingDispatch::Call&) { order_.push_back(4); };
  FireEvent();
  // Calls follow the places and not the time of advising: d came last but sits in place 2, between
  // a and c.
  EXPECT_EQ(order_, (std::vector<int>{1, 4, 3}));
  EXPECT_TRUE(b->calls.empty());
}

TEST_F(ConnectionPointTest, SinkUnadvisedDuringAnEventIsNotCalledAgain) {
  auto first = NewSink(), second = NewSink(), late = NewSink();
  Advise(first);
  const DWORD cookieSecond = Advise(second);
  // Runs while Fire is walking the list. The second sink leaves before its turn and must be
  // skipped, so Fire cannot work from a copy of the sinks made at the start.
  first->onInvoke = [&](const RecordingDispatch::Call&) {
    EXPECT_EQ(Advise(late), 3u);  // a new place, beyond those counted at the start
    EXPECT_EQ(Hr(Point().Unadvise(cookieSecond)), Hr(S_OK));
  };
  FireEvent();
  EXPECT_EQ(first->calls.size(), 1u);
  EXPECT_TRUE(second->calls.empty());
  EXPECT_TRUE(late->calls.empty());
}

TEST_F(ConnectionPointTest, SinkIsHeldWhileItIsCalled) {
  // Declared outside the block because the callback captures it by reference and runs after the
  // block has ended.
  DWORD cookie = 0;
  {
    auto sink = NewSink();
    cookie = Advise(sink);
    sink->onInvoke = [&](const RecordingDispatch::Call&) { Point().Unadvise(cookie); };
  }
  // The connection holds the only reference; the sink lets itself go inside its own call and
  // must live until the call returns (the sanitizers see any use after it died).
  FireEvent();
  // The sink is gone and its calls cannot be read, so the dead cookie is the proof that the
  // callback ran and disconnected it.
  EXPECT_EQ(Hr(Point().Unadvise(cookie)), Hr(CONNECT_E_NOCONNECTION));
}

TEST_F(ConnectionPointTest, FailingSinkDoesNotStopTheNext) {
  auto failing = NewSink(), next = NewSink();
  // The sink still records the call but answers with a failure, which Fire must not take as a
  // reason to stop.
  failing->invokeResult = E_FAIL;
  Advise(failing);
  Advise(next);
  FireEvent();
  EXPECT_EQ(failing->calls.size(), 1u);
  EXPECT_EQ(next->calls.size(), 1u);
}

TEST_F(ConnectionPointTest, RefusesSinksWithoutTheInterface) {
  ComPtr<RecordingDispatch> stranger(new RecordingDispatch(GUID_NULL, false));
  // Starts at a value other than 0, so the 0 checked below shows that a refused Advise resets the
  // cookie.
  DWORD cookie = 99;
  EXPECT_EQ(Hr(Point().Advise(static_cast<IDispatch*>(stranger.get()), &cookie)), Hr(CONNECT_E_CANNOTCONNECT));
  EXPECT_EQ(cookie, 0u);
  EXPECT_EQ(Hr(Point().Advise(nullptr, &cookie)), Hr(E_POINTER));
  // The event interface is what counts: IDispatch alone is refused.
  ComPtr<RecordingDispatch> dispatchOnly(new RecordingDispatch(GUID_NULL, true));
  EXPECT_EQ(Hr(Point().Advise(static_cast<IDispatch*>(dispatchOnly.get()), &cookie)), Hr(CONNECT_E_CANNOTCONNECT));
  ComPtr<RecordingDispatch> eventsOnly(new RecordingDispatch(kEvents, false));
  // Cookie 1 also shows that the refused sinks before it used up no place.
  EXPECT_EQ(Advise(eventsOnly), 1u);
}

TEST_F(ConnectionPointTest, UnadviseNeedsALiveCookie) {
  auto sink = NewSink();
  const DWORD cookie = Advise(sink);
  // The live cookie is 1. Both 0 and 2 lie outside the list, and 1 itself stops working once its
  // place is empty.
  EXPECT_EQ(Hr(Point().Unadvise(0)), Hr(CONNECT_E_NOCONNECTION));
  EXPECT_EQ(Hr(Point().Unadvise(cookie + 1)), Hr(CONNECT_E_NOCONNECTION));
  EXPECT_EQ(Hr(Point().Unadvise(cookie)), Hr(S_OK));
  EXPECT_EQ(Hr(Point().Unadvise(cookie)), Hr(CONNECT_E_NOCONNECTION));
  EXPECT_TRUE(Point().Sinks().empty());
}

TEST_F(ConnectionPointTest, BelongsToItsContainer) {
  ComPtr<IConnectionPointContainer> container = source_.As<IConnectionPointContainer>();
  ComPtr<IConnectionPoint> point;
  ASSERT_EQ(Hr(container->FindConnectionPoint(kEvents, point.put())), Hr(S_OK));
  ComPtr<IConnectionPointContainer> back;
  ASSERT_EQ(Hr(point->GetConnectionPointContainer(back.put())), Hr(S_OK));
  // Both pointers are of the same interface type, so comparing them directly tells whether they
  // are the same object.
  EXPECT_EQ(back.get(), container.get());
  IID iid;
  ASSERT_EQ(Hr(point->GetConnectionInterface(&iid)), Hr(S_OK));
  EXPECT_EQ(iid, kEvents);
}

TEST_F(ConnectionPointTest, SinksLeftConnectedAreReleasedWithTheSource) {
  auto sink = NewSink();
  Advise(sink);
  source_.Release();
  // Release returns the count that is left. Adding one reference and dropping it reads that count:
  // 1 is the test's own pointer, while 2 would mean the source had kept the sink.
  sink->AddRef();
  EXPECT_EQ(sink->Release(), 1u);
}

TEST(InvokeByDispid, PassesArgumentsInReverseOrder) {
  ComPtr<RecordingDispatch> target(new RecordingDispatch);
  // Unlike Fire, InvokeByDispid takes its arguments in natural order and does the reversing
  // itself; the recorded call shows them in natural order again.
  variant_t args[] = {variant_t(1), variant_t(u"two"), variant_t(3.0)};
  ASSERT_EQ(Hr(InvokeByDispid(target.get(), 12, DISPATCH_METHOD, args, 3)), Hr(S_OK));
  ASSERT_EQ(target->calls.size(), 1u);
  const auto& call = target->calls[0];
  EXPECT_EQ(call.args[0].lVal, 1);
  EXPECT_EQ(call.args[1].ToBstr(), u"two");
  EXPECT_EQ(call.args[2].dblVal, 3.0);
  EXPECT_TRUE(call.namedArgs.empty());
}

TEST(InvokeByDispid, PropertyPutNamesItsValue) {
  ComPtr<RecordingDispatch> target(new RecordingDispatch);
  variant_t value(5);
  ASSERT_EQ(Hr(InvokeByDispid(target.get(), 3, DISPATCH_PROPERTYPUT, &value, 1)), Hr(S_OK));
  // Automation requires the new value of a property put to be passed as the named argument
  // DISPID_PROPERTYPUT; the method call above has no named arguments.
  EXPECT_EQ(target->calls[0].namedArgs, (std::vector<DISPID>{DISPID_PROPERTYPUT}));
  // The target's own failure code must reach the caller unchanged, whereas a null target is
  // answered with E_POINTER before any call.
  target->invokeResult = DISP_E_MEMBERNOTFOUND;
  EXPECT_EQ(Hr(InvokeByDispid(target.get(), 3, DISPATCH_PROPERTYGET, nullptr, 0)), Hr(DISP_E_MEMBERNOTFOUND));
  EXPECT_EQ(Hr(InvokeByDispid(nullptr, 3, DISPATCH_METHOD, nullptr, 0)), Hr(E_POINTER));
}

}  // namespace
