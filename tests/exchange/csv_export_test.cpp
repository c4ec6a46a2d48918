// CSV export through the control: the bytes written in both layouts, the rows and columns left
// out, the header quoting, the value chosen for each cell, the failures and their error
// information, and the check of an export against a reference file.
#include "exchange/csv_export.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <ostream>
#include <string>

#include "platform/crt/text_file.h"
#include "support/file_bytes.h"
#include "support/loaded_control.h"
#include "support/locale_override.h"
#include "support/path_bstr.h"
#include "support/temporary_folder.h"

namespace {

namespace fs = std::filesystem;

// A number, a calculated value, a text holding a comma and a formula-only column.
constexpr std::u16string_view kPaper =
    uR"(<G NC="4" NR="3">
  <O/>
  <Cols>
    <C N="0" D="Numeric" DE="2"><L>Amount</L></C>
    <C N="1" D="Calc" DE="2"><L>Balance</L></C>
    <C N="2" D="Text"><L>Note</L></C>
    <C N="3" D="Formula" M="COL(0)*2"><L>Double</L></C>
  </Cols>
  <Rows>
    <L>Item</L>
    <R N="0"><L>First</L></R>
    <R N="1"><L>Second</L></R>
    <R N="2"><L>Third</L></R>
  </Rows>
  <Cells>
    <CL R="0" C="0" V="1.5"/>
    <CL R="0" C="1" V="7"/>
    <CL R="0" C="2" V="note"/>
    <CL R="1" C="0" V="-0.25"/>
    <CL R="1" C="2" V="a,b"/>
    <CL R="2" C="1" V="3"/>
  </Cells>
</G>)";

// Rows and columns that the export leaves out; the grid's last column is one of them.
constexpr std::u16string_view kExclusions =
    uR"(<G NC="3" NR="5">
  <O/>
  <Cols>
    <C N="0" D="Numeric"><L>A</L></C>
    <C N="1" D="Numeric" AE="0"><L>B</L></C>
    <C N="2" D="Numeric" AE="0"><L>C</L></C>
  </Cols>
  <Rows>
    <R N="0"><L>plain</L></R>
    <R N="1" S="1"><L>subtotal</L></R>
    <R N="2" AE="0"><L>kept back</L></R>
    <R N="3" V="0"><L>invisible</L></R>
    <R N="4"><L>last</L></R>
  </Rows>
  <Cells>
    <CL R="0" C="0" V="1"/><CL R="0" C="1" V="10"/>
    <CL R="1" C="0" V="2"/><CL R="2" C="0" V="3"/>
    <CL R="3" C="0" V="4"/><CL R="4" C="0" V="5"/>
  </Cells>
</G>)";

// Common ground of the export tests. Export hands back the raw HRESULT for the failure tests,
// Exported insists on S_OK and returns the bytes, and Written goes round the control's method to
// reach settings that it does not offer.
class CsvExport : public testing::Test {
 protected:
  std::string PathOf(const std::string& name) const { return (folder_.Path() / name).string(); }

  // startRow and startCol are grid positions that count the headers as 0, so (0, 0) exports the
  // header texts too and (1, 1) begins at the first data cell.
  HRESULT Export(LoadedControl& control, const std::string& path, bool exdata, bool excalcs, LONG startRow = 0,
                 LONG startCol = 0, bool flip = false) {
    const bstr_t name = PathBstr(path);
    // A record left by an earlier call would otherwise be taken for one set by this export.
    ClearErrorInfoRecord();
    return control->ExportToCSV(name.raw(), exdata ? VARIANT_TRUE : VARIANT_FALSE,
                                excalcs ? VARIANT_TRUE : VARIANT_FALSE, VARIANT_FALSE, startRow, startCol,
                                flip ? VARIANT_TRUE : VARIANT_FALSE);
  }

