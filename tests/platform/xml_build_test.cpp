// Building a document with createElement, setAttribute and appendChild, and its "xml" text.
#include "support/xml_test_support.h"

namespace {

// An element made in the document and appended to parent.
ComPtr<IXMLDOMElement> Append(IXMLDOMDocument* document, IXMLDOMNode* parent, std::u16string_view name) {
  auto element = XmlCreateElement(document, name);
  // The node in the tree is the one the returned pointer refers to, so callers go on adding
  // attributes and children to it after this.
  XmlAppendChild(parent, element.get());
  return element;
}

TEST(XmlBuild, AnEmptyElementIsWrittenShort) {
  auto document = NewXmlDocument();
  // The new element's ComPtr is a temporary that lives to the end of the statement, so its raw
  // pointer is good for the call. The root is then fetched again from the document.
  XmlAppendChild(document.get(), XmlCreateElement(document.get(), u"G").get());
  auto root = XmlDocumentElement(document.get());
  Append(document.get(), root.get(), u"Cells");
  EXPECT_EQ(XmlOf(document.get()), u"<G><Cells/></G>");
}

TEST(XmlBuild, ChangedContentLikeDocumentByteForByte) {
  auto document = NewXmlDocument();
  XmlAppendChild(document.get(), XmlCreateElement(document.get(), u"G").get());
  auto cells = Append(document.get(), XmlDocumentElement(document.get()).get(), u"Cells");

  auto first = Append(document.get(), cells.get(), u"CL");
  XmlSetAttribute(first.get(), u"R", u"3");
  XmlSetAttribute(first.get(), u"C", u"7");
  XmlSetAttribute(first.get(), u"D", u"Text");
  // Holds each character that needs care in an attribute: markup characters, both quotes, tab, CR
  // and LF. The last three have to be written as references, because a parser turns literal ones
  // into blanks.
  XmlSetAttribute(first.get(), u"V", u"a&b<c>\"d\" 'e'\t\r\n");
  XmlSetAttribute(first.get(), u"C", u"5");  // replaced in place

  auto second = Append(document.get(), cells.get(), u"CL");
  XmlSetAttribute(second.get(), u"R", u"4");
  XmlSetAttribute(second.get(), u"C", u"0");
  // An empty value is still an attribute and is written as D="", not left out.
  XmlSetAttribute(second.get(), u"D", u"");
  XmlSetAttribute(second.get(), u"V", u"");
  auto row = Append(document.get(), second.get(), u"R");
  XmlSetAttribute(row.get(), u"O", u"Acct");
  XmlSetAttribute(row.get(), u"M0", u"€ 1");

  // The attributes stand in the order they were first set: C was set to 7, then 5, and keeps its
  // place after R. The apostrophe needs no escape between double quotes, and the euro sign is
  // written as itself.
  EXPECT_EQ(XmlOf(document.get()),
            u"<G><Cells>"
            u"<CL R=\"3\" C=\"5\" D=\"Text\" V=\"a&amp;b&lt;c&gt;&quot;d&quot; 'e'&#9;&#13;&#10;\"/>"
            u"<CL R=\"4\" C=\"0\" D=\"\" V=\"\"><R O=\"Acct\" M0=\"€ 1\"/></CL>"
            u"</Cells></G>");
  // Asked of an element, the text covers that element and what is below it, without its parents.
  EXPECT_EQ(XmlOf(second.get()), u"<CL R=\"4\" C=\"0\" D=\"\" V=\"\"><R O=\"Acct\" M0=\"€ 1\"/></CL>");
}

TEST(XmlBuild, WrittenValuesReadBackExactly) {
  // Besides the escaped characters this holds U+1D11E, which takes two UTF-16 units and must come
  // back as the same pair.
  const std::u16string value = u"a&b<c>\"d\"\t\r\n e \U0001D11E";
  auto built = NewXmlDocument();
  auto element = XmlCreateElement(built.get(), u"G");
  XmlSetAttribute(element.get(), u"V", value);
  XmlAppendChild(element.get(), XmlCreateTextNode(built.get(), u"x < y & z > w").get());
  XmlAppendChild(built.get(), element.get());
  EXPECT_EQ(XmlOf(built.get()),
            u"<G V=\"a&amp;b&lt;c&gt;&quot;d&quot;&#9;&#13;&#10; e \U0001D11E\">x &lt; y &amp; z &gt; w</G>");

  bool parsed = false;
  // The reread document's own pointer goes away at the end of this statement. The element taken
  // from it has to keep the content alive for the checks below.
  auto reread = XmlDocumentElement(LoadXmlText(XmlOf(built.get()), &parsed).get());
  ASSERT_TRUE(parsed);
  EXPECT_EQ(AttributeOf(reread.get(), u"V"), value);
  EXPECT_EQ(TextOf(reread.get()), u"x < y & z > w");
}

TEST(XmlBuild, SetAttributeConvertsTheValueToText) {
  auto document = NewXmlDocument();
  auto element = XmlCreateElement(document.get(), u"CL");
  // The variants hold an integer and a double. Each is stored as text, 12 as "12" and 2.5 as
  // "2.5".
  EXPECT_EQ(element->setAttribute(bstr_t(u"R").raw(), variant_t(12)), S_OK);
  EXPECT_EQ(element->setAttribute(bstr_t(u"V").raw(), variant_t(2.5)), S_OK);
  EXPECT_EQ(XmlOf(element.get()), u"<CL R=\"12\" V=\"2.5\"/>");
}

// An element object that has read its attributes still sees one set later, also through
// another object of the same node, and a changed value; elements with many attributes too.
TEST(XmlBuild, AttributesSetLaterAreSeenByEveryObjectOfTheElement) {
  bool parsed = false;
  auto document =
      LoadXmlText(u"<G><CL R=\"1\" C=\"2\"/><W a=\"1\" b=\"2\" c=\"3\" d=\"4\" e=\"5\" f=\"6\" g=\"7\"/></G>", &parsed);
  ASSERT_TRUE(parsed);
  auto reader = FirstElementNamed(document.get(), u"CL");
  auto writer = FirstElementNamed(document.get(), u"CL");
  // Reading before the writer acts matters: whatever this object remembers of its attributes
  // exists by now and must not hide the later changes.
  EXPECT_EQ(AttributeOf(reader.get(), u"C"), u"2");
  variant_t value;
  // V is asked for while it is still absent, so a remembered "not there" would show up as a
  // failure after the writer adds it.
  EXPECT_EQ(reader->getAttribute(bstr_t(u"V").raw(), value.put()), S_FALSE);

  XmlSetAttribute(writer.get(), u"V", u"new");
  XmlSetAttribute(writer.get(), u"C", u"changed");
  EXPECT_EQ(AttributeOf(reader.get(), u"V"), u"new");
  EXPECT_EQ(AttributeOf(reader.get(), u"C"), u"changed");
  EXPECT_EQ(AttributeOf(reader.get(), u"R"), u"1");

  // W starts with seven attributes, a to g. The first and last are read, an eighth is added, and a
  // name that was never set must still be reported as absent.
  auto wide = FirstElementNamed(document.get(), u"W");
  EXPECT_EQ(AttributeOf(wide.get(), u"a"), u"1");
  EXPECT_EQ(AttributeOf(wide.get(), u"g"), u"7");
  XmlSetAttribute(wide.get(), u"h", u"8");
  EXPECT_EQ(AttributeOf(wide.get(), u"h"), u"8");
  EXPECT_EQ(wide->getAttribute(bstr_t(u"i").raw(), value.put()), S_FALSE);
}

TEST(XmlBuild, UnpairedSurrogatesAndNulBecomeReplacementCharacters) {
  auto document = NewXmlDocument();
  auto element = XmlCreateElement(document.get(), u"G");
  // Built from single units because a literal passed as a pointer would end at the NUL. D800 is
  // the first half of a pair without its second. It and the NUL each become one U+FFFD, so the
  // length stays five.
  const std::u16string value = {u'a', char16_t(0xD800), u'b', u'\0', u'c'};
  XmlSetAttribute(element.get(), u"V", value);
  EXPECT_EQ(AttributeOf(element.get(), u"V"), u"a\uFFFDb\uFFFDc");
}

TEST(XmlBuild, BadNamesAreRefused) {
  auto document = NewXmlDocument();
  // An empty name, one that starts with a digit, and names holding a blank or a markup character.
  for (const char16_t* name : {u"", u"1st", u"a b", u"a<b", u"a\"b", u"a/b", u"a=b"}) {
    SCOPED_TRACE(testing::PrintToString(std::u16string(name)));
    ComPtr<IXMLDOMElement> element;
    EXPECT_EQ(document->createElement(bstr_t(name).raw(), element.put()), E_INVALIDARG);
    EXPECT_FALSE(element);
  }
  auto element = XmlCreateElement(document.get(), u"ok");
  EXPECT_EQ(element->setAttribute(bstr_t(u"a b").raw(), variant_t(u"x")), E_INVALIDARG);
  // A null variant has no text form, so the value is refused even though the name v is good.
  EXPECT_EQ(element->setAttribute(bstr_t(u"v").raw(), variant_t::Null()), DISP_E_TYPEMISMATCH);
  // Neither refused call may leave a half-made attribute behind.
  EXPECT_EQ(XmlOf(element.get()), u"<ok/>");
}

TEST(XmlBuild, NodesWaitOutsideTheTreeUntilAppended) {
  auto document = NewXmlDocument();
  // Both elements belong to the document from their creation, yet neither has a parent, so the
  // text, the child list and the search by name all miss them.
  auto first = XmlCreateElement(document.get(), u"G");
  auto second = XmlCreateElement(document.get(), u"G");
  EXPECT_EQ(XmlOf(document.get()), u"");
  EXPECT_EQ(XmlListLength(XmlChildNodes(document.get()).get()), 0);
  EXPECT_EQ(XmlListLength(XmlElementsByTagName(document.get(), u"G").get()), 0);
  ComPtr<IXMLDOMNode> node;
  EXPECT_EQ(document->get_firstChild(node.put()), S_FALSE);
  // Two waiting nodes are not siblings of each other, although they were created one after the
  // other.
  EXPECT_EQ(first->get_nextSibling(node.put()), S_FALSE);
  EXPECT_FALSE(node);

  // The second element is appended and the first is left waiting, so the order of creation cannot
  // decide what the document shows.
  XmlAppendChild(document.get(), second.get());
  EXPECT_EQ(XmlOf(document.get()), u"<G/>");
  EXPECT_EQ(XmlListLength(XmlChildNodes(document.get()).get()), 1);
}

// Walks from the document node pass over waiting nodes and their children, also beside a
// loaded tree, and stop where the first match is asked for.
TEST(XmlBuild, WalksFromTheDocumentPassOverWaitingNodes) {
  auto document = LoadXmlText(u"<G><R N=\"1\">one</R><R N=\"2\"/></G>");
  auto waiting = XmlCreateElement(document.get(), u"R");
  XmlSetAttribute(waiting.get(), u"N", u"w");
  auto inner = XmlCreateElement(document.get(), u"R");
  XmlSetAttribute(inner.get(), u"N", u"inner");
  // A child of a waiting element has a parent but is still not reachable from the document, so a
  // walk has to skip the whole waiting subtree.
  XmlAppendChild(waiting.get(), inner.get());
  XmlAppendChild(waiting.get(), XmlCreateTextNode(document.get(), u"waits").get());

  // Joins the N values in list order, so one comparison checks which elements were found and in
  // what sequence.
  const auto numbers = [](IXMLDOMNodeList* list) {
    std::u16string joined;
    for (LONG i = 0; i < XmlListLength(list); ++i) joined += AttributeOf(AsElement(XmlListItem(list, i)).get(), u"N");
    return joined;
  };
  EXPECT_EQ(numbers(XmlElementsByTagName(document.get(), u"R").get()), u"12");
  EXPECT_EQ(numbers(XmlSelectNodes(document.get(), u".//R").get()), u"12");
  EXPECT_EQ(AttributeOf(AsElement(XmlSelectSingleNode(document.get(), u".//R")).get(), u"N"), u"1");
  EXPECT_EQ(TextOf(document.get()), u"one");

  // Appending the top of the waiting subtree brings everything below it along. In document order
  // the values are 1, 2, w and inner, which join to "12winner", and the text becomes "one"
  // followed by "waits".
  XmlAppendChild(XmlDocumentElement(document.get()).get(), waiting.get());
  EXPECT_EQ(numbers(XmlElementsByTagName(document.get(), u"R").get()), u"12winner");
  EXPECT_EQ(TextOf(document.get()), u"onewaits");
}

TEST(XmlBuild, AppendChildMovesANodeAndAnswersIt) {
  auto document = LoadXmlText(u"<G><A/><B/></G>");
  auto root = XmlDocumentElement(document.get());
  auto a = XmlSelectSingleNode(root.get(), u"./A");
  ComPtr<IXMLDOMNode> answered;
  // A already has a place in the tree. Appending it again takes it out of there and puts it last,
  // so A, B becomes B, A with no copy made.
  EXPECT_EQ(root->appendChild(a.get(), answered.put()), S_OK);
  EXPECT_EQ(answered.get(), a.get());
  EXPECT_EQ(XmlOf(document.get()), u"<G><B/><A/></G>");
}

TEST(XmlBuild, AppendChildRefusesWhatTheTreeCannotHold) {
  auto document = LoadXmlText(u"<G><A/></G>");
  auto other = LoadXmlText(u"<H/>");
  auto root = XmlDocumentElement(document.get());
  auto a = XmlSelectSingleNode(root.get(), u"./A");
  auto text = XmlCreateTextNode(document.get(), u"t");
  ComPtr<IXMLDOMNode> answered;

  // The document already has its root element G, and it can hold neither a second one nor text
  // directly.
  EXPECT_EQ(document->appendChild(XmlCreateElement(document.get(), u"Second").get(), answered.put()), E_FAIL);
  EXPECT_EQ(document->appendChild(text.get(), answered.put()), E_FAIL);
  EXPECT_EQ(a->appendChild(root.get(), answered.put()), E_FAIL);  // would contain itself
  EXPECT_EQ(root->appendChild(root.get(), answered.put()), E_FAIL);
  // A text node cannot have children, and in the next call a document cannot become one.
  EXPECT_EQ(text->appendChild(a.get(), answered.put()), E_FAIL);
  EXPECT_EQ(root->appendChild(document.get(), answered.put()), E_FAIL);
  // A node of another document is not taken over. This is reported as a bad argument, like the
  // null child below, and not as E_FAIL.
  EXPECT_EQ(root->appendChild(XmlDocumentElement(other.get()).get(), answered.put()), E_INVALIDARG);
  EXPECT_EQ(root->appendChild(nullptr, answered.put()), E_INVALIDARG);
  EXPECT_FALSE(answered);
  // A refusal has to come before the node leaves its old place: a was offered to the text node
  // above and must still be under G.
  EXPECT_EQ(XmlOf(document.get()), u"<G><A/></G>");
  EXPECT_EQ(XmlOf(other.get()), u"<H/>");
}

TEST(XmlBuild, OwnerDocumentIsTheDocumentObject) {
  auto document = NewXmlDocument();
  auto element = XmlCreateElement(document.get(), u"G");
  EXPECT_EQ(XmlOwnerDocument(element.get()).get(), document.get());
  ComPtr<IXMLDOMDocument> owner;
  // A document has no owner of its own, so the call answers S_FALSE and leaves a null pointer.
  EXPECT_EQ(document->get_ownerDocument(owner.put()), S_FALSE);
  EXPECT_FALSE(owner);
}

TEST(XmlBuild, NodesKeepTheirDocumentAlive) {
  ComPtr<IXMLDOMElement> cells;
  {
    auto document = NewXmlDocument();
    XmlAppendChild(document.get(), XmlCreateElement(document.get(), u"G").get());
    cells = Append(document.get(), XmlDocumentElement(document.get()).get(), u"Cells");
  }
  // Only the pointer to Cells is left at this point. Through it the document is found again,
  // complete with the root G that no pointer here refers to.
  auto owner = XmlOwnerDocument(cells.get());
  EXPECT_EQ(XmlOf(owner.get()), u"<G><Cells/></G>");
}

// A host script prints a document handed to it as an automation object.
TEST(XmlBuild, DispatchAnswersTheXmlProperty) {
  auto document = LoadXmlText(u"<G><Cells/></G>");
  ComPtr<IDispatch> dispatch = document.As<IDispatch>();
  ASSERT_TRUE(dispatch);
  // Starts at 9 so that the 0 below can only come from the call.
  UINT count = 9;
  EXPECT_EQ(dispatch->GetTypeInfoCount(&count), S_OK);
  EXPECT_EQ(count, 0u);
  EXPECT_EQ(dispatch->GetTypeInfo(0, LOCALE_USER_DEFAULT, nullptr), E_NOTIMPL);

  // A writable array, because LPOLESTR is not const. The property is found here by its name in
  // capitals.
  OLECHAR name[] = u"XML";
  LPOLESTR names[] = {name};
  DISPID id = DISPID_UNKNOWN;
  ASSERT_EQ(dispatch->GetIDsOfNames(GUID_NULL, names, 1, LOCALE_USER_DEFAULT, &id), S_OK);
  DISPPARAMS none{nullptr, nullptr, 0, 0};
  variant_t result;
  ASSERT_EQ(
      dispatch->Invoke(id, GUID_NULL, LOCALE_USER_DEFAULT, DISPATCH_PROPERTYGET, &none, result.put(), nullptr, nullptr),
      S_OK);
  EXPECT_EQ(result.vt, VT_BSTR);
  EXPECT_EQ(BstrView(result.bstrVal), u"<G><Cells/></G>");
  // The property can be read but not set, and an id next to the valid one is refused in the same
  // way.
  EXPECT_EQ(
      dispatch->Invoke(id, GUID_NULL, LOCALE_USER_DEFAULT, DISPATCH_PROPERTYPUT, &none, nullptr, nullptr, nullptr),
      DISP_E_MEMBERNOTFOUND);
  EXPECT_EQ(dispatch->Invoke(id + 1, GUID_NULL, LOCALE_USER_DEFAULT, DISPATCH_PROPERTYGET, &none, result.put(), nullptr,
                             nullptr),
            DISP_E_MEMBERNOTFOUND);

  OLECHAR other[] = u"childNodes";
  names[0] = other;
  EXPECT_EQ(dispatch->GetIDsOfNames(GUID_NULL, names, 1, LOCALE_USER_DEFAULT, &id), DISP_E_UNKNOWNNAME);
  // The id held the valid value from the first lookup, so a failed lookup has to overwrite it.
  EXPECT_EQ(id, DISPID_UNKNOWN);

  names[0] = name;
  auto element = XmlDocumentElement(document.get()).As<IDispatch>();
  ASSERT_EQ(element->GetIDsOfNames(GUID_NULL, names, 1, LOCALE_USER_DEFAULT, &id), S_OK);
  ASSERT_EQ(
      element->Invoke(id, GUID_NULL, LOCALE_USER_DEFAULT, DISPATCH_PROPERTYGET, &none, result.put(), nullptr, nullptr),
      S_OK);
  EXPECT_EQ(BstrView(result.bstrVal), u"<G><Cells/></G>");

  // A node list also answers as an automation object but has no such property, so the name that
  // worked for the document and the element is unknown here.
  auto list = XmlChildNodes(document.get()).As<IDispatch>();
  ASSERT_TRUE(list);
  EXPECT_EQ(list->GetIDsOfNames(GUID_NULL, names, 1, LOCALE_USER_DEFAULT, &id), DISP_E_UNKNOWNNAME);
}

}  // namespace
