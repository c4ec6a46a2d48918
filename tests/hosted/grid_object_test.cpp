// The grid as a COM object: creation by CLSID and from a dialog item, its interfaces, dispatch by
// name, the connection point, fault injection, the snapshot and drawing.
#include <cstring>
#include <functional>
#include <string>
#include <vector>

#include "platform/com/class_table.h"
#include "platform/com/com_error.h"
#include "platform/gdi/device_context.h"
#include "platform/ole/hglobal_stream.h"
#include "platform/ole/picture.h"
#include "platform/win/dialog.h"
#include "support/grid_test_fixture.h"
#include "support/picture_files.h"

namespace {

// Checks the grid from the outside, as the dialogs, event sinks and printing code that use it
// would. The first two tests have no fixture, so they register the class before creating a grid by
// CLSID or from a dialog template. The others use the fixture, where Grid() is the typed
// interface, Object() the control behind it with its dispatch, call counts and armed faults, and
// User() the simulated user. Results are read back through events, pixels, counters or a snapshot.
TEST(GridObjectTest, MadeByClassIdAnswersInterfacesRefusesAggregation) {
  RegisterGridClass();
  // Registering a second time must be harmless, since several hosts may each do it before they
  // create a grid.
  RegisterGridClass();
  ComPtr<IGridControl> grid;
  ASSERT_EQ(Hr(CoCreateInstance(CLSID_GridControl, nullptr, IGridControl::iid, grid.put_void())), Hr(S_OK));
  EXPECT_TRUE(grid.As<IDispatch>());
  EXPECT_TRUE(grid.As<IConnectionPointContainer>());
  EXPECT_TRUE(grid.As<IHostedControl>());
  EXPECT_TRUE(grid.As<IGridSnapshotSource>());
  // Whichever interface pointer is handed in, FromUnknown has to arrive at the same control
  // object.
  EXPECT_EQ(GridControl::FromUnknown(grid.As<IHostedControl>().get()).get(),
            GridControl::FromUnknown(grid.get()).get());
  // A grid made directly has no window. It gets one when a dialog item hosts it, as the next test
  // shows.
  EXPECT_EQ(grid->GetGridWindowHandle(), 0);

  ComPtr<IUnknown> outer = grid.As<IUnknown>();
  ComPtr<IUnknown> aggregated;
  // COM lets an aggregated object be asked for IUnknown alone, so that is what is requested here.
  // The refusal is then due to the outer object and not to the interface.
  EXPECT_EQ(Hr(CoCreateInstance(CLSID_GridControl, outer.get(), IID_IUnknown, aggregated.put_void())),
            Hr(CLASS_E_NOAGGREGATION));
  EXPECT_FALSE(GridControl::FromUnknown(nullptr));
}

TEST(GridObjectTest, ADialogItemHostsTheGridInItsWindow) {
  RegisterGridClass();
  DialogTemplate dialog;
  dialog.id = 103;
  dialog.cx = 400;
  dialog.cy = 300;
  DialogItemTemplate item;
  item.id = 201;
  item.clsid = CLSID_GridControl;
  item.rectDlu = {10, 10, 360, 120};
  // The item carries a few bytes of creation data, and the grid must still come up with them
  // present.
  item.initialData = {1, 2, 3};
  dialog.items.push_back(item);
  HWND window = CreateDialogFromTemplate(dialog, nullptr, nullptr, 0);
  ASSERT_TRUE(window);
  HWND itemWindow = GetDlgItem(window, 201);
  ComPtr<IUnknown> hosted;
  // This is the way from a window to its control: dialog, item window, hosted object, then the
  // grid interface.
  ASSERT_EQ(Hr(GetHostedControl(itemWindow, hosted.put())), Hr(S_OK));
  auto grid = hosted.As<IGridControl>();
  ASSERT_TRUE(grid);
  // The grid uses the item's own window and not a child of it, so messages sent to the item reach
  // the grid directly.
  EXPECT_EQ(LongToHwnd(grid->GetGridWindowHandle()), itemWindow);

  grid->PutGridRowCount(3);
  // The key moves the current row from 1 to 2, which needs the three rows set just before.
  SendMessage(itemWindow, WM_KEYDOWN, VK_DOWN, 0);
  EXPECT_EQ(grid->GetGridCurrentRow(), 2);
  // Both references are given up before the window goes, so the test does not keep the control
  // alive past its host.
  grid = nullptr;
  hosted = nullptr;
  DestroyWindow(window);
}

class GridDispatchTest : public GridTest {
 protected:
  // GetIDsOfNames takes pointers to writable text, hence the local copy. The result code goes into
  // last_, and the returned id means something only when that is S_OK.
  DISPID IdOf(const char16_t* name) {
    std::u16string text(name);
    LPOLESTR names[] = {text.data()};
    DISPID id = 0;
    last_ = Object().GetIDsOfNames(IID_NULL, names, 1, LOCALE_USER_DEFAULT, &id);
    return id;
  }
  // Holds the result of the latest IdOf call, so it has to be checked before the next lookup.
  HRESULT last_ = S_OK;
};

TEST_F(GridDispatchTest, HostsReachAFewPropertiesByName) {
  IDispatch& dispatch = Object();
  // The lower-case spelling shows that names are matched without regard to case.
  DISPID rows = IdOf(u"gridrowcount");
  ASSERT_EQ(Hr(last_), Hr(S_OK));
  variant_t seven = I4(7);
  EXPECT_EQ(Hr(InvokeByDispid(&dispatch, rows, DISPATCH_PROPERTYPUT, &seven, 1)), Hr(S_OK));
  variant_t answer;
  EXPECT_EQ(Hr(InvokeByDispid(&dispatch, rows, DISPATCH_PROPERTYGET, nullptr, 0, &answer)), Hr(S_OK));
  EXPECT_EQ(answer.lVal, 7);

  Grid().PutGridCellText(2, 1, bstr_t(u"hello"));
  DISPID text = IdOf(u"GridCellText");
  // The position is given in reading order, row 2 and then column 1, the cell written just above.
  variant_t position[] = {I4(2), I4(1)};
  EXPECT_EQ(Hr(InvokeByDispid(&dispatch, text, DISPATCH_PROPERTYGET, position, 2, &answer)), Hr(S_OK));
  EXPECT_EQ(answer.ToBstr(), u"hello");

  // The grid has seven rows by now, 0 to 6, so row 9 is out of range and the call answers with an
  // error code instead of throwing.
  variant_t outside[] = {I4(9), I4(1)};
  EXPECT_EQ(Hr(InvokeByDispid(&dispatch, text, DISPATCH_PROPERTYGET, outside, 2, &answer)), Hr(DISP_E_BADINDEX));
  // GridSelect exists on the typed interface but is not offered by name.
  IdOf(u"GridSelect");
  EXPECT_EQ(Hr(last_), Hr(DISP_E_UNKNOWNNAME));
}

class GridEventsTest : public GridTest {};

// Both sinks get the same by-reference flag in turn. The fixture's sink sets it to cancel, the
// second one sees that value and clears it, and the edit goes ahead because the grid looks at the
// flag after the last sink.
TEST_F(GridEventsTest, EverySinkIsCalledTheLastWordOnAnOutArgumentCounts) {
  Shape(3, 3);
  ComPtr<RecordingDispatch> second(new RecordingDispatch(DIID_GridEvents));
  ComPtr<IConnectionPoint> point;
  ASSERT_EQ(Hr(Object().FindConnectionPoint(DIID_GridEvents, point.put())), Hr(S_OK));
  DWORD cookie = 0;
  ASSERT_EQ(Hr(point->Advise(second.get(), &cookie)), Hr(S_OK));
  VARIANT_BOOL seenBySecond = 0;
  OnEvent([](const RecordingDispatch::Call& call) {
    if (call.id == GridEventBeforeEdit) *call.args[2].pboolVal = VARIANT_TRUE;
  });
  second->onInvoke = [&](const RecordingDispatch::Call& call) {
    if (call.id != GridEventBeforeEdit) return;
    // Copied inside the event, because the flag is overwritten straight afterwards.
    seenBySecond = *call.args[2].pboolVal;
    *call.args[2].pboolVal = VARIANT_FALSE;
  };
  User().TypeIntoCell(1, 1, u"x");
  EXPECT_EQ(seenBySecond, VARIANT_TRUE);
  EXPECT_EQ(Text(1, 1), u"x");
  EXPECT_EQ(second->calls.size(), Events().size());
  // The second sink's handler refers to a local variable, so it is disconnected before the test
  // ends.
  point->Unadvise(cookie);

  ComPtr<IConnectionPoint> other;
  EXPECT_EQ(Hr(Object().FindConnectionPoint(IID_IDispatch, other.put())), Hr(CONNECT_E_NOCONNECTION));
}

TEST_F(GridEventsTest, EventsSixAndFortyThreeCarryNoArguments) {
  User().RaiseEvent6();
  User().RaiseEvent43();
  ASSERT_EQ(EventNames(), (EventList{"Event6", "Event43"}));
  EXPECT_TRUE(Events()[0].args.empty());
  EXPECT_TRUE(Events()[1].args.empty());
}

TEST_F(GridEventsTest, DrawingRaisesDrawCellForEachVisibleCellsRectangle) {
  Shape(4, 3);
  // Row 2 and column 1 drop out, which leaves rows 0, 1 and 3 and columns 0 and 2: three times
  // two, the six cells counted below.
  Grid().PutGridRowHidden(2, VARIANT_TRUE);
  Grid().PutGridColumnHidden(1, VARIANT_TRUE);
  // The sink draws a line along the top of cell (3, 2) into the device context it is given.
  OnEvent([](const RecordingDispatch::Call& call) {
    if (call.id != GridEventDrawCell) return;
    if (call.args[1].lVal == 3 && call.args[2].lVal == 2) {
      // The device context travels as a LONG in the first argument and has to be turned back into
      // a handle. Row, column and the four edges of the cell follow it.
      HDC dc = static_cast<HDC>(LongToHandle(call.args[0].lVal));
      MoveToEx(dc, call.args[3].lVal, call.args[4].lVal, nullptr);
      LineTo(dc, call.args[5].lVal, call.args[4].lVal);
    }
    *call.args[7].pboolVal = VARIANT_TRUE;
  });
  Raster raster(400, 300);
  EXPECT_EQ(User().DrawVisibleCells(raster), 6);

  std::vector<std::pair<LONG, LONG>> cells;
  for (const auto& call : Events()) cells.emplace_back(call.args[1].lVal, call.args[2].lVal);
  // Cells come row by row, fixed ones included, and hidden ones raise no event at all.
  EXPECT_EQ(cells, (std::vector<std::pair<LONG, LONG>>{{0, 0}, {0, 2}, {1, 0}, {1, 2}, {3, 0}, {3, 2}}));
  const auto& last = Events().back();
  ASSERT_EQ(last.args.size(), 8u);
  // For cell (3, 2) only column 0 lies to the left and rows 0 and 1 above, since hidden cells take
  // no space. Left is therefore one column width and top two row heights.
  const LONG left = kGridDefaultColumnWidth, top = 2 * kGridDefaultRowHeight;
  EXPECT_EQ(last.args[3].lVal, left);
  EXPECT_EQ(last.args[4].lVal, top);
  EXPECT_EQ(last.args[5].lVal, left + kGridDefaultColumnWidth);
  EXPECT_EQ(last.args[6].lVal, top + kGridDefaultRowHeight);
  EXPECT_EQ(last.args[7].vt, VT_BOOL | VT_BYREF);
  // The sink's line is black along the cell's top edge and the pixel below it is still white, so
  // the rectangle and the device context both match the raster.
  EXPECT_EQ(raster.Pixel(left, top), RGB(0, 0, 0));
  EXPECT_EQ(raster.Pixel(left, top + 1), RGB(255, 255, 255));
  EXPECT_EQ(GdiLiveObjectCount(), 0u);

  ForgetEvents();
  // With redraw off nothing is drawn and no sink is called, even though the cells are still
  // visible.
  Grid().PutGridRedraw(0);
  EXPECT_EQ(User().DrawVisibleCells(raster), 0);
  EXPECT_TRUE(Events().empty());
}

class GridFaultTest : public GridTest {};

TEST_F(GridFaultTest, AnArmedOperationFailsEveryCallOrItsNthUntilCleared) {
  Shape(3, 3);
  // Without a count the fault stays armed, so both rounds of the loop must fail.
  Object().FailCall("PutGridCellText", E_OUTOFMEMORY);
  for (int i = 0; i < 2; ++i) {
    try {
      Grid().PutGridCellText(1, 1, bstr_t(u"x"));
      // Reached only if the call did not throw.
      ADD_FAILURE() << "the call went through";
    } catch (const ComError& error) {
      EXPECT_EQ(Hr(error.Error()), Hr(E_OUTOFMEMORY));
    }
  }
  // The failing call stops before it changes anything, so the cell is still empty.
  EXPECT_EQ(Text(1, 1), u"");
  Object().ClearFaults();
  Grid().PutGridCellText(1, 1, bstr_t(u"x"));

  // With a count just that one call fails: the first passes, the second throws and the third
  // passes again.
  Object().FailCall("GetGridRowCount", E_FAIL, 2);
  EXPECT_NO_THROW(Grid().GetGridRowCount());
  EXPECT_THROW(Grid().GetGridRowCount(), ComError);
  EXPECT_NO_THROW(Grid().GetGridRowCount());

  // Counting starts when the fault is armed; the many calls before this line do not matter. An
  // empty name matches any operation.
  Object().FailCall("", DISP_E_EXCEPTION, 3);  // the third call of anything
  Grid().GetGridColumnCount();
  Grid().PutGridCurrentRow(2);
  EXPECT_THROW(Grid().GridSelect(1, 1), ComError);
  // GridSelect(1, 1) threw before moving anything, so the row is still the 2 set by the call
  // before it.
  EXPECT_EQ(Grid().GetGridCurrentRow(), 2);
}

TEST_F(GridFaultTest, CallsAreCountedByOperation) {
  // The total may already include the fixture's own calls, so it is compared as a difference.
  const long before = Object().CallCount();
  Grid().GetGridRowCount();
  Grid().GetGridRowCount();
  Grid().PutGridColumnCount(4);
  EXPECT_EQ(Object().CallCount("GetGridRowCount"), 2);
  EXPECT_EQ(Object().CallCount("PutGridColumnCount"), 1);
  EXPECT_EQ(Object().CallCount("GridSelect"), 0);
  EXPECT_EQ(Object().CallCount() - before, 3);
  User().TypeIntoCell(1, 1, u"x");  // the user's actions are no calls
  EXPECT_EQ(Object().CallCount() - before, 3);
}

// Calls counted name by name stay exact while many names take turns, as in a load.
TEST_F(GridFaultTest, CountsStayExactWhileManyOperationsTakeTurns) {
  Shape(3, 3);
  // Each entry pairs the name used for counting with a call to that same method. The two must
  // agree, or the count for the name will not grow.
  const struct {
    const char* operation;
    std::function<void(IGridControl&)> call;
  } operations[] = {
      {"GetGridRowCount", [](IGridControl& g) { g.GetGridRowCount(); }},
      {"GetGridColumnCount", [](IGridControl& g) { g.GetGridColumnCount(); }},
      {"GetGridFixedRowCount", [](IGridControl& g) { g.GetGridFixedRowCount(); }},
      {"GetGridCurrentRow", [](IGridControl& g) { g.GetGridCurrentRow(); }},
      {"PutGridCurrentRow", [](IGridControl& g) { g.PutGridCurrentRow(1); }},
      {"PutGridCellText", [](IGridControl& g) { g.PutGridCellText(1, 1, bstr_t(u"x")); }},
      {"GetGridCellText", [](IGridControl& g) { g.GetGridCellText(1, 1); }},
      {"PutGridRowOption", [](IGridControl& g) { g.PutGridRowOption(1, VARIANT_TRUE); }},
      {"GridCurrentCellMarking", [](IGridControl& g) { g.GridCurrentCellMarking(0, 0, 0, 0, 1, 0, 0); }},
      {"PutGridRowOutlineLevel", [](IGridControl& g) { g.PutGridRowOutlineLevel(1, 1); }},
      {"GetGridRedraw", [](IGridControl& g) { g.GetGridRedraw(); }},
      {"GetGridBackColor", [](IGridControl& g) { g.GetGridBackColor(); }},
  };
  const size_t count = std::size(operations);
  // Shaping the grid may already have counted some of these, so the starting values are kept and
  // subtracted at the end.
  std::vector<long> before;
  for (const auto& op : operations) before.push_back(Object().CallCount(op.operation));
  // Round r calls the first r + 1 operations, so operation i is called count - i times.
  for (size_t round = 0; round < count; ++round)
    for (size_t i = 0; i <= round; ++i) operations[i].call(Grid());
  // With twelve operations the first is called 12 times and the last once. Each has a different
  // expected count, so a call booked under the wrong name shows up.
  for (size_t i = 0; i < count; ++i)
    EXPECT_EQ(Object().CallCount(operations[i].operation) - before[i], static_cast<long>(count - i))
        << operations[i].operation;
}

class GridSnapshotTest : public GridTest {};

// The route is the one printing code can take with nothing but a window handle: hosted object,
// snapshot interface, snapshot. The typed grid interface is used only to fill the cells.
TEST_F(GridSnapshotTest, PrinterFindsTheGridByItsWindowAndReadsWhatItShows) {
  Shape(3, 2);
  Grid().PutGridCellText(0, 1, bstr_t(u"Label"));
  // The leading blanks have to survive, and the snapshot's text is compared with them below.
  Grid().PutGridCellText(2, 0, bstr_t(u"     Row"));
  Grid().PutGridRowHidden(1, VARIANT_TRUE);
  Grid().PutGridRowOutlineLevel(2, 2);
  Grid().PutGridColumnHidden(1, VARIANT_TRUE);
  Grid().PutGridColorOption(16777215);
  Grid().PutGridDisplayOptionA(1);
  Grid().PutGridOutlineSetting(5);
  Grid().PutGridCellProperty(GridSetting8, I4(2), I4(1), vtMissing, vtMissing, I4(100));
  Grid().PutGridCellProperty(GridSetting9, I4(2), I4(1), vtMissing, vtMissing, I4(16777215));

  ComPtr<IUnknown> hosted;
  ASSERT_EQ(Hr(GetHostedControl(LongToHwnd(Grid().GetGridWindowHandle()), hosted.put())), Hr(S_OK));
  auto source = hosted.As<IGridSnapshotSource>();
  ASSERT_TRUE(source);
  // The snapshot is a value of its own, and everything checked below is read from it without going
  // back to the grid.
  GridSnapshot shot = source->TakeSnapshot();
  EXPECT_EQ(shot.rows, 3);
  EXPECT_EQ(shot.columns, 2);
  EXPECT_EQ(shot.Text(0, 1), u"Label");
  EXPECT_EQ(shot.Text(2, 0), u"     Row");
  EXPECT_EQ(shot.Text(1, 1), u"");
  EXPECT_EQ(shot.rowHidden, (std::vector<bool>{false, true, false}));
  EXPECT_EQ(shot.outlineLevels, (std::vector<SHORT>{0, 0, 2}));
  EXPECT_EQ(shot.columnHidden, (std::vector<bool>{false, true}));
  // The cell settings lie in one flat list, and Index turns a row and column into a position
  // there. A cell that was not set, such as (1, 1), reads 0.
  EXPECT_EQ(shot.setting8[shot.Index(2, 1)], 100);
  EXPECT_EQ(shot.setting9[shot.Index(2, 1)], 16777215);
  EXPECT_EQ(shot.setting8[shot.Index(1, 1)], 0);
  EXPECT_EQ(shot.colorOption, 16777215);
  EXPECT_EQ(shot.displayOptionA, 1);
  EXPECT_EQ(shot.outlineSetting, 5);
}

TEST_F(GridSnapshotTest, TheGridHoldsItsPictureUntilCleared) {
  ComPtr<RecordingDispatch> picture(new RecordingDispatch());
  Grid().PutGridPicture(picture.get());
  EXPECT_EQ(Grid().GetGridPicture().get(), static_cast<IDispatch*>(picture.get()));
  // Release returns the count that remains, so this pair reads the count without changing it. The
  // pointer returned by the getter above is gone by then, which leaves two owners.
  picture->AddRef();
  EXPECT_EQ(picture->Release(), 2u);  // ours and the grid's
  Grid().PutGridPicture(nullptr);
  EXPECT_FALSE(Grid().GetGridPicture());
}

TEST_F(GridSnapshotTest, ThePicturesPixelsAndAlignmentReachTheSnapshot) {
  auto source = ComPtr<IGridControl>(&Grid()).As<IGridSnapshotSource>();
  ASSERT_TRUE(source);
  // Set before there is a picture. It has to last through both picture changes below, as the final
  // check shows.
  Grid().PutGridPictureAlignment(6);
  ComPtr<RecordingDispatch> notAPicture(new RecordingDispatch());
  Grid().PutGridPicture(notAPicture.get());
  // The grid accepts any dispatch object as its picture, but one that is not a real picture gives
  // a snapshot without pixels.
  EXPECT_FALSE(source->TakeSnapshot().picture);

  const std::string file = BitmapFileBytes(5, 3);
  HGLOBAL memory = GlobalAlloc(GMEM_MOVEABLE, file.size());
  // The block is movable, so it must be locked to get an address for the copy.
  std::memcpy(GlobalLock(memory), file.data(), file.size());
  GlobalUnlock(memory);
  ComPtr<IStream> stream;
  // TRUE hands the memory over to the stream, which frees it on its last release, so the test must
  // not free it.
  ASSERT_EQ(Hr(CreateStreamOnHGlobal(memory, TRUE, stream.put())), Hr(S_OK));
  ComPtr<IPictureDisp> picture;
  ASSERT_EQ(Hr(OleLoadPicture(stream.get(), 0, FALSE, IID_IPictureDisp, picture.put_void())), Hr(S_OK));
  Grid().PutGridPicture(picture.get());
  // The test's own reference goes first, so the snapshot depends on the one the grid holds.
  picture.Release();

  GridSnapshot shot = source->TakeSnapshot();
  ASSERT_TRUE(shot.picture);
  EXPECT_EQ(shot.picture->width, 5);
  EXPECT_EQ(shot.picture->height, 3);
  // The mask keeps the 24 colour bits and ignores whatever the top byte holds.
  EXPECT_EQ(shot.picture->Pixel(0, 0) & 0xFFFFFF, kTopColour);
  EXPECT_EQ(shot.pictureAlignment, 6);
}

}  // namespace
