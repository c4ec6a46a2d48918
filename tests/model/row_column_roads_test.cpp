// The row and column readers on their two roads over one element: the parsed tree read in place
// gives the same row or column, and the same failure, as the element objects give.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "model/column.h"
#include "model/content_element.h"
#include "model/load_failure.h"
#include "model/row.h"
#include "model/workpaper.h"
#include "platform/com/com_error.h"
#include "support/capture.h"
#include "support/xml_fragment.h"

namespace {

// The tables as the loader sizes them before it reads rows and columns.
class Tables : public Workpaper {
 public:
  // Twelve empty slots make the numbers 0 to 11 free, so a fragment with N='12' or N='40' finds no
  // slot and takes the failure path.
  Tables() {
    rowsByNumber_.resize(12);
    columnsByNumber_.resize(12);
  }
};

// Null and empty texts are written differently, so two roads that differ only in that do not
// compare equal.
std::string Seen(const bstr_t& text) { return text.is_null() ? "<null>" : "'" + Ascii(text.view()) + "'"; }

// A missing format reads "none" and a format with empty fields reads as seven quoted or null
// texts, which keeps "no FI" apart from "FI without attributes".
std::string Seen(const FormatInfo* format) {
  if (!format) return "none";
  return Seen(format->TF) + Seen(format->TS) + Seen(format->BC) + Seen(format->FC) + Seen(format->I) + Seen(format->B) +
         Seen(format->U);
}

// The owner is described along with the row because reading a row with a level above zero also
// sets the outline flag on the workpaper. A road that forgot this side effect would show up only
// here.
std::string Described(const Row& r, const Workpaper& owner) {
  std::string seen = "number " + std::to_string(r.GetNumber()) + " type " + std::to_string(r.GetType()) + " level " +
                     std::to_string(r.GetLevel()) + " decimals " + std::to_string(r.GetDecimals()) + " flags " +
                     std::to_string(r.IsLocked()) + std::to_string(r.IsVisible()) + std::to_string(r.ExportFlag()) +
                     std::to_string(r.HasOutlineParent()) + std::to_string(r.IsOutlineParent()) +
                     std::to_string(r.HoldsTotals()) + " outline " + std::to_string(owner.HasOutline()) + " formula " +
                     Seen(r.GetFormula()) + " default " + Seen(r.GetDefaultValue()) + " label " + Seen(r.GetLabel()) +
                     " mask " + Seen(r.GetEditMask()) + " painter " + std::to_string(r.GetPainter() != nullptr) +
                     " format " + Seen(r.GetFormat()) + " label format " + Seen(r.GetLabelFormat()) + " object " +
                     Seen(r.GetObjectName());
  // Links are written in the order the row holds them, so a road that finds the same links in
  // another order fails. The column codes come from a map and are ordered by number.
  for (const Hyperlink& link : r.GetHyperlinks()) seen += " link " + Seen(link.text) + Seen(link.target);
  for (const bstr_t& value : r.GetMemberValues()) seen += " member " + Seen(value);
  for (const auto& [code, text] : r.GetColumnCodes()) seen += " code " + std::to_string(code) + Seen(text);
  return seen;
}

// Reading a column can raise the owner's header line count through its label, so that count is
// part of the description as well.
std::string Described(const Column& c, const Workpaper& owner) {
  std::string seen = "number " + std::to_string(c.GetNumber()) + " type " + std::to_string(c.GetType()) + " decimals " +
                     std::to_string(c.GetDecimals()) + " alignment " + std::to_string(c.GetAlignment()) + " flags " +
                     std::to_string(c.IsLocked()) + std::to_string(c.ExportFlag()) + " lines " +
                     std::to_string(owner.HeaderLineCount()) + " formula " + Seen(c.GetFormula()) + " default " +
                     Seen(c.GetDefaultValue()) + " label " + Seen(c.GetLabel()) + " mask " + Seen(c.GetEditMask()) +
                     " list " + Seen(c.GetComboList()) + " painter " + std::to_string(c.GetPainter() != nullptr) +
                     " format " + Seen(c.GetFormat()) + " label format " + Seen(c.GetLabelFormat()) + " object " +
                     Seen(c.GetObjectName());
  for (const bstr_t& value : c.GetMemberValues()) seen += " member " + Seen(value);
  return seen;
}

// The model read from the fragment's root on one road, or its failure with what it wrote to the
// debugger output.
template <class Model>
std::string ReadOnRoad(std::u16string_view xml, bool tree) {
  // Both roads start from this one parsed element. It is declared first and so destroyed last,
  // which keeps it alive while the tree view reads it and while the model is described.
  const ComPtr<IXMLDOMElement> element = ParseElement(xml);
  Tables owner;
  // The capture has to be in place before the constructor runs, since a number without a free slot
  // writes its text to the debugger output while the model is being built.
  DebugOutputCapture debug;
  try {
    // The two constructors differ only in their first argument: a TreeElement over the parsed
    // tree, or the element object itself. The model is never entered in the owner's tables.
    const std::unique_ptr<Model> model =
        tree ? std::make_unique<Model>(TreeElement(XmlElementView::Of(element.get())), &owner)
             : std::make_unique<Model>(element.get(), &owner);
    return Described(*model, owner);
  } catch (const LoadFailure&) {
    // The failure is told by the first debugger record. With no record the text after the colon is
    // empty, so a road that fails silently differs from one that reports.
    return "load failure: " + (debug.Records().empty() ? std::string() : Ascii(debug.Records().front()));
  } catch (const ComError& error) {
    // Only the error code is compared for a reading error, not what may have been written to the
    // debugger output.
    return "error " + std::to_string(error.Error());
  }
}

template <class Model>
void ExpectBothRoadsAlike(std::u16string_view xml) {
  SCOPED_TRACE(Ascii(xml));
  // The element objects give the reference and the tree is measured against it. This shows that
  // the roads agree, not that the values are right; a mistake common to both passes.
  const std::string dom = ReadOnRoad<Model>(xml, false);
  EXPECT_EQ(ReadOnRoad<Model>(xml, true), dom);
}

TEST(RowAndColumnRoads, RowsReadAlikeOnBothRoads) {
  // The fragments go from bare and numberless rows through odd numbers and flags to children,
  // links, object members and failures. L='2147483648' is 2^31, one more than a 32-bit LONG holds,
  // so the roads must also agree on values out of range.
  const char16_t* rows[] = {
      u"<R N='5'/>",
      u"<R/>",
      u"<R N='40'/>",  // no slot
      u"<R N=' +7x' L='2' DE='-3' D='Date' DV='' M='' EM=''/>",
      u"<R N='1' D='Calc' DV='3' L='2' AE='0' V='0' S='1' SP='1' CS='1' DE='4' M='SUM(R0:2)' EM='##'/>",
      u"<R N='0' E='0' AE='x' V=' 1' S='true' SP='0' CS='01'/>",
      u"<R N='0' E='1' D='7' L='2147483648' DE='99999999999'/>",
      u"<R N='0' D='numeric' M='caf\u00e9 &amp; &lt;x&gt;'/>",
      // Children: the first of each name, the label's first text and its first FI only.
      u"<R N='1'><CD T='doubleline'/><L>Total<FI I='1'/><FI B='1'/>more</L><FI FC='255'/><FI BC='1'/></R>",
      u"<R N='1'><L><!--c--><FI TF='A'/><![CDATA[in cdata]]>text</L><L>second label<FI U='1'/></L></R>",
      u"<R N='1'><X><L>nested, not the label</L><FI BC='3'/></X><L/></R>",
      u"<R N='1'>text of the row<L><X><FI B='1'/>deeper text</X></L></R>",
      u"<R N='1'><FI BC='1'>text of the format<FI B='1'/></FI><CD>text of the painter</CD><L>label</L></R>",
      u"<R N='1' E='0'><L>locked</L></R>",
      u"<R N='1' E='0'><FI BC='7'/></R>",
      // Links at any depth, in document order, the label's and nested ones too.
      u"<R N='0'><HL T='Sheet2'/><L>Label<HL T='InLabel' L='L'/></L><X><Y><HL L='Notes'/></Y></X>"
      u"<HL T='T' L='Text'><HL T='inner'/></HL></R>",
      u"<R N='0' O='Asset' M0='a' M1='' M2='c' C0='*' C7='2,4' C24='z' C25='9' C3=''><L>x</L></R>",
      u"<R N='0' O='' M0='a' C0='*'/>",
      // Failures after the number: a bad painter, after the label was read.
      u"<R N='0'><L>x</L><CD A='1e99'/></R>",
      u"<R N='0'><CD A='1e99'/><HL T='x'/></R>",
  };
  // Each reading gets a fresh set of tables, so the repeated numbers 0 and 1 never clash with an
  // earlier case.
  for (const char16_t* xml : rows) ExpectBothRoadsAlike<Row>(xml);
}

TEST(RowAndColumnRoads, ColumnsReadAlikeOnBothRoads) {
  // N='12' is the first number past the twelve slots. The label with W='10' breaks into three
  // lines, so wrapping and the header line count are compared too, and the CI nested in X tests
  // that both roads treat deeper items alike.
  const char16_t* columns[] = {
      u"<C N='2'/>",
      u"<C/>",
      u"<C N='12'/>",  // no slot
      u"<C N=' 3.9' D='Date' A='' W='x'/>",
      u"<C N='1' D='Numeric' DV='0' E='1' AE='0' DE='2' M='R1*2' EM='#.##' A='RightCenter' W='10'>"
      u"<L>Total amount due this year<FI I='1'/></L><FI FC='255'/><CD T='doubleline'/></C>",
      u"<C N='0' E='0' AE='01' DE='-1' A='4' D='enum'/>",
      u"<C N='0' E='x' A='99' D='99'/>",
      u"<C N='0' D='Enum'><CI V='1'>One</CI><X><CI V='9'>nested</CI></X><CI V='2'><![CDATA[Two]]></CI></C>",
      u"<C N='0' O='Asset' M0='a' M1='b' M2=''/>",
      u"<C N='0'><L>One&#10;line feed</L></C>",
      u"<C N='0'><CD UL='red'/></C>",
  };
  for (const char16_t* xml : columns) ExpectBothRoadsAlike<Column>(xml);
}

}  // namespace
