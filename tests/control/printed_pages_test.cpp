// The printed pages as a person gets them: the PDF that PrintGrid files, read back with
// poppler's tools, and a picture of a page.
#include <cairo.h>
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "hosted/printer/document_output.h"
#include "hosted/printer/page_layout.h"
#include "hosted/printer/printer_inspection.h"
#include "platform/crt/utf8.h"
#include "platform/win/hosted_control.h"
#include "support/file_bytes.h"
#include "support/loaded_control.h"
#include "support/temporary_folder.h"

namespace {

// The path climbs two levels above the test data folder to reach the example, so moving either
// folder breaks the test that loads it.
const std::string kExample = std::string(TABVINE_TEST_DATA) + "/../../examples/workpaper.xml";
// A workpaper of one page, for what printing does with the file it makes, and one with an
// outline, whose setting a print changes and puts back.
const std::string kOnePage = std::string(TABVINE_TEST_DATA) + "/content/tiny.xml";
const std::string kOutlined = std::string(TABVINE_TEST_DATA) + "/content/outlined_group.xml";

// Sets an environment variable for the lifetime of the object and then puts back what was there,
// unsetting the variable if it had not been set. Objects for the same variable nest: a local one
// in a test is destroyed before the fixture's member, so the fixture's value returns first and the
// process's own value last.
class ScopedEnvironment {
 public:
  ScopedEnvironment(const char* name, const std::string& value) : name_(name) {
    // The old value is copied into a string before setenv runs, because the pointer from getenv
    // may no longer be valid once the variable is changed.
    if (const char* old = std::getenv(name)) previous_ = old;
    setenv(name, value.c_str(), 1);
  }
  ~ScopedEnvironment() {
    if (previous_)
      setenv(name_, previous_->c_str(), 1);
    else
      unsetenv(name_);
  }
  // A copy would put the old value back a second time, perhaps after a later object had set its
  // own.
  ScopedEnvironment(const ScopedEnvironment&) = delete;
  ScopedEnvironment& operator=(const ScopedEnvironment&) = delete;

