/*
 * Drives the printer control as a dialog hosts it: created from a template item with its initial
 * data, called through IPrinterControl and observed through IPrinterInspection on the same object.
 * PrinterStartDocument copies the settings put so far into a document, render calls add windows to
 * it, PrinterEndDocument closes it and PrinterPrintDocument hands it to the print sink. That sink
 * is set by a free function and outlives a single control, so the fixture puts it back after each
 * test. A second dialog item hosts a small grid whose snapshot shows what rendering captures.
 */
#include "hosted/printer/printer_control.h"

#include <gtest/gtest.h>

#include <cmath>
#include <optional>
#include <string>
#include <vector>

#include "hosted/printer/print_sink.h"
#include "hosted/printer/printer_inspection.h"
#include "platform/com/class_table.h"
#include "platform/com/com_error.h"
#include "platform/com/com_object.h"
#include "platform/com/com_ptr.h"
#include "platform/win/dialog.h"
#include "platform/win/hosted_control.h"

namespace {

std::vector<BYTE> Bytes(std::string_view text) { return {text.begin(), text.end()}; }

// The registration and the template item in PrinterDialog must both use this ID, or item 201 gets
// no grid.
constexpr CLSID kSnapshotGridClass = MakeGuid("7A0C5E11-2B3D-4F4E-8A9B-0C1D2E3F4A51");

// A grid reduced to what rendering reads from it: a two-row snapshot.
class SnapshotGrid final : public ComObjectBase, public IGridSnapshotSource {
 public:
  TABVINE_IUNKNOWN_IMPL
  GridSnapshot TakeSnapshot() override {
    // The vectors have to agree with the counts: two entries for what is kept by row or cell, one
    // for what is kept by column.
    GridSnapshot snapshot;
    snapshot.rows = 2;
    snapshot.columns = 1;
    snapshot.texts = {u"Label", u"     Indented"};
    snapshot.setting8 = snapshot.setting9 = {0, 0};
    snapshot.looks.resize(2);
    snapshot.fontNames = {u"Arial"};
    snapshot.rowHidden = {false, false};
    snapshot.outlineLevels = {0, 1};
    snapshot.rowHeights = {15, 15};
    snapshot.columnHidden = {false};
    snapshot.columnWidths = {200};
    return snapshot;
  }
  // Has to be defined because the interface declares it; the tests here check the snapshot and not
  // any drawing.
  void DrawCellOnto(LONG, LONG, LONG, const RECT&) override {}

 protected:
  // The class has two bases, so the cast is needed to hand out the address of the
  // IGridSnapshotSource part rather than that of the whole object.
  HRESULT QueryOwnInterface(REFIID riid, void** object) override {
    if (riid != IGridSnapshotSource::iid) return E_NOINTERFACE;
    *object = static_cast<IGridSnapshotSource*>(this);
    return S_OK;
  }
};

HRESULT CreateSnapshotGrid(IUnknown*, REFIID riid, void** object) {
  return CreateComObject<SnapshotGrid>(riid, object);
}

// Dialog 103's shape: the printer as item 202 with its initial data, and a grid as item 201 to
// render, as the control has.
HWND PrinterDialog(std::vector<BYTE> printerData) {
  // Both classes are registered before the dialog is created, since creating its items looks the
  // controls up by class ID.
  RegisterPrinterClass();
  RegisterComClass(kSnapshotGridClass, u"", CreateSnapshotGrid);
  DialogTemplate dialog{103, 400, 300, u"MS Sans Serif", 8, {}};
  dialog.items.push_back({202, CLSID_PrinterControl, {12, 101, 120, 120}, std::move(printerData)});
  dialog.items.push_back({201, kSnapshotGridClass, {10, 10, 360, 120}, {}});
  return CreateDialogFromTemplate(dialog, nullptr, nullptr, 0);
}

// The two interface pointers belong to one control, so what is called on printer_ can be read back
// through inspection_.
class PrinterControlTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // The data is lines of name=value. The mix of CRLF and LF endings and the blank line are
    // deliberate: the parser has to accept them, and to keep the & and | inside a value as they
    // are.
    dialog_ = PrinterDialog(Bytes("Font1=Arial\r\nFont2=Courier New\r\n\r\nZoom=Whole &Page|Page &Width\n"));
    ComPtr<IUnknown> hosted;
    GetHostedControl(GetDlgItem(dialog_, 202), hosted.put());
    printer_ = hosted.As<IPrinterControl>();
    inspection_ = hosted.As<IPrinterInspection>();
  }
  // The references go before the window, so that the control is not kept alive past its dialog by
  // the test. The sink is reset because the tests' lambdas capture their locals by reference, and
  // those are gone once the test body returns.
  void TearDown() override {
    printer_.Release();
    inspection_.Release();
    DestroyWindow(dialog_);
    SetPrintSink(nullptr);
  }

  // Rendering takes the window as a LONG. Window handles have 32 significant bits, so the narrowed
  // value can be widened to the same HWND again.
  LONG GridWindow() { return HandleToLong(GetDlgItem(dialog_, 201)); }

  std::vector<std::string> CallNames() {
    std::vector<std::string> names;
    for (const PrinterCall& call : inspection_->Calls()) names.push_back(call.name);
    return names;
  }

  HWND dialog_ = nullptr;
  ComPtr<IPrinterControl> printer_;
  ComPtr<IPrinterInspection> inspection_;
};

