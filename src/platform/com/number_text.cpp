#include "platform/com/number_text.h"

#include <charconv>
#include <cmath>
#include <cstring>
#include <limits>

#include "platform/base/ascii.h"
#include "platform/com/fast_paths.h"

constinit bool number_text_detail::readsPlainTexts = kFastPaths;

namespace {

constinit NumberLocale currentLocale{};

bool IsBlank(char16_t c) { return c == u' ' || (c >= u'\t' && c <= u'\r'); }
bool IsDigit(char16_t c) { return c >= u'0' && c <= u'9'; }
bool IsSign(char16_t c) { return c == u'+' || c == u'-'; }

std::u16string_view TrimBlanks(std::u16string_view text) {
  size_t begin = 0, end = text.size();
  while (begin < end && IsBlank(text[begin])) ++begin;
  while (end > begin && IsBlank(text[end - 1])) --end;
  return text.substr(begin, end - begin);
}

// The significant digits of a decimal number and its power of ten: value = digits x 10^exponent.
// Digits beyond what can decide the nearest double are kept as one sticky digit, so that a
// long text still rounds as its exact value would.
class DecimalDigits final {
 public:
  void Add(char16_t digit, bool inFraction) {
    if (count_ == 0 && digit == u'0') {
      if (inFraction) --exponent_;
      return;
    }
    if (count_ < kMaxDigits) {
      digits_[count_++] = static_cast<char>(digit);
      if (inFraction) --exponent_;
    } else {
      if (!inFraction) ++exponent_;
      if (digit != u'0') sticky_ = true;
    }
  }
  void Scale(long power) { exponent_ += power; }

  HRESULT ToDouble(double* out) {
    *out = 0;
    if (count_ == 0) return S_OK;
    if (sticky_) {
      digits_[count_++] = '1';
      --exponent_;
      sticky_ = false;
    }
    // The value lies in [10^(order-1), 10^order).
    const long order = static_cast<long>(count_) + exponent_;
    if (order > 310) return DISP_E_OVERFLOW;
    if (order < -330) return S_OK;
    char text[kMaxDigits + 16];
    std::memcpy(text, digits_, count_);
    char* end = text + count_;
    *end++ = 'e';
    end = std::to_chars(end, text + sizeof text, exponent_).ptr;
    double value = 0;
    auto [ptr, error] = std::from_chars(text, end, value);
    if (error == std::errc::result_out_of_range) return order > 0 ? DISP_E_OVERFLOW : S_OK;  // too small: 0
    *out = value;
    return S_OK;
  }

 private:
  // Enough to tell any halfway case between two doubles.
  static constexpr size_t kMaxDigits = 800;
  char digits_[kMaxDigits + 1];
  size_t count_ = 0;
  long exponent_ = 0;
  bool sticky_ = false;
};

// "&H1F" and "&O17" without the "&": 32 bits at most, read as two's complement.
HRESULT ParseRadixForm(std::u16string_view text, double* out) {
  const char16_t marker = AsciiLower(text[0]);
  const unsigned radix = marker == u'h' ? 16 : marker == u'o' ? 8 : 0;
  if (radix == 0 || text.size() < 2) return DISP_E_TYPEMISMATCH;
  uint64_t value = 0;
  for (char16_t c : text.substr(1)) {
    const char16_t lower = AsciiLower(c);
    unsigned digit;
    if (IsDigit(c))
      digit = c - u'0';
    else if (lower >= u'a' && lower <= u'f')
      digit = lower - u'a' + 10;
    else
      return DISP_E_TYPEMISMATCH;
    if (digit >= radix) return DISP_E_TYPEMISMATCH;
    value = value * radix + digit;
    if (value > UINT32_MAX) return DISP_E_OVERFLOW;
  }
  *out = static_cast<int32_t>(static_cast<uint32_t>(value));
  return S_OK;
}

class NumberParser final {
 public:
  NumberParser(std::u16string_view text, const NumberLocale& locale) : text_(text), locale_(locale) {}

  HRESULT Parse(double* out) {
    ReadAffixes();
    if (!ReadMantissa()) return DISP_E_TYPEMISMATCH;
    if (!ReadExponent()) return DISP_E_TYPEMISMATCH;
    ReadAffixes();
    if (pos_ != text_.size() || parenthesis_ != closed_) return DISP_E_TYPEMISMATCH;
    double value;
    if (HRESULT hr = digits_.ToDouble(&value); FAILED(hr)) return hr;
    *out = negative_ && value != 0 ? -value : value;
    return S_OK;
  }

 private:
  bool At(char16_t c) const { return pos_ < text_.size() && text_[pos_] == c; }

