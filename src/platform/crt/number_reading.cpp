#include "platform/crt/number_reading.h"

#include <locale.h>

#include <algorithm>
#include <climits>
#include <cstdlib>
#include <string>

namespace {

template <typename Char>
bool IsSpace(Char c) {
  return c == ' ' || (c >= '\t' && c <= '\r');
}

template <typename Char>
bool IsDigit(Char c) {
  return c >= '0' && c <= '9';
}

// Walks a text the way the readings do, for narrow and UTF-16 text alike.
template <typename Char>
class NumberScanner final {
 public:
  explicit NumberScanner(std::basic_string_view<Char> text) : text_(text) {}

  void SkipSpace() {
    while (pos_ < text_.size() && IsSpace(text_[pos_])) ++pos_;
  }
  bool Take(char c) {
    if (pos_ >= text_.size() || text_[pos_] != static_cast<Char>(c)) return false;
    ++pos_;
    return true;
  }
  bool TakeSign(bool& negative) {
    if (Take('-')) {
      negative = true;
      return true;
    }
    return Take('+');
  }
  // Appends the digits it passes over to digits; answers how many there were.
  size_t TakeDigits(std::string& digits) {
    const size_t start = pos_;
    while (pos_ < text_.size() && IsDigit(text_[pos_])) digits += static_cast<char>(text_[pos_++]);
    return pos_ - start;
  }
  // Passes over the digits, each given to take(digit value).
  template <class Take>
  void ForEachDigit(Take take) {
    while (pos_ < text_.size() && IsDigit(text_[pos_])) take(static_cast<int>(text_[pos_++] - '0'));
  }
  size_t Position() const { return pos_; }
  void Rewind(size_t pos) { pos_ = pos; }

 private:
  std::basic_string_view<Char> text_;
  size_t pos_ = 0;
};

locale_t ClassicLocale() {
  // Created on first use and then kept, so the decimal point stays "." whatever locale the program
  // sets.
  static const locale_t classic = newlocale(LC_ALL_MASK, "C", locale_t{});
  return classic;
}

template <typename Char>
double ReadDouble(std::basic_string_view<Char> text, size_t* consumed) {
  NumberScanner<Char> scan(text);
  scan.SkipSpace();
  std::string number;
  bool negative = false;
  if (scan.TakeSign(negative) && negative) number += '-';
  size_t digitCount = scan.TakeDigits(number);
  if (scan.Take('.')) {
    number += '.';
    digitCount += scan.TakeDigits(number);
  }
  // Counting the digits on both sides of the point lets "5." and ".5" through, while "." or "-"
  // alone consumes nothing, not even the white space already skipped.
  if (digitCount == 0) {
    if (consumed) *consumed = 0;
    return 0.0;
  }
  const size_t mantissaEnd = scan.Position();
  std::string exponent = "e";
  if (scan.Take('e') || scan.Take('E')) {
    bool negativeExponent = false;
    if (scan.TakeSign(negativeExponent) && negativeExponent) exponent += '-';
    if (scan.TakeDigits(exponent) > 0) {
      number += exponent;
    } else {
      // Gives back the "e" and any sign after it: "12e+" reads 12 and consumes two characters.
      scan.Rewind(mantissaEnd);
    }
  }
  if (consumed) *consumed = scan.Position();
  // The text handed on holds only the form checked above, so the library's reading cannot
  // wander into its hexadecimal or named forms; it rounds correctly.
  return strtod_l(number.c_str(), nullptr, ClassicLocale());
}

template <typename Char>
int ReadInt(std::basic_string_view<Char> text) {
  NumberScanner<Char> scan(text);
  scan.SkipSpace();
  bool negative = false;
  scan.TakeSign(negative);
  // Past INT_MAX + 1 the value is held there: it can only be clamped.
  constexpr long long kHeld = static_cast<long long>(INT_MAX) + 1;
  long long value = 0;
  scan.ForEachDigit([&](int digit) { value = std::min(value * 10 + digit, kHeld); });
  if (negative) value = -value;
  if (value > INT_MAX) return INT_MAX;
  if (value < INT_MIN) return INT_MIN;
  return static_cast<int>(value);
}

}  // namespace

double CrtStrtod(std::string_view text, size_t* consumed) { return ReadDouble(text, consumed); }
double CrtStrtod(std::u16string_view text, size_t* consumed) { return ReadDouble(text, consumed); }
int CrtAtoi(std::string_view text) { return ReadInt(text); }
int CrtAtoi(std::u16string_view text) { return ReadInt(text); }