  // Each call writes the same out.csv, so a second, shorter export in a test also has to replace
  // the whole content of the first. The check is an EXPECT because an ASSERT cannot be used in a
  // function that returns a value.
  std::string Exported(LoadedControl& control, bool exdata, bool excalcs, LONG startRow = 0, LONG startCol = 0,
                       bool flip = false) {
    const std::string path = PathOf("out.csv");
    EXPECT_EQ(Hr(Export(control, path, exdata, excalcs, startRow, startCol, flip)), Hr(S_OK));
    return FileBytes(path);
  }

  // The export written straight from the model, for the settings no ITabvine member reaches.
  std::string Written(LoadedControl& control, const CsvExportSettings& settings) {
    const std::string path = PathOf("direct.csv");
    TextFileWriter out(path);
    WriteCsvExport(control.Object(), settings, out);
    // The writer is closed before the file is read back, so the comparison sees the finished
    // output, and a failed close fails the test.
    EXPECT_TRUE(out.Close());
    return FileBytes(path);
  }

  TemporaryFolder folder_{"csv_export"};
};

// One call of the export and the whole file it must produce. The bytes are a C string, so an
// expected text cannot hold a zero byte.
struct LayoutCase {
  const char* name;
  bool exdata;
  bool excalcs;
  LONG startRow;
  LONG startCol;
  bool flip;
  const char* bytes;
};

// gtest finds this by argument-dependent lookup and prints the name for a failing case, whose test
// is otherwise known only by its index.
void PrintTo(const LayoutCase& c, std::ostream* out) { *out << c.name; }

// CsvExport already derives from testing::Test, so only the parameter interface is added;
// TestWithParam would bring in a second Test base.
class CsvExportLayout : public CsvExport, public testing::WithParamInterface<LayoutCase> {};

TEST_P(CsvExportLayout, WritesExactlyTheseBytes) {
  const LayoutCase& c = GetParam();
  LoadedControl control(kPaper);
  EXPECT_EQ(Exported(control, c.exdata, c.excalcs, c.startRow, c.startCol, c.flip), c.bytes);
}

// The Double column shows COL(0)*2 worked out per row: 1.5 gives 3, -0.25 gives -0.5, and the
// missing amount of Third gives 0. It is written with the data, not with the calculated values, so
// CalcsOnly leaves it empty. The text a,b is not quoted and therefore adds a field to its line.
// When flipped, startCol picks the first line and startRow the first field within it. A start past
// the end succeeds with an empty file.
INSTANTIATE_TEST_SUITE_P(
    Settings, CsvExportLayout,
    testing::Values(LayoutCase{"DataAndCalcs", true, true, 0, 0, false,
                               "Item,Amount,Balance,Note,Double\r\nFirst,1.5,7,note,3\r\nSecond,-0.25,,a,b,-0.5\r\n"
                               "Third,,3,,0\r\n"},
                    LayoutCase{"CalcsOnly", false, true, 0, 0, false,
                               "Item,Amount,Balance,Note,Double\r\nFirst,,7,,\r\nSecond,,,,\r\nThird,,3,,\r\n"},
                    LayoutCase{"DataOnly", true, false, 0, 0, false,
                               "Item,Amount,Balance,Note,Double\r\nFirst,1.5,,note,3\r\nSecond,-0.25,,a,b,-0.5\r\n"
                               "Third,,,,0\r\n"},
                    LayoutCase{"Neither", false, false, 1, 1, false, ",,,\r\n,,,\r\n,,,\r\n"},
                    LayoutCase{"FromADataCell", true, true, 2, 2, false, ",a,b,-0.5\r\n3,,0\r\n"},
                    // Flipped, a formula-only cell writes nothing.
                    LayoutCase{"Flipped", true, true, 0, 0, true,
                               "Item,First,Second,Third\r\nAmount,1.5,-0.25,\r\nBalance,7,,3\r\nNote,note,a,b,\r\n"
                               "Double,,,\r\n"},
                    LayoutCase{"FlippedFromADataCell", true, true, 1, 3, true, "note,a,b,\r\n,,\r\n"},
                    LayoutCase{"StartBeyondTheLastRow", true, true, 4, 0, false, ""},
                    LayoutCase{"StartBeyondTheLastColumnFlipped", true, true, 0, 9, true, ""}));