  // Sign, parentheses and currency symbol, before or after the digits.
  void ReadAffixes() {
    for (;;) {
      if (pos_ < text_.size() && IsSign(text_[pos_]) && !signed_ && !parenthesis_) {
        signed_ = true;
        negative_ = text_[pos_++] == u'-';
      } else if (At(u'(') && !parenthesis_ && !signed_ && !seenDigits_) {
        parenthesis_ = negative_ = true;
        ++pos_;
      } else if (At(u')') && parenthesis_ && !closed_ && seenDigits_) {
        closed_ = true;
        ++pos_;
      } else if (!currency_ && !locale_.currency.empty() && text_.substr(pos_).starts_with(locale_.currency)) {
        currency_ = true;
        pos_ += locale_.currency.size();
      } else {
        return;
      }
    }
  }

  bool ReadMantissa() {
    while (pos_ < text_.size()) {
      const char16_t c = text_[pos_];
      if (IsDigit(c)) {
        digits_.Add(c, false);
        seenDigits_ = true;
      } else if (c == locale_.thousands && c != locale_.decimal && seenDigits_) {
        // a group separator: skipped
      } else {
        break;
      }
      ++pos_;
    }
    if (At(locale_.decimal)) {
      ++pos_;
      for (; pos_ < text_.size() && IsDigit(text_[pos_]); ++pos_) {
        digits_.Add(text_[pos_], true);
        seenDigits_ = true;
      }
    }
    return seenDigits_;
  }

  bool ReadExponent() {
    if (!At(u'e') && !At(u'E')) return true;
    size_t p = pos_ + 1;
    bool negative = false;
    if (p < text_.size() && IsSign(text_[p])) negative = text_[p++] == u'-';
    if (p >= text_.size() || !IsDigit(text_[p])) return false;
    long power = 0;
    for (; p < text_.size() && IsDigit(text_[p]); ++p)
      if (power < 100000) power = power * 10 + (text_[p] - u'0');  // beyond any double already
    digits_.Scale(negative ? -power : power);
    pos_ = p;
    return true;
  }

  std::u16string_view text_;
  const NumberLocale& locale_;
  size_t pos_ = 0;
  DecimalDigits digits_;
  bool negative_ = false;
  bool signed_ = false;
  bool parenthesis_ = false;
  bool closed_ = false;
  bool currency_ = false;
  bool seenDigits_ = false;
};

constexpr size_t kMaxPlainDigits = 15;
constexpr double kPowersOfTen[kMaxPlainDigits + 1] = {1e0, 1e1, 1e2,  1e3,  1e4,  1e5,  1e6,  1e7,
                                                      1e8, 1e9, 1e10, 1e11, 1e12, 1e13, 1e14, 1e15};

// Whether plain texts may be read without the full parse under the locale: not when the
// decimal separator or a currency symbol could be taken for something else.
bool ReadsPlainTexts(const NumberLocale& locale) {
  const char16_t decimal = locale.decimal;
  if (decimal != u'.' && decimal != u',') return false;
  return locale.currency.empty() || (!IsDigit(locale.currency[0]) && locale.currency[0] != decimal);
}

using number_text_detail::readsPlainTexts;

// Most texts are plain: digits and at most one decimal separator ("42", "1234.25", ".5"). With
// at most 15 digits, the digits as a whole number and the power of ten below them are both
// exact doubles, so their one quotient is the correctly rounded value, as the full parse
// gives it: the same double. False for any other text, which takes the full parse, and under
// a locale that does not read plain texts.
bool ReadPlainNumber(std::u16string_view text, const NumberLocale& locale, double* out) {
  if (!readsPlainTexts) return false;
  // The digits of a long text may wrap the sum, harmlessly: such a text is not plain.
  uint64_t digits = 0;
  size_t i = 0;
  const auto readDigits = [&] {
    const size_t start = i;
    for (; i < text.size() && IsDigit(text[i]); ++i) digits = digits * 10 + (text[i] - u'0');
    return i - start;
  };
  const size_t wholeDigits = readDigits();
  size_t fractionDigits = 0;
  if (i < text.size() && text[i] == locale.decimal) {
    ++i;
    fractionDigits = readDigits();
  }
  const size_t count = wholeDigits + fractionDigits;
  if (i != text.size() || count == 0 || count > kMaxPlainDigits) return false;
  *out = static_cast<double>(digits) / kPowersOfTen[fractionDigits];
  return true;
}

// Any text but a plain one. Kept apart from ParseNumber so that the parser's large frame is
// only set up for the texts that need it.
HRESULT ParseFullNumber(std::u16string_view text, double* out) {
  text = TrimBlanks(text);
  if (text.empty()) return DISP_E_TYPEMISMATCH;
  if (text[0] == u'&') return ParseRadixForm(text.substr(1), out);
  return NumberParser(text, currentLocale).Parse(out);
}

HRESULT ParseNumber(std::u16string_view text, double* out) {
  if (ReadPlainNumber(text, currentLocale, out)) return S_OK;
  return ParseFullNumber(text, out);
}

// printf's "%.*G" through to_chars, which formats as printf does in the classic locale.
size_t WriteGeneral(double value, int precision, char16_t* out) {
  if (value == 0) {
    out[0] = u'0';
    return 1;
  }
  char text[kNumberTextCapacity];
  const char* end = std::to_chars(text, text + sizeof text, value, std::chars_format::general, precision).ptr;
  size_t length = 0;
  for (const char* p = text; p != end; ++p) {
    const char c = *p;
    if (c == '.')
      out[length++] = currentLocale.decimal;
    else
      out[length++] = static_cast<char16_t>(AsciiUpper(c));
  }
  return length;
}

}  // namespace

