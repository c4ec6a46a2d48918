// Activation: the dialog with its hosted controls, the set-up of OnInitDialog with its failure
// messages, and the grid's event connection.
#include <gtest/gtest.h>

#include <functional>
#include <ostream>
#include <string>
#include <vector>

#include "control/module.h"
#include "hosted/grid/grid_control.h"
#include "hosted/printer/printer_inspection.h"
#include "platform/com/class_table.h"
#include "platform/com/connection_point.h"
#include "platform/win/dialog.h"
#include "resources/dialog_103.h"
#include "support/activated_control.h"
#include "support/capture.h"
#include "support/com_testing.h"
#include "support/omitted_dialog_items.h"
#include "support/window_rect.h"

namespace {

// Puts another creation function in a hosted control's place in the class table for one test,
// and the real class back afterwards.
class ClassOverride {
 public:
  // Declare the override before the control under test. The hosted controls are created during
  // activation, so the replacement must already be registered, and reverse destruction then
  // releases the control before the real class comes back. Nothing ties `restore` to `clsid`: the
  // caller has to pass the registering function of the same class.
  ClassOverride(REFCLSID clsid, CreateInstanceFunction create, void (*restore)()) : restore_(restore) {
    ModuleStart();
    RegisterComClass(clsid, u"", create);
  }
  ~ClassOverride() { restore_(); }

