// CSV export and import of the 10,000 x 20 sheet through an activated control, against plain
// buffered stdio writing and reading the same bytes line by line, interleaved in each iteration
// so that the ratio is taken under the same machine load; and both at a quarter, half and the
// whole of the sheet's rows, for the growth with the number of cells.
//
// The import sets every number of the file (override on) and ends with the redisplay of every
// cell that each edit ends with, so its time includes evaluating the sheet's formulas once.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "harness/control_harness.h"
#include "sheet_content.h"

namespace {

using Clock = std::chrono::steady_clock;

// The harness's activated control with the sheet of the given rows loaded.
class LoadedSheet {
 public:
  explicit LoadedSheet(int rows) {
    if (FAILED(harness_.Result()) || FAILED(harness_.SetContent(SheetContent(rows))))
      std::fprintf(stderr, "the sheet cannot be hosted and loaded\n");
  }

  HRESULT Export(const std::string& path) const {
    bstr_t name(std::u16string(path.begin(), path.end()));
    return harness_.Control()->ExportToCSV(name.raw(), VARIANT_TRUE, VARIANT_TRUE, VARIANT_FALSE, 0, 0, VARIANT_FALSE);
  }
  HRESULT Import(const std::string& path) const {
    bstr_t name(std::u16string(path.begin(), path.end()));
    return harness_.Control()->ImportFromCSV(name.raw(), VARIANT_TRUE, VARIANT_FALSE, 0, 0);
  }

 private:
  ControlHarness harness_;
};

// A folder of the run's own for the files, removed at exit.
const std::string& Folder() {
  static const std::string folder = [] {
    char name[] = "/tmp/csv_bench.XXXXXX";
    if (!::mkdtemp(name)) std::abort();
    std::atexit([] { std::filesystem::remove_all(Folder()); });
    return std::string(name);
  }();
  return folder;
}

std::string PathOf(const char* name) { return Folder() + "/" + name; }

std::string FileBytes(const std::string& path) {
  std::string bytes;
  if (FILE* file = std::fopen(path.c_str(), "rb")) {
    char chunk[65536];
    for (size_t got; (got = std::fread(chunk, 1, sizeof chunk, file)) > 0;) bytes.append(chunk, got);
    std::fclose(file);
  }
  return bytes;
}

// What a plain program does with the same bytes: fputs each line into a buffered stream.
void StdioWrite(const std::string& path, const std::string& bytes) {
  FILE* file = std::fopen(path.c_str(), "wb");
  std::string line;
  for (size_t start = 0; start < bytes.size();) {
    const size_t end = bytes.find('\n', start) + 1;
    line.assign(bytes, start, end - start);
    std::fputs(line.c_str(), file);
    start = end;
  }
  std::fclose(file);
}

// And reading them: fgets each line and look at every byte once.
size_t StdioRead(const std::string& path) {
  FILE* file = std::fopen(path.c_str(), "rb");
  char line[4096];
  size_t sum = 0;
  while (std::fgets(line, sizeof line, file))
    for (const char* c = line; *c; ++c) sum += static_cast<unsigned char>(*c);
  std::fclose(file);
  return sum;
}

double Seconds(Clock::duration duration) { return std::chrono::duration<double>(duration).count(); }

// Each iteration writes the export's bytes with stdio, then exports; the reported time is the
// export's.
void BM_ExportToCSVOverStdio(benchmark::State& state) {
  LoadedSheet sheet(kSheetRows);
  const std::string exported = PathOf("export.csv");
  const std::string plain = PathOf("plain.csv");
  sheet.Export(exported);
  const std::string bytes = FileBytes(exported);
  Clock::duration stdio{}, control{};
  for (auto _ : state) {
    const auto start = Clock::now();
    StdioWrite(plain, bytes);
    const auto written = Clock::now();
    if (FAILED(sheet.Export(exported))) state.SkipWithError("ExportToCSV failed");
    const auto done = Clock::now();
    stdio += written - start;
    control += done - written;
    state.SetIterationTime(Seconds(done - written));
  }
  state.counters["stdio_ms"] = Seconds(stdio) * 1e3 / static_cast<double>(state.iterations());
  state.counters["ratio"] = Seconds(control) / Seconds(stdio);
  state.counters["file_MB"] = static_cast<double>(bytes.size()) / 1e6;
}
BENCHMARK(BM_ExportToCSVOverStdio)->UseManualTime()->Unit(benchmark::kMillisecond);

// Each iteration reads the export with stdio, then imports it; the reported time is the
// import's, its redisplay included.
void BM_ImportFromCSVOverStdio(benchmark::State& state) {
  LoadedSheet sheet(kSheetRows);
  const std::string path = PathOf("import.csv");
  sheet.Export(path);
  Clock::duration stdio{}, control{};
  for (auto _ : state) {
    const auto start = Clock::now();
    benchmark::DoNotOptimize(StdioRead(path));
    const auto read = Clock::now();
    if (FAILED(sheet.Import(path))) state.SkipWithError("ImportFromCSV failed");
    const auto done = Clock::now();
    stdio += read - start;
    control += done - read;
    state.SetIterationTime(Seconds(done - read));
  }
  state.counters["stdio_ms"] = Seconds(stdio) * 1e3 / static_cast<double>(state.iterations());
  state.counters["ratio"] = Seconds(control) / Seconds(stdio);
}
BENCHMARK(BM_ImportFromCSVOverStdio)->UseManualTime()->Unit(benchmark::kMillisecond);

// The growth with the sheet's size: N is the number of grid cells.
void BM_ExportToCSVRows(benchmark::State& state) {
  const int rows = static_cast<int>(state.range(0));
  LoadedSheet sheet(rows);
  const std::string path = PathOf("rows.csv");
  for (auto _ : state) sheet.Export(path);
  state.SetComplexityN(int64_t{rows + 2} * (kSheetColumns + 1));
}
BENCHMARK(BM_ExportToCSVRows)
    ->Arg(kSheetRows / 4)
    ->Arg(kSheetRows / 2)
    ->Arg(kSheetRows)
    ->Complexity(benchmark::oN)
    ->Unit(benchmark::kMillisecond);

void BM_ImportFromCSVRows(benchmark::State& state) {
  const int rows = static_cast<int>(state.range(0));
  LoadedSheet sheet(rows);
  const std::string path = PathOf("rows.csv");
  sheet.Export(path);
  for (auto _ : state) sheet.Import(path);
  state.SetComplexityN(int64_t{rows + 2} * (kSheetColumns + 1));
}
BENCHMARK(BM_ImportFromCSVRows)
    ->Arg(kSheetRows / 4)
    ->Arg(kSheetRows / 2)
    ->Arg(kSheetRows)
    ->Complexity(benchmark::oN)
    ->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
