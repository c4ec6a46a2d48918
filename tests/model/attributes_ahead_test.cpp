// Children read ahead on a second thread come out as the reader's own walk finds them: the same
// elements in the same order with the same attribute texts, whatever the count does at the
// chunks' edges, and a reader that stops early leaves no thread behind.
#include "model/attributes_ahead.h"

#include <gtest/gtest.h>

#include <chrono>
#include <string>
#include <thread>
#include <vector>

#include "platform/crt/beside_thread.h"
#include "support/xml_test_support.h"

namespace {

using Ahead = AttributesAhead<3, 1>;

const AttributeNames<3> kNames(std::array<bstr_t, 3>{bstr_t(u"R"), bstr_t(u"V"), bstr_t(u"M")});

// count CL children of G, with other elements, comments and text between them; every seventh
// CL has a child, every fifth lacks V, every eleventh has an R that is not plain digits.
std::u16string Children(size_t count) {
  std::u16string text = u"<G>";
  for (size_t i = 0; i < count; ++i) {
    const std::string digits = std::to_string(i);
    const std::u16string n(digits.begin(), digits.end());
    if (i % 100 == 3) text += u"<X R='x'/><!--c-->t";
    text += std::u16string(u"<CL R='") + (i % 11 == 0 ? u"+" : u"") + n + u"'";
    text += (i % 5 == 0 ? u"" : u" V='" + n + u".5'") + u" M='1+" + n + u"'";
    text += i % 7 == 0 ? u"><FI/></CL>" : u"/>";
  }
  return text + u"</G>";
}

struct Tree {
  explicit Tree(size_t count) : document(LoadXmlText(Children(count))) {}
  ComPtr<IXMLDOMDocument> document;
  ComPtr<IXMLDOMElement> g = XmlDocumentElement(document.get());
  TreeElement element{XmlElementView::Of(g.get())};
};

// What the reader keeps of a child: where in the tree each text stands, R as a number (-1 when
// not plain), and its child answer.
struct Seen {
  std::array<const char*, 3> data;
  std::array<size_t, 3> sizes;
  LONG whole;
  bool hasChildNodes;
  friend bool operator==(const Seen&, const Seen&) = default;
};

Seen SeenOf(const std::array<std::string_view, 3>& texts, LONG whole, bool hasChildNodes) {
  return {{texts[0].data(), texts[1].data(), texts[2].data()},
          {texts[0].size(), texts[1].size(), texts[2].size()},
          whole,
          hasChildNodes};
}

std::vector<Seen> ReadInTurn(const TreeElement& g) {
  std::vector<Seen> seen;
  g.ForEachChild(bstr_t(u"CL"), [&](const TreeElement& cl) {
    std::array<std::string_view, 3> texts;
    const bool children = cl.ReadAttributes(kNames, texts);
    LONG whole = -1;
    ReadPlainWholeNumber(texts[0], &whole);
    seen.push_back(SeenOf(texts, whole, children));
  });
  return seen;
}

TEST(AttributesAhead, GivesTheChildrenAsTheReadersOwnWalkDoes) {
  if (!AnotherCpuAllowed()) GTEST_SKIP() << "one CPU: nothing is read ahead";
  constexpr size_t kStep = Ahead::kStep;
  // A reader that does nothing else overtakes the thread; one that pauses lets it fill the ring.
  for (const bool pausing : {false, true}) {
    for (const size_t count : {Ahead::kMinChildren + 1, 80 * kStep - 1, 80 * kStep, 80 * kStep + 1, size_t{5000 + 7}}) {
      SCOPED_TRACE(std::to_string(count) + (pausing ? " pausing" : ""));
      const Tree tree(count);
      const std::unique_ptr<Ahead> ahead = Ahead::Start(tree.element.View(), "CL", kNames);
      ASSERT_NE(ahead, nullptr);
      std::vector<Seen> seen;
      while (const Ahead::Read* read = ahead->Next()) {
        seen.push_back(SeenOf(read->texts, read->wholes[0], read->hasChildNodes));
        if (pausing && seen.size() % 500 == 0) std::this_thread::sleep_for(std::chrono::milliseconds(1));
      }
      EXPECT_EQ(ahead->Next(), nullptr);
      EXPECT_EQ(seen.size(), count);
      EXPECT_TRUE(seen == ReadInTurn(tree.element));
    }
  }
}

TEST(AttributesAhead, AFewChildrenAreLeftToTheReader) {
  // Child nodes of every kind count: the X elements, comments and texts bring these past the limit.
  EXPECT_EQ(Ahead::Start(Tree(Ahead::kMinChildren - 200).element.View(), "CL", kNames), nullptr);
  const Tree past(Ahead::kMinChildren - 50);
  EXPECT_EQ(Ahead::Start(past.element.View(), "CL", kNames) != nullptr, AnotherCpuAllowed());
}

TEST(AttributesAhead, AReaderMayStopAnywhereWhileTheThreadWaitsOrRuns) {
  const Tree tree(8 * Ahead::kRingReads);
  for (const size_t taken : {size_t{0}, size_t{1}, Ahead::kStep, Ahead::kRingReads + 1}) {
    SCOPED_TRACE(taken);
    std::unique_ptr<Ahead> ahead = Ahead::Start(tree.element.View(), "CL", kNames);
    if (!ahead) GTEST_SKIP() << "one CPU: nothing is read ahead";
    for (size_t i = 0; i < taken; ++i) ASSERT_NE(ahead->Next(), nullptr);
    // Long enough for the thread to fill the ring and wait for room.
    if (taken % 2 == 1) std::this_thread::sleep_for(std::chrono::milliseconds(20));
    ahead.reset();
  }
}

}  // namespace
