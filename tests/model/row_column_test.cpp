/*
 * Builds rows and columns from small XML fragments and checks the values they hold, the failures
 * they raise and the marks they leave on the workpaper that owns them. A fragment passes through
 * AddColumn or AddRow of TestWorkpaper, which parses it, constructs the object against the
 * workpaper and only then enters it at its number. The table must have its size before this,
 * because the constructors look for a free slot in it. Lookups by grid position work only after
 * PlaceAtGridPositions. Outline flag and header line count belong to the workpaper, so tests that
 * need them untouched start with a new one.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "model/column.h"
#include "model/key_constants.h"
#include "model/label_wrap.h"
#include "model/load_failure.h"
#include "model/row.h"
#include "model/workpaper.h"
#include "platform/com/com_error.h"
#include "support/capture.h"
#include "support/xml_fragment.h"

namespace {

// The model state as the loader leaves it before it reads rows and columns: tables of a fixed
// size, and the objects entered at their numbers as they are built.
class TestWorkpaper : public Workpaper {
 public:
  // The default of twelve slots admits the numbers 0 to 11; the tests rely on 11 being the last
  // valid number and 12 the first bad one.
  explicit TestWorkpaper(size_t slots = 12) {
    rowsByNumber_.resize(slots);
    columnsByNumber_.resize(slots);
  }
  void SetDefaultAlignment(LONG alignment) { defaultDataAlignment_ = alignment; }
  // The tables by grid position as the loader fills them: every slot -1 but those entered.
  void PlaceAtGridPositions() {
    // The position tables are as long as the number tables. The writes below are unchecked, so the
    // slot count must leave room for the header positions: with 4 slots the highest grid position
    // is 3.
    rowNumbersByGridRow_.assign(rowsByNumber_.size(), -1);
    columnNumbersByGridCol_.assign(columnsByNumber_.size(), -1);
    LONG nextGridRow = numColHeaders_;
    // Rows are packed: each one present takes the next grid row after the headers, and empty slots
    // use up none. Columns instead go to the grid column they computed from their own number, so
    // gaps between them remain.
    for (const auto& row : rowsByNumber_) {
      if (row) rowNumbersByGridRow_[nextGridRow++] = row->GetNumber();
    }
    for (const auto& column : columnsByNumber_) {
      if (column) columnNumbersByGridCol_[column->GetGridCol()] = column->GetNumber();
    }
  }

  Column& AddColumn(std::u16string_view xml) {
    auto column = std::make_unique<Column>(ParseElement(xml).get(), this);
    // The reference is taken before the pointer is moved into the table. It stays valid because
    // the table owns the object through a pointer and the object itself does not move.
    Column& entered = *column;
    // The slot is filled only after the constructor has succeeded, so a constructor that throws
    // leaves the number free.
    columnsByNumber_.at(column->GetNumber()) = std::move(column);
    return entered;
  }
  Row& AddRow(std::u16string_view xml) {
    auto row = std::make_unique<Row>(ParseElement(xml).get(), this);
    Row& entered = *row;
    rowsByNumber_.at(row->GetNumber()) = std::move(row);
    return entered;
  }
};

std::u16string Str(const bstr_t& text) { return text.str(); }

// --- Columns ---

TEST(Column, DefaultsOfABareElement) {
  // Decimals default to 0 for a column, but to -1 for a row. An absent text attribute reads as an
  // empty text, while an absent FI or CD child gives a null pointer.
  TestWorkpaper wp;
  wp.SetDefaultAlignment(kAlignRightCenter);
  const Column& c = wp.AddColumn(u"<C N='2'/>");
  EXPECT_EQ(c.GetNumber(), 2);
  EXPECT_EQ(c.GetGridCol(), 3);  // after the one row header column
  EXPECT_EQ(c.GetType(), kTypeNone);
  EXPECT_EQ(c.GetAlignment(), kAlignRightCenter);  // the control's default data alignment
  EXPECT_EQ(c.GetDecimals(), 0);
  EXPECT_EQ(c.IsLocked(), 0);
  EXPECT_EQ(c.ExportFlag(), 1);
  EXPECT_EQ(Str(c.GetFormula()), u"");
  EXPECT_EQ(Str(c.GetDefaultValue()), u"");
  EXPECT_EQ(Str(c.GetLabel()), u"");
  EXPECT_EQ(Str(c.GetEditMask()), u"");
  EXPECT_EQ(Str(c.GetComboList()), u"");
  EXPECT_EQ(c.GetFormat(), nullptr);
  EXPECT_EQ(c.GetLabelFormat(), nullptr);
  EXPECT_EQ(c.GetPainter(), nullptr);
  EXPECT_TRUE(c.GetObjectName().empty());
  EXPECT_TRUE(c.GetMemberValues().empty());
}

TEST(Column, ReadsItsAttributesAndChildren) {
  TestWorkpaper wp;
  const Column& c = wp.AddColumn(
      u"<C N='1' D='Numeric' DV='5' AE='0' DE='2' M='ROW(1)' EM='999' A='LeftTop' O='Obj' M0='x'>"
      u"<L>Amount<FI B='1'/></L><FI BC='255'/><CD T='line' UL='255'/></C>");
  EXPECT_EQ(c.GetType(), kTypeNumeric);
  EXPECT_EQ(Str(c.GetDefaultValue()), u"5");
  EXPECT_EQ(c.ExportFlag(), 0);
  EXPECT_EQ(c.GetDecimals(), 2);
  EXPECT_EQ(Str(c.GetFormula()), u"ROW(1)");
  EXPECT_EQ(Str(c.GetEditMask()), u"999");
  EXPECT_EQ(c.GetAlignment(), kAlignLeftTop);
  EXPECT_EQ(Str(c.GetLabel()), u"Amount");
  ASSERT_NE(c.GetLabelFormat(), nullptr);
  EXPECT_EQ(Str(c.GetLabelFormat()->B), u"1");
  ASSERT_NE(c.GetFormat(), nullptr);
  EXPECT_EQ(Str(c.GetFormat()->BC), u"255");
  ASSERT_NE(c.GetPainter(), nullptr);
  EXPECT_TRUE(c.GetPainter()->IsMarkerOn(kMarkerUL));
  EXPECT_EQ(Str(c.GetObjectName()), u"Obj");
  EXPECT_EQ(c.GetMemberValues(), std::vector<bstr_t>{bstr_t(u"x")});
}

// A date column is centred only when its alignment would otherwise be general, whether from the A
// attribute or the control's default; RightCenter or a LeftTop default stays. Likewise the date
// mask only fills in for an absent EM. D='4' means the same as 'Date', but 'date' does not, as
// names are matched with their case.
TEST(Column, DateTypeGivesEditMaskAndCentredAlignment) {
  struct Case {
    const char16_t* xml;
    LONG defaultAlignment;
    const char16_t* mask;
    LONG alignment;
  } cases[] = {
      {u"<C N='0' D='Date'/>", kAlignGeneral, u"90/90/0000", kAlignCenterCenter},
      {u"<C N='0' D='Date' A='RightCenter'/>", kAlignGeneral, u"90/90/0000", kAlignRightCenter},
      {u"<C N='0' D='Date' A='General'/>", kAlignGeneral, u"90/90/0000", kAlignCenterCenter},
      {u"<C N='0' D='Date' A='12'/>", kAlignGeneral, u"90/90/0000", kAlignCenterCenter},
      {u"<C N='0' D='Date' EM='00-00'/>", kAlignGeneral, u"00-00", kAlignCenterCenter},
      {u"<C N='0' D='Date'/>", kAlignLeftTop, u"90/90/0000", kAlignLeftTop},
      {u"<C N='0' D='4'/>", kAlignGeneral, u"90/90/0000", kAlignCenterCenter},
      {u"<C N='0' D='date'/>", kAlignGeneral, u"", kAlignGeneral},
      {u"<C N='0' D='Text'/>", kAlignGeneral, u"", kAlignGeneral},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(Ascii(c.xml));
    TestWorkpaper wp;
    wp.SetDefaultAlignment(c.defaultAlignment);
    const Column& column = wp.AddColumn(c.xml);
    EXPECT_EQ(Str(column.GetEditMask()), c.mask);
    EXPECT_EQ(column.GetAlignment(), c.alignment);
  }
  TestWorkpaper wp;
  EXPECT_EQ(Str(wp.AddRow(u"<R N='0' D='Date'/>").GetEditMask()), u"90/90/0000");
}

// Only E="0" locks; a locked row or column without FI gets the read-only back colour.
TEST(RowAndColumn, LockedDefaultFormat) {
  struct Case {
    const char16_t* attributes;
    const char16_t* children;
    BYTE locked;
    const char16_t* backColour;  // null: no format
  } cases[] = {
      {u"E='0'", u"", 1, u"13434879"},
      {u"E='0'", u"<FI BC='255'/>", 1, u"255"},
      {u"E='0'", u"<L>Locked</L>", 1, u"13434879"},
      {u"E='1'", u"", 0, nullptr},
      {u"E='false'", u"", 0, nullptr},
      {u"E='no'", u"", 0, nullptr},
      {u"E=''", u"", 0, nullptr},
      {u"", u"<FI TF='Arial'/>", 0, u""},
  };
  for (const auto& c : cases) {
    // The rule is the same for rows and columns, so each case runs with both tags.
    for (const char16_t* tag : {u"C", u"R"}) {
      const std::u16string xml =
          std::u16string(u"<") + tag + u" N='0' " + c.attributes + u">" + c.children + u"</" + tag + u">";
      SCOPED_TRACE(Ascii(xml));
      TestWorkpaper wp;
      // This pointer refers to a format owned by the row or column inside wp, so it is good only
      // until the end of this pass of the loop.
      const FormatInfo* format;
      BYTE locked;
      if (tag[0] == u'C') {
        const Column& column = wp.AddColumn(xml);
        format = column.GetFormat();
        locked = column.IsLocked();
      } else {
        const Row& row = wp.AddRow(xml);
        format = row.GetFormat();
        locked = row.IsLocked();
      }
      EXPECT_EQ(locked, c.locked);
      if (!c.backColour) {
        EXPECT_EQ(format, nullptr);
        continue;
      }
      ASSERT_NE(format, nullptr);
      EXPECT_EQ(Str(format->BC), c.backColour);
      // Without children the format was made up for the lock, and then only its back colour is
      // set. A label alone does not stop this default, but an FI does, even one with another
      // colour.
      if (c.children[0] == 0) {
        for (const bstr_t* other : {&format->TF, &format->TS, &format->FC, &format->I, &format->B, &format->U}) {
          EXPECT_TRUE(other->empty());
        }
      }
    }
  }
}

// Each item becomes "#value;text" and items are joined with "|". The text includes that of nested
// elements, as in "Two big", but a CI inside another child such as L is not an item. Without
// items, or with a type other than Enum, the list is empty.
TEST(Column, EnumItemsBecomeTheComboList) {
  TestWorkpaper wp;
  const Column& e = wp.AddColumn(
      u"<C N='0' D='Enum'><CI V='1'>One</CI><CI V='2'>Two <b>big</b></CI><L><CI V='9'>no</CI></L>"
      u"<CI V='3'>Three</CI></C>");
  EXPECT_EQ(Str(e.GetComboList()), u"#1;One|#2;Two big|#3;Three");
  EXPECT_EQ(Str(wp.AddColumn(u"<C N='1' D='Enum'/>").GetComboList()), u"");
  EXPECT_EQ(Str(wp.AddColumn(u"<C N='2' D='Text'><CI V='1'>One</CI></C>").GetComboList()), u"");
}

// Members are read from M0 upwards and the first empty one ends the list, so M2='c' is not reached
// after M1=''. Without an O attribute none are read.
TEST(Column, MemberValuesOnlyWithAnObjectName) {
  TestWorkpaper wp;
  EXPECT_EQ(wp.AddColumn(u"<C N='0' O='Obj' M0='a' M1='' M2='c'/>").GetMemberValues(),
            std::vector<bstr_t>{bstr_t(u"a")});
  EXPECT_TRUE(wp.AddColumn(u"<C N='1' M0='a'/>").GetMemberValues().empty());
}

// --- Numbers and their slots ---

TEST(RowAndColumn, NumbersWithoutAFreeSlotFailTheLoad) {
  // Absent or empty (-1), negative, beyond count + 10 slots, saturated, and non-numeric (0, taken).
  const char16_t* badNumbers[] = {u"", u"N=''", u"N='-1'", u"N='12'", u"N='99999999999'", u"N='x'"};
  for (const char16_t* n : badNumbers) {
    SCOPED_TRACE(Ascii(n));
    TestWorkpaper wp;
    // Number 0 is taken first so that N='x', which reads as 0, fails as a duplicate.
    wp.AddColumn(u"<C N='0'/>");
    wp.AddRow(u"<R N='0'/>");
    // Capturing starts after the two valid objects are in, so the records hold just the two
    // failures.
    DebugOutputCapture debug;
    EXPECT_THROW(wp.AddColumn(std::u16string(u"<C ") + n + u"/>"), LoadFailure);
    EXPECT_THROW(wp.AddRow(std::u16string(u"<R ") + n + u"/>"), LoadFailure);
    ASSERT_EQ(debug.Records().size(), 2u);
    EXPECT_EQ(debug.Records()[0], u"Column number is not unique.");
    EXPECT_EQ(debug.Records()[1], u"Row number is not unique.");
    // The last slot is still free, which shows that a number too large, such as 12 or 99999999999,
    // is refused and not moved down to the end of the table.
    EXPECT_TRUE(wp.IsFreeColumnNumber(11));
  }
}

TEST(RowAndColumn, DuplicateNumbersFailWithTheirTexts) {
  TestWorkpaper wp;
  wp.AddColumn(u"<C N='3'/>");
  wp.AddRow(u"<R N='3'/>");
  DebugOutputCapture debug;
  // Caught by hand and not with EXPECT_THROW, since the exception's own message is checked too.
  try {
    wp.AddColumn(u"<C N='3'><L>second</L></C>");
    ADD_FAILURE() << "no failure";
  } catch (const LoadFailure& failure) {
    EXPECT_TRUE(failure.Message().empty());  // already on the debugger output
  }
  EXPECT_THROW(wp.AddRow(u"<R N='3'/>"), LoadFailure);
  EXPECT_EQ(debug.Records(),
            (std::vector<std::u16string>{u"Column number is not unique.", u"Row number is not unique."}));
  // The second element carried a label, so an empty label here proves that the first column was
  // neither replaced nor changed.
  EXPECT_EQ(wp.ColumnByNumber(3)->GetLabel().str(), u"");  // the first one stays as it was
}

TEST(RowAndColumn, NumbersReadAsTheirLeadingDigits) {
  TestWorkpaper wp;
  // Reading skips leading blanks, takes an optional sign and stops at the first character that is
  // no digit: "2abc" gives 2 and "+7.9" gives 7.
  EXPECT_EQ(wp.AddColumn(u"<C N='2abc'/>").GetNumber(), 2);
  EXPECT_EQ(wp.AddColumn(u"<C N=' 4'/>").GetNumber(), 4);
  EXPECT_EQ(wp.AddColumn(u"<C N='11'/>").GetNumber(), 11);  // the last slot of count + 10
  EXPECT_EQ(wp.AddRow(u"<R N='+7.9'/>").GetNumber(), 7);
  // A DE without digits gives 0, unlike an absent DE, which leaves a row at -1.
  EXPECT_EQ(wp.AddRow(u"<R N='1' DE='abc' L='x2'/>").GetDecimals(), 0);  // given, but no digits
  EXPECT_EQ(wp.RowByNumber(1)->GetLevel(), 0);
}

// --- Rows ---

TEST(Row, DefaultsOfABareElement) {
  TestWorkpaper wp;
  const Row& r = wp.AddRow(u"<R N='5'/>");
  EXPECT_EQ(r.GetNumber(), 5);
  // A row does not know its grid row after reading; it stays -1 until SetGridRow is called. A
  // column has its grid column at once.
  EXPECT_EQ(r.GetGridRow(), -1);
  EXPECT_EQ(r.GetDecimals(), -1);
  EXPECT_EQ(r.GetType(), kTypeNone);
  EXPECT_EQ(r.GetLevel(), 0);
  EXPECT_EQ(r.IsVisible(), 1);
  EXPECT_EQ(r.ExportFlag(), 1);
  EXPECT_EQ(r.IsLocked(), 0);
  EXPECT_EQ(r.HasOutlineParent(), 0);
  EXPECT_EQ(r.IsOutlineParent(), 0);
  EXPECT_EQ(r.HoldsTotals(), 0);
  EXPECT_EQ(Str(r.GetFormula()), u"");
  EXPECT_EQ(Str(r.GetLabel()), u"");
  EXPECT_EQ(r.GetPainter(), nullptr);
  EXPECT_EQ(r.GetFormat(), nullptr);
  EXPECT_EQ(r.GetLabelFormat(), nullptr);
  EXPECT_TRUE(r.GetHyperlinks().empty());
  EXPECT_TRUE(r.GetColumnCodes().empty());
  EXPECT_EQ(r.GetOutlineParent(), nullptr);
  EXPECT_FALSE(wp.HasOutline());
}

TEST(Row, ReadsItsAttributesAndChildren) {
  TestWorkpaper wp;
  Row& r = wp.AddRow(
      u"<R N='1' D='Calc' DV='3' L='2' AE='0' V='0' S='1' SP='1' CS='1' DE='4' M='SUM(R0:2)' EM='##'>"
      u"<CD T='doubleline'/><L>Total amount due this year<FI I='1'/></L><FI FC='255'/></R>");
  EXPECT_EQ(r.GetType(), kTypeCalc);
  EXPECT_EQ(Str(r.GetDefaultValue()), u"3");
  EXPECT_EQ(r.GetLevel(), 2);
  EXPECT_EQ(r.ExportFlag(), 0);
  EXPECT_EQ(r.IsVisible(), 0);
  EXPECT_EQ(r.HasOutlineParent(), 1);
  EXPECT_EQ(r.IsOutlineParent(), 1);
  EXPECT_EQ(r.HoldsTotals(), 1);
  EXPECT_EQ(r.GetDecimals(), 4);
  EXPECT_EQ(Str(r.GetFormula()), u"SUM(R0:2)");
  EXPECT_EQ(Str(r.GetEditMask()), u"##");
  EXPECT_EQ(Str(r.GetLabel()), u"Total amount due this year");  // row labels are not wrapped
  ASSERT_NE(r.GetLabelFormat(), nullptr);
  EXPECT_EQ(Str(r.GetLabelFormat()->I), u"1");
  ASSERT_NE(r.GetFormat(), nullptr);
  EXPECT_EQ(Str(r.GetFormat()->FC), u"255");
  EXPECT_NE(r.GetPainter(), nullptr);

  r.SetGridRow(7);
  r.SetVisible(1);
  // Adding another row leaves r valid, because the table owns rows through pointers. The parent is
  // compared by address: the child refers to the very row held by the workpaper.
  Row& parent = wp.AddRow(u"<R N='0'/>");
  r.SetOutlineParent(&parent);
  EXPECT_EQ(r.GetGridRow(), 7);
  EXPECT_EQ(r.IsVisible(), 1);
  EXPECT_EQ(r.GetOutlineParent(), &parent);
}

// Flags that start at 0 (S, SP, CS) turn on only with exactly "1", and those that start at 1 (V,
// AE) turn off only with exactly "0". Even the blank in ' 1' spoils a flag, although numbers
// accept leading blanks.
TEST(Row, FlagsTakeOnlyExactDigits) {
  TestWorkpaper wp;
  const Row& r = wp.AddRow(u"<R N='0' S='yes' SP='true' CS=' 1' V='no' AE='false'/>");
  EXPECT_EQ(r.HasOutlineParent(), 0);
  EXPECT_EQ(r.IsOutlineParent(), 0);
  EXPECT_EQ(r.HoldsTotals(), 0);
  EXPECT_EQ(r.IsVisible(), 1);
  EXPECT_EQ(r.ExportFlag(), 1);
}

// The flag sits on the workpaper and not on the row: a level above zero sets it, and later rows
// with level 0 do not clear it. Negative levels do not count.
TEST(Row, OutlineLevelAboveZeroSetsTheFlagForGood) {
  TestWorkpaper wp;
  wp.AddRow(u"<R N='0' L='-1'/>");
  EXPECT_FALSE(wp.HasOutline());
  wp.AddRow(u"<R N='1' L='2'/>");
  EXPECT_TRUE(wp.HasOutline());
  wp.AddRow(u"<R N='2' L='0'/>");
  EXPECT_TRUE(wp.HasOutline());
}

TEST(Row, ObjectMembersAndColumnCodes) {
  TestWorkpaper wp;
  // The codes behave differently from the members: the empty C3 is just left out and C7 and C24
  // are still read, while the empty M1 ends the member list. C24 is kept but C25 is not.
  const Row& r = wp.AddRow(u"<R N='0' O='Asset' M0='a' M1='' M2='c' C0='*' C7='2,4' C24='z' C25='9' C3=''/>");
  EXPECT_EQ(Str(r.GetObjectName()), u"Asset");
  EXPECT_EQ(r.GetMemberValues(), std::vector<bstr_t>{bstr_t(u"a")});
  EXPECT_EQ(r.GetColumnCodes(), (std::map<LONG, bstr_t>{{0, bstr_t(u"*")}, {7, bstr_t(u"2,4")}, {24, bstr_t(u"z")}}));

  const Row& plain = wp.AddRow(u"<R N='1' M0='a' C0='*' C7='2,4'/>");
  EXPECT_TRUE(plain.GetMemberValues().empty());
  EXPECT_TRUE(plain.GetColumnCodes().empty());
}

// Links are collected at any depth and in document order, so the one inside the label comes
// second. It adds nothing to the label text, which stays "Label".
TEST(Row, ReadsEveryHyperlinkBelowIt) {
  TestWorkpaper wp;
  const Row& r = wp.AddRow(
      u"<R N='0'><HL T='Sheet2'/><L>Label<HL T='InLabel' L='L'/></L><X><Y><HL L='Notes'/></Y></X>"
      u"<HL T='T' L='Text'/></R>");
  EXPECT_EQ(r.GetHyperlinks(), (std::vector<Hyperlink>{{bstr_t(u"Sheet2"), bstr_t(u"Sheet2")},
                                                       {bstr_t(u"L"), bstr_t(u"InLabel")},
                                                       {bstr_t(u"Invalid Link Target: Notes"), bstr_t(u"-1")},
                                                       {bstr_t(u"Text"), bstr_t(u"T")}}));
  EXPECT_EQ(Str(r.GetLabel()), u"Label");
}

// An empty attribute counts as an absent one. Without L the target serves as the text; without T
// the target becomes "-1" and the text tells of the invalid link, with L appended if there is one.
TEST(ReadHyperlink, TargetAndTextForms) {
  struct Case {
    const char16_t* xml;
    const char16_t* text;
    const char16_t* target;
  } cases[] = {
      {u"<HL T='Sheet2'/>", u"Sheet2", u"Sheet2"},
      {u"<HL T='Sheet2' L=''/>", u"Sheet2", u"Sheet2"},
      {u"<HL T='Sheet2' L='Go'/>", u"Go", u"Sheet2"},
      {u"<HL L='Notes'/>", u"Invalid Link Target: Notes", u"-1"},
      {u"<HL T='' L='Notes'/>", u"Invalid Link Target: Notes", u"-1"},
      {u"<HL/>", u"Invalid Link Target: ", u"-1"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(Ascii(c.xml));
    const Hyperlink link = ReadHyperlink(ParseElement(c.xml).get());
    EXPECT_EQ(Str(link.text), c.text);
    EXPECT_EQ(Str(link.target), c.target);
  }
}

// Bad marker text in the CD child raises a ComError and not a LoadFailure, after the number was
// already accepted. Both numbers remain free because nothing was entered in the tables.
TEST(RowAndColumn, ReadingErrorsPassOutOfTheConstructor) {
  TestWorkpaper wp;
  EXPECT_THROW(wp.AddColumn(u"<C N='0'><CD UL='red'/></C>"), ComError);
  EXPECT_THROW(wp.AddRow(u"<R N='0'><L>x</L><CD A='1e99'/></R>"), ComError);
  EXPECT_TRUE(wp.IsFreeColumnNumber(0));
  EXPECT_TRUE(wp.IsFreeRowNumber(0));
}

TEST(RowAndColumn, LookupsByGridPosition) {
  // With 4 slots and one header position, column 0 lands at grid column 1 and column 2 at 3. Row 1
  // is the only row and therefore takes grid row 1.
  TestWorkpaper wp(4);
  const Column& c2 = wp.AddColumn(u"<C N='2'/>");
  const Column& c0 = wp.AddColumn(u"<C N='0'/>");
  const Row& r1 = wp.AddRow(u"<R N='1'/>");
  wp.PlaceAtGridPositions();
  EXPECT_EQ(wp.ColumnAtGridCol(1), &c0);
  EXPECT_EQ(wp.ColumnAtGridCol(3), &c2);
  EXPECT_EQ(wp.RowAtGridRow(1), &r1);
  // These are a negative position, the header at 0, a position 2 that holds no object, the first
  // one past the table at 4, and one far beyond. Each has to give null and not read outside the
  // table.
  for (LONG outside : {-1, 0, 2, 4, 1000}) {
    SCOPED_TRACE(outside);
    EXPECT_EQ(wp.ColumnAtGridCol(outside), nullptr);
    EXPECT_EQ(wp.RowAtGridRow(outside), nullptr);
  }
}

// --- Labels ---

TEST(WrapLabel, BreaksBlanksNearTheWidth) {
  struct Case {
    const char16_t* label;
    LONG width;
    const char16_t* wrapped;
  } cases[] = {
      {u"Total amount due this year", 10, u"Total amount\ndue this\nyear"},
      {u"A B C D E F", 3, u"A B\nC\nD\nE F"},
      {u"Net income before tax", 8, u"Net income\nbefore\ntax"},
      {u"Net income", 5, u"Net\nincome"},
      {u"Net income", 10, u"Net income"},
      {u"Extraordinarily long", 4, u"Extraordinarily\nlong"},  // a long word stays whole
      {u"Unbroken", 3, u"Unbroken"},
      {u"Net income", 0, u"Net income"},
      {u"Net income", -4, u"Net income"},
      {u" A B", 1, u" A\nB"},  // a blank at position 0 never becomes the break
      {u"", 5, u""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(Ascii(c.label));
    EXPECT_EQ(Str(WrapLabel(bstr_t(c.label), c.width)), c.wrapped);
  }
}

TEST(Column, WrappedLabelsRaiseTheHeaderLineCount) {
  TestWorkpaper wp;
  // The label becomes three lines with two line feeds, and the header line count rises to 2, the
  // number of line feeds.
  EXPECT_EQ(Str(wp.AddColumn(u"<C N='0' W='10'><L>Total amount due this year</L></C>").GetLabel()),
            u"Total amount\ndue this\nyear");
  EXPECT_EQ(wp.HeaderLineCount(), 2);
  wp.AddColumn(u"<C N='1'><L>One&#10;line feed</L></C>");  // its own line feed, no wrapping
  EXPECT_EQ(wp.HeaderLineCount(), 2);  // never lowered

  // A new workpaper is needed to see the count for a single line feed, because the first one
  // already stands at 2 and would hide it.
  TestWorkpaper fresh;
  EXPECT_EQ(Str(fresh.AddColumn(u"<C N='0'><L>One&#10;line feed</L></C>").GetLabel()), u"One\nline feed");
  EXPECT_EQ(fresh.HeaderLineCount(), 1);
  fresh.AddRow(u"<R N='0'><L>Row&#10;label&#10;three</L></R>");  // rows do not count
  EXPECT_EQ(fresh.HeaderLineCount(), 1);
}

}  // namespace
