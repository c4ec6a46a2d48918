// VariantChangeType as one table per direction: texts to numbers and flags, numbers and flags to
// text, and numbers between their types.
#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <cstdint>
#include <limits>
#include <random>
#include <string>

#include "platform/com/number_text.h"
#include "platform/com/variant.h"
#include "support/com_testing.h"

namespace {

// Runs variant conversions from tables of source, target type, expected result and value, then
// covers what a table cannot show: null texts, in-place conversion, references, failure and
// locale. This function turns the converted variant into a double, so one expected field serves
// every target type; the integer types here fit a double exactly. A type it does not know gives
// NaN, which equals nothing and so fails the comparison. The last tests change the number locale,
// a setting shared by all conversions, and their fixture puts it back.
double NumberIn(const VARIANT& v) {
  switch (v.vt) {
    case VT_I2:
      return v.iVal;
    case VT_I4:
      return v.lVal;
    case VT_UI1:
      return v.bVal;
    case VT_UI4:
      return v.ulVal;
    case VT_R4:
      return v.fltVal;
    case VT_R8:
      return v.dblVal;
    case VT_BOOL:
      return v.boolVal;
    default:
      return std::numeric_limits<double>::quiet_NaN();
  }
}

// One text, the type asked for and the outcome. Rows that expect a failure carry 0 as a filler
// that is not compared, and flags expect VARIANT_TRUE, which is -1, rather than 1.
struct TextCase {
  std::u16string_view text;
  VARTYPE vt;
  HRESULT result;
  double value;  // when result is S_OK
};

constexpr HRESULT kMismatch = DISP_E_TYPEMISMATCH;
constexpr HRESULT kOverflow = DISP_E_OVERFLOW;

// Range is judged after rounding half to even: "2147483647.5" rounds to 2147483648 and overflows,
// while "-2147483648.5" rounds to -2147483648 and fits. Grouping separators are not checked for
// position, so "1,2,3" is 123, but one needs a digit before it and may not follow the decimal
// separator. A number takes one sign at most, and parentheses count as one, so "(-5)" is refused.
// Too small a number becomes 0 without an error, whereas too large a one overflows.
const TextCase kTextCases[] = {
    // the displayed forms that copy and paste bring back
    {u"1,234.50 ", VT_R8, S_OK, 1234.5},
    {u"(1,234.00)", VT_R8, S_OK, -1234},
    {u"  42\t", VT_I4, S_OK, 42},
    {u"-7", VT_I4, S_OK, -7},
    {u"7-", VT_I4, S_OK, -7},
    {u"+7", VT_R8, S_OK, 7},
    {u"$1,234", VT_R8, S_OK, 1234},
    {u"-$5", VT_R8, S_OK, -5},
    {u"$-5", VT_R8, S_OK, -5},
    {u"5$", VT_R8, S_OK, 5},
    {u"($5.25)", VT_R8, S_OK, -5.25},
    {u"1,2,3", VT_R8, S_OK, 123},
    {u".5", VT_R8, S_OK, 0.5},
    {u"5.", VT_R8, S_OK, 5},
    {u"-0", VT_R8, S_OK, 0},
    {u"0.1", VT_R8, S_OK, 0.1},
    {u"0.1000000000000000055511151231257827021181583404541015625", VT_R8, S_OK, 0.1},
    {u"1e5", VT_R8, S_OK, 1e5},
    {u"1.5E-3", VT_R8, S_OK, 0.0015},
    {u"-2.5e+2", VT_R8, S_OK, -250},
    {u"1e-310", VT_R8, S_OK, 1e-310},
    {u"1e-400", VT_R8, S_OK, 0},
    {u"1e400", VT_R8, kOverflow, 0},
    {u"3.4e38", VT_R4, S_OK, 3.4e38f},
    {u"3.5e38", VT_R4, kOverflow, 0},
    // hexadecimal and octal forms, 32 bits two's complement
    {u"&H1F", VT_I4, S_OK, 31},
    {u"&hff", VT_R8, S_OK, 255},
    {u"&O17", VT_I4, S_OK, 15},
    {u"&HFFFFFFFF", VT_I4, S_OK, -1},
    {u"&H100000000", VT_I4, kOverflow, 0},
    {u"&H", VT_I4, kMismatch, 0},
    {u"&O8", VT_I4, kMismatch, 0},
    {u"&X1", VT_I4, kMismatch, 0},
    // to a 32-bit integer: half to even, range
    {u"2.5", VT_I4, S_OK, 2},
    {u"3.5", VT_I4, S_OK, 4},
    {u"-2.5", VT_I4, S_OK, -2},
    {u"-3.5", VT_I4, S_OK, -4},
    {u"2.51", VT_I4, S_OK, 3},
    {u"2147483647", VT_I4, S_OK, 2147483647},
    {u"2147483648", VT_I4, kOverflow, 0},
    {u"2147483647.5", VT_I4, kOverflow, 0},
    {u"-2147483648.5", VT_I4, S_OK, -2147483648.0},
    {u"-2147483649", VT_I4, kOverflow, 0},
    {u"32767", VT_I2, S_OK, 32767},
    {u"32768", VT_I2, kOverflow, 0},
    {u"255", VT_UI1, S_OK, 255},
    {u"256", VT_UI1, kOverflow, 0},
    {u"4294967295", VT_UI4, S_OK, 4294967295.0},
    {u"-1", VT_UI4, kOverflow, 0},
    // not numbers
    {u"", VT_R8, kMismatch, 0},
    {u"   ", VT_I4, kMismatch, 0},
    {u"12 apples", VT_R8, kMismatch, 0},
    {u"abc", VT_I4, kMismatch, 0},
    {u"1 000", VT_R8, kMismatch, 0},
    {u"1,234.5,6", VT_R8, kMismatch, 0},
    {u",5", VT_R8, kMismatch, 0},
    {u"1.2.3", VT_R8, kMismatch, 0},
    {u".", VT_R8, kMismatch, 0},
    {u"-", VT_R8, kMismatch, 0},
    {u"$", VT_R8, kMismatch, 0},
    {u"--5", VT_R8, kMismatch, 0},
    {u"5-5", VT_R8, kMismatch, 0},
    {u"(-5)", VT_R8, kMismatch, 0},
    {u"(5", VT_R8, kMismatch, 0},
    {u"5)", VT_R8, kMismatch, 0},
    {u"1e", VT_R8, kMismatch, 0},
    {u"2E+", VT_R8, kMismatch, 0},
    {u"NaN", VT_R8, kMismatch, 0},
    {u"Infinity", VT_R8, kMismatch, 0},
    // to VT_BOOL: the two words in any case, or a number
    {u"True", VT_BOOL, S_OK, VARIANT_TRUE},
    {u"false", VT_BOOL, S_OK, VARIANT_FALSE},
    {u" TRUE ", VT_BOOL, S_OK, VARIANT_TRUE},
    {u"0", VT_BOOL, S_OK, VARIANT_FALSE},
    {u"2", VT_BOOL, S_OK, VARIANT_TRUE},
    {u"-0.5", VT_BOOL, S_OK, VARIANT_TRUE},
    {u"yes", VT_BOOL, kMismatch, 0},
    {u"", VT_BOOL, kMismatch, 0},
};

TEST(VariantConversion, TextToNumbers) {
  for (const TextCase& c : kTextCases) {
    // Names the row in any failure message, since all rows share the same checks.
    SCOPED_TRACE("\"" + Narrow(c.text) + "\" to type " + std::to_string(c.vt));
    variant_t source(c.text);
    variant_t converted;
    EXPECT_EQ(Hr(VariantChangeType(&converted, &source, 0, c.vt)), Hr(c.result));
    if (SUCCEEDED(c.result)) {
      EXPECT_EQ(converted.vt, c.vt);
      // An exact comparison, not a tolerance: parsing must give the nearest double. For VT_R4 the
      // expected value is written as a float, because the result was rounded to float before being
      // widened here. It cannot tell -0 from 0.
      EXPECT_EQ(NumberIn(converted), c.value);
    } else {
      // A failed conversion leaves the fresh target empty instead of giving it the requested type.
      EXPECT_EQ(converted.vt, VT_EMPTY);
    }
  }
}

TEST(VariantConversion, NullTextReadsAsEmptyText) {
  // Gives a VT_BSTR variant whose pointer is null, the usual COM form of an empty string, so it
  // fails as a number just as the empty text in the table does.
  variant_t source(static_cast<const OLECHAR*>(nullptr));
  ASSERT_EQ(source.vt, VT_BSTR);
  ASSERT_EQ(source.bstrVal, nullptr);
  variant_t converted;
  EXPECT_EQ(Hr(VariantChangeType(&converted, &source, 0, VT_R8)), Hr(kMismatch));
  EXPECT_EQ(Hr(VariantChangeType(&converted, &source, 0, VT_BSTR)), Hr(S_OK));
  EXPECT_EQ(converted.bstrVal, nullptr);  // a copy keeps null apart from empty
}

struct ToTextCase {
  variant_t value;
  std::u16string_view text;
};

TEST(VariantConversion, ValuesToText) {
  // Doubles are written with up to 15 significant digits and floats with up to 7, so 0.1 + 0.2
  // reads "0.3" although the sum is slightly larger. 999999999999999 has 15 digits and stays
  // plain, while 1e15 needs 16 and takes an exponent. At the small end 0.0001 stays plain and 1e-5
  // becomes "1E-05", with at least two exponent digits. Negative zero loses its sign, and true
  // gives "-1", its numeric value.
  const ToTextCase cases[] = {
      {0.1 + 0.2, u"0.3"},
      {1e20, u"1E+20"},
      {1e-5, u"1E-05"},
      {-0.0, u"0"},
      {0.0, u"0"},
      {1234.5, u"1234.5"},
      {-0.25, u"-0.25"},
      {1e15, u"1E+15"},
      {999999999999999.0, u"999999999999999"},
      {123456789012345678.0, u"1.23456789012346E+17"},
      {1.0 / 3, u"0.333333333333333"},
      {0.0001, u"0.0001"},
      {-1.5e-300, u"-1.5E-300"},
      {0.1f, u"0.1"},
      {3.14159274f, u"3.141593"},
      {-42, u"-42"},
      {std::numeric_limits<int>::min(), u"-2147483648"},
      {short{-5}, u"-5"},
      {4294967295u, u"4294967295"},
      {true, u"-1"},
      {false, u"0"},
      {variant_t(), u""},
  };
  for (const ToTextCase& c : cases) {
    SCOPED_TRACE("to \"" + Narrow(c.text) + "\"");
    variant_t converted;
    ASSERT_EQ(Hr(VariantChangeType(&converted, &c.value, 0, VT_BSTR)), Hr(S_OK));
    ASSERT_EQ(converted.vt, VT_BSTR);
    // An empty variant also has to give an allocated empty string, not a null pointer.
    ASSERT_NE(converted.bstrVal, nullptr);
    EXPECT_EQ(BstrView(converted.bstrVal), c.text);
  }
}

TEST(VariantConversion, AlphaBoolGivesWords) {
  // The text variant is the target twice, so the second conversion has to free the first word.
  variant_t yes(true), no(false), text;
  ASSERT_EQ(Hr(VariantChangeType(&text, &yes, VARIANT_ALPHABOOL, VT_BSTR)), Hr(S_OK));
  EXPECT_EQ(BstrView(text.bstrVal), u"True");
  ASSERT_EQ(Hr(VariantChangeType(&text, &no, VARIANT_ALPHABOOL, VT_BSTR)), Hr(S_OK));
  EXPECT_EQ(BstrView(text.bstrVal), u"False");
}

struct NumberCase {
  variant_t value;
  VARTYPE vt;
  HRESULT result;
  double expected;
};

TEST(VariantConversion, BetweenTypes) {
  // The C++ type of each literal chooses the source type. Values out of range fail instead of
  // wrapping: 4294967295u does not become -1 as VT_I4. NaN counts as an overflow, not as a
  // mismatch. An empty variant converts to 0 or false, but null and missing convert to no number
  // or flag.
  const NumberCase cases[] = {
      {2.5, VT_I4, S_OK, 2},
      {3.5, VT_I4, S_OK, 4},
      {-2.5, VT_I4, S_OK, -2},
      {2.5f, VT_I2, S_OK, 2},
      {1e10, VT_I4, kOverflow, 0},
      {std::nan(""), VT_I4, kOverflow, 0},
      {1e39, VT_R4, kOverflow, 0},
      {-1e39, VT_R4, kOverflow, 0},
      {70000, VT_I2, kOverflow, 0},
      {-1, VT_UI4, kOverflow, 0},
      {4294967295u, VT_I4, kOverflow, 0},
      {0.5f, VT_R8, S_OK, 0.5},
      {true, VT_I4, S_OK, -1},
      {false, VT_R8, S_OK, 0},
      {5, VT_BOOL, S_OK, VARIANT_TRUE},
      {0.0, VT_BOOL, S_OK, VARIANT_FALSE},
      {variant_t(), VT_I4, S_OK, 0},
      {variant_t(), VT_R8, S_OK, 0},
      {variant_t(), VT_BOOL, S_OK, VARIANT_FALSE},
      {variant_t::Null(), VT_I4, kMismatch, 0},
      {variant_t::Null(), VT_BOOL, kMismatch, 0},
      {variant_t::Missing(), VT_I4, kMismatch, 0},
      {variant_t::Missing(), VT_R8, kMismatch, 0},
  };
  for (const NumberCase& c : cases) {
    SCOPED_TRACE("type " + std::to_string(c.value.vt) + " to type " + std::to_string(c.vt));
    variant_t converted;
    EXPECT_EQ(Hr(VariantChangeType(&converted, &c.value, 0, c.vt)), Hr(c.result));
    if (SUCCEEDED(c.result)) {
      EXPECT_EQ(converted.vt, c.vt);
      EXPECT_EQ(NumberIn(converted), c.expected);
    }
  }
}

TEST(VariantConversion, NullAndMissingKeepTheirKind) {
  variant_t null = variant_t::Null(), missing = variant_t::Missing(), converted;
  EXPECT_EQ(Hr(VariantChangeType(&converted, &null, 0, VT_BSTR)), Hr(kMismatch));
  // Null does not even turn into empty; the only target it accepts here is its own type.
  EXPECT_EQ(Hr(VariantChangeType(&converted, &null, 0, VT_EMPTY)), Hr(kMismatch));
  EXPECT_EQ(Hr(VariantChangeType(&converted, &null, 0, VT_NULL)), Hr(S_OK));
  EXPECT_EQ(converted.vt, VT_NULL);
  EXPECT_EQ(Hr(VariantChangeType(&converted, &missing, 0, VT_BSTR)), Hr(kMismatch));
  EXPECT_EQ(Hr(VariantChangeType(&converted, &missing, 0, VT_ERROR)), Hr(S_OK));
  // Missing is a VT_ERROR variant with a particular error code, so both the conversion and the
  // copy must keep that code, not just the type.
  EXPECT_TRUE(converted.IsMissing() && variant_t(converted).IsMissing());
}

TEST(VariantConversion, FailureLeavesTheTargetUnchanged) {
  variant_t value(u"abc");
  // Source and target are the same variant, so the text may be freed only after the conversion has
  // succeeded; clearing the target first would destroy it.
  EXPECT_EQ(Hr(VariantChangeType(&value, &value, 0, VT_I4)), Hr(kMismatch));
  ASSERT_EQ(value.vt, VT_BSTR);
  EXPECT_EQ(BstrView(value.bstrVal), u"abc");
  variant_t other(7);
  EXPECT_EQ(Hr(VariantChangeType(&other, &value, 0, VT_R8)), Hr(kMismatch));
  EXPECT_EQ(other.vt, VT_I4);
  EXPECT_EQ(other.lVal, 7);
}

TEST(VariantConversion, InPlaceReleasesTheText) {
  variant_t value(u"12.5");
  ASSERT_EQ(Hr(VariantChangeType(&value, &value, 0, VT_R8)), Hr(S_OK));
  EXPECT_EQ(value.vt, VT_R8);
  EXPECT_EQ(value.dblVal, 12.5);  // and the leak check sees the text freed
}

TEST(VariantConversion, ReadsThroughReferences) {
  LONG number = 5;
  BSTR text = SysAllocString(u"2.25");
  // Plain VARIANTs have no destructor, so nothing clears them at the end of the test. They only
  // refer to the locals, which keep ownership.
  VARIANT byNumber{}, byText{}, byVariant{};
  byNumber.vt = VT_I4 | VT_BYREF;
  byNumber.plVal = &number;
  byText.vt = VT_BSTR | VT_BYREF;
  byText.pbstrVal = &text;
  // The reference leads to a variant that itself holds text, so the value is found in two steps:
  // follow the pointer, then parse "7".
  variant_t inner(u"7");
  byVariant.vt = VT_VARIANT | VT_BYREF;
  byVariant.pvarVal = &inner;
  variant_t converted;
  ASSERT_EQ(Hr(VariantChangeType(&converted, &byNumber, 0, VT_BSTR)), Hr(S_OK));
  EXPECT_EQ(BstrView(converted.bstrVal), u"5");
  ASSERT_EQ(Hr(VariantChangeType(&converted, &byText, 0, VT_R8)), Hr(S_OK));
  EXPECT_EQ(converted.dblVal, 2.25);
  ASSERT_EQ(Hr(VariantChangeType(&converted, &byVariant, 0, VT_I4)), Hr(S_OK));
  EXPECT_EQ(converted.lVal, 7);
  // Clearing a reference leaves what it refers to alone.
  EXPECT_EQ(Hr(VariantClear(&byText)), Hr(S_OK));
  EXPECT_EQ(BstrView(text), u"2.25");
  // Clearing the reference did not free the string, so the test that allocated it must.
  SysFreeString(text);
}

TEST(VariantConversion, UnknownTypesAreRefused) {
  variant_t value(1), converted;
  EXPECT_EQ(Hr(VariantChangeType(&converted, &value, 0, 0x0FFF)), Hr(DISP_E_BADVARTYPE));
  // References are accepted as sources, as the test above shows, but not as a target type.
  EXPECT_EQ(Hr(VariantChangeType(&converted, &value, 0, VT_I4 | VT_BYREF)), Hr(DISP_E_BADVARTYPE));
  VARIANT odd{};
  odd.vt = 0x0FFF;
  EXPECT_EQ(Hr(VariantChangeType(&converted, &odd, 0, VT_I4)), Hr(DISP_E_BADVARTYPE));
  // With an unknown type there is no telling what the variant owns, so clearing reports an error.
  EXPECT_EQ(Hr(VariantClear(&odd)), Hr(DISP_E_BADVARTYPE));
}

class VariantConversionLocale : public testing::Test {
 protected:
  // A default NumberLocale brings back the point, comma and dollar forms that the other tests rely
  // on; without this the outcome would depend on test order.
  void TearDown() override { SetNumberLocale(NumberLocale{}); }
};

TEST_F(VariantConversionLocale, UsesTheLayersSeparatorsAndCurrency) {
  std::u16string currency = u"kr";
  // Decimal separator, grouping separator, then currency.
  SetNumberLocale({u',', u'.', currency});
  currency = u"xx";  // the setting keeps its own copy
  double value = 0;
  EXPECT_EQ(Hr(VarR8FromStr(u"kr1.234,5", &value)), Hr(S_OK));
  EXPECT_EQ(value, 1234.5);
  // Here the comma is the decimal separator, so the point after it is a grouping separator in the
  // fraction, which is refused. Grouping is read but never written: the output below is "1234,5".
  EXPECT_EQ(Hr(VarR8FromStr(u"1,234.5", &value)), Hr(kMismatch));
  EXPECT_EQ(Hr(VarR8FromStr(u"$5", &value)), Hr(kMismatch));
  EXPECT_EQ(VarStrFromR8(1234.5), u"1234,5");
  EXPECT_EQ(VarStrFromR8(1.5e20), u"1,5E+20");
}

// Plain texts (digits and one decimal separator) are read by a shortcut that must give the
// very double the full parse gives; a leading "+" takes the same text through the full parse.
// Random texts of up to 15 digits with the separator anywhere, leading and trailing zeros
// included, in both separator conventions, and the texts beside the shortcut's limits.
TEST_F(VariantConversionLocale, PlainNumbersReadAsTheFullParseReadsThem) {
  // The assertions return from this lambda alone, so after a mismatch the loops still go on to the
  // next text.
  auto expectSame = [](const std::u16string& text) {
    double plain = 0, full = 0;
    const HRESULT plainResult = VarR8FromStr(text, &plain);
    ASSERT_EQ(Hr(plainResult), Hr(VarR8FromStr(u"+" + text, &full))) << Narrow(text);
    if (SUCCEEDED(plainResult)) {
      // Compares bits because == would accept 0 for -0.
      EXPECT_EQ(std::bit_cast<uint64_t>(plain), std::bit_cast<uint64_t>(full)) << Narrow(text);
    }
    LONG plainLong = 0, fullLong = 0;
    const HRESULT longResult = VarI4FromStr(text, &plainLong);
    ASSERT_EQ(Hr(longResult), Hr(VarI4FromStr(u"+" + text, &fullLong))) << Narrow(text);
    // Checked after failures too. Both start at 0, so the two paths must also agree on what they
    // leave in the output when they refuse a text.
    EXPECT_EQ(plainLong, fullLong) << Narrow(text);
  };
  // Read under the default locale. 9007199254740993 is 2^53 + 1, the first whole number a double
  // cannot hold, so its rounding must agree. The runs of nines stand on both sides of 15 digits.
  // 4294967296 is 2^32, which would wrap to 0 in a 32-bit sum.
  const std::u16string edges[] = {u"0",
                                  u"00",
                                  u"0.0",
                                  u"5.",
                                  u".5",
                                  u".",
                                  u"..",
                                  u"1..2",
                                  u"0.1",
                                  u"0.3",
                                  u"2.675",
                                  u"9007199254740993",
                                  u"999999999999999",
                                  u"9999999999999999",
                                  u"0.000000000000001",
                                  u"0.0000000000000001",
                                  u"123456789012345.",
                                  u"1.00000000000000",
                                  u"999999999",
                                  u"000000000",
                                  u"0999999999",
                                  u"2147483647",
                                  u"2147483648",
                                  u"4294967296",
                                  u"1234.25",
                                  u"1,234.25"};
  for (const std::u16string& text : edges) expectSame(text);

  // A fixed seed, and remainders instead of library distributions, give the same texts on every
  // run and platform, so a failure can be repeated.
  std::mt19937 random(20240611);
  for (const char16_t decimal : {u'.', u','}) {
    SetNumberLocale({decimal, decimal == u'.' ? u',' : u'.', u"$"});
    for (int i = 0; i < 20000; ++i) {
      // Gives 1 to 16 digits.
      const size_t digits = 1 + random() % 16;
      std::u16string text;
      for (size_t d = 0; d < digits; ++d) text += static_cast<char16_t>(u'0' + random() % 10);
      // Three texts in four get a separator. The position runs from 0 to digits inclusive, so it
      // may stand before the first digit or after the last, as in ".5" and "5.".
      if (random() % 4 != 0) text.insert(random() % (digits + 1), 1, decimal);
      expectSame(text);
    }
  }
}

}  // namespace