TEST_F(PrinterControlTest, CreatedFromItsDialogItemWithItsInitialData) {
  ASSERT_TRUE(printer_);
  ASSERT_TRUE(inspection_);
  EXPECT_EQ(inspection_->Window(), GetDlgItem(dialog_, 202));
  EXPECT_EQ(inspection_->InitialProperty("Font2"), "Courier New");
  EXPECT_EQ(inspection_->InitialProperty("Zoom"), "Whole &Page|Page &Width");
  // A name that is not in the data reads as an empty string, not as an error.
  EXPECT_EQ(inspection_->InitialProperty("Missing"), "");

  // The host reaches it through IDispatch, which offers nothing by name.
  ComPtr<IDispatch> dispatch = printer_.As<IDispatch>();
  ASSERT_TRUE(dispatch);
  // A writable array, because LPOLESTR points to non-const characters and a literal does not
  // convert to it.
  char16_t name[] = u"PrinterOrientation";
  LPOLESTR names[] = {name};
  DISPID id = 0;
  EXPECT_EQ(dispatch->GetIDsOfNames(IID_IUnknown, names, 1, LOCALE_USER_DEFAULT, &id), DISP_E_UNKNOWNNAME);
  // The failed name lookup leaves no entry in the call log.
  EXPECT_TRUE(inspection_->Calls().empty());
}

TEST(PrinterControlData, MalformedInitialDataLeavesTheItemWithoutControl) {
  // Taken before the dialog exists, so that the check below measures the difference and does not
  // depend on objects that are already alive.
  long objects = ComLiveObjectCount();
  HWND dialog = PrinterDialog(Bytes("Font1=Arial\nno equals sign\n"));
  IUnknown* control = nullptr;
  // S_FALSE is a success code, so a FAILED test would not notice the absent control; the exact
  // value is compared.
  EXPECT_EQ(GetHostedControl(GetDlgItem(dialog, 202), &control), S_FALSE);
  EXPECT_EQ(ComLiveObjectCount(), objects + 1);  // the grid of item 201 alone
  DestroyWindow(dialog);
}