TEST_F(CsvExport, NumberAndCalculatedValueOfOneCell) {
  LoadedControl control(kPaper);
  // The cell at grid position (1, 2) is the workpaper's R="0" C="1", stored with the calculated
  // value 7. After this call it holds both values: 9.75 wins when data is exported, 7 appears when
  // only calculated values are.
  control.Object().FindCellByFlexLoc(1, 2)->SetNumber(9.75, false);
  const std::string both = Exported(control, true, true, 1, 2);
  // The export runs on to the grid's end, so only the first field is compared; the comma makes
  // sure that the number ends there.
  EXPECT_TRUE(both.starts_with("9.75,")) << both;
  const std::string calcs = Exported(control, false, true, 1, 2);
  EXPECT_TRUE(calcs.starts_with("7,")) << calcs;
}

TEST_F(CsvExport, LeavesOutRowsAndColumnsByTheirFlags) {
  LoadedControl control(kExclusions);
  // The left-out column B leaves no trace, but the last column C, left out as well, still leaves a
  // comma at the end of each line. Subtotal and kept back are dropped, while the invisible row
  // stays.
  EXPECT_EQ(Exported(control, true, true), ",A,\r\nplain,1,\r\ninvisible,4,\r\nlast,5,\r\n");
  // Flipped, the last field of a line belongs to the row named last, which is exported, so no
  // comma trails.
  EXPECT_EQ(Exported(control, true, true, 0, 0, true), ",plain,invisible,last\r\nA,1,4,5\r\n");

  // With only exportData set, the settings' defaults drop the row with V="0" that the control's
  // own export keeps.
  CsvExportSettings visibleOnly;
  visibleOnly.exportData = true;
  EXPECT_EQ(Written(control, visibleOnly), ",A,\r\nplain,1,\r\nlast,5,\r\n");
  visibleOnly.flipped = true;
  EXPECT_EQ(Written(control, visibleOnly), ",plain,last\r\nA,1,5\r\n");
}

// The total row's cell shows its calculated value as the outline total, so when calculated
// values are not exported it writes nothing rather than its formula's result.
TEST_F(CsvExport, AnOutlineTotalWritesNoFormulaResult) {
  LoadedControl control(
      uR"(<G NC="2" NR="2">
  <O/>
  <Cols>
    <C N="0" D="Numeric"><L>A</L></C>
    <C N="1" D="Calc" M="COL(0)+1"><L>B</L></C>
  </Cols>
  <Rows>
    <R N="0" L="1" SP="1" CS="1"><L>total</L></R>
    <R N="1"><L>plain</L></R>
  </Rows>
  <Cells><CL R="0" C="0" V="4"/><CL R="0" C="1" V="40"/><CL R="1" C="0" V="5"/></Cells>
</G>)");
  // The formula would give 4+1 = 5 for the total row, and that 5 must not appear. The plain row
  // has no stored cell in column B and still writes its result, 5+1 = 6.
  EXPECT_EQ(Exported(control, true, false), ",A,B\r\ntotal,4,\r\nplain,5,6\r\n");
  EXPECT_EQ(Exported(control, true, true), ",A,B\r\ntotal,4,40\r\nplain,5,6\r\n");
}

TEST_F(CsvExport, ACommaDecimalSeparatorSpreadsANumberOverTwoFields) {
  LoadedControl control(kPaper);
  // Set after the workpaper is loaded and kept to the end of the test, so the export runs with the
  // comma in force.
  LocaleOverride commaDecimals(u',');
  const std::string bytes = Exported(control, true, false, 1, 1);
  EXPECT_TRUE(bytes.starts_with("1,5,,note,")) << bytes;
  // The leading line break ties the match to the start of the second row: -0,25 fills two fields,
  // the empty Balance follows, then a,b fills two more.
  EXPECT_NE(bytes.find("\r\n-0,25,,a,b,"), std::string::npos) << bytes;
}

