/*
 * Decides whether a typed text fits its cell's type. IsValidCellInput picks the test from the
 * type: Date cells go to IsValidDateText, four types pass unread, and every other type falls to
 * the number test. The exceptions of both tests are caught here and answer false.
 */
#include "control/cell_input_validation.h"

#include <cmath>
#include <string>
#include <string_view>

#include "model/key_constants.h"
#include "platform/com/variant.h"
#include "platform/crt/ansi_code_page.h"
#include "platform/crt/number_reading.h"

namespace {

constexpr double kLargestNumber = 1e15;
constexpr int kFirstYear = 1753;
constexpr size_t kDateLength = 10;

bool IsNumberText(const bstr_t& text) {
  // The conversion fails on an empty string, so without this line a number cell could not be
  // cleared.
  if (text.empty()) return true;
  variant_t number;
  const variant_t source(text);
  if (FAILED(VariantChangeType(&number, &source, 0, VT_R8))) return false;
  return std::fabs(number.dblVal) <= kLargestNumber;
}

int DaysInMonth(int month, int year) {
  switch (month) {
    case 2:
      return year % 4 == 0 ? 29 : 28;
    case 4:
    case 6:
    case 9:
    case 11:
      return 30;
    default:
      return 31;
  }
}

bool IsDateText(const bstr_t& text) {
  const std::string narrow = ToAnsi(text.view());
  const std::string_view date(narrow);
  if (date.find('_') != std::string_view::npos) return false;
  if (date.find('/') == std::string_view::npos) return false;
  // The slices below start at 0, 3 and 6, so single digits are not enough: 1/5/2024 has eight
  // characters and is refused.
  if (date.size() < kDateLength) return false;
  const int month = CrtAtoi(date.substr(0, 2));
  // This must precede DaysInMonth, whose default answers 31 for month 13 as well.
  if (month < 1 || month > 12) return false;
  const int day = CrtAtoi(date.substr(3, 2));
  const int year = CrtAtoi(date.substr(6, 4));
  if (year < kFirstYear) return false;
  return day >= 1 && day <= DaysInMonth(month, year);
}

}  // namespace

// A fault while checking (no memory for a copy of the text) counts as a text that does not fit.
bool IsValidCellInput(const bstr_t& text, LONG cellType) {
  switch (cellType) {
    case kTypeText:
    case kTypeEnum:
    case kTypeFormula:
    case kTypeCheckBox:
      return true;
    case kTypeDate:
      return IsValidDateText(text);
    default:
      try {
        return IsNumberText(text);
      } catch (...) {
        return false;
      }
  }
}

bool IsValidDateText(const bstr_t& text) {
  try {
    return IsDateText(text);
  } catch (...) {
    return false;
  }
}