TEST_F(PrinterControlTest, RecordsThePrintingSequenceWithItsVariantTypes) {
  // Stays empty until the sink runs, which lets the later ASSERT_TRUE prove that printing reached
  // it.
  std::optional<PrinterDocument> printed;
  std::vector<VARTYPE> printArgs;
  SetPrintSink(
      [&](const PrinterDocument& document, const VARIANT& showDialog, const VARIANT& first, const VARIANT& second) {
        // Copied, because the checks come after the print call has returned.
        printed = document;
        printArgs = {showDialog.vt, first.vt, second.vt};
      });

  // The order matters: the settings come before PrinterStartDocument, which copies them, and the
  // render call has to fall between start and end.
  printer_->PutPrinterDocumentName(bstr_t(u"Workpaper"));
  printer_->PutPrinterHeaderFontBold(1);
  printer_->PutPrinterHeaderFontSize(8.0f);
  printer_->PutPrinterHeaderFontName(bstr_t(u"Arial "));
  printer_->PrinterPostFontCall();
  printer_->PutPrinterPageSettingA(variant_t(0));
  printer_->PutPrinterPageSettingB(variant_t(0));
  printer_->PutPrinterOrientation(1);
  printer_->PutPrinterPageSettingC(variant_t(1000));
  printer_->PutPrinterPageSettingD(variant_t(1000));
  printer_->PutPrinterHeaderText(bstr_t(u"Head"));
  printer_->PutPrinterFooterText(bstr_t(u""));
  printer_->PrinterStartDocument();
  printer_->PutPrinterRenderWindow(GridWindow());
  printer_->PrinterEndDocument();
  printer_->PrinterPrintDocument(variant_t(true), variant_t(u""), variant_t(u""));

  struct Expected {
    const char* name;
    std::vector<VARTYPE> types;
  };
  // Each argument is logged with the type it was passed in: a short as VT_I2, a float as VT_R4, a
  // LONG as VT_I4. The page settings are variants already and keep the type of the value the
  // caller put in them, here an integer.
  const Expected expected[] = {
      {"PutPrinterDocumentName", {VT_BSTR}},
      {"PutPrinterHeaderFontBold", {VT_I2}},
      {"PutPrinterHeaderFontSize", {VT_R4}},
      {"PutPrinterHeaderFontName", {VT_BSTR}},
      {"PrinterPostFontCall", {}},
      {"PutPrinterPageSettingA", {VT_I4}},
      {"PutPrinterPageSettingB", {VT_I4}},
      {"PutPrinterOrientation", {VT_I4}},
      {"PutPrinterPageSettingC", {VT_I4}},
      {"PutPrinterPageSettingD", {VT_I4}},
      {"PutPrinterHeaderText", {VT_BSTR}},
      {"PutPrinterFooterText", {VT_BSTR}},
      {"PrinterStartDocument", {}},
      {"PutPrinterRenderWindow", {VT_I4}},
      {"PrinterEndDocument", {}},
      {"PrinterPrintDocument", {VT_BOOL, VT_BSTR, VT_BSTR}},
  };
  const std::vector<PrinterCall>& calls = inspection_->Calls();
  // Fatal on a mismatch, because the loop uses the index of a call to read the expected table.
  ASSERT_EQ(calls.size(), std::size(expected));
  for (size_t i = 0; i < calls.size(); ++i) {
    SCOPED_TRACE(expected[i].name);
    EXPECT_EQ(calls[i].name, expected[i].name);
    std::vector<VARTYPE> types;
    for (const variant_t& arg : calls[i].args) types.push_back(arg.vt);
    EXPECT_EQ(types, expected[i].types);
  }
  // The indexes are rows of the table above: 8 is page setting C, 13 the render window and 15 the
  // print call. The trailing blank of the font name has to survive at index 3.
  EXPECT_EQ(calls[1].args[0].iVal, 1);
  EXPECT_EQ(calls[2].args[0].fltVal, 8.0f);
  EXPECT_EQ(BstrView(calls[3].args[0].bstrVal), u"Arial ");
  EXPECT_EQ(calls[8].args[0].lVal, 1000);
  EXPECT_EQ(calls[13].args[0].lVal, GridWindow());
  EXPECT_EQ(calls[15].args[0].boolVal, VARIANT_TRUE);

  ASSERT_TRUE(printed);
  EXPECT_EQ(printArgs, (std::vector<VARTYPE>{VT_BOOL, VT_BSTR, VT_BSTR}));
  EXPECT_EQ(printed->settings.documentName, u"Workpaper");
  EXPECT_EQ(printed->settings.headerText, u"Head");
  EXPECT_EQ(printed->settings.orientation, 1);
  EXPECT_EQ(printed->settings.pageSettingD.lVal, 1000);
  ASSERT_EQ(printed->windows.size(), 1u);
  // The LONG that was passed in has come back as the full window handle.
  EXPECT_EQ(printed->windows[0].window, GetDlgItem(dialog_, 201));
  ASSERT_TRUE(printed->windows[0].grid);
  // Row 1 of the snapshot, with its five leading blanks untrimmed.
  EXPECT_EQ(printed->windows[0].grid->Text(1, 0), u"     Indented");
  EXPECT_FALSE(inspection_->DocumentOpen());
}

TEST_F(PrinterControlTest, WindowWithoutGridIsRenderedAsItsHandleAlone) {
  printer_->PrinterStartDocument();
  // The dialog itself is a window but hosts no control, so there is nothing to take a snapshot
  // from, and that is not an error.
  printer_->PutPrinterRenderWindow(HandleToLong(dialog_));
  ASSERT_EQ(inspection_->Document().windows.size(), 1u);
  EXPECT_EQ(inspection_->Document().windows[0].window, dialog_);
  EXPECT_FALSE(inspection_->Document().windows[0].grid);
}

TEST_F(PrinterControlTest, ADocumentStartsAfreshWithTheSettingsOfItsStart) {
  printer_->PutPrinterHeaderText(bstr_t(u"First"));
  printer_->PrinterStartDocument();
  printer_->PutPrinterRenderWindow(GridWindow());
  // Changes the control's settings but not the open document, which holds the copy made at its
  // start.
  printer_->PutPrinterHeaderText(bstr_t(u"Later"));
  printer_->PrinterEndDocument();
  EXPECT_EQ(inspection_->Document().settings.headerText, u"First");
  EXPECT_EQ(inspection_->Settings().headerText, u"Later");

  printer_->PrinterStartDocument();
  EXPECT_TRUE(inspection_->DocumentOpen());
  // The grid rendered into the first document is not carried over into the second.
  EXPECT_TRUE(inspection_->Document().windows.empty());
  EXPECT_EQ(inspection_->Document().settings.headerText, u"Later");
}

