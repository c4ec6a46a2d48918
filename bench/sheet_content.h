// Content texts for the benchmarks, built as a host would hand them to SetContent.
#pragma once
#include <cstdint>
#include <string>

inline std::u16string WidenAscii(const std::string& text) { return std::u16string(text.begin(), text.end()); }

// One column of `rows` cells. Down: row 0 holds 1 and every other row the row above plus 1, so
// each formula refers to the one displayed before it. Up: each row but the last refers to the
// row below, the last holds 1.
inline std::u16string ChainContent(int rows, bool down) {
  std::string xml = "<G NC=\"1\" NR=\"" + std::to_string(rows) + "\"><O/><Cols><C N=\"0\"/></Cols><Rows>";
  for (int r = 0; r < rows; ++r) xml += "<R N=\"" + std::to_string(r) + "\"/>";
  xml += "</Rows><Cells>";
  const int end = down ? 0 : rows - 1;
  for (int r = 0; r < rows; ++r) {
    const std::string row = std::to_string(r);
    if (r == end) {
      xml += "<CL R=\"" + row + "\" C=\"0\" V=\"1\"/>";
    } else {
      xml += "<CL R=\"" + row + "\" C=\"0\" M=\"ROW(" + std::to_string(down ? r - 1 : r + 1) + ")+1\"/>";
    }
  }
  return WidenAscii(xml + "</Cells></G>");
}

// One column of running sums: row 0 holds 1 and every other row adds up the rows above it.
inline std::u16string RunningSumsContent(int rows) {
  std::string xml = "<G NC=\"1\" NR=\"" + std::to_string(rows) + "\"><O/><Cols><C N=\"0\"/></Cols><Rows>";
  for (int r = 0; r < rows; ++r) xml += "<R N=\"" + std::to_string(r) + "\"/>";
  xml += "</Rows><Cells><CL R=\"0\" C=\"0\" V=\"1\"/>";
  for (int r = 1; r < rows; ++r) {
    const std::string row = std::to_string(r);
    xml += "<CL R=\"" + row + "\" C=\"0\" M=\"SUM(R0:" + row + ")\"/>";
  }
  return WidenAscii(xml + "</Cells></G>");
}

// 10,000 rows (or `rows`) of 18 numbers with 2 decimals, a product column (the first two numbers times
// each other), a row total (the 18 numbers and the product) and below them a totals row that
// adds up each column.
inline constexpr int kSheetRows = 10000;
inline constexpr int kSheetColumns = 20;

inline std::u16string SheetContent(int rows = kSheetRows) {
  constexpr int numbers = kSheetColumns - 2;
  std::string xml =
      "<G NC=\"" + std::to_string(kSheetColumns) + "\" NR=\"" + std::to_string(rows + 1) + "\" SZ=\"0\"><O/><Cols>";
  for (int c = 0; c < numbers; ++c) xml += "<C N=\"" + std::to_string(c) + "\" DE=\"2\"><L>Amount</L></C>";
  xml += "<C N=\"" + std::to_string(numbers) + "\" DE=\"2\" M=\"COL(0)*COL(1)\"><L>Product</L></C>";
  xml += "<C N=\"" + std::to_string(numbers + 1) + "\" DE=\"2\" M=\"SUM(0:" + std::to_string(numbers + 1) +
         ")\"><L>Total</L></C></Cols><Rows>";
  for (int r = 0; r < rows; ++r) xml += "<R N=\"" + std::to_string(r) + "\"/>";
  xml += "<R N=\"" + std::to_string(rows) + "\" M=\"SUM(0:" + std::to_string(rows) + ")\"/></Rows><Cells>";
  for (int r = 0; r < rows; ++r) {
    for (int c = 0; c < numbers; ++c) {
      const int quarters = (r * 37 + c * 11) % 4000;
      xml += "<CL R=\"" + std::to_string(r) + "\" C=\"" + std::to_string(c) + "\" V=\"" + std::to_string(quarters / 4) +
             "." + std::to_string(quarters % 4 * 25) + "\"/>";
    }
  }
  return WidenAscii(xml + "</Cells></G>");
}

// The workpaper of the peer comparison (the generator of ../shared/peers, seed 1): `rows` data
// rows and a totals row in `cols` columns. Columns 0 to cols - 3 hold numbers 1.00 to 99.99 and,
// in the totals row, the sum down the data rows; column cols - 2 sums its row across; column
// cols - 1 multiplies that sum by the one of the row above (row 0: takes it), with 4 decimals.
inline std::string PeerContent(int rows, int cols) {
  const std::string sumAcross = "D=\"Formula\" M=\"SUM(C0:" + std::to_string(cols - 2) + ")\"";
  const std::string sums = std::to_string(cols - 2);
  std::string xml = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<G NC=\"" + std::to_string(cols) + "\" NR=\"" +
                    std::to_string(rows + 1) + "\">\n<O/>\n<Cols>\n";
  for (int c = 0; c < cols; ++c) {
    xml += "<C N=\"" + std::to_string(c) + "\" D=\"Numeric\" DE=\"" + (c == cols - 1 ? "4" : "2") + "\"><L>Col" +
           std::to_string(c) + "</L></C>\n";
  }
  xml += "</Cols>\n<Rows>\n";
  for (int r = 0; r < rows; ++r) xml += "<R N=\"" + std::to_string(r) + "\"><L>Row" + std::to_string(r) + "</L></R>\n";
  xml += "<R N=\"" + std::to_string(rows) + "\"><L>Total</L></R>\n</Rows>\n<Cells>\n";
  uint64_t x = 1 * 0x9E3779B97F4A7C15u + 0x2545F4914F6CDD1Du;
  for (int r = 0; r < rows; ++r) {
    const std::string row = std::to_string(r);
    for (int c = 0; c < cols - 2; ++c) {
      x = x * 6364136223846793005u + 1442695040888963407u;
      const unsigned cents = 100 + static_cast<unsigned>((x >> 33) % 9900);
      const std::string fraction = std::to_string(cents % 100);
      xml += "<CL R=\"" + row + "\" C=\"" + std::to_string(c) + "\" V=\"" + std::to_string(cents / 100) + "." +
             (fraction.size() == 1 ? "0" : "") + fraction + "\"/>\n";
    }
    xml += "<CL R=\"" + row + "\" C=\"" + sums + "\" " + sumAcross + "/>\n";
    xml += "<CL R=\"" + row + "\" C=\"" + std::to_string(cols - 1) + "\" D=\"Formula\" M=\"(CELL(" + row + "," + sums +
           "))" + (r == 0 ? "" : "*(CELL(" + std::to_string(r - 1) + "," + sums + "))") + "\"/>\n";
  }
  const std::string total = std::to_string(rows);
  for (int c = 0; c < cols - 2; ++c)
    xml += "<CL R=\"" + total + "\" C=\"" + std::to_string(c) + "\" D=\"Formula\" M=\"SUM(R0:" + total + ")\"/>\n";
  xml += "<CL R=\"" + total + "\" C=\"" + sums + "\" " + sumAcross + "/>\n";
  xml += "<CL R=\"" + total + "\" C=\"" + std::to_string(cols - 1) + "\" D=\"Formula\" M=\"(CELL(" + total + "," +
         sums + "))*(CELL(" + std::to_string(rows - 1) + "," + sums + "))\"/>\n";
  return xml + "</Cells>\n</G>\n";
}
