// The test-table export through the control: the exact text of a small grid, the values as
// loaded whatever happened since, rows that other exports leave out, and the failures.
#include <gtest/gtest.h>

#include <string>

#include "support/file_bytes.h"
#include "support/loaded_control.h"
#include "support/path_bstr.h"
#include "support/temporary_folder.h"

namespace {

// Two by two data cells; the second row is hidden from the start and left out of CSV exports.
constexpr std::u16string_view kTwoByTwo =
    uR"(<G NC="2" NR="2">
  <O/>
  <Cols>
    <C N="0" D="Numeric" DE="2"><L>Amount</L></C>
    <C N="1" D="Text" W="4"><L>Long | note</L></C>
  </Cols>
  <Rows>
    <L>Item</L>
    <R N="0"><L>First</L></R>
    <R N="1" V="0" S="1" AE="0"><L>Second</L></R>
  </Rows>
  <Cells>
    <CL R="0" C="0" V="12.345"/>
    <CL R="0" C="1" V="hello"/>
    <CL R="1" C="0" V="7"/>
  </Cells>
</G>)";

class TestTable : public testing::Test {
 protected:
  HRESULT Write(LoadedControl& control, const std::string& path, std::u16string_view leading) {
    const bstr_t name = PathBstr(path);
    bstr_t text(leading);
    ClearErrorInfoRecord();
    return control->GetFitnesseExport(name.raw(), text.raw());
  }

  std::string Written(LoadedControl& control, std::u16string_view leading) {
    const std::string path = (folder_.Path() / "table.txt").string();
    EXPECT_EQ(Hr(Write(control, path, leading)), Hr(S_OK));
    return FileBytes(path);
  }

  static std::string ErrorDescription() {
    ErrorInfoRecord info;
    if (!TakeErrorInfoRecord(&info)) return "no error information";
    EXPECT_EQ(info.source, bstr_t(u"Tabvine.TabvineQx.1"));
    return Narrow(info.description.view());
  }

  TemporaryFolder folder_{"test_table"};
};

// The data cells show the value texts they were loaded with; the wrapped label is one line.
TEST_F(TestTable, WritesTheLeadingTextTheFixtureAndEveryGridRow) {
  LoadedControl control(kTwoByTwo);
  EXPECT_EQ(Written(control, u"Title\nline"),
            "Title\r\nline\r\n\r\n!|KorvaneFit.Workpaper|\r\n"
            "|Item|Amount|Long | note|\r\n"
            "|First|12.345|hello|\r\n"
            "|Second|7||\r\n");
  EXPECT_EQ(Written(control, u""),
            "\r\n\r\n!|KorvaneFit.Workpaper|\r\n|Item|Amount|Long | note|\r\n|First|12.345|hello|\r\n|Second|7||\r\n");
}

TEST_F(TestTable, AnEditedCellShowsItsLoadedValueAndAClearedOneNothing) {
  LoadedControl control(kTwoByTwo);
  ASSERT_TRUE(control.User().TypeIntoCell(1, 1, u"99"));
  control.User().SelectCell(1, 2);
  control.User().PressKey(VK_DELETE);
  ASSERT_EQ(control.Text(1, 2), "");
  const std::string table = Written(control, u"");
  EXPECT_NE(table.find("|First|12.345||\r\n"), std::string::npos) << table;
}

TEST_F(TestTable, FailuresSetTheErrorInformation) {
  LoadedControl control(kTwoByTwo);
  const std::string missing = (folder_.Path() / "no" / "table.txt").string();
  EXPECT_EQ(Hr(Write(control, missing, u"x")), Hr(MakeHResult(0xFFFFFFFF)));
  EXPECT_EQ(ErrorDescription(), "Cannot open export file " + missing + " for writing.");
  EXPECT_EQ(Hr(Write(control, "/dev/full", u"x")), Hr(E_FAIL));
  EXPECT_EQ(ErrorDescription(), "Cannot write export file /dev/full.");
}

}  // namespace
