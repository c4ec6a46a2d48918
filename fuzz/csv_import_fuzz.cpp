// Any file bytes imported into a loaded workpaper of every cell type, then ChangedContent and a
// second load. The first input byte picks the override switch and the start row and column
// (from -1, so the header row and column take part); the rest is the file.
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "fuzz_control.h"
#include "platform/com/variant.h"

namespace {

// Every cell type, a read-only row, a formula column, an outline total and a row left out of
// exports, so that imported values reach each way a cell can take them.
constexpr std::u16string_view kSheet =
    uR"xml(<G NC="7" NR="4">
  <O/>
  <Cols>
    <C N="0" D="Numeric" DE="2"><L>Amount</L></C>
    <C N="1" D="Calc" DE="2"><L>Balance</L></C>
    <C N="2" D="Text"><L>Note</L></C>
    <C N="3" D="Enum"><L>Status</L><CI V="1">Open</CI><CI V="2">Closed</CI></C>
    <C N="4" D="Date" EM="99/99/9999"><L>Due</L></C>
    <C N="5" D="CheckBox"><L>Done</L></C>
    <C N="6" D="Formula" M="COL(0)+COL(1)"><L>Sum</L></C>
  </Cols>
  <Rows>
    <R N="0" L="1" SP="1" CS="1"><L>Total</L></R>
    <R N="1" L="2" S="1"><L>First</L></R>
    <R N="2" E="0"><L>Locked</L></R>
    <R N="3" AE="0"><L>Last</L></R>
  </Rows>
  <Cells>
    <CL R="0" C="0" V="10"/>
    <CL R="0" C="1" V="5"/>
    <CL R="1" C="2" V="hello"/>
    <CL R="1" C="5" V="1"/>
    <CL R="2" C="0" V="30"/>
    <CL R="3" C="1" V="2.5"/>
  </Cells>
</G>)xml";

// One file for the whole run, rewritten for each input.
const std::string& ImportFile() {
  static const std::string path = [] {
    char name[] = "/tmp/csv_import_fuzz.XXXXXX";
    const int fd = ::mkstemp(name);
    if (fd < 0) std::abort();
    ::close(fd);
    return std::string(name);
  }();
  return path;
}

void WriteImportFile(const uint8_t* data, size_t size) {
  FILE* file = std::fopen(ImportFile().c_str(), "wb");
  if (!file || std::fwrite(data, 1, size, file) != size || std::fclose(file) != 0) std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static FuzzControl control;
  // Each input ends with a fresh load, so the next one starts from the sheet as loaded.
  static const bool loaded = control.SetContent(kSheet) == S_OK;
  if (!loaded || size == 0) return 0;
  const bool over = data[0] & 1;
  const LONG startRow = (data[0] >> 1) % 4 - 1;
  const LONG startCol = (data[0] >> 3) % 8 - 1;
  WriteImportFile(data + 1, size - 1);

  const std::string& path = ImportFile();
  bstr_t name(std::u16string(path.begin(), path.end()));
  const HRESULT imported =
      control->ImportFromCSV(name.raw(), over ? VARIANT_TRUE : VARIANT_FALSE, VARIANT_FALSE, startRow, startCol);
  if (imported != S_OK && SUCCEEDED(imported)) std::abort();  // an import answers S_OK or a failure
  variant_t changed;
  if (FAILED(control->get_ChangedContent(VT_BSTR, &changed))) std::abort();
  if (control.SetContent(kSheet) != S_OK) std::abort();
  return 0;
}
