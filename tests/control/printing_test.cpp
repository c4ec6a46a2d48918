// Printing from the control's side: the grid's printing arrangement and its restore, the
// printing sequence as the printer receives it, its failures, and print preview's layout.
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "hosted/printer/print_sink.h"
#include "hosted/printer/printer_inspection.h"
#include "platform/win/hosted_control.h"
#include "support/loaded_control.h"
#include "support/window_rect.h"

namespace {

// Grid rows: 0 header, 1 Revenue (level 1), 2 Sales (2), 3 Total Revenue (2), 4 Net (0),
// 5 Total (0).
constexpr std::u16string_view kOutlined =
    uR"(<G NC="2" NR="5">
  <O/>
  <Cols>
    <C N="0" D="Numeric"><L>Amount</L></C>
    <C N="1" D="Text"><L>Note</L></C>
  </Cols>
  <Rows>
    <R N="0" L="1"><L>Revenue</L></R>
    <R N="1" L="2"><L>Sales</L></R>
    <R N="2" L="2"><L>Total Revenue</L></R>
    <R N="3"><L>Net</L></R>
    <R N="4"><L>Total</L></R>
  </Rows>
  <Cells><CL R="1" C="0" V="12"/></Cells>
</G>)";

// No row has a level, and the first label begins with two blanks of its own, which neither
// InitPrint nor EndPrint may touch.
constexpr std::u16string_view kFlat =
    uR"(<G NC="1" NR="2">
  <O/>
  <Cols><C N="0" D="Numeric"><L>Amount</L></C></Cols>
  <Rows><R N="0"><L>  First</L></R><R N="1"><L>Second</L></R></Rows>
</G>)";

constexpr LONG kWhite = 16777215;

// Asks the object hosted in the printer's window for its inspection interface. The returned
// pointer holds a reference of its own, so the local one may go.
ComPtr<IPrinterInspection> PrinterOf(const ActivatedControl& control) {
  ComPtr<IUnknown> printer;
  GetHostedControl(control.PrinterWindow(), printer.put());
  return printer.As<IPrinterInspection>();
}

// The four grid settings that printing changes and puts back, taken together so that one
// comparison covers them; the stream operator lets a failed comparison name the values.
struct GridLook {
  LONG colorOption, displayA, displayB, outlineSetting;
  friend bool operator==(const GridLook&, const GridLook&) = default;
  friend std::ostream& operator<<(std::ostream& out, const GridLook& l) {
    return out << "colour " << l.colorOption << ", A " << l.displayA << ", B " << l.displayB << ", outline "
               << l.outlineSetting;
  }
};

GridLook LookOf(IGridControl& grid) {
  return {grid.GetGridColorOption(), grid.GetGridDisplayOptionA(), grid.GetGridDisplayOptionB(),
          grid.GetGridOutlineSetting()};
}

// Starts from a grid whose look differs from both the printing look and a freshly loaded one, so
// that a restore can be told from a reset. The outlined content gives six grid rows with the
// header and three columns with the labels.
class PrintArrangement : public testing::Test {
 protected:
  PrintArrangement() : control_(kOutlined) {
    IGridControl& grid = *control_.Grid();
    grid.PutGridColorOption(255);
    grid.PutGridDisplayOptionB(3);
    // Labels that content cannot carry: one of blanks only, one beyond the narrow code page.
    grid.PutGridCellText(4, 0, bstr_t(u"   "));
    grid.PutGridCellText(2, 0, bstr_t(u"Ħ Sales ā"));
    // The four numbers after the setting are the first row and column and the last row and column,
    // here the whole grid. The 7 gives InitPrint something to clear.
    grid.PutGridCellProperty(GridSettingCleared, variant_t(0), variant_t(0), variant_t(5), variant_t(2), variant_t(7));
  }