 private:
  void (*restore_)();
};

// The sinks advised on the grid's event connection point.
size_t GridEventSinkCount(GridControl* grid) {
  ComPtr<IConnectionPoint> point;
  EXPECT_EQ(static_cast<IConnectionPointContainer*>(grid)->FindConnectionPoint(DIID_GridEvents, point.put()), S_OK);
  // The downcast is unchecked, so it holds only while the grid implements this connection point
  // with DispatchConnectionPoint.
  return static_cast<DispatchConnectionPoint*>(point.get())->Sinks().size();
}

// The start-up settings of the grid in the order the control makes them.
struct StartupSetting {
  // Serves twice: as the label in failure messages and as the name handed to FailCall, so it must
  // be the name under which the grid knows the call.
  const char* operation;
  // Each getter's result is brought to LONG so that one table can hold them all.
  std::function<LONG(IGridControl&)> read;
  // The boolean option is compared as a LONG too, and VARIANT_TRUE is -1 there.
  LONG expected;
};
// The order of the entries carries meaning. The failure test takes an index as "everything before
// this call succeeded", and its range 0 to 7 stops short of the last two entries, the row and
// column counts. An entry added or moved here means adjusting that range.
const std::vector<StartupSetting>& StartupSettings() {
  static const std::vector<StartupSetting> settings = {
      {"PutGridEditMode", [](IGridControl& g) { return g.GetGridEditMode(); }, 2},
      {"PutGridStartupOptionA", [](IGridControl& g) { return g.GetGridStartupOptionA(); }, 1},
      {"PutGridColumnStartupValue", [](IGridControl& g) { return g.GetGridColumnStartupValue(0); }, 3500},
      {"PutGridStartupOptionB", [](IGridControl& g) { return g.GetGridStartupOptionB(); }, 1400},
      {"PutGridStartupOptionC", [](IGridControl& g) { return g.GetGridStartupOptionC(); }, 1},
      {"PutGridStartupOptionD", [](IGridControl& g) { return g.GetGridStartupOptionD(); }, 1},
      {"PutGridStartupOptionE", [](IGridControl& g) { return LONG{g.GetGridStartupOptionE()}; }, VARIANT_TRUE},
      {"PutGridDisplayOptionA", [](IGridControl& g) { return g.GetGridDisplayOptionA(); }, 2},
      {"PutGridRowCount", [](IGridControl& g) { return g.GetGridRowCount(); }, 1},
      {"PutGridColumnCount", [](IGridControl& g) { return g.GetGridColumnCount(); }, 1},
  };
  return settings;
}

// Turns a getter's ComError into a test failure, so the loop over the other settings goes on. The
// -1 alone would not show the error for option E, whose expected value is also -1; ADD_FAILURE is
// what fails the test there.
LONG ReadSetting(const StartupSetting& setting, IGridControl& grid) {
  try {
    return setting.read(grid);
  } catch (const ComError& error) {
    ADD_FAILURE() << setting.operation << " read back failed: " << Hr{error.Error()};
    return -1;
  }
}

// The counts are read in three places that could drift apart: the grid itself, the control's
// interface and the control object's own members.
TEST(ControlActivation, FreshControlHasOneRowAndOneColumn) {
  ActivatedControl control;
  ASSERT_NE(control.Grid(), nullptr);
  EXPECT_EQ(control.Grid()->GetGridRowCount(), 1);
  EXPECT_EQ(control.Grid()->GetGridColumnCount(), 1);
  LONG rows = 0, columns = 0;
  EXPECT_EQ(control->get_NumRows(&rows), S_OK);
  EXPECT_EQ(control->get_NumColumns(&columns), S_OK);
  EXPECT_EQ(rows, 1);
  EXPECT_EQ(columns, 1);
  EXPECT_EQ(control.Object().GetNumRows(), 1);
  EXPECT_EQ(control.Object().GetNumColumns(), 1);
}

TEST(ControlActivation, SetsTheGridUp) {
  ActivatedControl control;
  ASSERT_NE(control.Grid(), nullptr);
  for (const StartupSetting& setting : StartupSettings())
    EXPECT_EQ(ReadSetting(setting, *control.Grid()), setting.expected) << setting.operation;
}

TEST(ControlActivation, StaysWindowedWithTheDialogAsItsWindow) {
  ActivatedControl control;
  HWND window = control.Window();
  ASSERT_TRUE(IsWindow(window));
  EXPECT_EQ(GetParent(window), control.HostWindow());
  // The grid reports its window as a LONG, so the expected handle is narrowed the same way before
  // comparing.
  EXPECT_EQ(control.Grid()->GetGridWindowHandle(), HandleToLong(control.GridWindow()));
}

TEST(ControlActivation, HostsThePrinterWithItsInitialData) {
  ActivatedControl control;
  ComPtr<IUnknown> printer;
  GetHostedControl(control.PrinterWindow(), printer.put());
  ComPtr<IPrinterInspection> inspection = printer.As<IPrinterInspection>();
  // Fatal, because the checks below dereference the interface.
  ASSERT_TRUE(inspection);
  EXPECT_EQ(inspection->Window(), control.PrinterWindow());
  EXPECT_EQ(inspection->InitialProperty("FontName"), "Arial");
  EXPECT_EQ(inspection->InitialProperty("HeaderFontName"), "Courier New");
  EXPECT_EQ(inspection->InitialProperty("ProgressPrintingText"), "Printing...");
  EXPECT_EQ(inspection->InitialProperty("ProgressCancelText"), "Cancel");
  EXPECT_EQ(inspection->InitialProperty("ProgressDeviceText"), "on the %s on %s");
  EXPECT_EQ(inspection->InitialProperty("ProgressPageText"), "Now printing Page %d of");
  EXPECT_EQ(inspection->InitialProperty("ZoomChoices"), "Whole &Page|Page &Width|&Two Pages|Thumb&nail");
}

// A grid call that fails ends the set-up there: the settings before it stand, the rest keep
// the grid's own values.
const char* gFailingOperation = nullptr;
// A creation function has no parameter for the operation to fail, so it comes from
// gFailingOperation, which must be set before the control is activated. The fault is armed on a
// real grid right after its creation, before the control makes its first setting.
HRESULT CreateFailingGrid(IUnknown* outer, REFIID riid, void** object) {
  HRESULT hr = GridControl::CreateInstance(outer, riid, object);
  if (SUCCEEDED(hr)) GridControl::FromUnknown(static_cast<IUnknown*>(*object))->FailCall(gFailingOperation, E_FAIL);
  return hr;
}

// The parameter is an index into StartupSettings: the call that fails.
class ControlSetUpFailure : public testing::TestWithParam<size_t> {};

// A grid that no control has set up, as the source of the grid's own default values.
ComPtr<GridControl> NewGrid() {
  ComPtr<IUnknown> grid;
  EXPECT_EQ(GridControl::CreateInstance(nullptr, IID_IUnknown, grid.put_void()), S_OK);
  return GridControl::FromUnknown(grid.get());
}

// With index 2, for example, entries 0 and 1 must show their start-up values, while entries 2 to
// 9, the two counts included, must read as on the untouched grid.
TEST_P(ControlSetUpFailure, KeepsWhatCameBeforeTheFailedCall) {
  const size_t failing = GetParam();
  ComPtr<GridControl> untouched = NewGrid();
  gFailingOperation = StartupSettings()[failing].operation;
  ClassOverride failingGrid(CLSID_GridControl, &CreateFailingGrid, &RegisterGridClass);
  ActivatedControl control;
  ASSERT_NE(control.Grid(), nullptr);
  // The fault has done its work during activation; clearing it keeps it out of the reads below.
  control.Grid()->ClearFaults();
  for (size_t i = 0; i < StartupSettings().size(); ++i) {
    const StartupSetting& setting = StartupSettings()[i];
    const LONG expected = i < failing ? setting.expected : ReadSetting(setting, *untouched.get());
    EXPECT_EQ(ReadSetting(setting, *control.Grid()), expected) << setting.operation;
  }
}

// Each start-up setting in turn; the counts follow below.
INSTANTIATE_TEST_SUITE_P(Settings, ControlSetUpFailure, testing::Range<size_t>(0, 8));

// The two counts are put through the control's own interface, each on its own: a failed row
// count leaves the grid's rows and the member as they were and still sets the columns.
TEST(ControlActivation, FailedRowCountStillSetsTheColumns) {
  gFailingOperation = "PutGridRowCount";
  ClassOverride failingGrid(CLSID_GridControl, &CreateFailingGrid, &RegisterGridClass);
  ActivatedControl control;
  ASSERT_NE(control.Grid(), nullptr);
  control.Grid()->ClearFaults();
  EXPECT_EQ(control.Grid()->GetGridRowCount(), NewGrid()->GetGridRowCount());
  // The member stays 0 although the grid has rows of its own: it takes a value only when the grid
  // accepted the count.
  EXPECT_EQ(control.Object().GetNumRows(), 0);
  EXPECT_EQ(control.Grid()->GetGridColumnCount(), 1);
  EXPECT_EQ(control.Object().GetNumColumns(), 1);
}

struct MissingItemCase {
  const char* name;
  // Resource ids of the dialog items to leave out.
  std::vector<int> omitted;
  std::vector<std::u16string> messageBoxes;
  std::u16string debugOutput;
  // False also when only the printer is missing: the grid then exists, but its settings are never
  // made.
  bool gridSetUp;
};

void PrintTo(const MissingItemCase& c, std::ostream* out) { *out << c.name; }

class ControlMissingItem : public testing::TestWithParam<MissingItemCase> {};

TEST_P(ControlMissingItem, ShowsItsMessageAndGoesOn) {
  const MissingItemCase& c = GetParam();
  // The omission and both captures must be in place before the control, because the messages
  // appear while it is being activated.
  OmittedDialogItems omitted(c.omitted);
  MessageBoxCapture boxes;
  DebugOutputCapture debug;
  ActivatedControl control;

  // Fatal, so that the loop cannot index past the recorded boxes.
  ASSERT_EQ(boxes.Records().size(), c.messageBoxes.size());
  for (size_t i = 0; i < c.messageBoxes.size(); ++i) {
    EXPECT_EQ(boxes.Records()[i].text, c.messageBoxes[i]);
    EXPECT_EQ(boxes.Records()[i].caption, u"ERROR");
    EXPECT_EQ(boxes.Records()[i].type, MB_OK);
    EXPECT_EQ(boxes.Records()[i].owner, control.Window());
  }
  // Exactly one debug line is expected, even with both items missing: two boxes appear then, but
  // only the grid's line is written.
  EXPECT_EQ(debug.Records(), std::vector<std::u16string>{c.debugOutput});
  // There is no grid to ask in the cases that omit its item.
  if (control.Grid()) {
    EXPECT_EQ(control.Grid()->GetGridEditMode(), c.gridSetUp ? 2 : 0);
  }
  EXPECT_EQ(control.Object().GetNumRows(), c.gridSetUp ? 1 : 0);
}

INSTANTIATE_TEST_SUITE_P(
    Items, ControlMissingItem,
    testing::Values(
        MissingItemCase{"Grid", {IDC_GRID}, {u"Grid: Dlg Item not found!"}, u"Could not create vsflexgrid.", false},
        MissingItemCase{
            "Printer", {IDC_PRINTER}, {u"Print Preview: Dlg Item not found!"}, u"Could not create vsprinter.", false},
        MissingItemCase{"GridAndPrinter",
                        {IDC_GRID, IDC_PRINTER},
                        {u"Grid: Dlg Item not found!", u"Print Preview: Dlg Item not found!"},
                        u"Could not create vsflexgrid.",
                        false}),
    [](const testing::TestParamInfo<MissingItemCase>& test) { return std::string(test.param.name); });

// An object in the grid's place that is no grid: a dispatch object without the grid's interface.
HRESULT CreateNoGrid(IUnknown*, REFIID riid, void** object) { return CreateComObject<RecordingDispatch>(riid, object); }

TEST(ControlActivation, GridWithoutItsInterfaceEndsTheSetUp) {
  ClassOverride noGrid(CLSID_GridControl, &CreateNoGrid, &RegisterGridClass);
  MessageBoxCapture boxes;
  DebugOutputCapture debug;
  ActivatedControl control;
  // The dialog item exists here, so the "not found" box does not appear; only the debug line tells
  // of the failure.
  EXPECT_TRUE(boxes.Records().empty());
  EXPECT_EQ(debug.Records(), std::vector<std::u16string>{u"Could not create vsflexgrid."});
  EXPECT_EQ(control.Object().GetNumRows(), 0);
  // What reaches for the grid now fails as a missing control does.
  LONG rows = 99;
  EXPECT_EQ(Hr{control->get_NumRows(&rows)}, Hr{E_POINTER});
  // The 99 set beforehand shows that a failing getter leaves the caller's variable alone.
  EXPECT_EQ(rows, 99);
  EXPECT_EQ(Hr{control->put_NumRows(3)}, Hr{E_POINTER});
}

HRESULT FailCreation(IUnknown*, REFIID, void** object) {
  *object = nullptr;
  return E_OUTOFMEMORY;
}

TEST(ControlActivation, AnUncreatablePrinterEndsTheSetUpAfterTheGrid) {
  ClassOverride noPrinter(CLSID_PrinterControl, &FailCreation, &RegisterPrinterClass);
  MessageBoxCapture boxes;
  DebugOutputCapture debug;
  ActivatedControl control;
  EXPECT_TRUE(boxes.Records().empty());
  EXPECT_EQ(debug.Records(), std::vector<std::u16string>{u"Could not create vsprinter."});
  EXPECT_EQ(control.Grid()->GetGridEditMode(), 0);
  ComPtr<IDispatch> printer;
  EXPECT_EQ(Hr{control->get_ThePrinter(printer.put())}, Hr{E_POINTER});
  EXPECT_EQ(printer.get(), nullptr);
}

TEST(ControlActivation, ConnectsTheGridEventsOnlyOnceTheDialogExists) {
  // The message box for the missing printer item comes from inside OnInitDialog.
  OmittedDialogItems omitted({IDC_PRINTER});
  std::vector<size_t> sinksDuringSetUp;
  // The sink runs inside the activation below and counts the grid's event sinks at that moment. It
  // captures the vector by reference, so the previous sink has to be put back before the test
  // returns.
  MessageBoxSink previous = SetMessageBoxSink([&](HWND owner, std::u16string_view, std::u16string_view, UINT) {
    ComPtr<IUnknown> grid;
    GetHostedControl(GetDlgItem(owner, IDC_GRID), grid.put());
    sinksDuringSetUp.push_back(GridEventSinkCount(GridControl::FromUnknown(grid.get()).get()));
    return IDOK;
  });
  DebugOutputCapture debug;
  {
    ActivatedControl control;
    // One entry of 0 proves two things: the box was shown once, and no sink was advised yet.
    EXPECT_EQ(sinksDuringSetUp, std::vector<size_t>{0});
    EXPECT_EQ(GridEventSinkCount(control.Grid()), 1U);
  }
  SetMessageBoxSink(std::move(previous));
}

TEST(ControlActivation, DeactivationDisconnectsTheGridDestroysTheDialog) {
  ActivatedControl control;
  HWND dialog = control.Window();
  ComPtr<GridControl> grid(control.Grid());
  ASSERT_EQ(GridEventSinkCount(grid.get()), 1U);

  EXPECT_EQ(control.Deactivate(), S_OK);
  EXPECT_EQ(GridEventSinkCount(grid.get()), 0U);
  EXPECT_FALSE(IsWindow(dialog));
  HWND window = dialog;
  EXPECT_EQ(Hr{control.As<IOleWindow>()->GetWindow(&window)}, Hr{E_FAIL});
  EXPECT_EQ(window, nullptr);
  EXPECT_EQ(control.Deactivate(), S_OK);
}

TEST(ControlActivation, ActivatesAgainAfterDeactivation) {
  ActivatedControl control;
  ASSERT_EQ(control.Deactivate(), S_OK);
  const RECT rect{0, 0, 300, 200};
  ASSERT_EQ(control.As<IOleObject>()->InPlaceActivate(control.HostWindow(), rect), S_OK);
  // The grid is fetched anew from the second dialog's window, since deactivation destroyed the
  // first dialog.
  ComPtr<IUnknown> hosted;
  GetHostedControl(control.GridWindow(), hosted.put());
  ComPtr<GridControl> grid = GridControl::FromUnknown(hosted.get());
  ASSERT_NE(grid.get(), nullptr);
  EXPECT_EQ(grid->GetGridEditMode(), 2);
  EXPECT_EQ(GridEventSinkCount(grid.get()), 1U);
  EXPECT_EQ(WindowRect(control.GridWindow()), (RECT{0, 0, 300, 200}));
}

TEST(ControlActivation, RefusesAParentThatIsNoWindow) {
  ComPtr<ITabvine> control = CreateControl();
  ASSERT_TRUE(control);
  EXPECT_EQ(Hr{control.As<IOleObject>()->InPlaceActivate(nullptr, RECT{0, 0, 10, 10})}, Hr{E_INVALIDARG});
  HWND window = nullptr;
  EXPECT_EQ(Hr{control.As<IOleWindow>()->GetWindow(&window)}, Hr{E_FAIL});
}

TEST(ControlActivation, ReleasingAnActiveControlLeavesNoWindowOrSink) {
  const long windowsBefore = LiveWindowCount();
  const RECT rect{0, 0, 800, 600};
  HWND host = CreateStandInWindow(nullptr, rect, nullptr);
  ComPtr<GridControl> grid;
  {
    ComPtr<ITabvine> control = CreateControl();
    ASSERT_TRUE(control);
    ASSERT_EQ(control.As<IOleObject>()->InPlaceActivate(host, rect), S_OK);
    HWND dialog = nullptr;
    control.As<IOleWindow>()->GetWindow(&dialog);
    ComPtr<IUnknown> hosted;
    GetHostedControl(GetDlgItem(dialog, IDC_GRID), hosted.put());
    grid = GridControl::FromUnknown(hosted.get());
  }
  EXPECT_EQ(GridEventSinkCount(grid.get()), 0U);
  EXPECT_EQ(LiveWindowCount(), windowsBefore + 1);
  DestroyWindow(host);
}

}  // namespace
