/*
 * Pins down how the content XML helpers read elements and attributes and turn attribute text into
 * flags, codes and lists. Tests parse a small fragment with ParseElement, pass the element to a
 * helper and compare the result, mostly through Str as UTF-16 text. The text parsers are driven by
 * tables of input and expected value, where unusable text falls back to a default instead of
 * raising. The tests share no state, so their order does not matter.
 */
#include "model/content_xml.h"

#include <gtest/gtest.h>

#include "model/key_constants.h"
#include "support/xml_fragment.h"

namespace {

std::u16string Str(const bstr_t& text) { return text.str(); }

// Starting at -1 keeps a call that sets nothing from passing for an empty list.
LONG Length(const ComPtr<IXMLDOMNodeList>& list) {
  LONG length = -1;
  list->get_length(&length);
  return length;
}

TEST(GetAttribute, EmptyAndAbsentBothReadEmpty) {
  auto e = ParseElement(u"<C N='3' E='' DV=' x '/>");
  EXPECT_EQ(Str(GetAttribute(e, Keys().attrN)), u"3");
  EXPECT_EQ(Str(GetAttribute(e, Keys().attrE)), u"");
  EXPECT_EQ(Str(GetAttribute(e, Keys().attrM)), u"");
  EXPECT_EQ(Str(GetAttribute(e, Keys().attrDV)), u" x ");  // kept exactly
  EXPECT_EQ(Str(GetAttribute(e, bstr_t(u"n"))), u"");  // names are case-sensitive
  // A null element reads as empty here, whereas the child, list and text helpers raise E_POINTER
  // for one.
  EXPECT_EQ(Str(GetAttribute(nullptr, Keys().attrN)), u"");
}

TEST(GetChildElement, FindsTheFirstDirectChildOnly) {
  // The nested FI comes first in document order, so a search through all descendants would return
  // "deep".
  auto c = ParseElement(u"<C><X><FI TF='deep'/></X><FI TF='first'/><FI TF='second'/></C>");
  auto fi = GetChildElement(c, Keys().elemFI);
  ASSERT_TRUE(fi);
  EXPECT_EQ(Str(GetAttribute(fi, Keys().fmtTF)), u"first");
  EXPECT_FALSE(GetChildElement(c, Keys().elemCD));
  EXPECT_FALSE(GetChildElement(c, bstr_t(u"fi")));
}

TEST(SelectNodes, ListsDirectChildrenInOrder) {
  auto c = ParseElement(u"<C><CI V='1'/><X><CI V='nested'/></X><CI V='2'/></C>");
  auto list = SelectNodes(c, Keys().elemCI);
  ASSERT_EQ(Length(list), 2);
  ComPtr<IXMLDOMNode> second;
  // The list index is zero-based, so 1 is the second match, which must be V='2' and not the nested
  // CI.
  list->get_item(1, second.put());
  EXPECT_EQ(Str(GetAttribute(second.As<IXMLDOMElement>(), Keys().attrV)), u"2");
  EXPECT_EQ(Length(SelectNodes(c, Keys().elemHL)), 0);
}

TEST(GetElementText, TakesTheFirstTextChildOnly) {
  EXPECT_EQ(Str(GetElementText(ParseElement(u"<L>Total</L>"))), u"Total");
  EXPECT_EQ(Str(GetElementText(ParseElement(u"<L>first<FI/>second</L>"))), u"first");
  EXPECT_EQ(Str(GetElementText(ParseElement(u"<L><FI BC='1'/></L>"))), u"");
  EXPECT_EQ(Str(GetElementText(ParseElement(u"<L>Line 1&#10;Line 2</L>"))), u"Line 1\nLine 2");
  EXPECT_EQ(Str(GetElementText(ParseElement(u"<L><![CDATA[a<b]]></L>"))), u"a<b");
}

TEST(ContentXml, ElementHelpersRaiseWithoutAnElement) {
  // Gives false when the call returns normally or raises a ComError with another code; an
  // exception of another type escapes and fails the test.
  auto raisesPointerError = [](auto call) {
    try {
      call();
    } catch (const ComError& e) {
      return e.Error() == E_POINTER;
    }
    return false;
  };
  EXPECT_TRUE(raisesPointerError([] { GetChildElement(nullptr, Keys().elemFI); }));
  EXPECT_TRUE(raisesPointerError([] { SelectNodes(nullptr, Keys().elemCI); }));
  EXPECT_TRUE(raisesPointerError([] { GetElementText(nullptr); }));
}

TEST(ParseFlag, OnlyExactDigitsCount) {
  // Text other than "1" or "0" yields the default: " 1" and "01" with default false stay false.
  struct Case {
    const char16_t* text;
    bool defaultValue;
    bool expected;
  } cases[] = {
      {u"1", false, true},   {u"0", true, false},   {u"1", true, true},      {u"0", false, false},
      {u"", true, true},     {u"", false, false},   {u"true", false, false}, {u"false", true, true},
      {u" 1", false, false}, {u"01", false, false}, {u"yes", true, true},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(ParseFlag(bstr_t(c.text), c.defaultValue), c.expected) << Ascii(c.text);
  }
}

struct CodeCase {
  const char16_t* text;
  LONG expected;
};

TEST(ParseCellType, NamesThenNumbersThenNone) {
  // Names are case-sensitive, so "date" gives the fallback 7, not 4. Numbers are rounded ("2.6"
  // gives 3), and 9 or an overflowing number falls back to 7, yet -2 passes through unchanged.
  const CodeCase cases[] = {
      {u"Numeric", 0},  {u"Calc", 1}, {u"Text", 2}, {u"Enum", 3}, {u"Date", 4},        {u"Formula", 5},
      {u"CheckBox", 6}, {u"date", 7}, {u"", 7},     {u"3", 3},    {u"9", 7},           {u"7", 7},
      {u"-2", -2},      {u" 5 ", 5},  {u"2.6", 3},  {u"abc", 7},  {u"99999999999", 7},
  };
  for (const CodeCase& c : cases) EXPECT_EQ(ParseCellType(bstr_t(c.text)), c.expected) << Ascii(c.text);
}

TEST(ParseAlignment, NamesThenNumbersThenGeneral) {
  // The fallback is 9, also for numbers above it such as 12, while -1 is kept. A partial name like
  // "Right" does not match.
  const CodeCase cases[] = {
      {u"LeftTop", 0}, {u"CenterCenter", 4}, {u"RightCenter", 7}, {u"RightBottom", 8},
      {u"General", 9}, {u"12", 9},           {u"10", 9},          {u"5", 5},
      {u"-1", -1},     {u"Right", 9},        {u"rightcenter", 9}, {u"", 9},
  };
  for (const CodeCase& c : cases) EXPECT_EQ(ParseAlignment(bstr_t(c.text)), c.expected) << Ascii(c.text);
}

TEST(AlignmentName, NamesTheTenCodes) {
  EXPECT_EQ(Str(AlignmentName(0)), u"LeftTop");
  EXPECT_EQ(Str(AlignmentName(7)), u"RightCenter");
  EXPECT_EQ(Str(AlignmentName(9)), u"General");
  EXPECT_EQ(Str(AlignmentName(10)), u"");
  EXPECT_EQ(Str(AlignmentName(-1)), u"");
  // The round trip keeps names and codes in step: 7 gives "RightCenter", which must parse back to
  // 7.
  for (LONG code = 0; code <= 9; ++code) EXPECT_EQ(ParseAlignment(AlignmentName(code)), code);
}

TEST(ReadMemberValues, StopsAtTheFirstEmptyKey) {
  EXPECT_EQ(ReadMemberValues(ParseElement(u"<C M0='a' M1='' M2='c'/>").get()), std::vector<bstr_t>{bstr_t(u"a")});
  // The missing M2 ends the list, so M3 is not read although it has a value.
  EXPECT_EQ(ReadMemberValues(ParseElement(u"<C M0='a' M1='b' M3='d'/>").get()),
            (std::vector<bstr_t>{bstr_t(u"a"), bstr_t(u"b")}));
  EXPECT_TRUE(ReadMemberValues(ParseElement(u"<C M1='b'/>").get()).empty());
}

TEST(KeyConstants, NumberedKeysAppendTheDecimalNumber) {
  EXPECT_EQ(Str(NumberedKey(Keys().attrM, 0)), u"M0");
  EXPECT_EQ(Str(NumberedKey(Keys().attrC, 24)), u"C24");
  EXPECT_EQ(Str(NumberedKey(Keys().attrM, 1234567)), u"M1234567");
}

}  // namespace
