// Reading a registry file: one key of many values, and one value whose name is long and whose
// hex data runs over many continuation lines. The cost per byte must stay the same as the file
// grows: bytes_per_second at the two sizes is the check.
#include <benchmark/benchmark.h>

#include <string>

#include "platform/registry/registry_text.h"

namespace {

constexpr const char* kHeader = "Windows Registry Editor Version 5.00\r\n\r\n[HKEY_CURRENT_USER\\Software\\Many]\r\n";

std::string ManyValues(int values) {
  std::string text = kHeader;
  for (int i = 0; i < values; ++i) text += "\"Value" + std::to_string(i) + "\"=dword:0000002a\r\n";
  return text;
}

std::string LongContinuedValue(int lines) {
  std::string text = kHeader;
  text += "\"" + std::string(static_cast<size_t>(lines) * 3, 'n') + "\"=hex:01,\\\r\n";
  for (int i = 0; i < lines; ++i) text += "  02,03,\\\r\n";
  return text + "  04\r\n";
}

void Parse(benchmark::State& state, const std::string& text) {
  for (auto _ : state) benchmark::DoNotOptimize(ParseRegistryText(text));
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * static_cast<int64_t>(text.size()));
}

void BM_RegistryManyValues(benchmark::State& state) { Parse(state, ManyValues(static_cast<int>(state.range(0)))); }
BENCHMARK(BM_RegistryManyValues)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond);

void BM_RegistryLongContinuedValue(benchmark::State& state) {
  Parse(state, LongContinuedValue(static_cast<int>(state.range(0))));
}
BENCHMARK(BM_RegistryLongContinuedValue)->Arg(100000)->Arg(1000000)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
