// SetContent of the 10,000 x 20 sheet through an activated control, from the text to the
// displayed grid, against parsing the same text with pugixml and visiting every element and
// attribute once; with the peak memory of each beside the memory of the parsed document. The
// load runs again and again into one control, once into a fresh control each time, and
// interleaved with the parse for their ratio under the same machine load.
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdio>
#include <pugixml.hpp>
#include <string>

#include "allocation_counter.h"
#include "harness/control_harness.h"
#include "hosted_or_skipped.h"
#include "parse_limit.h"
#include "sheet_content.h"

namespace {

const std::u16string& Sheet() {
  static const std::u16string text = SheetContent();
  return text;
}

// The host's BSTR, made before any measurement: its memory is the host's, not the control's.
BSTR SheetBstr() {
  static const bstr_t text(Sheet());
  return text.raw();
}

HRESULT SetContent(const ControlHarness& control, BSTR text) { return control.Control()->SetContent(&text); }

// Parses the text as the control receives it (UTF-16) and visits it.
size_t ParseAndVisit(pugi::xml_document& document, const std::u16string& text) {
  document.load_buffer(text.data(), text.size() * sizeof(char16_t), pugi::parse_default, pugi::encoding_utf16_le);
  return VisitEveryNode(document);
}

void BM_PugixmlParseSheet(benchmark::State& state) {
  const std::u16string& text = Sheet();
  for (auto _ : state) {
    pugi::xml_document document;
    benchmark::DoNotOptimize(ParseAndVisit(document, text));
  }
  AllocationCounter::Start();
  {
    pugi::xml_document document;
    ParseAndVisit(document, text);
    state.counters["document_MB"] = AllocationCounter::NetMegabytes();
  }
  AllocationCounter::Stop();
  state.counters["peak_MB"] = AllocationCounter::PeakMegabytes();
}
BENCHMARK(BM_PugixmlParseSheet)->Unit(benchmark::kMillisecond);

void BM_SetContentSheet(benchmark::State& state) {
  BSTR text = SheetBstr();
  ControlHarness control;
  if (!Hosted(state, control)) return;
  // The first load, into an empty control, is the one whose memory counts.
  AllocationCounter::Start();
  if (FAILED(SetContent(control, text))) std::fprintf(stderr, "SetContent failed\n");
  AllocationCounter::Stop();
  state.counters["peak_MB"] = AllocationCounter::PeakMegabytes();
  state.counters["held_MB"] = AllocationCounter::NetMegabytes();
  for (auto _ : state) SetContent(control, text);
}
BENCHMARK(BM_SetContentSheet)->Unit(benchmark::kMillisecond);

// A load into a control made for it, as a host's first load is: the control's memory is as
// fresh as the parsed document's in BM_PugixmlParseSheet. Only the load is timed.
void BM_SetContentFreshControl(benchmark::State& state) {
  using Clock = std::chrono::steady_clock;
  BSTR text = SheetBstr();
  for (auto _ : state) {
    ControlHarness control;
    if (!Hosted(state, control)) break;
    const auto start = Clock::now();
    SetContent(control, text);
    state.SetIterationTime(std::chrono::duration<double>(Clock::now() - start).count());
  }
}
BENCHMARK(BM_SetContentFreshControl)->UseManualTime()->Unit(benchmark::kMillisecond);

// The two side by side: each iteration parses the text with pugixml, then loads it into the
// control, so that both meet the same load on a shared machine. The ratio is of the summed
// times; the reported time is the load's.
void BM_SetContentOverPugixml(benchmark::State& state) {
  using Clock = std::chrono::steady_clock;
  const std::u16string& text = Sheet();
  BSTR content = SheetBstr();
  ControlHarness control;
  if (!Hosted(state, control)) return;
  SetContent(control, content);
  std::chrono::duration<double> parsing{0}, loading{0};
  for (auto _ : state) {
    const auto start = Clock::now();
    {
      pugi::xml_document document;
      benchmark::DoNotOptimize(ParseAndVisit(document, text));
    }
    const auto parsed = Clock::now();
    SetContent(control, content);
    const auto loaded = Clock::now();
    parsing += parsed - start;
    loading += loaded - parsed;
    state.SetIterationTime(std::chrono::duration<double>(loaded - parsed).count());
  }
  state.counters["pugixml_ms"] = parsing.count() * 1e3 / static_cast<double>(state.iterations());
  state.counters["ratio"] = loading / parsing;
}
BENCHMARK(BM_SetContentOverPugixml)->UseManualTime()->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