const NumberLocale& CurrentNumberLocale() { return currentLocale; }

void SetNumberLocale(const NumberLocale& locale) {
  static std::u16string currency;
  currency = locale.currency;
  currentLocale = locale;
  currentLocale.currency = currency;
  readsPlainTexts = kFastPaths && ReadsPlainTexts(currentLocale);
}

HRESULT VarR8FromStr(std::u16string_view text, double* out) {
  if (!out) return E_POINTER;
  double value;
  if (HRESULT hr = ParseNumber(text, &value); FAILED(hr)) return hr;
  *out = value;
  return S_OK;
}

HRESULT VarR4FromStr(std::u16string_view text, float* out) {
  if (!out) return E_POINTER;
  double value;
  if (HRESULT hr = ParseNumber(text, &value); FAILED(hr)) return hr;
  if (std::fabs(value) > std::numeric_limits<float>::max()) return DISP_E_OVERFLOW;
  *out = static_cast<float>(value);
  return S_OK;
}

HRESULT VarI4FromStr(std::u16string_view text, LONG* out) {
  if (!out) return E_POINTER;
  if (ReadPlainWholeDigits(text, out)) return S_OK;
  double value;
  if (HRESULT hr = ParseNumber(text, &value); FAILED(hr)) return hr;
  return VarI4FromR8(value, out);
}

HRESULT VarBoolFromStr(std::u16string_view text, VARIANT_BOOL* out) {
  if (!out) return E_POINTER;
  const std::u16string_view word = TrimBlanks(text);
  if (EqualsIgnoringAsciiCase(word, u"true") || EqualsIgnoringAsciiCase(word, u"false")) {
    *out = AsciiLower(word[0]) == u't' ? VARIANT_TRUE : VARIANT_FALSE;
    return S_OK;
  }
  double value;
  if (HRESULT hr = ParseNumber(text, &value); FAILED(hr)) return hr;
  *out = value != 0 ? VARIANT_TRUE : VARIANT_FALSE;
  return S_OK;
}

double RoundHalfToEven(double value) {
  if (!std::isfinite(value)) return value;
  double whole = std::floor(value);
  const double fraction = value - whole;  // exact: both lie within one binade of each other
  if (fraction > 0.5 || (fraction == 0.5 && std::fmod(whole, 2.0) != 0)) whole += 1;
  return whole;
}

HRESULT VarI4FromR8(double value, LONG* out) {
  if (!out) return E_POINTER;
  const double rounded = RoundHalfToEven(value);
  // NaN fails both comparisons and so overflows too.
  if (!(rounded >= INT32_MIN && rounded <= INT32_MAX)) return DISP_E_OVERFLOW;
  *out = static_cast<LONG>(rounded);
  return S_OK;
}

size_t WriteR8Text(double value, char16_t* out) { return WriteGeneral(value, 15, out); }

size_t WriteR4Text(float value, char16_t* out) { return WriteGeneral(value, 7, out); }

size_t WriteIntegerText(int64_t value, char16_t* out) {
  char text[24];
  const char* end = std::to_chars(text, text + sizeof text, value).ptr;
  for (const char* p = text; p != end; ++p) *out++ = static_cast<char16_t>(*p);
  return static_cast<size_t>(end - text);
}

std::u16string VarStrFromR8(double value) {
  char16_t text[kNumberTextCapacity];
  return std::u16string(text, WriteR8Text(value, text));
}

std::u16string VarStrFromI4(LONG value) {
  char16_t text[kNumberTextCapacity];
  return std::u16string(text, WriteIntegerText(value, text));
}
