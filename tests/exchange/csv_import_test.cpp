// CSV import through the control into the standard workpaper (support/loaded_control.h): the
// fields as read, what each cell type takes with and without the override switch, the passed
// over headers and surplus, a round trip of an export, the failures, the changed content and
// the redisplay that ends the import.
#include "exchange/csv_import.h"

#include <gtest/gtest.h>

#include <fstream>
#include <ostream>
#include <string>
#include <utility>
#include <vector>

#include "support/file_bytes.h"
#include "support/loaded_control.h"
#include "support/path_bstr.h"
#include "support/temporary_folder.h"

namespace {

// Grid columns of the standard workpaper, counted from 1 because column 0 holds the row headers.
// The workpaper's XML counts from 0, so kNumericCol is reported there as C="0".
constexpr LONG kNumericCol = 1, kCalcCol = 2, kTextCol = 3, kEnumCol = 4, kDateCol = 5, kCheckCol = 6;
// The cells of this row are read-only, so an import must leave them alone even with the override
// switch.
constexpr LONG kLockedRow = 3;

// Common ground of the import tests: PutFile supplies the input, Import runs it through the
// control, and ErrorDescription and Changed read what the call left behind.
class CsvImport : public testing::Test {
 protected:
  std::string PathOf(const std::string& name) const { return (folder_.Path() / name).string(); }

  // Binary mode passes \n and \r\n through unaltered, since the cases use both kinds of line end.
  // The file is closed when the temporary stream goes, before the path is returned to be imported.
  std::string PutFile(const std::string& bytes, const std::string& name = "in.csv") const {
    const std::string path = PathOf(name);
    std::ofstream(path, std::ios::binary) << bytes;
    return path;
  }

  // The first field of the file belongs to (startRow, startCol). Starting at (0, 0) therefore
  // makes the first line and each line's first field headers, while (1, 1) makes them data. The
  // old error record is cleared first so that ErrorDescription speaks of this call alone.
  static HRESULT Import(LoadedControl& control, const std::string& path, bool over, LONG startRow, LONG startCol) {
    const bstr_t name = PathBstr(path);
    ClearErrorInfoRecord();
    return control->ImportFromCSV(name.raw(), over ? VARIANT_TRUE : VARIANT_FALSE, VARIANT_FALSE, startRow, startCol);
  }

  // Returns a fixed phrase when no record was set, so a test can expect that outcome with the same
  // string comparison as a real description. A record that is present must also name the control
  // as source and ITabvine as interface.
  static std::string ErrorDescription() {
    ErrorInfoRecord info;
    if (!TakeErrorInfoRecord(&info)) return "no error information";
    EXPECT_EQ(info.source, bstr_t(u"Tabvine.TabvineQx.1"));
    EXPECT_EQ(info.interfaceId, ITabvine::iid);
    return Narrow(info.description.view());
  }

  // The changed cells as XML, asked for as a BSTR. A grid without changes gives <G><Cells/></G>,
  // which the missing-file test relies on.
  static std::string Changed(LoadedControl& control) {
    variant_t xml;
    EXPECT_EQ(Hr(control->get_ChangedContent(VT_BSTR, &xml)), Hr(S_OK));
    return Narrow(BstrView(xml.bstrVal));
  }

