// The two roads of the content readers over one document: the tree read in place answers what
// the element objects answer, attribute by attribute and child by child.
#include "model/content_element.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "model/key_constants.h"
#include "support/xml_test_support.h"

namespace {

// Attributes given, empty, absent and with references; children of every kind, an element of
// the same name nested deeper, and text split by an element.
constexpr const char16_t* kContent =
    u"<G><CL RR=\"9\" R=\"1\" C=\"&#50;\" V=\"\" M=\"a&amp;b &lt;c&gt;\" EM=\"caf\u00e9\">"
    u"<!--note--><FI BC=\"255\"/>first<HL T=\"x\"/><![CDATA[second]]><HL T=\"y\"><HL T=\"z\"/></HL><CD/></CL>"
    u"<CL R=\"2\"/><L><![CDATA[only]]></L><L><FI/></L></G>";

// Names sharing a first character ("R", "RR") and names absent from the element.
const AttributeNames<7> kNames(std::array<bstr_t, 7>{bstr_t(u"R"), bstr_t(u"C"), bstr_t(u"V"), bstr_t(u"M"),
                                                     bstr_t(u"EM"), bstr_t(u"A"), bstr_t(u"RR")});

// What a reader sees of a text: absent (null) or the characters.
std::u16string Seen(const bstr_t& text) { return text.is_null() ? u"<absent>" : text.str(); }

template <class Element>
std::vector<std::u16string> AttributesSeen(const Element& element) {
  std::array<typename Element::Text, 7> texts;
  element.ReadAttributes(kNames, texts);
  std::vector<std::u16string> seen;
  for (const auto& text : texts) seen.push_back(Seen(AsBstr(text)));
  seen.push_back(Seen(AsBstr(element.Attribute(bstr_t(u"M")))));
  seen.push_back(Seen(AsBstr(element.Attribute(bstr_t(u"Q")))));
  return seen;
}

template <class Element>
std::vector<std::u16string> LinksSeen(const Element& element, bool descendants) {
  std::vector<std::u16string> seen;
  const auto note = [&](const Element& link) { seen.push_back(Seen(AsBstr(link.Attribute(bstr_t(u"T"))))); };
  if (descendants)
    element.ForEachDescendant(bstr_t(u"HL"), note);
  else
    element.ForEachChild(bstr_t(u"HL"), note);
  return seen;
}

struct Roads {
  ComPtr<IXMLDOMDocument> document = LoadXmlText(kContent);
  ComPtr<IXMLDOMElement> g = XmlDocumentElement(document.get());
  DomElement dom{g};
  TreeElement tree{XmlElementView::Of(g.get())};
};

TEST(ContentElement, TheTreeAnswersAttributesAsTheElementObjectsDo) {
  Roads roads;
  const DomElement domCell = roads.dom.Child(bstr_t(u"CL"));
  const TreeElement treeCell = roads.tree.Child(bstr_t(u"CL"));
  ASSERT_TRUE(domCell && treeCell);
  const std::vector<std::u16string> expected{u"1",        u"2", u"",        u"a&b <c>", u"caf\u00e9",
                                             u"<absent>", u"9", u"a&b <c>", u"<absent>"};
  EXPECT_EQ(AttributesSeen(domCell), expected);
  EXPECT_EQ(AttributesSeen(treeCell), expected);
}

TEST(ContentElement, TheTreeAnswersChildrenAndTextsAsTheElementObjectsDo) {
  Roads roads;
  const DomElement domCell = roads.dom.Child(bstr_t(u"CL"));
  const TreeElement treeCell = roads.tree.Child(bstr_t(u"CL"));
  EXPECT_EQ(LinksSeen(treeCell, false), (std::vector<std::u16string>{u"x", u"y"}));
  EXPECT_EQ(LinksSeen(treeCell, false), LinksSeen(domCell, false));
  EXPECT_EQ(LinksSeen(treeCell, true), (std::vector<std::u16string>{u"x", u"y", u"z"}));
  EXPECT_EQ(LinksSeen(treeCell, true), LinksSeen(domCell, true));

  EXPECT_EQ(Seen(treeCell.ElementText()), u"first");  // the first text child only
  EXPECT_EQ(Seen(treeCell.ElementText()), Seen(domCell.ElementText()));
  const TreeElement label = roads.tree.Child(bstr_t(u"L"));
  EXPECT_EQ(Seen(label.ElementText()), u"only");
  EXPECT_EQ(Seen(label.ElementText()), Seen(roads.dom.Child(bstr_t(u"L")).ElementText()));

  EXPECT_TRUE(treeCell.Child(bstr_t(u"FI")) && treeCell.Child(bstr_t(u"CD")));
  EXPECT_FALSE(treeCell.Child(bstr_t(u"fi")) || roads.tree.Child(bstr_t(u"HL")));  // exact names, children only
  EXPECT_EQ(AttributeOf(treeCell.Child(bstr_t(u"FI")).Object().get(), u"BC"), u"255");

  // The second CL: no children, no text; an L holding only an element has no text either.
  int cells = 0;
  bool childless = true;
  roads.tree.ForEachChild(bstr_t(u"CL"), [&](const TreeElement& cl) {
    ++cells;
    childless = !cl.HasChildNodes();
  });
  EXPECT_EQ(cells, 2);
  EXPECT_TRUE(childless);
  EXPECT_TRUE(treeCell.HasChildNodes());
}

// More attributes than one batch of the tree holds, the asked-for ones at either end and in
// the middle, each answered as the element objects answer it; with the childless answer too.
TEST(ContentElement, TheTreeReadsAttributesPastOneBatch) {
  std::u16string content = u"<G><CL R=\"1\"";
  for (int i = 0; i < 20; ++i) content += u" X" + std::u16string(1, static_cast<char16_t>(u'a' + i)) + u"=\"x\"";
  content += u" C=\"7\"";
  for (int i = 0; i < 9; ++i) content += u" Y" + std::u16string(1, static_cast<char16_t>(u'a' + i)) + u"=\"y\"";
  content += u" RR=\"last\"/><CL R=\"2\">text</CL></G>";
  ComPtr<IXMLDOMDocument> document = LoadXmlText(content.c_str());
  ComPtr<IXMLDOMElement> g = XmlDocumentElement(document.get());
  const DomElement dom{g};
  const TreeElement tree{XmlElementView::Of(g.get())};
  const std::vector<std::u16string> expected{u"1",        u"7",    u"<absent>", u"<absent>", u"<absent>",
                                             u"<absent>", u"last", u"<absent>", u"<absent>"};
  EXPECT_EQ(AttributesSeen(dom.Child(bstr_t(u"CL"))), expected);
  EXPECT_EQ(AttributesSeen(tree.Child(bstr_t(u"CL"))), expected);

  std::vector<bool> domChildren, treeChildren;
  dom.ForEachChild(bstr_t(u"CL"), [&](const DomElement& cl) {
    std::array<bstr_t, 7> texts;
    domChildren.push_back(cl.ReadAttributes(kNames, texts));
  });
  tree.ForEachChild(bstr_t(u"CL"), [&](const TreeElement& cl) {
    std::array<std::string_view, 7> texts;
    treeChildren.push_back(cl.ReadAttributes(kNames, texts));
  });
  EXPECT_EQ(treeChildren, (std::vector<bool>{false, true}));
  EXPECT_EQ(treeChildren, domChildren);
}

// A type name is matched as it stands; anything else reads as ParseCellType reads its wide form.
TEST(ContentElement, TreeTextsGiveTheCellTypeOfTheirWideForms) {
  for (const char* text : {"Numeric", "Formula", "CheckBox", "formula", "Formula ", "3", "6", "7", "-2", "x", ""}) {
    const std::string narrow = text;
    EXPECT_EQ(CellTypeOf(std::string_view(narrow)), ParseCellType(bstr_t(std::u16string(narrow.begin(), narrow.end()))))
        << text;
  }
  EXPECT_EQ(CellTypeOf(std::string_view("Formula")), kTypeFormula);
  EXPECT_EQ(CellTypeOf(std::string_view()), kTypeNone);  // absent
}

TEST(ContentElement, NoViewOfAnElementObjectOfAnotherKind) {
  EXPECT_FALSE(XmlElementView::Of(nullptr));
  ComPtr<IXMLDOMDocument> document = LoadXmlText(u"<G/>");
  EXPECT_TRUE(XmlElementView::Of(XmlDocumentElement(document.get()).get()));
}

struct LongCase {
  const char* text;
  LONG expected;
};

TEST(ContentElement, TreeTextsConvertAsTheirWideForms) {
  const LongCase cases[] = {{"42", 42}, {"007", 7}, {" 12 ", 12}, {"-3", -3},
                            {"2.5", 2}, {"3.5", 4}, {"&H10", 16}, {"123456789012345", 0}};
  for (const LongCase& c : cases) {
    const std::string text = c.text;
    const std::u16string wide(text.begin(), text.end());
    LONG expected = 0;
    const HRESULT conversion = VarI4FromStr(wide, &expected);
    if (FAILED(conversion)) {
      EXPECT_THROW(ToLong(std::string_view(text)), ComError) << c.text;
    } else {
      EXPECT_EQ(ToLong(std::string_view(text)), expected) << c.text;
      EXPECT_EQ(expected, c.expected) << c.text;
    }
  }
  EXPECT_THROW(ToLong(std::string_view()), ComError);  // absent
  EXPECT_THROW(ToLong(std::string_view("caf\xc3\xa9")), ComError);
}

}  // namespace