  IGridControl& Grid() { return *control_.Grid(); }
  // Starts at row 1 to leave out the column header, so label 0 belongs to grid row 1; Levels below
  // includes row 0.
  std::vector<std::u16string> Labels() {
    std::vector<std::u16string> labels;
    for (LONG row = 1; row < Grid().GetGridRowCount(); ++row) labels.push_back(CellText(Grid(), row, 0));
    return labels;
  }
  std::vector<SHORT> Levels() {
    std::vector<SHORT> levels;
    for (LONG row = 0; row < Grid().GetGridRowCount(); ++row) levels.push_back(Grid().GetGridRowOutlineLevel(row));
    return levels;
  }
  // Setting 8 and 9 of every cell as "8:9" texts, row by row.
  std::vector<std::string> GreySettings() {
    std::vector<std::string> settings;
    for (LONG row = 0; row < Grid().GetGridRowCount(); ++row)
      for (LONG col = 0; col < Grid().GetGridColumnCount(); ++col)
        settings.push_back(std::to_string(CellLong(Grid(), GridSetting8, row, col)) + ":" +
                           std::to_string(CellLong(Grid(), GridSetting9, row, col)));
    return settings;
  }

  LoadedControl control_;
};

// Indentation is five blanks a level: Revenue at level 1 gets 5, Sales and Total Revenue at level
// 2 get 10, the rows at level 0 none. EndPrint strips Revenue and Sales completely but leaves 5 of
// the 10 blanks on Total Revenue, so the labels do not all come back as they were.
TEST_F(PrintArrangement, InitPrintIndentsLabelsEndPrintRestoresTheGrid) {
  const GridLook before = LookOf(Grid());
  ASSERT_EQ(before.outlineSetting, 5);
  const std::vector<SHORT> levels = Levels();
  const std::string amount = control_.Text(2, 1);
  // A text that the content does not hold. EndPrint writes the cells from the content again, so it
  // must be gone at the end.
  Grid().PutGridCellText(2, 1, bstr_t(u"scribbled"));
  ASSERT_EQ(levels, (std::vector<SHORT>{0, 1, 2, 2, 0, 0}));

  ASSERT_EQ(Hr(control_->InitPrint()), Hr(S_OK));
  EXPECT_EQ(LookOf(Grid()), (GridLook{kWhite, 1, 0, 0}));
  // InitPrint empties this setting on the cells, and the 7 from the fixture is gone.
  EXPECT_EQ(CellSetting(Grid(), GridSettingCleared, 3, 1).vt, VT_EMPTY);
  EXPECT_EQ(Labels(), (std::vector<std::u16string>{u"     Revenue", u"          Ħ Sales ā", u"          Total Revenue",
                                                   u"   ", u"Total"}));
  // Turning the outline off for printing leaves the rows' levels alone; EndPrint needs them to
  // tell which "Total" keeps its blanks.
  EXPECT_EQ(Levels(), levels);

  ASSERT_EQ(Hr(control_->EndPrint()), Hr(S_OK));
  EXPECT_EQ(LookOf(Grid()), before);
  // Leading blanks go, but for a "Total" on a row with a level; blanks alone stay.
  EXPECT_EQ(Labels(), (std::vector<std::u16string>{u"Revenue", u"Ħ Sales ā", u"     Total Revenue", u"   ", u"Total"}));
  EXPECT_EQ(Levels(), levels);
  EXPECT_EQ(control_.Text(2, 1), amount);  // redisplayed
}

TEST_F(PrintArrangement, GreyCellsSettingDecidesSettings8And9) {
  // Six rows by three columns make 18 cells, the header row and label column included.
  const std::vector<std::string> untouched(18, "0:0");
  struct Case {
    LONG greyCells;
    std::vector<std::string> printing;
  };
  // The order matters: after the round with 0, setting 9 stays white on all cells, and the round
  // that expects "0:0" would then fail.
  const Case cases[] = {
      {1, untouched},
      {0, std::vector<std::string>(18, "100:16777215")},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.greyCells);
    ASSERT_EQ(control_->put_PrintGreyCells(c.greyCells), S_OK);
    ASSERT_EQ(Hr(control_->InitPrint()), Hr(S_OK));
    EXPECT_EQ(GreySettings(), c.printing);
    // Changes one cell between the two calls to show that EndPrint writes 0 to setting 8 and does
    // not bring back a remembered value.
    Grid().PutGridCellProperty(GridSetting8, variant_t(1), variant_t(1), variant_t(1), variant_t(1), variant_t(55));
    ASSERT_EQ(Hr(control_->EndPrint()), Hr(S_OK));
    // Setting 8 goes to 0 on every cell either way; setting 9 keeps what printing gave it.
    for (const std::string& settings : GreySettings()) EXPECT_EQ(settings.substr(0, 2), "0:");
    EXPECT_EQ(CellLong(Grid(), GridSetting9, 5, 2), c.greyCells ? 0 : kWhite);
  }
}