  TemporaryFolder folder_{"csv_import"};
};

// A cell and its expected content in the words of LoadedControl::Stored: the values it holds side
// by side, then dirty if the import changed it. "no cell" and "nothing" are different results: the
// first is expected where empty fields inserted no cell, the second where a cell is there without
// a value.
struct Expected {
  LONG row;
  LONG col;
  const char* stored;
};

// One file, where it starts, and the cells to look at afterwards. Cells not listed are not
// checked, so a case that must leave a neighbour alone has to name it.
struct ImportCase {
  const char* name;
  const char* file;
  bool over;
  LONG startRow;
  LONG startCol;
  std::vector<Expected> cells;
};

// Names the case in gtest's failure output, where the instantiated tests carry only an index.
void PrintTo(const ImportCase& c, std::ostream* out) { *out << c.name; }

class CsvImportCase : public CsvImport, public testing::WithParamInterface<ImportCase> {};

TEST_P(CsvImportCase, StoresWhatEachCellTakes) {
  const ImportCase& c = GetParam();
  // A new standard workpaper for each case, so no case sees the values imported by another.
  LoadedControl control;
  // The import succeeds even when cells refuse their fields; a refusal shows only in the stored
  // content.
  EXPECT_EQ(Hr(Import(control, PutFile(c.file), c.over, c.startRow, c.startCol)), Hr(S_OK));
  for (const Expected& e : c.cells) EXPECT_EQ(control.Stored(e.row, e.col), e.stored) << e.row << "," << e.col;
}

// Without the override switch a field is taken by the cell's type; with it, a field that begins
// with a number is stored as that number in any type of cell. So "12 apples" becomes the text of a
// text cell in the first case and number 12 beside the old text "hello" in the second. In the same
// way 8 over a calculated 5 keeps both, as "number 8 calc 5". Rounding follows the cell's
// decimals: 12.346 becomes 12.35. A word without a leading number changes nothing.
INSTANTIATE_TEST_SUITE_P(
    Fields, CsvImportCase,
    testing::Values(
        // The header line and each line's header field are counted and passed over.
        ImportCase{"HeadersArePassedOver",
                   "Item,99,99\r\nFirst,11,12\r\n",
                   true,
                   0,
                   0,
                   {{1, kNumericCol, "number 11 dirty"}, {1, kCalcCol, "number 12 calc 5 dirty"}}},
        ImportCase{"NumbersAreRoundedToTheCellsDecimals",
                   "12.346",
                   true,
                   1,
                   kNumericCol,
                   {{1, kNumericCol, "number 12.35 dirty"}}},
        ImportCase{"ANumberThenTextGoesIntoTextAsItStands",
                   "12 apples,x,12 apples\n",
                   false,
                   1,
                   kNumericCol,
                   {{1, kNumericCol, "number 10"}, {1, kTextCol, "text \"12 apples\" dirty"}}},
        ImportCase{"WithOverANumberThenTextIsANumberEverywhere",
                   "12 apples,x,12 apples\n",
                   true,
                   1,
                   kNumericCol,
                   {{1, kNumericCol, "number 12 dirty"}, {1, kTextCol, "number 12 text \"hello\" dirty"}}},
        ImportCase{"AWordChangesNothing",
                   "apples,apples,apples",
                   true,
                   1,
                   kNumericCol,
                   {{1, kNumericCol, "number 10"}, {1, kCalcCol, "calc 5"}, {1, kTextCol, "text \"hello\""}}},
        ImportCase{"CalcWithoutCalculatedValueTakesTheNumber",
                   "3.456",
                   false,
                   2,
                   kCalcCol,
                   {{2, kCalcCol, "number 3.46 dirty"}}},
        ImportCase{"CalcWithCalculatedValueTakesItOnlyWithOver", "8", false, 1, kCalcCol, {{1, kCalcCol, "calc 5"}}},
        ImportCase{
            "CalcWithCalculatedValueGetsAnOverride", "8", true, 1, kCalcCol, {{1, kCalcCol, "number 8 calc 5 dirty"}}},
        // A comma decimal separator splits a number: the digits after it are a number too.
        ImportCase{"ACommaDecimalNumberIsTwoFields",
                   "1,5",
                   true,
                   1,
                   kNumericCol,
                   {{1, kNumericCol, "number 1 dirty"}, {1, kCalcCol, "number 5 calc 5 dirty"}}},
        // A quoted field ends at its closing quote, and the next one is found from its own start.
        ImportCase{"QuotedFieldsEndAtTheirClosingQuote",
                   "\"1,5\",\"7 x\",3\n",
                   true,
                   2,
                   kNumericCol,
                   {{2, kNumericCol, "number 1 dirty"},
                    {2, kCalcCol, "number 7 dirty"},
                    {2, kTextCol, "number 3 text \"world\" dirty"}}},
        ImportCase{"ATextKeepsTheQuotesOfAQuotedField",
                   "\"9,x\",2\r\n",
                   false,
                   1,
                   kTextCol,
                   {{1, kTextCol, "text \"\"9,x\"\" dirty"}, {1, kEnumCol, "enum \"2\" dirty"}}},
        // The export writes texts unquoted, so one holding a comma comes back as two fields.
        ImportCase{"ATextWithACommaArrivesAsTwoFields",
                   "5 x,6 y\n",
                   false,
                   1,
                   kTextCol,
                   {{1, kTextCol, "text \"5 x\" dirty"}, {1, kEnumCol, "enum \"6 y\" dirty"}}},
        ImportCase{"AQuotedLastFieldKeepsItsClosingQuote",
                   "\"9 lives\"\n",
                   false,
                   1,
                   kTextCol,
                   {{1, kTextCol, "text \"\"9 lives\"\" dirty"}}},
        // The line feed that ends the last field is not stored.
        ImportCase{"DateAndCheckBoxTakeTheirTexts",
                   "02/28/2028,0\n,1",
                   false,
                   1,
                   kDateCol,
                   {{1, kDateCol, "date \"02/28/2028\" dirty"},
                    {1, kCheckCol, "check \"0\" dirty"},
                    {2, kCheckCol, "check \"1\" dirty"}}},
        ImportCase{"ACheckBoxTakesNoOtherText", "2", false, 4, kCheckCol, {{4, kCheckCol, "check \"\" dirty"}}},
        ImportCase{"EmptyFieldsAndLinesChangeNothing",
                   ",,,,,\n\n,,",
                   true,
                   1,
                   kNumericCol,
                   {{1, kNumericCol, "number 10"}, {2, kNumericCol, "number 20"}, {2, kCalcCol, "no cell"}}},
        ImportCase{"ReadOnlyCellsAreNeverChanged",
                   "1,2,3,4,5,1",
                   true,
                   kLockedRow,
                   kNumericCol,
                   {{kLockedRow, kNumericCol, "number 30"},
                    {kLockedRow, kCalcCol, "calc 8"},
                    {kLockedRow, kTextCol, "text \"locked\""},
                    {kLockedRow, kCheckCol, "nothing"}}},
        ImportCase{"CellsAreInsertedWhereNoneIsStored",
                   "5,,,3",
                   false,
                   4,
                   kNumericCol,
                   {{4, kNumericCol, "nothing"}, {4, kEnumCol, "enum \"3\" dirty"}}},
        ImportCase{
            "WithOverANewNumericCellTakesTheNumber", "5", true, 4, kNumericCol, {{4, kNumericCol, "number 5 dirty"}}},
        // Lines beyond the last grid row are not read, fields beyond the last column passed over.
        ImportCase{"SurplusLinesAndFieldsAreIgnored",
                   "1,1,9,9,9\n2,2\n3,3\n",
                   true,
                   4,
                   kDateCol,
                   {{4, kDateCol, "number 1 dirty"}, {4, kCheckCol, "number 1 check \"0\" dirty"}}}));

// The case table shows that the text 2 leaves an empty, dirty check box. This test adds the state
// that Stored does not print: the cell is now read-only, and read-only cells take nothing from a
// later import.
TEST_F(CsvImport, ACheckBoxGivenAnotherTextBecomesReadOnly) {
  LoadedControl control;
  EXPECT_EQ(Hr(Import(control, PutFile("2"), false, 4, kCheckCol)), Hr(S_OK));
  EXPECT_TRUE(control.CellAt(4, kCheckCol)->IsReadOnly());
}

// Only the imported cells are reported, and the grid shows their new values.
TEST_F(CsvImport, EndsWithARedisplayAndReportsTheImportedCellsAsChanged) {
  LoadedControl control;
  // Three fields with three outcomes: 7.5 goes into the numeric cell, the empty field is passed
  // over, and bye, a word imported with the override switch, is not taken.
  EXPECT_EQ(Hr(Import(control, PutFile("7.5,,bye\n"), true, 4, kNumericCol)), Hr(S_OK));
  // The displayed text has the column's two decimals, which shows that the grid was redrawn and
  // not just the cell store filled.
  EXPECT_EQ(control.Text(4, kNumericCol), "7.50 ");
  // R="3" C="0" is grid position (4, 1) counted from 0. The absence of a text cell confirms that
  // bye was dropped.
  EXPECT_EQ(Changed(control), "<G><Cells><CL R=\"3\" C=\"0\" D=\"Numeric\" V=\"7.5\"/></Cells></G>");
}

TEST_F(CsvImport, AMissingFileChangesNothing) {
  LoadedControl control;
  const std::string path = PathOf("missing.csv");
  // The same code as for a line that is too long; only the description tells the two apart.
  EXPECT_EQ(Hr(Import(control, path, true, 0, 0)), Hr(MakeHResult(0xFFFFFFFF)));
  EXPECT_EQ(ErrorDescription(), "Import file " + path + " not found.");
  EXPECT_EQ(Changed(control), "<G><Cells/></G>");
}

TEST_F(CsvImport, ALineTooLongEndsTheImportKeepingTheCellsBefore) {
  LoadedControl control;
  // The middle line is one character over the limit, so it is the shortest line that must be
  // refused. The valid line before it shows how far the import got.
  const std::string path = PutFile("1\n" + std::string(kMaxImportLineLength + 1, '2') + "\n3\n");
  EXPECT_EQ(Hr(Import(control, path, true, 1, kNumericCol)), Hr(MakeHResult(0xFFFFFFFF)));
  EXPECT_EQ(ErrorDescription(), "Import file " + path + " has a line that is too long.");
  // Nothing is rolled back: the first line stays stored and marked dirty although the call fails.
  EXPECT_EQ(control.Stored(1, kNumericCol), "number 1 dirty");
  // The overlong line is refused whole, so its row keeps the old 20 instead of a number read from
  // the part that fits.
  EXPECT_EQ(control.Stored(2, kNumericCol), "number 20");
}

// A grid the host made larger than the workpaper has rows the cell store does not cover.
TEST_F(CsvImport, AnInsertionPastTheCellStoreEndsItWithoutARedisplay) {
  LoadedControl control;
  // The grid must reach beyond the cell store, or the second line would be skipped as surplus and
  // the import would succeed. Raising the row count does not enlarge the store.
  ASSERT_EQ(Hr(control->put_NumRows(40)), Hr(S_OK));
  const LONG lastStoreRow = control.Object().Cells().RowCapacity() - 1;
  // The 6 goes into the last row the store covers. The 7 needs a cell one row further down, and
  // that failed insertion ends the import with E_FAIL.
  EXPECT_EQ(Hr(Import(control, PutFile("6\n7\n"), true, lastStoreRow, kNumericCol)), Hr(E_FAIL));
  EXPECT_EQ(ErrorDescription(), "no error information");
  EXPECT_EQ(control.Stored(lastStoreRow, kNumericCol), "number 6 dirty");
  // The value 6 is stored but the grid still shows nothing, because the failure returns before the
  // redisplay.
  EXPECT_EQ(control.Text(lastStoreRow, kNumericCol), "");
}

// Every number written by an export of the whole grid comes back into its own cell.
TEST_F(CsvImport, AnExportReadBackWithOverRestoresEveryNumber) {
  // Each of the nine cells has a value, among them a negative calculated one with three decimals,
  // a zero, and 1E+20, whose exponent form has to survive the trip through text.
  constexpr std::u16string_view kNumbers =
      uR"(<G NC="3" NR="3">
  <O/>
  <Cols><C N="0" D="Numeric" DE="2"/><C N="1" D="Calc" DE="3"/><C N="2" D="Numeric"/></Cols>
  <Rows><R N="0"/><R N="1"/><R N="2"/></Rows>
  <Cells>
    <CL R="0" C="0" V="1.25"/><CL R="0" C="1" V="-7.125"/><CL R="0" C="2" V="1E+20"/>
    <CL R="1" C="0" V="-0.5"/><CL R="1" C="1" V="0"/><CL R="1" C="2" V="42"/>
    <CL R="2" C="0" V="1000000"/><CL R="2" C="1" V="0.001"/><CL R="2" C="2" V="-3"/>
  </Cells>
</G>)";
  LoadedControl original(kNumbers);
  const std::string path = PathOf("export.csv");
  const bstr_t name = PathBstr(path);
  ASSERT_EQ(Hr(original->ExportToCSV(name.raw(), VARIANT_TRUE, VARIANT_TRUE, VARIANT_FALSE, 0, 0, VARIANT_FALSE)),
            Hr(S_OK));

