// The control's side of the peer comparison: `peer_side FILE.xml CHANGE_TEXT` loads the content
// file into a fresh, activated control, reads every shown text, types the change into the first
// data cell as a user does, reads every text again, and prints one JSON line with the times, the
// checksums of the shown values before and after the change, and the peak resident memory.
//
// Checksum: every shown text that reads as a number ("1,234.50 " is 1234.5, "(700.00)" is
// -700) is taken to the nearest 0.0001 as an exact integer; the integers are added exactly and
// the total rounded half away from zero to 2 decimals. Texts that are no number do not count.
#include <sys/resource.h>

#include <chrono>
#include <cstdio>
#include <optional>
#include <string>
#include <vector>

#include "harness/control_harness.h"
#include "hosted/grid/grid_control.h"
#include "hosted/grid/grid_user.h"
#include "resources/dialog_103.h"

namespace {

using Clock = std::chrono::steady_clock;
using Units = __int128;  // values in units of 0.0001

double MillisecondsSince(Clock::time_point start) {
  return std::chrono::duration<double, std::milli>(Clock::now() - start).count();
}

std::u16string Widened(const char* text) {
  std::u16string wide;
  for (const char* c = text; *c; ++c) wide += static_cast<char16_t>(static_cast<unsigned char>(*c));
  return wide;
}

// The shown text as a number in units of 0.0001 (rounded half away from zero); nothing when the
// text is no number.
std::optional<Units> ShownValue(const std::u16string& text) {
  bool negative = false, digits = false, point = false;
  Units whole = 0;
  int decimals = 0;
  int roundDigit = -1;  // the fifth decimal, which decides the rounding
  std::size_t i = 0;
  while (i < text.size() && text[i] == u' ') ++i;
  if (i < text.size() && (text[i] == u'-' || text[i] == u'(')) negative = true, ++i;
  for (; i < text.size(); ++i) {
    const char16_t c = text[i];
    if (c >= u'0' && c <= u'9') {
      digits = true;
      if (!point || decimals < 4) {
        whole = whole * 10 + (c - u'0');
        if (point) ++decimals;
      } else if (roundDigit < 0) {
        roundDigit = c - u'0';
      }
    } else if (c == u',' && !point) {
    } else if (c == u'.' && !point) {
      point = true;
    } else {
      break;
    }
  }
  if (i < text.size() && text[i] == u')' && negative) ++i;
  while (i < text.size() && text[i] == u' ') ++i;
  if (!digits || i != text.size()) return std::nullopt;
  for (; decimals < 4; ++decimals) whole *= 10;
  if (roundDigit >= 5) ++whole;
  return negative ? -whole : whole;
}

std::string CentsText(Units units) {
  const bool negative = units < 0;
  Units cents = ((negative ? -units : units) + 50) / 100;
  const long long whole = static_cast<long long>(cents / 100);
  const int fraction = static_cast<int>(cents % 100);
  char buffer[64];
  std::snprintf(buffer, sizeof buffer, "%s%lld.%02d", negative ? "-" : "", whole, fraction);
  return buffer;
}

// Every text of the grid outside its fixed rows and columns.
std::vector<std::u16string> ReadTexts(GridControl& grid) {
  std::vector<std::u16string> texts;
  const LONG rows = grid.GetGridRowCount(), cols = grid.GetGridColumnCount();
  texts.reserve(static_cast<std::size_t>(rows) * static_cast<std::size_t>(cols));
  for (LONG row = grid.GetGridFixedRowCount(); row < rows; ++row)
    for (LONG col = grid.GetGridFixedColumnCount(); col < cols; ++col)
      texts.push_back(grid.GetGridCellText(row, col).str());
  return texts;
}

struct Checksum {
  std::string text;
  long numeric = 0;
};

Checksum ChecksumOf(const std::vector<std::u16string>& texts) {
  Units total = 0;
  long numeric = 0;
  for (const std::u16string& text : texts) {
    if (std::optional<Units> value = ShownValue(text)) total += *value, ++numeric;
  }
  return {CentsText(total), numeric};
}

double PeakResidentMegabytes() {
  rusage usage{};
  getrusage(RUSAGE_SELF, &usage);
  return static_cast<double>(usage.ru_maxrss) / 1024.0;  // kibibytes on Linux
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 3) {
    std::fprintf(stderr, "usage: peer_side FILE.xml CHANGE_TEXT\n");
    return 2;
  }
  ControlHarness harness;
  if (FAILED(harness.Result())) {
    std::fprintf(stderr, "the control could not be hosted: %.*s failed\n",
                 static_cast<int>(harness.FailedStep().size()), harness.FailedStep().data());
    return 1;
  }
  ComPtr<IUnknown> hosted;
  GetHostedControl(GetDlgItem(harness.Window(), IDC_GRID), hosted.put());
  ComPtr<GridControl> grid = GridControl::FromUnknown(hosted.get());
  if (!grid) {
    std::fprintf(stderr, "the control hosts no grid\n");
    return 1;
  }

  Clock::time_point start = Clock::now();
  const HRESULT loaded = harness.SetContent(Widened(argv[1]));
  const double loadMs = MillisecondsSince(start);
  if (FAILED(loaded)) {
    std::fprintf(stderr, "the content did not load: 0x%08x\n", static_cast<unsigned>(loaded));
    return 1;
  }
  start = Clock::now();
  const std::vector<std::u16string> before = ReadTexts(*grid.get());
  const double firstReadMs = MillisecondsSince(start);

  start = Clock::now();
  GridUser(*grid.get()).TypeIntoCell(1, 1, Widened(argv[2]));
  const double changeSetMs = MillisecondsSince(start);
  start = Clock::now();
  const std::vector<std::u16string> after = ReadTexts(*grid.get());
  const double changeReadMs = MillisecondsSince(start);

  const Checksum sumBefore = ChecksumOf(before), sumAfter = ChecksumOf(after);
  std::printf(
      "{\"side\":\"tabvine\",\"load_ms\":%.3f,\"first_read_ms\":%.3f,\"change_set_ms\":%.3f,\"change_read_ms\":%.3f,"
      "\"change_total_ms\":%.3f,\"numeric_cells\":%ld,\"checksum\":\"%s\",\"checksum_after_change\":\"%s\","
      "\"peak_rss_mb\":%.1f}\n",
      loadMs, firstReadMs, changeSetMs, changeReadMs, changeSetMs + changeReadMs, sumBefore.numeric,
      sumBefore.text.c_str(), sumAfter.text.c_str(), PeakResidentMegabytes());
  return 0;
}
