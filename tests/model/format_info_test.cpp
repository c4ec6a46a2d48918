/*
 * Tests how a format of seven text members is read from XML, put on a real grid and shared between
 * cells. A member comes from an attribute or, failing that, from a child element, and an empty
 * member puts nothing on the grid. The grid tests hold one control twice: as the interface the
 * formats write through, and as the object that counts calls and makes chosen ones fail. The puts
 * go out in a fixed order starting with the font name, so a failure leaves the earlier members on
 * the grid. The last test needs no grid and checks when a shared format becomes a holder's own.
 */
#include "model/format_info.h"

#include <gtest/gtest.h>

#include "hosted/grid/grid_control.h"
#include "model/key_constants.h"
#include "platform/com/com_error.h"
#include "support/xml_fragment.h"

namespace {

struct ChildCase {
  const char16_t* fi;
  const char16_t* expectedBC;
};

TEST(GetValueOrChild, AttributeThenFirstDirectChildOfExactName) {
  // An empty attribute counts as missing, so BC='' falls through to the child. Names must match in
  // case, and comments, text and other elements before the child are passed over.
  const ChildCase cases[] = {
      {u"<FI BC='255'><BC>16777215</BC></FI>", u"255"},
      {u"<FI BC=''><BC>16777215</BC></FI>", u"16777215"},
      {u"<FI><BC>1</BC><BC>2</BC></FI>", u"1"},
      {u"<FI><!-- note --><TF>x</TF>text<BC>7</BC></FI>", u"7"},
      {u"<FI><bc>1</bc></FI>", u""},
      {u"<FI bc='1'/>", u""},
      {u"<FI><X><BC>1</BC></X></FI>", u""},  // grandchildren are not searched
      {u"<FI/>", u""},
  };
  for (const ChildCase& c : cases) {
    SCOPED_TRACE(Ascii(c.fi));
    EXPECT_EQ(GetValueOrChild(ParseElement(c.fi).get(), Keys().fmtBC).str(), c.expectedBC);
  }
}

TEST(GetValueOrChild, TakesTheWholeTextOfTheChild) {
  // Text inside nested elements counts too: "Courier" from the inner element and " New" beside it
  // are joined, although a nested element is not found by its own name.
  auto fi = ParseElement(u"<FI><TF><b>Courier</b> New</TF></FI>");
  EXPECT_EQ(GetValueOrChild(fi.get(), Keys().fmtTF).str(), u"Courier New");
}

TEST(FormatInfo, ReadsTheSevenMembersFromAttributesOrChildren) {
  // The parsed element is released at the end of this statement, so the members must hold their
  // own texts by then. BC and B come from children, the other five from attributes.
  FormatInfo f(ParseElement(u"<FI TF='Arial' TS='9.5' FC='255' I='1' U='0'><BC>13434879</BC><B>1</B></FI>").get());
  EXPECT_EQ(f.TF.str(), u"Arial");
  EXPECT_EQ(f.TS.str(), u"9.5");
  EXPECT_EQ(f.BC.str(), u"13434879");
  EXPECT_EQ(f.FC.str(), u"255");
  EXPECT_EQ(f.I.str(), u"1");
  EXPECT_EQ(f.B.str(), u"1");
  EXPECT_EQ(f.U.str(), u"0");
  FormatInfo copy(f);
  EXPECT_EQ(copy.BC.str(), u"13434879");
  EXPECT_EQ(copy.U.str(), u"0");
}

// A real grid of 5 x 5 cells (one fixed row and column) that the formats are applied to.
class FormatApply : public testing::Test {
 protected:
  void SetUp() override {
    ASSERT_EQ(GridControl::CreateInstance(nullptr, IGridControl::iid, grid_.put_void()), S_OK);
    grid_->PutGridRowCount(5);
    grid_->PutGridColumnCount(5);
    // The same control seen as its class, which gives access to the call counts and the injected
    // failures.
    object_ = GridControl::FromUnknown(grid_.get());
  }