// One control serves the cases in turn, so a refused call that left something behind would show up
// in the checks after it. The calls are plain function pointers and cannot capture; the printer
// and the grid's handle are passed in.
TEST_F(PrinterControlTest, RefusedCallsFailWithTheirCodeAndChangeNothing) {
  struct Case {
    const char* name;
    void (*call)(IPrinterControl*, LONG grid);
    HRESULT code;
  };
  const Case cases[] = {
      {"render outside a document", [](IPrinterControl* p, LONG grid) { p->PutPrinterRenderWindow(grid); },
       E_UNEXPECTED},
      {"render no window",
       [](IPrinterControl* p, LONG) {
         // Opened first, so that the refusal is about the handle and not about the absent
         // document. Nothing closes it again, which is why the case of rendering outside a
         // document has to come earlier in the table.
         p->PrinterStartDocument();
         p->PutPrinterRenderWindow(-1);
       },
       E_INVALIDARG},
      {"orientation 2", [](IPrinterControl* p, LONG) { p->PutPrinterOrientation(2); }, E_INVALIDARG},
      {"font size 0", [](IPrinterControl* p, LONG) { p->PutPrinterHeaderFontSize(0.0f); }, E_INVALIDARG},
      {"font size NaN", [](IPrinterControl* p, LONG) { p->PutPrinterHeaderFontSize(std::nanf("")); }, E_INVALIDARG},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    try {
      c.call(printer_.get(), GridWindow());
      // Reached when the call did not throw; without it an accepted call would pass unnoticed.
      ADD_FAILURE() << "no error";
    } catch (const ComError& error) {
      EXPECT_EQ(error.Error(), c.code);
    }
    EXPECT_TRUE(inspection_->Document().windows.empty());
    EXPECT_EQ(inspection_->Settings().orientation, 0);
    EXPECT_EQ(inspection_->Settings().headerFontSize, 0.0f);
  }
}

TEST_F(PrinterControlTest, FaultSwitchFailsTheNamedMemberUntilCleared) {
  inspection_->FailCall("PrinterStartDocument", E_OUTOFMEMORY);
  printer_->PutPrinterOrientation(1);
  try {
    printer_->PrinterStartDocument();
    ADD_FAILURE() << "no error";
  } catch (const ComError& error) {
    EXPECT_EQ(error.Error(), E_OUTOFMEMORY);
  }
  EXPECT_FALSE(inspection_->DocumentOpen());
  // A call that is made to fail is still logged, after the one that succeeded.
  EXPECT_EQ(CallNames(), (std::vector<std::string>{"PutPrinterOrientation", "PrinterStartDocument"}));

  // S_OK takes the fault away again. The log is cleared as well, so that the last check sees the
  // second start alone.
  inspection_->FailCall("PrinterStartDocument", S_OK);
  inspection_->ClearCalls();
  printer_->PrinterStartDocument();
  EXPECT_TRUE(inspection_->DocumentOpen());
  EXPECT_EQ(CallNames(), (std::vector<std::string>{"PrinterStartDocument"}));
}

TEST_F(PrinterControlTest, NoDocumentPrintsAnEmptyOneToTheDefaultSink) {
  printer_->PrinterPrintDocument(variant_t(false), vtMissing, vtMissing);  // default sink: no pages, nothing printed
  int prints = 0;
  SetPrintSink([&](const PrinterDocument& document, const VARIANT& showDialog, const VARIANT& first, const VARIANT&) {
    ++prints;
    EXPECT_TRUE(document.windows.empty());
    EXPECT_EQ(showDialog.boolVal, VARIANT_FALSE);
    // A plain VARIANT has no IsMissing, so it is wrapped in a variant_t for the question.
    EXPECT_TRUE(variant_t(first).IsMissing());
  });
  printer_->PrinterPrintDocument(variant_t(false), vtMissing, vtMissing);
  EXPECT_EQ(prints, 1);
  // Index 1 is the second print; the one that went to the default sink was logged at index 0.
  EXPECT_TRUE(inspection_->Calls()[1].args[2].IsMissing());
}

TEST(PrinterControlClass, RegistersOnceAndRefusesAggregation) {
  RegisterPrinterClass();
  RegisterPrinterClass();
  ComPtr<IPrinterControl> printer;
  ASSERT_EQ(CoCreateInstance(CLSID_PrinterControl, nullptr, IPrinterControl::iid, printer.put_void()), S_OK);
  EXPECT_TRUE(printer.As<IHostedControl>());
  EXPECT_FALSE(printer.As<IClassFactory>());
  IUnknown* aggregated = nullptr;
  // A non-null outer object asks for aggregation. The refusal must also leave the out pointer
  // null, so that a caller cannot release something it never got.
  EXPECT_EQ(CoCreateInstance(CLSID_PrinterControl, printer.get(), IID_IUnknown, reinterpret_cast<void**>(&aggregated)),
            CLASS_E_NOAGGREGATION);
  EXPECT_EQ(aggregated, nullptr);
}

}  // namespace
