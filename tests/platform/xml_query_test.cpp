// Finding nodes: getElementsByTagName, the selectNodes paths, node lists and the sibling walk.
#include <vector>

#include "support/xml_test_support.h"

namespace {

// Three upper-case R elements carry N 1, 2 and 3: the first two are children of Rows, the third
// sits one level deeper, inside a CL. The lower-case r is there to be missed: if names were
// compared without regard to case, "lower" would turn up among the numbers.
constexpr const char16_t* kContent =
    u"<G><O><T M0=\"a\"/></O>"
    u"<Rows><R N=\"1\"><L>x</L></R><R N=\"2\"/></Rows>"
    u"<Cells><CL/><CL><R N=\"3\"/></CL><r N=\"lower\"/></Cells></G>";

// Collects N in list order, so a single comparison checks which nodes were found, their order and
// that none came twice.
std::vector<std::u16string> NumbersOf(IXMLDOMNodeList* list) {
  std::vector<std::u16string> numbers;
  for (LONG i = 0; i < XmlListLength(list); ++i)
    numbers.push_back(AttributeOf(AsElement(XmlListItem(list, i)).get(), u"N"));
  return numbers;
}

using Numbers = std::vector<std::u16string>;

TEST(XmlQuery, ElementsByTagNameOnTheDocumentAndOnAnElement) {
  auto document = LoadXmlText(kContent);
  EXPECT_EQ(NumbersOf(XmlElementsByTagName(document.get(), u"R").get()), (Numbers{u"1", u"2", u"3"}));

  auto cells = FirstElementNamed(document.get(), u"Cells");
  ComPtr<IXMLDOMNodeList> list;
  ASSERT_EQ(cells->getElementsByTagName(bstr_t(u"R").raw(), list.put()), S_OK);
  EXPECT_EQ(NumbersOf(list.get()), (Numbers{u"3"}));  // descendants only
  ASSERT_EQ(cells->getElementsByTagName(bstr_t(u"Cells").raw(), list.put()), S_OK);
  EXPECT_EQ(XmlListLength(list.get()), 0);  // not the element itself
  // Case counts for the searched name too: "cells" does not find Cells.
  EXPECT_EQ(XmlListLength(XmlElementsByTagName(document.get(), u"cells").get()), 0);
}

TEST(XmlQuery, SelectPaths) {
  auto document = LoadXmlText(kContent);
  auto root = XmlDocumentElement(document.get());
  auto rows = XmlSelectSingleNode(root.get(), u"./Rows");
  ASSERT_TRUE(rows);
  EXPECT_EQ(NumbersOf(XmlSelectNodes(rows.get(), u"./R").get()), (Numbers{u"1", u"2"}));
  // "./" looks at children only, and the R elements are grandchildren of G or deeper.
  EXPECT_EQ(XmlListLength(XmlSelectNodes(root.get(), u"./R").get()), 0);
  // ".//" reaches any depth and answers in document order, so the R inside the CL comes last.
  EXPECT_EQ(NumbersOf(XmlSelectNodes(root.get(), u".//R").get()), (Numbers{u"1", u"2", u"3"}));
  EXPECT_EQ(AttributeOf(AsElement(XmlSelectSingleNode(root.get(), u".//R")).get(), u"N"), u"1");
  EXPECT_EQ(XmlNodeName(XmlSelectSingleNode(document.get(), u"./G").get()), u"G");

  // A well-formed path that finds nothing is no error: the call answers S_FALSE and the pointer
  // stays empty. G has element children only, so "./text()" finds nothing either.
  ComPtr<IXMLDOMNode> found;
  EXPECT_EQ(root->selectSingleNode(bstr_t(u"./Nothing").raw(), found.put()), S_FALSE);
  EXPECT_FALSE(found);
  EXPECT_EQ(root->selectSingleNode(bstr_t(u"./text()").raw(), found.put()), S_FALSE);
}

TEST(XmlQuery, TextPathSelectsTextAndCDataChildren) {
  // The document pointer is a temporary that is gone after this statement, so the element alone
  // must keep its tree alive. Of the four children, the element FI and the comment must not be
  // selected.
  auto label = XmlDocumentElement(LoadXmlText(u"<L>a<FI/><![CDATA[b]]><!--c--></L>").get());
  auto texts = XmlSelectNodes(label.get(), u"./text()");
  ASSERT_EQ(XmlListLength(texts.get()), 2);
  EXPECT_EQ(DataOf(XmlListItem(texts.get(), 0).get()), u"a");
  EXPECT_EQ(DataOf(XmlListItem(texts.get(), 1).get()), u"b");
}

TEST(XmlQuery, OtherPathsAreRefused) {
  auto root = XmlDocumentElement(LoadXmlText(kContent).get());
  // A path outside the supported forms must answer E_INVALIDARG, not the S_FALSE of a path without
  // a match. Several of these, such as "R" and "./R/L", would find or could find nodes in full
  // XPath.
  for (const char16_t* path : {u"R", u"../R", u"./R[1]", u".//", u"./", u"//R", u"./*", u"./@N", u"./R/L", u""}) {
    SCOPED_TRACE(testing::PrintToString(std::u16string(path)));
    ComPtr<IXMLDOMNodeList> list;
    EXPECT_EQ(root->selectNodes(bstr_t(path).raw(), list.put()), E_INVALIDARG);
    ComPtr<IXMLDOMNode> node;
    EXPECT_EQ(root->selectSingleNode(bstr_t(path).raw(), node.put()), E_INVALIDARG);
  }
  // The helper turns the failed HRESULT into an exception, where the raw calls above return it.
  EXPECT_THROW(XmlSelectNodes(root.get(), u"R"), ComError);
}

TEST(XmlQuery, NodeListItemsAndNextNode) {
  auto list = XmlSelectNodes(FirstElementNamed(LoadXmlText(kContent).get(), u"Rows").get(), u"./R");
  ComPtr<IXMLDOMNode> node;
  // Two items are in the list, so the valid indexes are 0 and 1; both neighbours of that range
  // answer S_FALSE.
  EXPECT_EQ(list->get_item(-1, node.put()), S_FALSE);
  EXPECT_EQ(list->get_item(2, node.put()), S_FALSE);
  EXPECT_FALSE(node);
  // The refused indexes above must not have moved the list's own position: nextNode still starts
  // at the first R. At the end it leaves the pointer empty, not at the last node.
  std::vector<std::u16string> walked;
  while (list->nextNode(node.put()) == S_OK) walked.push_back(AttributeOf(AsElement(node).get(), u"N"));
  EXPECT_EQ(walked, (Numbers{u"1", u"2"}));
  EXPECT_FALSE(node);
}

// Element objects are made and dropped by the hundred in a walk; each one made, also in memory
// a dropped one held, answers its own node, and two held at once stay two objects.
TEST(XmlQuery, ElementObjectsMadeAgainAnswerTheirOwnNode) {
  const auto number = [](LONG i) { return variant_t(i).ToBstr().str(); };
  std::u16string content = u"<G>";
  for (LONG i = 0; i < 200; ++i) content += u"<R N=\"" + number(i) + u"\"/>";
  auto list = XmlSelectNodes(XmlDocumentElement(LoadXmlText(content + u"</G>").get()).get(), u"./R");
  // Counted once the list exists but before any item is fetched, so the comparison at the end sees
  // only element objects left over from the loops.
  const long objects = ComLiveObjectCount();
  std::vector<ComPtr<IXMLDOMElement>> held;
  // All 200 objects live at once and are then dropped together, which leaves plenty of freed
  // memory for the objects made below.
  for (LONG i = 0; i < 200; ++i) held.push_back(AsElement(XmlListItem(list.get(), i)));
  held.clear();
  for (int pass = 0; pass < 2; ++pass) {
    // Each step holds two neighbours, such as items 0 and 1, then 2 and 3, and both go out of
    // scope before the next step.
    for (LONG i = 0; i < 200; i += 2) {
      auto even = AsElement(XmlListItem(list.get(), i));
      auto odd = AsElement(XmlListItem(list.get(), i + 1));
      ASSERT_NE(even.get(), odd.get());
      EXPECT_EQ(AttributeOf(even.get(), u"N"), number(i));
      EXPECT_EQ(AttributeOf(odd.get(), u"N"), number(i + 1));
      // No R here has a C, so the answer must be VT_NULL and not something left from another
      // object.
      EXPECT_EQ(XmlGetAttribute(odd.get(), u"C").vt, VT_NULL);
    }
  }
  EXPECT_EQ(ComLiveObjectCount(), objects);
}

TEST(XmlQuery, SiblingWalkAndNames) {
  auto document = LoadXmlText(kContent);
  std::vector<std::u16string> names;
  ComPtr<IXMLDOMNode> node;
  ASSERT_EQ(XmlDocumentElement(document.get())->get_firstChild(node.put()), S_OK);
  while (node) {
    names.push_back(XmlNodeName(node.get()).str());
    // A second pointer keeps the current node alive during the call. After the last sibling it
    // stays empty, which ends the loop.
    ComPtr<IXMLDOMNode> next;
    node->get_nextSibling(next.put());
    node = next;
  }
  EXPECT_EQ(names, (std::vector<std::u16string>{u"O", u"Rows", u"Cells"}));

  BSTR tag = nullptr;
  // The caller owns the returned BSTR; Attach takes it over, so it is freed after the comparison.
  ASSERT_EQ(FirstElementNamed(document.get(), u"Rows")->get_tagName(&tag), S_OK);
  EXPECT_EQ(bstr_t::Attach(tag), u"Rows");
  EXPECT_EQ(XmlNodeName(document.get()), u"#document");
  EXPECT_EQ(XmlNodeType(document.get()), NODE_DOCUMENT);
}

TEST(XmlQuery, CallsWithoutANodeRaiseInvalidPointer) {
  try {
    XmlSelectSingleNode(nullptr, u"./G");
    // Reached only when the call above did not throw.
    FAIL();
  } catch (const ComError& error) {
    EXPECT_EQ(error.Error(), E_POINTER);
  }
  EXPECT_THROW(XmlGetAttribute(nullptr, u"N"), ComError);
}

}  // namespace