// The labels cover a comma alone, a comma together with quotes, quotes alone, and a column narrow
// enough to wrap its label. The corner and the row label carry commas too.
constexpr std::u16string_view kLabels =
    uR"(<G NC="4" NR="1">
  <O/>
  <Cols>
    <C N="0"><L>a,b</L></C>
    <C N="1"><L>say "hi", now</L></C>
    <C N="2"><L>say "hi"</L></C>
    <C N="3" W="4"><L>long label</L></C>
  </Cols>
  <Rows><L>corner, too</L><R N="0"><L>row,1</L></R></Rows>
  <Cells/>
</G>)";

TEST_F(CsvExport, HeaderTextsWithACommaAreQuotedAndWrappedLabelsJoined) {
  LoadedControl control(kLabels);
  // A label with a comma is enclosed in quotes and loses its inner ones, so say "hi", now becomes
  // "say hi, now". Without a comma the label is written as it stands, quotes included. The wrapped
  // label comes out on one line, joined by a space.
  EXPECT_EQ(Exported(control, true, true),
            "\"corner, too\",\"a,b\",\"say hi, now\",say \"hi\",long label\r\n\"row,1\",,,,\r\n");
}

// A standard CSV reader gives the labels back, the one without a comma with its quotes.
TEST_F(CsvExport, AStandardReaderParsesTheHeaderRowIntoTheLabels) {
  if (std::system("python3 -c 'import csv' 2>/dev/null") != 0) GTEST_SKIP() << "python3 is not installed";
  LoadedControl control(kLabels);
  const std::string csvPath = PathOf("labels.csv");
  ASSERT_EQ(Hr(Export(control, csvPath, true, true)), Hr(S_OK));
  const std::string parsed = PathOf("parsed.txt");
  // The shell sees the script and both paths in single quotes, which is why the Python code uses
  // only double quotes. newline="" leaves the line ends to the csv module, and the fields are
  // joined by a bar, which no label contains.
  const std::string command =
      "python3 -c 'import csv,sys; row = next(csv.reader(open(sys.argv[1], newline=\"\"))); "
      "open(sys.argv[2], \"w\").write(\"|\".join(row))' '" +
      csvPath + "' '" + parsed + "'";
  ASSERT_EQ(std::system(command.c_str()), 0);
  EXPECT_EQ(FileBytes(parsed), "corner, too|a,b|say hi, now|say \"hi\"|long label");
}

// The @ in the description stands for the full path of the file and is replaced before the
// comparison, so each description needs one.
struct FailureCase {
  const char* name;
  const char* path;  // in the test's folder unless absolute
  HRESULT result;
  const char* description;
};

void PrintTo(const FailureCase& c, std::ostream* out) { *out << c.name; }

class CsvExportFailure : public CsvExport, public testing::WithParamInterface<FailureCase> {};

TEST_P(CsvExportFailure, SetsTheErrorInformation) {
  const FailureCase& c = GetParam();
  LoadedControl control(kPaper);
  const std::string path = c.path[0] == '/' ? std::string(c.path) : PathOf(c.path);
  // /dev/full exists only on some systems; elsewhere the case is skipped rather than failed.
  if (c.path[0] == '/' && !fs::exists(path)) GTEST_SKIP() << path << " is not there";
  EXPECT_EQ(Hr(Export(control, path, true, true)), Hr(c.result));
  ErrorInfoRecord info;
  // An ASSERT, because the checks below read the record that this call fills in.
  ASSERT_TRUE(TakeErrorInfoRecord(&info));
  EXPECT_EQ(info.source, bstr_t(u"Tabvine.TabvineQx.1"));
  EXPECT_EQ(info.interfaceId, ITabvine::iid);
  const std::string expected = std::string(c.description).replace(std::string(c.description).find('@'), 1, path);
  EXPECT_EQ(Narrow(info.description.view()), expected);
}

// The first two cases fail on opening the file. /dev/full can be opened but refuses the data with
// a full-device error, so it reaches the separate write failure with its own code and text.
INSTANTIATE_TEST_SUITE_P(
    Files, CsvExportFailure,
    testing::Values(FailureCase{"NoSuchFolder", "missing/out.csv", MakeHResult(0xFFFFFFFF),
                                "Cannot open export file @ for writing."},
                    FailureCase{"AFolder", ".", MakeHResult(0xFFFFFFFF), "Cannot open export file @ for writing."},
                    FailureCase{"AFullDevice", "/dev/full", E_FAIL, "Cannot write export file @."}));