 private:
  // Only the pointer is kept and the destructor reads it again, so the name must outlive the
  // object; the callers here pass string literals.
  const char* name_;
  // Empty means that the variable did not exist, which is different from a variable that was set
  // to an empty text.
  std::optional<std::string> previous_;
};

// What a command writes to its standard output.
std::string Output(const std::string& command) {
  // The command goes through the shell, so its arguments must be quoted by the caller. The deleter
  // drops the exit status that pclose returns: a command that fails is seen only through the text
  // it did or did not write.
  std::unique_ptr<FILE, decltype(&pclose)> pipe(popen(command.c_str(), "r"), &pclose);
  if (!pipe) return {};
  std::string out;
  char chunk[4096];
  while (size_t got = fread(chunk, 1, sizeof chunk, pipe.get())) out.append(chunk, got);
  return out;
}

// Single quotes keep blanks and shell signs in a path literal. This holds for paths that have no
// single quote of their own.
std::string Quoted(const std::filesystem::path& path) { return "'" + path.string() + "'"; }

// Returns -1 when pdfinfo prints no page count, for instance because the file is missing or is no
// PDF, so that a comparison with an expected count fails.
int PageCount(const std::filesystem::path& pdf) {
  const std::string info = Output("pdfinfo " + Quoted(pdf));
  const size_t at = info.find("Pages:");
  // The 6 skips "Pages:" itself, and atoi passes over the blanks in front of the number.
  return at == std::string::npos ? -1 : std::atoi(info.c_str() + at + 6);
}

// Cuts the size out of pdfinfo's line: "Page size:   612 x 792 pts (letter)" gives "612 x 792",
// width first. Without such a line the result is empty.
std::string PageSize(const std::filesystem::path& pdf) {
  const std::string info = Output("pdfinfo " + Quoted(pdf));
  const size_t at = info.find("Page size:");
  if (at == std::string::npos) return {};
  const size_t start = info.find_first_not_of(' ', at + 10);
  return info.substr(start, info.find(" pts", start) - start);
}

std::string PageText(const std::filesystem::path& pdf, int page, const char* mode = "") {
  const std::string number = std::to_string(page);
  // The same number as first and last page limits the text to one page, counted from 1, and the
  // closing "-" sends it to standard output. A mode of "-layout" keeps the horizontal positions as
  // blanks, which the checks of indentation need.
  return Output("pdftotext " + std::string(mode) + " -f " + number + " -l " + number + " " + Quoted(pdf) + " -");
}

// The words in this order in the text, each after the one before.
::testing::AssertionResult InReadingOrder(const std::string& text, const std::vector<std::string>& words) {
  size_t at = 0;
  for (const std::string& word : words) {
    const size_t found = text.find(word, at);
    if (found == std::string::npos) return ::testing::AssertionFailure() << "\"" << word << "\" not after " << at;
    // The search goes on behind the match, so a word listed twice must occur twice. An amount that
    // stands both on a group's header row and on its total row is checked that way.
    at = found + word.size();
  }
  return ::testing::AssertionSuccess();
}

std::u16string LargeWorkpaper(int rows) {
  std::string xml = "<G NC=\"3\" NR=\"" + std::to_string(rows) + "\"><O/><Cols>";
  for (int c = 0; c < 3; ++c)
    xml += "<C N=\"" + std::to_string(c) + "\" D=\"Numeric\"><L>Amount " + std::to_string(c) + "</L></C>";
  xml += "</Cols><Rows>";
  for (int r = 0; r < rows; ++r) xml += "<R N=\"" + std::to_string(r) + "\"><L>Line " + std::to_string(r) + "</L></R>";
  xml += "</Rows><Cells>";
  for (int r = 0; r < rows; ++r) xml += "<CL R=\"" + std::to_string(r) + "\" C=\"0\" V=\"" + std::to_string(r) + "\"/>";
  return Utf8ToUtf16(xml + "</Cells></G>");
}

// Sends each test's prints into a temporary folder of its own. The order of the members matters:
// printDir_ is built from folder_.Path(), so folder_ must be declared first, and since destruction
// runs backwards the variables are put back before the folder object goes. TABVINE_PRINTER is
// overridden too, so that a queue set in the surrounding environment does not take the pages.
class PrintedPages : public testing::Test {
 protected:
  PrintedPages() : printDir_("TABVINE_PRINT_DIR", folder_.Path().string()), noQueue_("TABVINE_PRINTER", "") {}

  // The default is the file name that a print gets in these tests when no document name was put;
  // with the name "Large" the file is Large.pdf.
  std::filesystem::path Printed(const char* name = "workpaper.pdf") const { return folder_.Path() / name; }
  // The assertion returns from this helper only, so a setter that fails marks the test as failed
  // but does not stop it.
  static void PutText(ITabvine* control, HRESULT (ITabvine::*put)(BSTR), std::u16string_view text) {
    ASSERT_EQ((control->*put)(bstr_t(text).raw()), S_OK);
  }