// InitPrint does not notice that the grid is already arranged. The second call saves the white,
// printing look over the saved one and adds five more blanks, so Revenue has 10. EndPrint then
// strips the label in full but can only bring back the look saved last, with the outline at 5
// because the host had set it in between.
TEST_F(PrintArrangement, ASecondInitPrintSavesPrintingValuesIndentsAgain) {
  ASSERT_EQ(Hr(control_->InitPrint()), Hr(S_OK));
  // Without this the second call would find the outline at 0 and leave the labels alone, since
  // indenting depends on a setting of 5.
  Grid().PutGridOutlineSetting(5);  // a host that shows the outline again in between
  ASSERT_EQ(Hr(control_->InitPrint()), Hr(S_OK));
  EXPECT_EQ(CellText(Grid(), 1, 0), u"          Revenue");
  ASSERT_EQ(Hr(control_->EndPrint()), Hr(S_OK));
  EXPECT_EQ(CellText(Grid(), 1, 0), u"Revenue");
  EXPECT_EQ(LookOf(Grid()), (GridLook{kWhite, 1, 0, 5}));
}

TEST(PrintArrangementFlat, WithoutTheOutlineOnlyTheLookChanges) {
  LoadedControl control(kFlat);
  IGridControl& grid = *control.Grid();
  // The whole test rests on this: only a grid with outline setting 5 has its labels and cell
  // settings changed.
  ASSERT_NE(grid.GetGridOutlineSetting(), 5);
  const GridLook before = LookOf(grid);
  // On an outlined grid this value would put 100 into setting 8; the check for 0 below shows that
  // this step is skipped as well.
  ASSERT_EQ(control->put_PrintGreyCells(0), S_OK);

  ASSERT_EQ(Hr(control->InitPrint()), Hr(S_OK));
  EXPECT_EQ(LookOf(grid), (GridLook{kWhite, 1, 0, before.outlineSetting}));
  // The label is not indented here, and after EndPrint it still has its own two blanks, so
  // stripping is skipped too.
  EXPECT_EQ(CellText(grid, 1, 0), u"  First");
  EXPECT_EQ(CellLong(grid, GridSetting8, 1, 1), 0);

  ASSERT_EQ(Hr(control->EndPrint()), Hr(S_OK));
  EXPECT_EQ(LookOf(grid), before);
  EXPECT_EQ(CellText(grid, 1, 0), u"  First");
}

TEST(PrintArrangementFlat, EndPrintWithoutInitPrintOnlyRedisplays) {
  LoadedControl control;
  IGridControl& grid = *control.Grid();
  grid.PutGridColorOption(255);
  grid.PutGridDisplayOptionA(3);
  const std::string amount = control.Text(1, 1);
  grid.PutGridCellText(1, 1, bstr_t(u"scribbled"));
  ASSERT_EQ(Hr(control->EndPrint()), Hr(S_OK));
  // The values set above survive because there is nothing saved to put back; only the cell's text
  // is written again.
  EXPECT_EQ(LookOf(grid), (GridLook{255, 3, 0, grid.GetGridOutlineSetting()}));
  EXPECT_EQ(control.Text(1, 1), amount);

  // A pair restores once; a second EndPrint has nothing saved left.
  ASSERT_EQ(Hr(control->InitPrint()), Hr(S_OK));
  ASSERT_EQ(Hr(control->EndPrint()), Hr(S_OK));
  // A value that differs from the 255 saved before, so a second restore from old values would
  // show.
  grid.PutGridColorOption(254);
  ASSERT_EQ(Hr(control->EndPrint()), Hr(S_OK));
  EXPECT_EQ(grid.GetGridColorOption(), 254);
}

