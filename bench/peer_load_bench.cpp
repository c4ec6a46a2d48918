// SetContent of the peer comparison's workpaper (R data rows, a totals row, C columns: numbers
// with 2 decimals, a SUM across each row, a product of neighbouring row sums, SUMs down each
// column), generated as the peers' generator writes it, at its three sizes; each iteration
// parses the same text with pugixml and visits every element, attribute and text first, so
// that the ratio of the two meets the same machine load.
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdint>
#include <pugixml.hpp>
#include <string>

#include "harness/control_harness.h"
#include "sheet_content.h"

namespace {

std::string CentsText(uint64_t cents) {
  std::string text = std::to_string(cents / 100) + ".";
  if (cents % 100 < 10) text += '0';
  return text + std::to_string(cents % 100);
}

std::string PeerContent(int rows, int cols) {
  uint64_t x = 1 * 0x9E3779B97F4A7C15u + 0x2545F4914F6CDD1Du;
  const std::string across = "\" D=\"Formula\" M=\"SUM(C0:" + std::to_string(cols - 2) + ")\"/>\n";
  std::string xml = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<G NC=\"" + std::to_string(cols) + "\" NR=\"" +
                    std::to_string(rows + 1) + "\">\n<O/>\n<Cols>\n";
  for (int c = 0; c < cols; ++c)
    xml += "<C N=\"" + std::to_string(c) + "\" D=\"Numeric\" DE=\"" + (c == cols - 1 ? "4" : "2") + "\"><L>Col" +
           std::to_string(c) + "</L></C>\n";
  xml += "</Cols>\n<Rows>\n";
  for (int r = 0; r < rows; ++r) xml += "<R N=\"" + std::to_string(r) + "\"><L>Row" + std::to_string(r) + "</L></R>\n";
  xml += "<R N=\"" + std::to_string(rows) + "\"><L>Total</L></R>\n</Rows>\n<Cells>\n";
  const auto product = [&](int r) {
    const std::string sum = std::to_string(cols - 2);
    if (r == 0) return "(CELL(0," + sum + "))";
    return "(CELL(" + std::to_string(r) + "," + sum + "))*(CELL(" + std::to_string(r - 1) + "," + sum + "))";
  };
  for (int r = 0; r < rows; ++r) {
    const std::string row = std::to_string(r);
    for (int c = 0; c < cols - 2; ++c) {
      x = x * 6364136223846793005u + 1442695040888963407u;
      xml +=
          "<CL R=\"" + row + "\" C=\"" + std::to_string(c) + "\" V=\"" + CentsText(100 + (x >> 33) % 9900) + "\"/>\n";
    }
    xml += "<CL R=\"" + row + "\" C=\"" + std::to_string(cols - 2) + across;
    xml += "<CL R=\"" + row + "\" C=\"" + std::to_string(cols - 1) + "\" D=\"Formula\" M=\"" + product(r) + "\"/>\n";
  }
  const std::string total = std::to_string(rows);
  for (int c = 0; c < cols - 2; ++c)
    xml += "<CL R=\"" + total + "\" C=\"" + std::to_string(c) + "\" D=\"Formula\" M=\"SUM(R0:" + total + ")\"/>\n";
  xml += "<CL R=\"" + total + "\" C=\"" + std::to_string(cols - 2) + across;
  xml += "<CL R=\"" + total + "\" C=\"" + std::to_string(cols - 1) + "\" D=\"Formula\" M=\"" + product(rows) + "\"/>\n";
  return xml + "</Cells>\n</G>\n";
}

// pugixml's in-place parse of a copy of the text and one visit of every element, attribute and
// text: the floor of any load.
size_t ParseAndWalk(std::string text) {
  pugi::xml_document document;
  document.load_buffer_inplace(text.data(), text.size());
  size_t touched = 0;
  for (pugi::xml_node node = document.first_child(); node;) {
    touched += static_cast<unsigned char>(node.name()[0]) + static_cast<unsigned char>(node.value()[0]);
    for (pugi::xml_attribute a = node.first_attribute(); a; a = a.next_attribute())
      touched += static_cast<unsigned char>(a.name()[0]) + static_cast<unsigned char>(a.value()[0]);
    if (pugi::xml_node child = node.first_child()) {
      node = child;
      continue;
    }
    while (node && !node.next_sibling()) node = node.parent();
    if (node) node = node.next_sibling();
  }
  return touched;
}

void BM_PeerLoad(benchmark::State& state) {
  using Clock = std::chrono::steady_clock;
  const std::string content = PeerContent(static_cast<int>(state.range(0)), static_cast<int>(state.range(1)));
  const bstr_t text(WidenAscii(content));
  std::chrono::duration<double> parsing{0}, loading{0};
  for (auto _ : state) {
    ControlHarness control;
    if (FAILED(control.Result())) {
      state.SkipWithError("the control cannot be hosted");
      return;
    }
    const auto start = Clock::now();
    benchmark::DoNotOptimize(ParseAndWalk(content));
    const auto parsed = Clock::now();
    BSTR raw = text.raw();
    if (FAILED(control.Control()->SetContent(&raw))) {
      state.SkipWithError("SetContent failed");
      return;
    }
    const auto loaded = Clock::now();
    parsing += parsed - start;
    loading += loaded - parsed;
    state.SetIterationTime(std::chrono::duration<double>(loaded - parsed).count());
  }
  state.counters["limit_ms"] = parsing.count() * 1e3 / static_cast<double>(state.iterations());
  state.counters["ratio"] = loading / parsing;
}
BENCHMARK(BM_PeerLoad)
    ->Args({1000, 20})
    ->Args({10000, 20})
    ->Args({100000, 10})
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