TEST_F(CsvExport, AStartOutsideTheGridFailsWithTheGridsCode) {
  LoadedControl control(kPaper);
  const std::string path = PathOf("out.csv");
  const HRESULT hr = Export(control, path, true, true, -1, 0);
  EXPECT_TRUE(FAILED(hr));
  ErrorInfoRecord info;
  // This failure comes back as a bare HRESULT, unlike the file errors above, which also leave a
  // description.
  EXPECT_FALSE(TakeErrorInfoRecord(&info));
  EXPECT_EQ(FileBytes(path), "");
}

// --- The comparison with a reference file ---

class ExportComparison : public CsvExport {
 protected:
  // The control writes exportName itself and then compares it with testName, so only the second
  // file has to be prepared by the test.
  HRESULT Compare(const std::string& exportName, const std::string& testName) {
    const std::string exportPath = PathOf(exportName);
    const std::string testPath = PathOf(testName);
    bstr_t exportFile(std::u16string(exportPath.begin(), exportPath.end()));
    bstr_t testFile(std::u16string(testPath.begin(), testPath.end()));
    return control_->GenerateExportFileAndCompareToTestFile(exportFile.raw(), testFile.raw());
  }
  // Binary mode keeps the \r\n line ends as given. The stream is a temporary that closes at the
  // end of the statement, so the file is complete before Compare reads it.
  void PutFile(const std::string& name, const std::string& bytes) {
    std::ofstream(PathOf(name), std::ios::binary) << bytes;
  }
  // Exports the whole grid unflipped, with data and calculated values. The comparison's own export
  // has to come out the same for the equality test to pass.
  std::string Reference() {
    EXPECT_EQ(Hr(Export(control_, PathOf("reference.csv"), true, true)), Hr(S_OK));
    return FileBytes(PathOf("reference.csv"));
  }

  LoadedControl control_{kPaper};
};

TEST_F(ExportComparison, AnExportEqualsACopyOfItself) {
  const std::string reference = Reference();
  // Guards against an empty reference, with which two empty files would count as a match.
  ASSERT_NE(reference.find("\r\n"), std::string::npos);
  PutFile("copy.csv", reference);
  EXPECT_EQ(Hr(Compare("export.csv", "copy.csv")), Hr(S_OK));
}

TEST_F(ExportComparison, FailsForAnyDifferenceOrAFileThatCannotBeRead) {
  std::string changed = Reference();
  // Turns 1.5 into 2.5, leaving the length unchanged, so only a comparison of the contents can
  // notice it.
  changed[changed.find("1.5")] = '2';
  PutFile("changed.csv", changed);
  EXPECT_EQ(Hr(Compare("export.csv", "changed.csv")), Hr(E_FAIL));

  // Nothing is taken for the end of the text at a zero byte.
  PutFile("longer.csv", Reference() + std::string("\0more", 5));
  // The explicit length 5 keeps the zero byte and the text after it; without it the string would
  // be empty and the file an exact copy.
  EXPECT_EQ(Hr(Compare("export.csv", "longer.csv")), Hr(E_FAIL));

  EXPECT_EQ(Hr(Compare("export.csv", "missing.csv")), Hr(E_FAIL));
  PutFile("copy.csv", Reference());
  // The reference is good here, so the failure can only come from the export, and it arrives as
  // E_FAIL rather than the code ExportToCSV gives for a file it cannot open.
  EXPECT_EQ(Hr(Compare("no/such/folder.csv", "copy.csv")), Hr(E_FAIL));
  // With both files unavailable the result must still be a failure, not a match of nothing with
  // nothing.
  EXPECT_EQ(Hr(Compare("no/such/folder.csv", "missing.csv")), Hr(E_FAIL));
}

}  // namespace