TEST(PrintArrangementFlat, FailingGridCallEndsTheMethodWithItsCode) {
  LoadedControl control(kOutlined);
  // The grid answers this one call with the code from now on, until ClearFaults; both methods make
  // the call, so both fail.
  control.Grid()->FailCall("PutGridOutlineSetting", E_INVALIDARG);
  EXPECT_EQ(Hr(control->InitPrint()), Hr(E_INVALIDARG));
  // The colour and the labels are changed before the outline setting, and nothing is rolled back
  // when that call fails. The caller has to call EndPrint itself.
  EXPECT_EQ(control.Grid()->GetGridColorOption(), kWhite);  // what came before stays
  EXPECT_EQ(CellText(*control.Grid(), 1, 0), u"     Revenue");
  EXPECT_EQ(Hr(control->EndPrint()), Hr(E_INVALIDARG));
  control.Grid()->ClearFaults();
  // EndPrint can be called again after it failed; with the fault gone it finishes and the label
  // loses its blanks.
  EXPECT_EQ(Hr(control->EndPrint()), Hr(S_OK));
  EXPECT_EQ(CellText(*control.Grid(), 1, 0), u"Revenue");
}

// ---------------------------------------------------------------------------------------------
// PrintGrid and PrintWorkpaper

// The text of a recorded argument: "I4 1000", "BSTR \"Head\"", "missing".
std::string ArgText(const variant_t& arg) {
  // The type is written out with the value, so an argument passed as I2 where I4 is expected fails
  // the comparison even if the number is the same.
  switch (arg.vt) {
    case VT_BSTR:
      return "BSTR \"" + Narrow(BstrView(arg.bstrVal)) + "\"";
    case VT_I4:
      return "I4 " + std::to_string(arg.lVal);
    case VT_I2:
      return "I2 " + std::to_string(arg.iVal);
    case VT_R4:
      // to_string writes six decimals, so 10.5 reads "10.500000" in the expected texts.
      return "R4 " + std::to_string(arg.fltVal);
    case VT_BOOL:
      return std::string("BOOL ") + (arg.boolVal ? "true" : "false");
    default:
      // An argument left out is an error variant with a special code in COM, so it is recognised
      // by IsMissing and not by its type alone.
      return arg.IsMissing() ? "missing" : "vt " + std::to_string(arg.vt);
  }
}

std::vector<std::string> CallTexts(IPrinterInspection& printer) {
  std::vector<std::string> texts;
  for (const PrinterCall& call : printer.Calls()) {
    std::string text = call.name;
    for (const variant_t& arg : call.args) text += " " + ArgText(arg);
    texts.push_back(text);
  }
  return texts;
}

// Catches the finished document in a sink and records the calls that the printer receives. The
// control must be declared before printer_, which is taken from it.
class PrintGridTest : public testing::Test {
 protected:
  PrintGridTest() : control_(kOutlined), printer_(PrinterOf(control_)) {
    // The sink holds a pointer to this fixture, so the destructor has to remove it before the next
    // test prints. The document is copied, as the reference is only lent for the call.
    SetPrintSink([this](const PrinterDocument& document, const VARIANT&, const VARIANT&, const VARIANT&) {
      printed_ = document;
    });
    // Drops the calls made while the control was loading, so that the lists in the tests begin
    // with the test's own.
    printer_->ClearCalls();
  }
  ~PrintGridTest() override { SetPrintSink(nullptr); }

  LoadedControl control_;
  ComPtr<IPrinterInspection> printer_;
  // Empty as long as no print has reached the sink.
  std::optional<PrinterDocument> printed_;
};