  std::u16string empty(kNumbers);
  const size_t cells = empty.find(u"<Cells>");
  // Cuts from <Cells> through </Cells>, whose length is the 8, and puts an empty element there.
  // The columns keep their types and decimals, so any number found later came from the file.
  empty.replace(cells, empty.find(u"</Cells>") + 8 - cells, u"<Cells/>");
  LoadedControl restored(empty);
  // Starts at (0, 0) because the export did: its header line and header fields must be passed over
  // for the numbers to land in their own cells.
  ASSERT_EQ(Hr(Import(restored, path, true, 0, 0)), Hr(S_OK));
  for (LONG row = 1; row <= 3; ++row) {
    for (LONG col = 1; col <= 3; ++col) {
      const Cell* before = original.CellAt(row, col);
      const Cell* after = restored.CellAt(row, col);
      // Stops the test before a missing cell is dereferenced or a number is read that was never
      // set.
      ASSERT_TRUE(after && after->HasNumber()) << row << "," << col;
      // The original's Calc column holds calculated values, which the import brings back as
      // numbers. So -7.125 is read with GetCalcValue before and with GetNumber after. The
      // comparison is exact, with no tolerance.
      EXPECT_EQ(after->GetNumber(), before->HasNumber() ? before->GetNumber() : before->GetCalcValue());
      // Equal numbers are not enough; the restored cell must also display the same text as the
      // original.
      EXPECT_EQ(restored.Text(row, col), original.Text(row, col));
    }
  }
}

}  // namespace
