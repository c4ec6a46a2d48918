// Parsing a text into the document: what becomes a node, how text and attributes read back,
// and which texts do not parse.
#include <string>

#include "platform/crt/utf8.h"
#include "platform/xml/xml_text_check.h"
#include "support/xml_test_support.h"

namespace {

TEST(XmlParse, WhiteSpaceBetweenElementsMakesNoTextNodes) {
  bool parsed = false;
  auto document = LoadXmlText(u"<G>\r\n  <A/>\n\t<B> </B>\n<C> c </C></G>", &parsed);
  ASSERT_TRUE(parsed);
  auto root = XmlDocumentElement(document.get());
  // A, B and C are the only children, although blanks and line ends stand between them.
  EXPECT_EQ(XmlListLength(XmlChildNodes(root.get()).get()), 3);
  EXPECT_EQ(XmlNodeName(XmlListItem(XmlChildNodes(root.get()).get(), 0).get()), u"A");

  ComPtr<IXMLDOMNode> child;
  // B holds a single blank, which makes no text node either. C below keeps its blanks because they
  // stand beside a letter.
  EXPECT_EQ(FirstElementNamed(document.get(), u"B")->get_firstChild(child.put()), S_FALSE);
  EXPECT_FALSE(child);

  auto text = XmlSelectSingleNode(FirstElementNamed(document.get(), u"C").get(), u"./text()");
  ASSERT_TRUE(text);
  EXPECT_EQ(DataOf(text.get()), u" c ");  // the data is exact, the text property trimmed
  EXPECT_EQ(TextOf(text.get()), u"c");
}

TEST(XmlParse, MissingAttributeIsNullAndEmptyAttributeIsEmptyText) {
  auto element = XmlDocumentElement(LoadXmlText(u"<E a=\"\"/>").get());
  ASSERT_TRUE(element);
  variant_t value;
  EXPECT_EQ(element->getAttribute(bstr_t(u"a").raw(), value.put()), S_OK);
  EXPECT_EQ(value.vt, VT_BSTR);
  EXPECT_EQ(BstrView(value.bstrVal), u"");
  // The variant still holds the text of the call before, so a missing attribute must replace it
  // with VT_NULL, not leave it as it was.
  EXPECT_EQ(element->getAttribute(bstr_t(u"b").raw(), value.put()), S_FALSE);
  EXPECT_EQ(value.vt, VT_NULL);
  EXPECT_EQ(element->getAttribute(bstr_t(u"A").raw(), value.put()), S_FALSE);  // names keep their case
}

// A name matches only the whole of an attribute's name, whether it is ASCII or not.
TEST(XmlParse, AttributeNamesMatchWholly) {
  // M is the beginning of both MM and M0, and MM stands before it, so a match on the first
  // characters alone would answer the wrong value.
  auto element = XmlDocumentElement(LoadXmlText(u"<E MM=\"mm\" M=\"m\" M0=\"zero\" \u00e9t\u00e9=\"summer\"/>").get());
  ASSERT_TRUE(element);
  struct Case {
    std::u16string_view name;
    const char16_t* value;  // null: absent
  };
  // The absent names are near misses: longer or shorter than a real one, in another case, or with
  // a NUL behind M. The views with a NUL state their length, since they would otherwise end at it.
  const Case cases[] = {
      {u"M", u"m"},
      {u"MM", u"mm"},
      {u"M0", u"zero"},
      {u"\u00e9t\u00e9", u"summer"},
      {u"M1", nullptr},
      {u"MMM", nullptr},
      {u"", nullptr},
      {std::u16string_view(u"M\0", 2), nullptr},
      {u"\u00e9", nullptr},
      {u"et\u00e9", nullptr},
      {std::u16string_view(u"\0", 1), nullptr},
      {u"m", nullptr},
  };
  for (const Case& c : cases) {
    variant_t value;
    const HRESULT hr = element->getAttribute(bstr_t(c.name).raw(), value.put());
    if (c.value) {
      EXPECT_EQ(hr, S_OK) << Utf16ToUtf8(c.name);
      // The string member of the variant is read only when the type says it is there; otherwise
      // "?" makes the comparison fail.
      EXPECT_EQ(value.vt == VT_BSTR ? BstrView(value.bstrVal) : u"?", c.value) << Utf16ToUtf8(c.name);
    } else {
      EXPECT_EQ(hr, S_FALSE) << Utf16ToUtf8(c.name);
      EXPECT_EQ(value.vt, VT_NULL);
    }
  }
  variant_t value;
  EXPECT_EQ(element->getAttribute(nullptr, value.put()), S_FALSE);  // a null name is read as empty
  EXPECT_EQ(value.vt, VT_NULL);
}

TEST(XmlParse, LineEndsReferencesAndAttributeBlanks) {
  auto document =
      LoadXmlText(u"<a b=\"x\r\ny\tz&#10;w&#13;&#9;\" c='&lt;&gt;&amp;&quot;&apos;&#65;&#x42;'>p\r\nq\rr</a>");
  auto a = XmlDocumentElement(document.get());
  ASSERT_TRUE(a);
  // Literal tab, CR and LF in a value become blanks; references to them are kept.
  EXPECT_EQ(AttributeOf(a.get(), u"b"), u"x y z\nw\r\t");
  // The five predefined references are followed by two by number: decimal 65 is A, and hexadecimal
  // 42, which is 66, is B.
  EXPECT_EQ(AttributeOf(a.get(), u"c"), u"<>&\"'AB");
  // In text a line end stays a line feed. A lone CR counts as one just as CR LF does.
  EXPECT_EQ(DataOf(XmlSelectSingleNode(a.get(), u"./text()").get()), u"p\nq\nr");
}

TEST(XmlParse, NodeKindsAndTheirInterfaces) {
  auto document = LoadXmlText(u"<a><!--note--><?target some data?><![CDATA[x<y]]>t<b/></a>");
  auto children = XmlChildNodes(XmlDocumentElement(document.get()).get());
  // No blanks stand between the five pieces of the content, so each child matches one row of the
  // table below.
  ASSERT_EQ(XmlListLength(children.get()), 5);

  struct Expected {
    DOMNodeType type;
    const char16_t* name;
    bool element, text;
  };
  // The two flags tell which interfaces a node must answer. A CDATA section counts as text, while
  // a comment does not, and neither is an element.
  const Expected expected[] = {
      {NODE_COMMENT, u"#comment", false, false},
      {NODE_PROCESSING_INSTRUCTION, u"target", false, false},
      {NODE_CDATA_SECTION, u"#cdata-section", false, true},
      {NODE_TEXT, u"#text", false, true},
      {NODE_ELEMENT, u"b", true, false},
  };
  for (LONG i = 0; i < 5; ++i) {
    SCOPED_TRACE(i);
    auto node = XmlListItem(children.get(), i);
    EXPECT_EQ(XmlNodeType(node.get()), expected[i].type);
    EXPECT_EQ(XmlNodeName(node.get()), expected[i].name);
    ComPtr<IXMLDOMElement> element;
    EXPECT_EQ(node.As(&element), expected[i].element ? S_OK : E_NOINTERFACE);
    ComPtr<IXMLDOMText> text;
    EXPECT_EQ(node.As(&text), expected[i].text ? S_OK : E_NOINTERFACE);
  }
  EXPECT_EQ(DataOf(XmlListItem(children.get(), 2).get()), u"x<y");
  EXPECT_EQ(XmlOf(XmlListItem(children.get(), 1).get()), u"<?target some data?>");
}

TEST(XmlParse, TextIsAllDescendantTextTrimmedTextPathTheFirstPiece) {
  auto document = LoadXmlText(u"<L> one <FI>two</FI><![CDATA[ three ]]><!--no-->\t</L>");
  auto label = XmlDocumentElement(document.get());
  // The pieces " one ", "two" and " three " are joined first and only then trimmed at the ends, so
  // the inner blanks survive. The comment adds nothing.
  EXPECT_EQ(TextOf(label.get()), u"one two three");
  // The path finds the first direct text node, here with both of its blanks still in place.
  EXPECT_EQ(DataOf(XmlSelectSingleNode(label.get(), u"./text()").get()), u" one ");
  EXPECT_EQ(TextOf(document.get()), u"one two three");
}

TEST(XmlParse, EncodingDeclarationInsideAWideTextIsIgnored) {
  auto document = LoadXmlText(u"<?xml version=\"1.0\" encoding=\"windows-1252\"?><G V=\"é€\"/>");
  auto element = XmlDocumentElement(document.get());
  ASSERT_TRUE(element);
  // The text is already UTF-16 when it is parsed. Converting it by the declared encoding would
  // garble these two characters.
  EXPECT_EQ(AttributeOf(element.get(), u"V"), u"é€");
  EXPECT_EQ(XmlListLength(XmlChildNodes(document.get()).get()), 1);  // the declaration is no node
  EXPECT_EQ(XmlOf(document.get()), u"<G V=\"é€\"/>");
}

TEST(XmlParse, CharactersBeyondTheBasicPlaneAndUnpairedSurrogates) {
  // The bar keeps D800 and DC00 from forming a valid pair, so each is alone and each becomes its
  // own U+FFFD. The full pair before them is left as it is.
  const std::u16string text = u"<G V=\"\U0001D11E \xD800|\xDC00\">\xDBFF</G>";
  bool parsed = false;
  auto element = XmlDocumentElement(LoadXmlText(text, &parsed).get());
  ASSERT_TRUE(parsed);
  EXPECT_EQ(AttributeOf(element.get(), u"V"), u"\U0001D11E \xFFFD|\xFFFD");
  EXPECT_EQ(TextOf(element.get()), u"\xFFFD");
}

// Each of these leaves an empty document and is not an error of the call.
TEST(XmlParse, TextsThatDoNotParseLeaveAnEmptyDocument) {
  // The loops include the limit, so this is one level deeper than allowed. It is well formed
  // otherwise, which leaves the depth as the only reason to refuse it.
  const std::u16string deep = [] {
    std::u16string text;
    for (int i = 0; i <= kMaxXmlDepth; ++i) text += u"<a>";
    for (int i = 0; i <= kMaxXmlDepth; ++i) text += u"</a>";
    return text;
  }();
  // Many of these are one step away from an accepted text: a DOCTYPE passes before the root but
  // not after it or with declarations inside, and the XML declaration must be the very first
  // thing, in lower case, with version 1.0. The longer attribute lists repeat a name far from its
  // first use. The text with the NUL states its length of 8, since it would otherwise end after
  // "<G>".
  const std::u16string cases[] = {
      u"",
      u"not xml",
      u"<G>",
      u"<G></H>",
      u"<G/><G/>",
      u"text<G/>",
      u"<G/>text",
      u"<G/>\n<!-- unclosed",
      // Unfinished start tags, some ending in a ">" that closes nothing.
      u"<G a='>",
      u"<G a=>",
      u"<G a \t>",
      u"<G a='1' b>",
      u"<G a='1'/",
      u"<G a='1' / >",
      u"<G a='1' a='2'/>",
      u"<G a='1' b='2' ab='3' b='4'>x</G>",
      u"<G a0='' a1='' a2='' a3='' a4='' a5='' a6='' a7='' a8='' a9='' a3=''/>",
      u"<G a='<'/>",
      u"<G a=1/>",
      u"<G>&foo;</G>",
      u"<G>a & b</G>",
      u"<G>&#0;</G>",
      u"<G>&#xD800;</G>",
      u"<G>&#x110000;</G>",
      u"<G>&#1;</G>",
      u"<G>\x01</G>",
      u"<G>\xFFFE</G>",
      std::u16string(u"<G>\0</G>", 8),
      u"<G><!-- a -- b --></G>",
      u"<G>]]></G>",
      u"<![CDATA[x]]><G/>",
      u"<!DOCTYPE G [<!ENTITY e \"x\">]><G>&e;</G>",
      u"<!DOCTYPE G [<!ELEMENT G ANY>]><G/>",
      u"<G/><!DOCTYPE G>",
      u" <?xml version='1.0'?><G/>",
      u"<?xml version='2.0'?><G/>",
      u"<?xml encoding='UTF-8'?><G/>",
      u"<?xml version='1.0' standalone='maybe'?><G/>",
      u"<?xml version='1.0'encoding='UTF-8'?><G/>",
      u"<?XML version='1.0'?><G/>",
      u"<G><?xml version='1.0'?></G>",
      deep,
  };
  for (size_t i = 0; i < std::size(cases); ++i) {
    SCOPED_TRACE(i);
    const std::u16string& text = cases[i];
    // Set to true so that each failing text has to clear it.
    bool parsed = true;
    auto document = LoadXmlText(text, &parsed);
    EXPECT_FALSE(parsed);
    EXPECT_FALSE(XmlDocumentElement(document.get()));
    EXPECT_EQ(XmlListLength(XmlElementsByTagName(document.get(), u"G").get()), 0);
    EXPECT_EQ(XmlListLength(XmlChildNodes(document.get()).get()), 0);
    EXPECT_EQ(XmlOf(document.get()), u"");
  }
}

TEST(XmlParse, AcceptedAroundTheRootElement) {
  // Exactly the permitted depth. Together with the text one level deeper in the test above, this
  // pins the limit from both sides.
  const std::u16string deepest = [] {
    std::u16string text;
    for (int i = 0; i < kMaxXmlDepth; ++i) text += u"<a>";
    for (int i = 0; i < kMaxXmlDepth; ++i) text += u"</a>";
    return text;
  }();
  // A leading U+FEFF is passed over and does not count as text before the root. The attribute
  // names that merely begin alike, such as a, ab and a10, must not be taken for repeats.
  const std::u16string cases[] = {
      u"<?xml version=\"1.0\"?>\r\n<G/>\r\n",
      u"<?xml version='1.0' encoding='utf-8' standalone='yes' ?><G/>",
      u"\xFEFF<G/>",
      u"<!DOCTYPE G><G/>",
      u"<!DOCTYPE G SYSTEM \"http://127.0.0.1/never-fetched.dtd\"><G/>",
      u"<!--before--><G/><?after it?>",
      u"<G a='1' b='2' ab='3' ba='4'/>",
      u"<G a0='' a1='' a2='' a3='' a4='' a5='' a6='' a7='' a8='' a9='' a10=''/>",
      deepest,
  };
  for (size_t i = 0; i < std::size(cases); ++i) {
    SCOPED_TRACE(i);
    const std::u16string& text = cases[i];
    bool parsed = false;
    auto document = LoadXmlText(text, &parsed);
    EXPECT_TRUE(parsed);
    EXPECT_TRUE(XmlDocumentElement(document.get()));
  }
}

// The parse error names the line and column where the fault was found, as an editor counts
// them: any line end counts once, a column counts characters.
TEST(XmlParse, AFailedParseTellsTheLineAndColumnOfItsFault) {
  struct Case {
    std::u16string_view text;
    LONG line, linepos;
  };
  // Lines and columns start at 1. In the fifth case two blanks, "<R>", "café" and a blank fill ten
  // columns, so the "&" is in column 11. A lone CR also ends a line. A repeated attribute or a bad
  // reference in a value is placed at the "<" of its tag: with a tab before it, that is column 2.
  const Case cases[] = {
      {u"", 1, 1},
      {u"not xml", 1, 1},
      {u"<G/>\r\n\r\n  trailing", 3, 3},
      {u"<G>\r\n<O/><!-- ok -->\r\n<R N='1'", 3, 1},  // the unfinished tag, after the last ">"
      {u"<G>\n  <R>caf\u00e9 & tea</R>\n</G>", 2, 11},
      {u"<G>\r<R>\x01</R></G>", 2, 4},
      {u"<G>\n<R N='1' N='2'/>\n</G>", 2, 1},
      {u"<G>\n\t<R A='\u00e9&bad;'/></G>", 2, 2},
      {u"<G>\r\n<A>\r\n<B/>", 3, 4},  // left open: the last character
      {u"<G>\r\n  <A>\r\n  </B>\r\n</G>", 3, 5},  // the name that does not match
      {u"<G>\n <1A/></G>", 2, 3},  // what cannot start a name
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(Utf16ToUtf8(c.text));
    bool parsed = true;
    auto document = LoadXmlText(c.text, &parsed);
    EXPECT_FALSE(parsed);
    const XmlParseFailure failure = ParseFailureOf(document.get());
    EXPECT_EQ(failure.errorCode, kXmlNotWellFormed);
    EXPECT_EQ(failure.line, c.line);
    EXPECT_EQ(failure.linepos, c.linepos);
  }
}

TEST(XmlParse, AParseErrorIsTheLastLoadsAndStaysAsItWasHandedOut) {
  auto document = NewXmlDocument();
  // Before any load the error object exists and reports no error.
  EXPECT_EQ(ParseFailureOf(document.get()).errorCode, S_OK);  // never loaded

  VARIANT_BOOL ok = VARIANT_TRUE;
  document->loadXML(bstr_t(u"<G>\n<").raw(), &ok);
  ComPtr<IXMLDOMParseError> first;
  ASSERT_EQ(document->get_parseError(first.put()), S_OK);

  document->loadXML(bstr_t(u"<G/>").raw(), &ok);
  const XmlParseFailure parsed = ParseFailureOf(document.get());
  // The good load that followed resets the code, and line and column go back to 0.
  EXPECT_EQ(parsed.errorCode, S_OK);
  EXPECT_EQ(parsed.line, 0);
  EXPECT_EQ(parsed.linepos, 0);

  LONG line = 0;
  EXPECT_EQ(first->get_line(&line), S_OK);
  // The object handed out earlier still tells of its own load, although the document has since
  // loaded another text.
  EXPECT_EQ(line, 2);
  EXPECT_EQ(first->get_line(nullptr), E_POINTER);
}

// The check's scans step over several bytes at a time; a byte that ends a run or breaks a rule
// counts wherever it falls in a step, and a run may end with the text.
TEST(XmlTextCheck, ASpecialByteCountsAtEveryPlaceInARun) {
  struct Case {
    // A text is built as before, a run of filler, the special bytes, then after. The filler
    // lengthens whatever the first part leaves open: a value, a content, a name, a comment, or the
    // blanks behind the root.
    std::string_view before, special, after;
    bool passes;
    char filler = 'x';  // of the run before the special bytes
  };
  // EF BF BE and EF BF BF are U+FFFE and U+FFFF, which XML forbids, while EF BF BD is U+FFFD and
  // allowed. "]]" may stand in content as long as no ">" follows it. The other kind of quote does
  // not end a value, and a value with no closing quote fails for each run length.
  const Case cases[] = {
      {"<G a='", "\x01", "'/>", false},
      {"<G a='", "\xEF\xBF\xBE", "'/>", false},
      {"<G a='", "\xEF\xBF\xBD", "'/>", true},
      {"<G a='", "<", "'/>", false},
      {"<G a='", "&amp;", "'/>", true},
      {"<G a='", "&amp", "'/>", false},
      {"<G a='", "\"", "'/>", true},
      {"<G a='", "'", "/>", true},
      {"<G a='", "", "", false},
      {"<G>", "\xEF\xBF\xBF", "</G>", false},
      {"<G>", "\x1F", "</G>", false},
      {"<G>", "]]>", "</G>", false},
      {"<G>", "]]", "</G>", true},
      {"<G>", "&lt;", "</G>", true},
      {"<G>", "& ", "</G>", false},
      {"<G", "/", ">", true},
      {"<G b='' a", "=''", "/>", true},
      {"<G/>", "\n", "", true, ' '},
      {"<G/>", "x", "", false, ' '},
      {"<G><!--", "\x02", "--></G>", false},
  };
  for (const Case& c : cases) {
    // Runs of 0 to 9 bytes move the special byte through every position of an 8 byte step and into
    // the next one.
    for (size_t run = 0; run <= 9; ++run) {
      const std::string text =
          std::string(c.before) + std::string(run, c.filler) + std::string(c.special) + std::string(c.after);
      EXPECT_EQ(PassesXmlTextCheck(text), c.passes) << text;
    }
  }
}

// Attribute names are compared only when their first bytes may repeat; names that merely start
// alike pass, and each start tag begins afresh.
TEST(XmlTextCheck, RepeatedAttributesAmongNamesThatStartAlike) {
  // The third case works on first bytes that agree in their low six bits: z is 7A and ":" is 3A,
  // both leaving 3A, while C is 43 and the lead byte of é is C3, both leaving 03. None is a
  // repeat. Names are remembered for one tag at a time: b may occur in two H tags, but not twice
  // in one.
  const std::pair<std::string_view, bool> cases[] = {
      {"<G ab='' ac='' a='' b=''/>", true},
      {"<G ab='' ac='' b='' ab=''/>", false},
      {"<G z='' :z='' C='' \xC3\xA9=''/>", true},  // first bytes alike in their low six bits
      {"<G \xC3\xA9='' \xC3\xA8=''/>", true},  // a shared lead byte
      {"<G \xC3\xA9='' x='' \xC3\xA9=''/>", false},
      {"<G a='' aa=''><H a='' b=''/><H b='' b=''/></G>", false},
      {"<G a='' a2=''><H a='' b=''/><H b='' c=''/></G>", true},
      {"<G n0='' n1='' n2='' n3='' n4='' n5='' n6='' n7='' n8='' n9='' m='' n4=''/>", false},
      // Values that hold the other quote, a reference, "/>" or ">", and blanks around "=".
      {"<G a=\"'\" b='\"' a=''/>", false},
      {"<G a=\"'\" ab='\"' b=\"&amp;\"/>", true},
      {"<G a = \"&quot;/>\" ab='&apos;>'\n\ta\t=''></G>", false},
      {"<G a = \"&quot;/>\" ab='&apos;>'\n\tb\t=''></G>", true},
  };
  for (const auto& [text, passes] : cases) EXPECT_EQ(PassesXmlTextCheck(text), passes) << text;
}

TEST(XmlParse, AVeryDeepTextFailsWithoutHarm) {
  std::u16string text;
  // A million open tags, three million characters. The call has to come back with a failure and
  // must not use up the stack on the way down.
  for (int i = 0; i < 1000000; ++i) text += u"<a>";
  bool parsed = true;
  auto document = LoadXmlText(text, &parsed);
  EXPECT_FALSE(parsed);
  EXPECT_FALSE(XmlDocumentElement(document.get()));
}

TEST(XmlParse, AFailedLoadReplacesTheContentOldNodesStayReadable) {
  bool parsed = false;
  auto document = LoadXmlText(u"<G><R N=\"1\"/></G>", &parsed);
  ASSERT_TRUE(parsed);
  // Taken before the failing load, so it refers to content that the document will no longer show.
  auto row = FirstElementNamed(document.get(), u"R");

  VARIANT_BOOL ok = VARIANT_TRUE;
  EXPECT_EQ(document->loadXML(bstr_t(u"<G>").raw(), &ok), S_FALSE);
  EXPECT_EQ(ok, VARIANT_FALSE);
  EXPECT_FALSE(XmlDocumentElement(document.get()));
  EXPECT_EQ(XmlListLength(XmlElementsByTagName(document.get(), u"R").get()), 0);

  // The old row still has its attribute, and its owner is the same document object, even though a
  // search from that document no longer finds it.
  EXPECT_EQ(AttributeOf(row.get(), u"N"), u"1");
  EXPECT_EQ(XmlOwnerDocument(row.get()).get(), document.get());
}

// The loader walks content of about ten megabytes, asking ~200,000 elements for attributes.
TEST(XmlParse, ALargeContentParsesAndWalks) {
  constexpr int kCells = 200000;
  std::u16string text = u"<G><Cells>";
  for (int i = 0; i < kCells; ++i) {
    const std::string n = std::to_string(i);
    // The digits are ASCII, so widening each char to a char16_t gives the right text.
    text += u"<CL R=\"" + std::u16string(n.begin(), n.end()) + u"\" C=\"3\" D=\"Text\" V=\"some cell text\"/>";
  }
  text += u"</Cells></G>";
  bool parsed = false;
  auto document = LoadXmlText(text, &parsed);
  ASSERT_TRUE(parsed);
  auto cells = XmlElementsByTagName(document.get(), u"CL");
  ASSERT_EQ(XmlListLength(cells.get()), kCells);
  long long sum = 0;
  // Fetches each cell by its index. A list that started from its first item on every request would
  // take time growing with the square of the count.
  for (LONG i = 0; i < kCells; ++i) sum += XmlGetAttribute(AsElement(XmlListItem(cells.get(), i)).get(), u"R").ToLong();
  // The numbers 0 to 199,999 add up to 19,999,900,000, which does not fit in 32 bits, hence the
  // wider type. A skipped or repeated cell would change the total.
  EXPECT_EQ(sum, static_cast<long long>(kCells) * (kCells - 1) / 2);
  // The text was composed just as the writer puts it, with double quotes, short empty elements and
  // nothing to escape, so it has to come back unchanged.
  EXPECT_EQ(XmlOf(document.get()), text);
}

}  // namespace