TEST_F(PrintGridTest, HandsThePrinterTheSettingsAndTheArrangedGrid) {
  ASSERT_EQ(control_->put_PrintDocName(bstr_t(u"Review").raw()), S_OK);
  ASSERT_EQ(control_->put_PrintHeader(bstr_t(u"Head").raw()), S_OK);
  ASSERT_EQ(control_->put_PrintFooter(bstr_t(u"Foot").raw()), S_OK);
  // Neither this 5 nor the orientation 7 below reaches the printer as it is: both arrive as 1.
  ASSERT_EQ(control_->put_PrintHeaderFontBold(5), S_OK);
  ASSERT_EQ(control_->put_PrintHeaderFontSize(10.5f), S_OK);
  ASSERT_EQ(control_->put_PrintOrientation(7), S_OK);

  ASSERT_EQ(Hr(control_->PrintGrid()), Hr(S_OK));
  // The window handle differs from run to run, so its text is put into the expected list.
  const std::string grid = std::to_string(control_.Grid()->GetGridWindowHandle());
  EXPECT_EQ(CallTexts(*printer_.get()), (std::vector<std::string>{
                                            "PutPrinterDocumentName BSTR \"Review\"",
                                            "PutPrinterHeaderFontBold I2 1",
                                            "PutPrinterHeaderFontSize R4 10.500000",
                                            "PutPrinterHeaderFontName BSTR \"Arial \"",
                                            "PrinterPostFontCall",
                                            "PutPrinterPageSettingA I4 0",
                                            "PutPrinterPageSettingB I4 0",
                                            "PutPrinterOrientation I4 1",
                                            "PutPrinterPageSettingC I4 1000",
                                            "PutPrinterPageSettingD I4 1000",
                                            "PutPrinterHeaderText BSTR \"Head\"",
                                            "PutPrinterFooterText BSTR \"Foot\"",
                                            "PrinterStartDocument",
                                            "PutPrinterRenderWindow I4 " + grid,
                                            "PrinterEndDocument",
                                            "PrinterPrintDocument BOOL true BSTR \"\" BSTR \"\"",
                                        }));
  // Rendered while arranged, restored before the print.
  ASSERT_TRUE(printed_);
  ASSERT_EQ(printed_->windows.size(), 1u);
  ASSERT_TRUE(printed_->windows[0].grid);
  // Sales is at level 2 and carries ten blanks in the snapshot, while the grid itself already
  // shows the plain label. The snapshot must therefore be taken between InitPrint and EndPrint.
  EXPECT_EQ(printed_->windows[0].grid->Text(2, 0), u"          Sales");
  EXPECT_EQ(printed_->windows[0].grid->colorOption, kWhite);
  EXPECT_EQ(CellText(*control_.Grid(), 2, 0), u"Sales");
  EXPECT_EQ(control_.Grid()->GetGridOutlineSetting(), 5);
}

TEST_F(PrintGridTest, FailingPrinterCallEndsWithItsCode) {
  struct Case {
    const char* member;
    bool arranged;  // the grid is left in its printing arrangement
  };
  // The document name is put before the grid is arranged, and the document is printed after the
  // restore. A failure at one of those two leaves the grid as it was; one in between leaves it
  // arranged.
  const Case cases[] = {
      {"PutPrinterDocumentName", false},  {"PutPrinterHeaderFontBold", true}, {"PutPrinterHeaderFontSize", true},
      {"PutPrinterHeaderFontName", true}, {"PrinterPostFontCall", true},      {"PutPrinterPageSettingA", true},
      {"PutPrinterPageSettingB", true},   {"PutPrinterOrientation", true},    {"PutPrinterPageSettingC", true},
      {"PutPrinterPageSettingD", true},   {"PutPrinterHeaderText", true},     {"PutPrinterFooterText", true},
      {"PrinterStartDocument", true},     {"PutPrinterRenderWindow", true},   {"PrinterEndDocument", true},
      {"PrinterPrintDocument", false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.member);
    printer_->ClearCalls();
    printed_.reset();
    printer_->FailCall(c.member, E_INVALIDARG);
    EXPECT_EQ(Hr(control_->PrintGrid()), Hr(E_INVALIDARG));
    // A code of S_OK takes the fault away again, so the next round fails at its own member only.
    printer_->FailCall(c.member, S_OK);
    // The failing call is recorded as well, and its place at the end shows that nothing was sent
    // after it.
    EXPECT_EQ(printer_->Calls().back().name, c.member);
    EXPECT_FALSE(printed_);
    EXPECT_EQ(control_.Grid()->GetGridOutlineSetting(), c.arranged ? 0 : 5);
    EXPECT_EQ(CellText(*control_.Grid(), 1, 0), c.arranged ? u"     Revenue" : u"Revenue");
    // Puts the grid back for the next round; otherwise the arranged state would carry over into
    // its checks.
    ASSERT_EQ(Hr(control_->EndPrint()), Hr(S_OK));
  }
}