  TemporaryFolder folder_{"printed"};
  ScopedEnvironment printDir_;
  ScopedEnvironment noQueue_;
};

TEST_F(PrintedPages, TheExampleHasIndentedLabelsHeaderAndFooter) {
  LoadedControl control(Utf8ToUtf16(kExample));
  PutText(control.Interface(), &ITabvine::put_PrintHeader, u"Year-end review");
  PutText(control.Interface(), &ITabvine::put_PrintFooter, u"Prepared by the audit team");
  ASSERT_EQ(Hr(control->PrintGrid()), Hr(S_OK));

  ASSERT_TRUE(std::filesystem::exists(Printed()));
  // Its eleven columns, auto-sized, spread over six portrait pages with the header column on
  // each: 480 of the page's 816 grid units are left beside the header column (336), which takes
  // columns 1-2, 3-4, 5-6, 7-9, then 10 and the wide Notes column (416) alone. The 20 rows that
  // the collapsed outline leaves visible and the double header row are 462 units high, one page.
  ASSERT_EQ(PageCount(Printed()), 6);
  // Letter paper in points, 8.5 by 11 inches at 72 points an inch.
  EXPECT_EQ(PageSize(Printed()), "612 x 792");
  for (int page = 1; page <= 6; ++page)
    EXPECT_TRUE(InReadingOrder(PageText(Printed(), page), {"Year-end review", "Line Item", "Revenue", "Net result",
                                                           "Difference", "Prepared by the audit team"}))
        << "page " << page;
  // Plain text mode would not keep the leading blanks, so the indentation is checked on text with
  // the layout kept. A "\n" before a label ties it to the start of its line, which makes the
  // number of blanks count.
  const std::string text = PageText(Printed(), 1, "-layout");
  // Row by row as the page shows them, the labels indented by level; the collapsed groups show
  // their totals on their header rows.
  EXPECT_TRUE(InReadingOrder(text, {"Year-end review",
                                    "Account",
                                    "Prior",
                                    "Line Item",
                                    "Code",
                                    "Year",
                                    "\nRevenue",
                                    "1,682,360.40",
                                    "\n    Product sales",
                                    "4000",
                                    "1,184,250.00",
                                    "\n    Service fees",
                                    "\n    Total revenue",
                                    "1,682,360.40",
                                    "\nCost of sales",
                                    "771,852.90",
                                    "\nGross profit",
                                    "910,507.50",
                                    "\nNet result",
                                    "232,746.95",
                                    "Prepared by the audit team"}))
      << text;
  EXPECT_EQ(text.find("Salaries"), std::string::npos);  // inside a collapsed group

  // Landscape leaves 720 units beside the header column: columns 1-4, 5-8, 9-11.
  ASSERT_EQ(control->put_PrintOrientation(1), S_OK);
  // The second print goes to the same file name, so the checks below read the landscape version in
  // place of the portrait one.
  ASSERT_EQ(Hr(control->PrintGrid()), Hr(S_OK));
  EXPECT_EQ(PageCount(Printed()), 3);
  EXPECT_EQ(PageSize(Printed()), "792 x 612");
}

TEST_F(PrintedPages, OrientationTurnsThePageAndRespreadsALargeWorkpaper) {
  LoadedControl control(LargeWorkpaper(1000));
  PutText(control.Interface(), &ITabvine::put_PrintDocName, u"Large");
  PutText(control.Interface(), &ITabvine::put_PrintHeader, u"Ledger");
  PutText(control.Interface(), &ITabvine::put_PrintFooter, u"Confidential");
  struct Case {
    LONG orientation;
    const char* size;
  };
  int portraitPages = 0;
  // Portrait has to come first: it stores the page count that the landscape round is compared
  // with.
  for (const Case& c : {Case{0, "612 x 792"}, Case{1, "792 x 612"}}) {
    SCOPED_TRACE(c.orientation);
    ASSERT_EQ(control->put_PrintOrientation(c.orientation), S_OK);
    ASSERT_EQ(Hr(control->PrintGrid()), Hr(S_OK));
    const std::filesystem::path pdf = Printed("Large.pdf");
    EXPECT_EQ(PageSize(pdf), c.size);
    const int pages = PageCount(pdf);
    ASSERT_GT(pages, 2);
    for (int page = 1; page <= pages; ++page) {
      const std::string text = PageText(pdf, page);
      // The header, the first column's label, some row label and the footer on each page show that
      // the column headings are repeated where the rows run on.
      EXPECT_TRUE(InReadingOrder(text, {"Ledger", "Amount 0", "Line ", "Confidential"})) << "page " << page;
    }
    EXPECT_TRUE(InReadingOrder(PageText(pdf, pages), {"Line 999"}));
    if (c.orientation == 0)
      portraitPages = pages;
    else
      EXPECT_GT(pages, portraitPages);  // fewer rows to a landscape page
  }
}

// A calculated value's blue stands where the grid shows it: inside the cell's rectangle on the
// page's picture, and not in the number cell beside it.
TEST_F(PrintedPages, PictureOfAPageShowsCalcValuesInBlue) {
  LoadedControl control(
      uR"(<G NC="2" NR="2"><O/>
    <Cols><C N="0" D="Numeric"><L>Amount</L></C><C N="1" D="Calc" DV="4242"><L>Balance</L></C></Cols>
    <Rows><R N="0"><L>First</L></R><R N="1"><L>Second</L></R></Rows>
    <Cells><CL R="0" C="0" V="1010"/></Cells></G>)");
  // The grid keeps colours with blue in the high byte, so 0xFF0000 is blue here, while in the
  // picture's pixels the same bits hold red. Grid column 0 holds the row labels, so content column
  // 1 is grid column 2.
  ASSERT_EQ(CellLong(*control.Grid(), GridSettingForeColor, 1, 2), 0xFF0000);
  ASSERT_EQ(Hr(control->PrintGrid()), Hr(S_OK));
  ComPtr<IUnknown> hosted;
  GetHostedControl(control.PrinterWindow(), hosted.put());
  // The reference points into the printer object. The pointer from As goes at the end of this
  // statement; hosted stays in scope and keeps the object alive.
  const PrinterDocument& document = hosted.As<IPrinterInspection>()->Document();
  ASSERT_EQ(document.pages.size(), 1u);
  const std::filesystem::path png = folder_.Path() / "page.png";
  ASSERT_TRUE(WritePagePicture(document, 0, png.string()));

  // A cell's rectangle in picture pixels.
  const GridSnapshot& grid = *document.pages[0].grid;
  const PageGeometry geometry = GeometryOf(document.settings);
  // Adds up the widths and heights in front of the cell in points and scales to pixels at the end.
  // Starting from row 0 and column 0 is right only because the document has a single page, as
  // asserted above.
  auto rectOf = [&](LONG row, LONG col) {
    double x = geometry.left, y = geometry.top;
    for (LONG c = 0; c < col; ++c) x += grid.columnWidths[static_cast<size_t>(c)] * kPointsPerGridUnit;
    for (LONG r = 0; r < row; ++r) y += grid.rowHeights[static_cast<size_t>(r)] * kPointsPerGridUnit;
    const double width = grid.columnWidths[static_cast<size_t>(col)] * kPointsPerGridUnit;
    const double height = grid.rowHeights[static_cast<size_t>(row)] * kPointsPerGridUnit;
    const double scale = kPreviewPixelsPerPoint;
    return RECT{static_cast<LONG>(x * scale), static_cast<LONG>(y * scale), static_cast<LONG>((x + width) * scale),
                static_cast<LONG>((y + height) * scale)};
  };
  cairo_surface_t* picture = cairo_image_surface_create_from_png(png.string().c_str());
  ASSERT_EQ(cairo_surface_status(picture), CAIRO_STATUS_SUCCESS);
  auto bluePixels = [&](const RECT& rect) {
    const unsigned char* data = cairo_image_surface_get_data(picture);
    const int stride = cairo_image_surface_get_stride(picture);
    int count = 0;
    for (LONG y = rect.top; y < rect.bottom; ++y)
      for (LONG x = rect.left; x < rect.right; ++x) {
        // Each pixel is a 32-bit value in the machine's byte order with red in bits 16 to 23, and
        // the stride between rows is counted in bytes.
        const uint32_t pixel = *reinterpret_cast<const uint32_t*>(data + y * stride + x * 4);
        const int red = (pixel >> 16) & 0xFF, green = (pixel >> 8) & 0xFF, blue = pixel & 0xFF;
        // White paper has high red and green and drops out, as do black text and the pale edges of
        // smoothed letters; only strongly blue pixels count.
        if (blue > 150 && red < 100 && green < 100) ++count;
      }
    return count;
  };
  EXPECT_GT(bluePixels(rectOf(1, 2)), 20);
  EXPECT_EQ(bluePixels(rectOf(1, 1)), 0);
  EXPECT_EQ(bluePixels(rectOf(0, 2)), 0);  // its column header above it
  cairo_surface_destroy(picture);
}

// A 24-bit bitmap of one colour.
std::string SolidBitmap(int width, int height, uint8_t red, uint8_t green, uint8_t blue) {
  // Rows of a bitmap file are padded to a multiple of four bytes: a width of 40 gives 120 bytes as
  // it is, a width of 41 would go from 123 to 124.
  const int rowBytes = (width * 3 + 3) / 4 * 4;
  const uint32_t pixelBytes = static_cast<uint32_t>(rowBytes * height);
  std::string bytes;
  // Writes the low byte first, as the bitmap format stores its numbers.
  auto put = [&](uint32_t value, int size) {
    for (int i = 0; i < size; ++i) bytes += static_cast<char>((value >> (8 * i)) & 0xFF);
  };
  bytes += "BM";
  // The 54 is the 14-byte file header plus the 40-byte information header. For 40 by 20 pixels the
  // file size becomes 54 + 2400 = 2454, and the same 54 is put again below as the offset of the
  // pixels.
  put(54 + pixelBytes, 4);
  put(0, 4);
  put(54, 4);
  put(40, 4);
  put(static_cast<uint32_t>(width), 4);
  put(static_cast<uint32_t>(height), 4);
  // One plane and 24 bits a pixel, followed by 0 for no compression; pixels therefore follow
  // directly, without a palette.
  put(1, 2);
  put(24, 2);
  put(0, 4);
  put(pixelBytes, 4);
  put(2835, 4);
  put(2835, 4);
  put(0, 4);
  put(0, 4);
  for (int y = 0; y < height; ++y) {
    for (int x = 0; x < width; ++x)
      bytes += {static_cast<char>(blue), static_cast<char>(green), static_cast<char>(red)};
    bytes += std::string(static_cast<size_t>(rowBytes - width * 3), '\0');
  }
  return bytes;
}

// The background picture shows through the cells, in the top-left corner for alignment 0.
TEST_F(PrintedPages, BackgroundPictureShowsBehindTheCells) {
  LoadedControl control(
      uR"(<G NC="2" NR="2"><O/>
    <Cols><C N="0" D="Numeric"><L>Amount</L></C><C N="1" D="Text"><L>Note</L></C></Cols>
    <Rows><R N="0"><L>First</L></R><R N="1"><L>Second</L></R></Rows></G>)");
  const std::filesystem::path bitmap = folder_.Path() / "green.bmp";
  // The stream is a temporary, so the file is flushed and closed at the end of this statement,
  // before the control opens it.
  std::ofstream(bitmap, std::ios::binary) << SolidBitmap(40, 20, 0, 200, 0);
  bstr_t path(Utf8ToUtf16(bitmap.string()));
  // SetWallpaper takes the address of a BSTR, hence the named variable; path still owns the string
  // and must outlive the call.
  BSTR raw = path.raw();
  ASSERT_EQ(Hr(control->SetWallpaper(&raw, 0)), Hr(S_OK));
  ASSERT_TRUE(control.Grid()->GetGridPicture());
  ASSERT_EQ(Hr(control->PrintGrid()), Hr(S_OK));
  ComPtr<IUnknown> hosted;
  GetHostedControl(control.PrinterWindow(), hosted.put());
  const PrinterDocument& document = hosted.As<IPrinterInspection>()->Document();
  ASSERT_EQ(document.pages.size(), 1u);
  const std::filesystem::path png = folder_.Path() / "page.png";
  ASSERT_TRUE(WritePagePicture(document, 0, png.string()));
  cairo_surface_t* picture = cairo_image_surface_create_from_png(png.string().c_str());
  ASSERT_EQ(cairo_surface_status(picture), CAIRO_STATUS_SUCCESS);
  const PageGeometry geometry = GeometryOf(document.settings);
  auto greenAt = [&](double xPoints, double yPoints) {
    const int x = static_cast<int>(xPoints * kPreviewPixelsPerPoint);
    const int y = static_cast<int>(yPoints * kPreviewPixelsPerPoint);
    const unsigned char* data = cairo_image_surface_get_data(picture);
    const uint32_t pixel =
        *reinterpret_cast<const uint32_t*>(data + y * cairo_image_surface_get_stride(picture) + x * 4);
    return ((pixel >> 8) & 0xFF) > 150 && ((pixel >> 16) & 0xFF) < 80 && (pixel & 0xFF) < 80;
  };
  // 40 x 20 grid units from the cells' top-left corner: 30 x 15 points.
  EXPECT_TRUE(greenAt(geometry.left + 1, geometry.top + 1));
  // The probes lie one point inside and one point outside the 30 by 15 points, so a picture that
  // is stretched, tiled or shifted by more than that is noticed.
  EXPECT_TRUE(greenAt(geometry.left + 29, geometry.top + 14));
  EXPECT_FALSE(greenAt(geometry.left + 31, geometry.top + 1));
  EXPECT_FALSE(greenAt(geometry.left + 1, geometry.top + 16));
  cairo_surface_destroy(picture);
}

TEST_F(PrintedPages, FailingDestinationFailsThePrintAfterTheRestore) {
  LoadedControl control(Utf8ToUtf16(kOutlined));
  // Overrides the fixture's folder with one that is not created, so the document has nowhere to
  // go.
  ScopedEnvironment missing("TABVINE_PRINT_DIR", (folder_.Path() / "missing").string());
  EXPECT_EQ(Hr(control->PrintGrid()), Hr(E_FAIL));
  // Printing sets the outline to 0 for its duration; 5 here shows that the grid was restored
  // although the print failed.
  EXPECT_EQ(control.Grid()->GetGridOutlineSetting(), 5);
  EXPECT_TRUE(std::filesystem::is_empty(folder_.Path()));
}

TEST_F(PrintedPages, ExistingFileIsReplacedWhole) {
  // The old file is filled with 100000 bytes that are no PDF, so leftovers of it would show in the
  // checks below.
  std::ofstream(Printed("Review.pdf"), std::ios::binary) << std::string(100000, 'x');
  LoadedControl control(Utf8ToUtf16(kOnePage));
  PutText(control.Interface(), &ITabvine::put_PrintDocName, u"Review");
  ASSERT_EQ(Hr(control->PrintGrid()), Hr(S_OK));
  EXPECT_EQ(FileBytes(Printed("Review.pdf")).substr(0, 5), "%PDF-");
  EXPECT_EQ(PageCount(Printed("Review.pdf")), 1);
  // A single entry in the folder means that no temporary file is left beside the finished one.
  EXPECT_EQ(std::distance(std::filesystem::directory_iterator(folder_.Path()), {}), 1);
}

// A queue named by the person goes to "lp"; here an "lp" of the test's own that keeps what
// it was given.
TEST_F(PrintedPages, NamedQueueGoesToLp) {
  const std::filesystem::path bin = folder_.Path() / "bin";
  std::filesystem::create_directory(bin);
  const std::filesystem::path kept = folder_.Path() / "spooled.pdf";
  const std::filesystem::path lp = bin / "lp";
  // The arguments are expected as -d, the queue, "--" and the file, which makes the file "$4". The
  // script copies it at once, so the check does not depend on how long the control keeps it.
  std::ofstream(lp) << "#!/bin/sh\necho \"$@\" > " << Quoted(folder_.Path() / "args") << "\ncp \"$4\" " << Quoted(kept)
                    << "\n";
  std::filesystem::permissions(lp, std::filesystem::perms::owner_all);
  // The test's folder comes first so that its lp is found before the system's; the rest of the
  // path stays because the script needs cp.
  ScopedEnvironment path("PATH", bin.string() + ":" + std::getenv("PATH"));
  ScopedEnvironment queue("TABVINE_PRINTER", "office-2");

  LoadedControl control(Utf8ToUtf16(kOnePage));
  ASSERT_EQ(Hr(control->PrintGrid()), Hr(S_OK));
  EXPECT_FALSE(std::filesystem::exists(Printed()));
  EXPECT_EQ(FileBytes(folder_.Path() / "args").substr(0, 14), "-d office-2 --");
  EXPECT_EQ(PageCount(kept), 1);

  // Rewriting the file keeps its execute permission, so this second lp runs as well and reports
  // failure through its exit status.
  std::ofstream(lp) << "#!/bin/sh\nexit 1\n";
  EXPECT_EQ(Hr(control->PrintGrid()), Hr(E_FAIL));
}

}  // namespace
