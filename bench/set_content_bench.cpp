// SetContent of the 10,000 x 20 sheet through an activated control, from the text to the
// displayed grid, against parsing the same text with pugixml and visiting every element and
// attribute once; with the peak memory of each beside the memory of the parsed document. The
// load runs again and again into one control, once into a fresh control each time, and
// interleaved with the parse for their ratio under the same machine load.
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdio>
#include <pugixml.hpp>

#include "allocation_counter.h"
#include "control/itabvine.h"
#include "control/module.h"
#include "control/ole_activation.h"
#include "platform/com/class_table.h"
#include "platform/com/com_ptr.h"
#include "platform/com/persist.h"
#include "platform/win/window.h"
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

// A control created through its class factory, initialised new and activated in a host
// window, as a host holds it.
class HostedControl {
 public:
  HostedControl() {
    ModuleStart();
    ComPtr<IClassFactory> factory;
    CoGetClassObject(CLSID_Tabvine, IID_IClassFactory, factory.put_void());
    factory->CreateInstance(nullptr, ITabvine::iid, control_.put_void());
    control_.As<IPersistStreamInit>()->InitNew();
    const RECT rect{0, 0, 800, 600};
    host_ = CreateStandInWindow(nullptr, rect, nullptr);
    control_.As<IOleObject>()->InPlaceActivate(host_, rect);
  }
  ~HostedControl() {
    control_.As<IOleInPlaceObject>()->InPlaceDeactivate();
    control_.Release();
    DestroyWindow(host_);
  }
  HostedControl(const HostedControl&) = delete;
  HostedControl& operator=(const HostedControl&) = delete;

  HRESULT SetContent(BSTR text) { return control_->SetContent(&text); }

 private:
  ComPtr<ITabvine> control_;
  HWND host_ = nullptr;
};

// Parses the text as the control receives it (UTF-16) and touches every element and
// attribute once; answers how many there were.
size_t ParseAndVisit(pugi::xml_document& document, const std::u16string& text) {
  document.load_buffer(text.data(), text.size() * sizeof(char16_t), pugi::parse_default, pugi::encoding_utf16_le);
  size_t visited = 0;
  struct Visitor : pugi::xml_tree_walker {
    size_t* count;
    bool for_each(pugi::xml_node& node) override {
      *count += 1;
      for (pugi::xml_attribute attribute : node.attributes()) *count += attribute.value()[0] != '\0' ? 1 : 0;
      return true;
    }
  } visitor;
  visitor.count = &visited;
  document.traverse(visitor);
  return visited;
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
  HostedControl control;
  // The first load, into an empty control, is the one whose memory counts.
  AllocationCounter::Start();
  if (FAILED(control.SetContent(text))) std::fprintf(stderr, "SetContent failed\n");
  AllocationCounter::Stop();
  state.counters["peak_MB"] = AllocationCounter::PeakMegabytes();
  state.counters["held_MB"] = AllocationCounter::NetMegabytes();
  for (auto _ : state) control.SetContent(text);
}
BENCHMARK(BM_SetContentSheet)->Unit(benchmark::kMillisecond);

// A load into a control made for it, as a host's first load is: the control's memory is as
// fresh as the parsed document's in BM_PugixmlParseSheet. Only the load is timed.
void BM_SetContentFreshControl(benchmark::State& state) {
  using Clock = std::chrono::steady_clock;
  BSTR text = SheetBstr();
  for (auto _ : state) {
    HostedControl control;
    const auto start = Clock::now();
    control.SetContent(text);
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
  HostedControl control;
  control.SetContent(content);
  std::chrono::duration<double> parsing{0}, loading{0};
  for (auto _ : state) {
    const auto start = Clock::now();
    {
      pugi::xml_document document;
      benchmark::DoNotOptimize(ParseAndVisit(document, text));
    }
    const auto parsed = Clock::now();
    control.SetContent(content);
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
