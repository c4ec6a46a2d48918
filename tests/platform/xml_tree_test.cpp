// The tree's parse of a large text, whose check runs beside the parse, answers what a small
// text with the same faults answers: the same verdict, the fault at the same place.
#include "platform/xml/xml_tree.h"

#include <gtest/gtest.h>

#include <string>

namespace {

// Rows of plain cells, the bulk of any content, to be set between a case's head and tail.
std::string Filler() {
  std::string filler;
  while (filler.size() < 2 * kMinXmlBytesCheckedBeside) filler += "<CL R=\"12\" C=\"3\" V=\"1234.5\"/>\n";
  return filler;
}

struct ParsedTree {
  XmlParseOutcome outcome;
  bool hasContent = false;
};

ParsedTree ParseOf(std::string text, bool utf8Unchecked) {
  XmlTree tree;
  ParsedTree parsed{tree.Parse({std::move(text), utf8Unchecked})};
  parsed.hasContent = tree.Root().first_child();
  return parsed;
}

TEST(XmlTreeParse, ALargeTextFailsWhereASmallOneDoes) {
  struct Case {
    std::string_view head, tail;
    size_t fault;  // in head + tail; kNoXmlTextFault when it parses
    bool utf8 = true;
    bool utf8Unchecked = false;
  };
  const Case cases[] = {
      {"<G>", "</G>", kNoXmlTextFault},
      {"<?xml version='1.0'?>\n<G>", "</G>\n", kNoXmlTextFault},
      {"<G>", "<R V='caf\xC3\xA9'/></G>", kNoXmlTextFault, true, true},
      {"<G>", "<R>a & b</R></G>", 8},
      {"<G>", "<R V='\x01'/></G>", 3},
      {"<G>", "</G>text", 7},
      {"<G>", "</G><G/>", 7},
      // pugixml refuses the end tag that does not match, but a fault of the check comes first.
      {"<G>", "<R></S>&bad;</G>", 10},
      // Left open, as the check sees it: pugixml places the fault at the end tag of another name.
      {"<G>", "<A></B>", 8},
      {"<G>", "<A>", 5},  // pugixml's place: the last character
      {"<?xml version='2.0'?><G>", "</G>", 0},
      // Not UTF-8: nothing else counts.
      {"<G>", "<R V='caf\xE9'/></G>", 0, false, true},
      {"<G>", "<R>\xE9</S>&bad;", 0, false, true},
  };
  const std::string filler = Filler();
  for (const Case& c : cases) {
    const std::string head(c.head), tail(c.tail);
    SCOPED_TRACE(head + "..." + tail);
    for (const bool large : {false, true}) {
      SCOPED_TRACE(large ? "large" : "small");
      const ParsedTree parsed = ParseOf(head + (large ? filler : "") + tail, c.utf8Unchecked);
      const bool parses = c.utf8 && c.fault == kNoXmlTextFault;
      EXPECT_EQ(parsed.outcome.utf8, c.utf8);
      EXPECT_EQ(parsed.hasContent, parses);
      if (!c.utf8) continue;
      const size_t shift = large && c.fault != kNoXmlTextFault && c.fault >= head.size() ? filler.size() : 0;
      EXPECT_EQ(parsed.outcome.fault, c.fault + shift);
    }
  }
}

}  // namespace

// A large tree's memory comes mostly from the parse's own reservation; nodes added after the
// parse, more than fill the last of its pages, come from elsewhere, and the tree holds them all
// until it is parsed afresh.
TEST(XmlTreeParse, ALargeTreeTakesNodesAfterItsParse) {
  XmlTree tree;
  ASSERT_EQ(tree.Parse({"<G>" + Filler() + "</G>", false}).fault, kNoXmlTextFault);
  pugi::xml_node g = tree.Root().first_child();
  const size_t parsed = static_cast<size_t>(std::distance(g.begin(), g.end()));
  constexpr size_t kAdded = 5000;
  for (size_t i = 0; i < kAdded; ++i) g.append_child("A").append_attribute("N").set_value(std::to_string(i).c_str());
  EXPECT_EQ(static_cast<size_t>(std::distance(g.begin(), g.end())), parsed + kAdded);
  EXPECT_STREQ(g.last_child().attribute("N").value(), "4999");
  EXPECT_STREQ(g.first_child().attribute("V").value(), "1234.5");

  ASSERT_EQ(tree.Parse({"<H/>", false}).fault, kNoXmlTextFault);
  EXPECT_STREQ(tree.Root().first_child().name(), "H");
}
