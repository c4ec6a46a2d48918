/*
 * Sorts each value into a kind when it is made; Text and Reading then go by that kind alone and
 * store nothing, so every call converts anew.
 */
#include "calc/formula_value.h"

#include <utility>

#include "calc/narrow_number_text.h"
#include "platform/crt/number_reading.h"

FormulaValue FormulaValue::Error() {
  FormulaValue value;
  value.kind_ = Kind::kError;
  return value;
}

FormulaValue FormulaValue::OfNumber(double number) {
  FormulaValue value;
  value.kind_ = Kind::kNumber;
  value.number_ = number;
  return value;
}

FormulaValue FormulaValue::OfText(std::string text) {
  // Empty and "ERROR" texts never become kText, so IsEmpty and IsError need only look at the kind.
  if (text.empty()) return {};
  if (text == kFormulaError) return Error();
  FormulaValue value;
  value.kind_ = Kind::kText;
  value.text_ = std::move(text);
  return value;
}

std::string FormulaValue::Text() const {
  switch (kind_) {
    case Kind::kEmpty:
      return {};
    case Kind::kError:
      return std::string(kFormulaError);
    case Kind::kNumber:
      return NarrowNumberText(number_);
    case Kind::kText:
      break;
  }
  return text_;
}

double FormulaValue::Reading() const {
  switch (kind_) {
    case Kind::kEmpty:
      return 0.0;
    case Kind::kError:
      return CrtStrtod(kFormulaError);
    case Kind::kNumber:
      // Not number_ itself: the sum 0.1 + 0.2 has the text "0.3", so it reads as 0.3, not
      // 0.30000000000000004.
      return NumberTextReading(number_);
    case Kind::kText:
      break;
  }
  return ReadNarrowNumberText(text_);
}