  variant_t Setting(LONG setting, LONG row, LONG col) {
    return grid_->GetGridCellProperty(setting, variant_t(row), variant_t(col));
  }

  // True when every setting a format can put still reads as on a fresh grid.
  bool Untouched(LONG row, LONG col) {
    // A control created here and never written to supplies the defaults, so none of them has to be
    // spelled out.
    ComPtr<IGridControl> fresh;
    GridControl::CreateInstance(nullptr, IGridControl::iid, fresh.put_void());
    // Back and fore colour, font name and size, then bold, italic and underline.
    for (LONG setting : {6, 7, 11, 12, 13, 14, 15}) {
      variant_t mine = Setting(setting, row, col);
      variant_t clean = fresh->GetGridCellProperty(setting, variant_t(1), variant_t(1));
      // The type is compared along with the text, since two VARIANTs of different types can read
      // alike.
      if (mine.vt != clean.vt || mine.ToBstr() != clean.ToBstr()) return false;
    }
    return true;
  }

  // Counts writes to cells; the grid-wide font and colours go through other methods.
  long Puts() { return object_->CallCount("PutGridCellProperty"); }
  IGridControl& Grid() { return *grid_.get(); }

  ComPtr<IGridControl> grid_;
  ComPtr<GridControl> object_;
};

// The arguments are font name, size, back colour, fore colour, italic, bold and underline. Italic
// stands before bold, which is easy to swap.
const FormatInfo kFull(u"Verdana", u"9.5", u"13434879", u"255", u"1", u"0", u"true");

TEST_F(FormatApply, PutsEveryMemberWithItsSettingAndType) {
  kFull.ApplyToCell(Grid(), 2, 3);
  variant_t v = Setting(11, 2, 3);
  EXPECT_EQ(v.vt, VT_BSTR);
  EXPECT_EQ(v.ToBstr().str(), u"Verdana");
  v = Setting(12, 2, 3);
  EXPECT_EQ(v.vt, VT_R4);
  // 9.5 has an exact float value, so plain equality is right here.
  EXPECT_EQ(v.fltVal, 9.5f);
  v = Setting(6, 2, 3);
  EXPECT_EQ(v.vt, VT_I4);
  EXPECT_EQ(v.lVal, 13434879);
  v = Setting(7, 2, 3);
  EXPECT_EQ(v.vt, VT_I4);
  EXPECT_EQ(v.lVal, 255);
  v = Setting(14, 2, 3);  // italic "1"
  EXPECT_EQ(v.vt, VT_BOOL);
  EXPECT_EQ(v.boolVal, VARIANT_TRUE);
  v = Setting(13, 2, 3);  // bold "0"
  EXPECT_EQ(v.vt, VT_BOOL);
  EXPECT_EQ(v.boolVal, VARIANT_FALSE);
  v = Setting(15, 2, 3);  // underline "true" is not "1"
  EXPECT_EQ(v.vt, VT_BOOL);
  EXPECT_EQ(v.boolVal, VARIANT_FALSE);
  // One put for each member, with the false ones included: "0" is written and is not the same as
  // an empty member.
  EXPECT_EQ(Puts(), 7);
  EXPECT_TRUE(Untouched(2, 2));
  EXPECT_TRUE(Untouched(3, 3));
}

TEST_F(FormatApply, RowsColumnsAndRectanglesLeaveTheHeadersAlone) {
  const FormatInfo back(u"", u"", u"255", u"", u"", u"", u"");
  // With one member set, the back colour alone tells whether a cell was reached.
  back.ApplyToRow(Grid(), 2);
  back.ApplyToColumn(Grid(), 3);
  // The bounds are first row, first column, last row, last column, both ends included: this paints
  // columns 1 and 2 of row 4.
  back.ApplyToCells(Grid(), 4, 1, 4, 2);
  for (LONG row = 0; row < 5; ++row) {
    for (LONG col = 0; col < 5; ++col) {
      // Row 0 and column 0 are the headers. The painted row and column therefore start at 1, and
      // they cross at cell 2,3.
      const bool painted = (row == 2 && col >= 1) || (col == 3 && row >= 1) || (row == 4 && col <= 2 && col >= 1);
      SCOPED_TRACE(testing::Message() << "cell " << row << "," << col);
      if (painted) {
        EXPECT_EQ(Setting(6, row, col).lVal, 255);
      } else {
        EXPECT_TRUE(Untouched(row, col));
      }
    }
  }
}

TEST_F(FormatApply, EmptyMembersPutNothing) {
  const FormatInfo empty(u"", u"", u"", u"", u"", u"", u"");
  empty.ApplyToCell(Grid(), 1, 1);
  empty.ApplyToRow(Grid(), 1);
  empty.ApplyToColumn(Grid(), 1);
  empty.ApplyToCells(Grid(), 1, 1, 4, 4);
  // Taken after the four cell calls, for which just the number of puts must be zero. ApplyToGrid
  // with an empty format must not call the grid at all.
  const long before = object_->CallCount();
  empty.ApplyToGrid(Grid());
  EXPECT_EQ(Puts(), 0);
  EXPECT_EQ(object_->CallCount(), before);

  const FormatInfo italicOnly(u"", u"", u"", u"", u"1", u"", u"");
  italicOnly.ApplyToCell(Grid(), 1, 1);
  EXPECT_EQ(Puts(), 1);
  EXPECT_EQ(Setting(14, 1, 1).boolVal, VARIANT_TRUE);
}

TEST_F(FormatApply, MembersGoInOrderAndAFailureStopsTheRest) {
  // The nth put fails: exactly the members before it are on the grid.
  const FormatInfo all(u"Tahoma", u"9.5", u"13434879", u"255", u"1", u"1", u"1");
  const LONG settingsInOrder[] = {11, 12, 6, 7, 14, 13, 15};
  for (int nth = 1; nth <= 7; ++nth) {
    SCOPED_TRACE(testing::Message() << "failing put " << nth);
    // Removes what the round before left behind; otherwise its members would count as applied in
    // this one.
    grid_->GridClear();
    object_->FailCall("PutGridCellProperty", E_UNEXPECTED, nth);
    try {
      all.ApplyToCell(Grid(), 1, 1);
      ADD_FAILURE() << "no error";
    } catch (const ComError& e) {
      EXPECT_EQ(e.Error(), E_UNEXPECTED);
    }
    // The readings below go to the same control, so the fault is lifted first.
    object_->ClearFaults();
    ComPtr<IGridControl> fresh;
    GridControl::CreateInstance(nullptr, IGridControl::iid, fresh.put_void());
    for (int k = 0; k < 7; ++k) {
      variant_t now = Setting(settingsInOrder[k], 1, 1);
      variant_t clean = fresh->GetGridCellProperty(settingsInOrder[k], variant_t(1), variant_t(1));
      const bool applied = !(now.vt == clean.vt && now.ToBstr() == clean.ToBstr());
      // When the third put fails, members 0 and 1, the font name and size, are on the grid and the
      // back colour and those after it are not.
      EXPECT_EQ(applied, k < nth - 1) << "member " << k;
    }
  }
}

TEST_F(FormatApply, NonNumericSizeRaisesAfterTheFontName) {
  // The size is converted when its turn comes and not beforehand, so the font name is already on
  // the grid when "large" raises the error.
  const FormatInfo bad(u"Verdana", u"large", u"255", u"255", u"1", u"1", u"1");
  EXPECT_THROW(bad.ApplyToCell(Grid(), 1, 1), ComError);
  EXPECT_EQ(Setting(11, 1, 1).ToBstr().str(), u"Verdana");
  EXPECT_EQ(Puts(), 1);
  const FormatInfo badColour(u"", u"", u"red", u"", u"", u"", u"");
  EXPECT_THROW(badColour.ApplyToRow(Grid(), 1), ComError);
}

TEST_F(FormatApply, ApplyToRowOnAGridWithoutDataColumnsHandsOnTheBounds) {
  // Leaves nothing but the fixed column, so the range for the row runs from column 1 to column 0.
  grid_->PutGridColumnCount(1);
  const FormatInfo back(u"", u"", u"255", u"", u"", u"", u"");
  EXPECT_NO_THROW(back.ApplyToRow(Grid(), 1));  // col2 below col1: the grid does nothing
  EXPECT_EQ(Puts(), 1);
}

TEST_F(FormatApply, GridWideFontAndColours) {
  // Underline is the empty member here, so its put must not happen, while italic "0" is put as 0.
  const FormatInfo whole(u"Tahoma", u"10", u"16777215", u"255", u"0", u"1", u"");
  whole.ApplyToGrid(Grid());
  EXPECT_EQ(grid_->GetGridFontName().str(), u"Tahoma");
  EXPECT_EQ(grid_->GetGridFontSize(), 10.0f);
  EXPECT_EQ(grid_->GetGridBackColor(), 0xFFFFFF);
  EXPECT_EQ(grid_->GetGridForeColor(), 0x0000FF);
  EXPECT_EQ(grid_->GetGridFontItalic(), 0);
  EXPECT_EQ(grid_->GetGridFontBold(), 1);  // 1, not -1
  EXPECT_EQ(object_->CallCount("PutGridFontUnderline"), 0);

  // Order: the third grid call (the back colour) fails, so the fore colour is never put.
  ComPtr<IGridControl> other;
  GridControl::CreateInstance(nullptr, IGridControl::iid, other.put_void());
  ComPtr<GridControl> otherObject = GridControl::FromUnknown(other.get());
  // Counted without a method name: the font name and the size pass, and the third call fails.
  otherObject->FailCall("", E_UNEXPECTED, 3);
  EXPECT_THROW(whole.ApplyToGrid(*other.get()), ComError);
  EXPECT_EQ(otherObject->CallCount("PutGridFontSize"), 1);
  EXPECT_EQ(otherObject->CallCount("PutGridForeColor"), 0);
  EXPECT_EQ(otherObject->CallCount("PutGridFontBold"), 0);

  // As with a cell, the font name stays on the grid when the size after it cannot be read.
  const FormatInfo badSize(u"Courier", u"x", u"", u"", u"", u"", u"");
  EXPECT_THROW(badSize.ApplyToGrid(Grid()), ComError);
  EXPECT_EQ(grid_->GetGridFontName().str(), u"Courier");
}

TEST(CellFormat, ASharedFormatIsCopiedBeforeAnyoneCanChangeIt) {
  // Declared before the two holders, so it is destroyed after them.
  const FormatInfo lasting(u"", u"", u"255", u"", u"", u"", u"");
  CellFormat first;
  CellFormat second;
  first.Share(lasting);
  // Copied while the first holder still shares, so both refer to the same lasting format until
  // get() is called.
  second = first;
  ASSERT_TRUE(first);
  FormatInfo* own = first.get();
  ASSERT_NE(own, &lasting);
  // Writes through the pointer reach the holder's own copy; the lasting format and the second
  // holder must keep 255.
  own->BC = bstr_t(u"1");
  EXPECT_EQ(first.get(), own) << "made its own once";
  EXPECT_EQ(lasting.BC, u"255");
  ASSERT_NE(second.get(), &lasting);
  EXPECT_EQ(second.get()->BC, u"255");

  // An own format is copied, none empties the holder, and a shared one replaces an own one.
  second = first;
  EXPECT_NE(second.get(), first.get());
  EXPECT_EQ(second.get()->BC, u"1");
  second = CellFormat();
  EXPECT_FALSE(second);
  EXPECT_EQ(second.get(), nullptr);
  first.Share(lasting);
  EXPECT_EQ(first.get()->BC, u"255");
}

}  // namespace