TEST_F(PrintGridTest, FailingGridCallEndsWithItsCode) {
  // The handle is asked for after the document was started and before the render window is put, so
  // the start is the last call recorded and the grid stays arranged.
  control_.Grid()->FailCall("GetGridWindowHandle", E_OUTOFMEMORY);
  EXPECT_EQ(Hr(control_->PrintGrid()), Hr(E_OUTOFMEMORY));
  EXPECT_EQ(printer_->Calls().back().name, "PrinterStartDocument");
  EXPECT_EQ(control_.Grid()->GetGridOutlineSetting(), 0);
}

TEST_F(PrintGridTest, PrintWorkpaperPassesTheDialogFlagAndTwoMissing) {
  // Fills the printer with a document first, because PrintWorkpaper sends a single print call and
  // renders nothing itself.
  ASSERT_EQ(Hr(control_->PrintGrid()), Hr(S_OK));
  // VARIANT_TRUE is -1, so 5 is neither of the two usual values; it must come through unchanged
  // and not be turned into a proper flag.
  for (VARIANT_BOOL flag : {VARIANT_TRUE, VARIANT_FALSE, VARIANT_BOOL{5}}) {
    SCOPED_TRACE(flag);
    printer_->ClearCalls();
    printed_.reset();
    ASSERT_EQ(Hr(control_->PrintWorkpaper(flag)), Hr(S_OK));
    ASSERT_EQ(printer_->Calls().size(), 1u);
    const PrinterCall& call = printer_->Calls()[0];
    EXPECT_EQ(call.name, "PrinterPrintDocument");
    EXPECT_EQ(call.args[0].vt, VT_BOOL);
    EXPECT_EQ(call.args[0].boolVal, flag);
    EXPECT_TRUE(call.args[1].IsMissing());
    EXPECT_TRUE(call.args[2].IsMissing());
    ASSERT_TRUE(printed_);
    EXPECT_EQ(printed_->windows.size(), 1u);  // what the printer holds, printed again
  }
  printer_->FailCall("PrinterPrintDocument", E_UNEXPECTED);
  EXPECT_EQ(Hr(control_->PrintWorkpaper(VARIANT_FALSE)), Hr(E_UNEXPECTED));
}

// The two windows trade the client area: the one shown gets all of it and the other shrinks to an
// empty rectangle.
TEST_F(PrintGridTest, PreviewModeGivesTheClientAreaToThePrinterAndBack) {
  const RECT full{0, 0, 800, 600};
  const RECT nothing{0, 0, 0, 0};
  ASSERT_EQ(Hr(control_->put_PrintPreviewMode(VARIANT_TRUE)), Hr(S_OK));
  VARIANT_BOOL mode = VARIANT_FALSE;
  ASSERT_EQ(control_->get_PrintPreviewMode(&mode), S_OK);
  EXPECT_EQ(mode, VARIANT_TRUE);
  EXPECT_EQ(WindowRect(control_.PrinterWindow()), full);
  EXPECT_EQ(WindowRect(control_.GridWindow()), nothing);
  EXPECT_EQ(CallTexts(*printer_.get()), (std::vector<std::string>{"PutPrinterPreviewSetting I4 4"}));

  ASSERT_EQ(Hr(control_->put_PrintPreviewMode(VARIANT_FALSE)), Hr(S_OK));
  EXPECT_EQ(WindowRect(control_.GridWindow()), full);
  EXPECT_EQ(WindowRect(control_.PrinterWindow()), nothing);
  // Still the one call from switching on, so leaving the preview changes the layout without
  // telling the printer anything.
  EXPECT_EQ(printer_->Calls().size(), 1u);
  EXPECT_EQ(printer_->Settings().previewSetting, 4);  // switching off leaves it
}

}  // namespace
