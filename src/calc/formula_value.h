// FormulaValue: the value of a formula or of a part of one. The language passes values on as
// texts: the empty text (no value), "ERROR", or a number's text, which the next operator or SUM
// reads back with the C library's reading. A value made from a number keeps the number and
// writes its text only when the text itself is asked for; its reading is what that text
// would read as (NumberTextReading), which for most numbers is the number itself. A number
// operand keeps its text as written ("007"): a formula of that one operand answers it so.
#pragma once
#include <cstdint>
#include <string>
#include <string_view>

inline constexpr std::string_view kFormulaError = "ERROR";

class FormulaValue final {
 public:
  FormulaValue() = default;  // the empty text
  static FormulaValue Error();
  // The text of value, the system's number-to-text conversion.
  static FormulaValue OfNumber(double value);
  // A text as it stands ("" is empty, "ERROR" an error).
  static FormulaValue OfText(std::string text);

  bool IsEmpty() const { return kind_ == Kind::kEmpty; }
  bool IsError() const { return kind_ == Kind::kError; }

  // The text the value stands for.
  std::string Text() const;
  // The text read with the C library's reading (0 for the empty text).
  double Reading() const;

 private:
  enum class Kind : uint8_t { kEmpty, kError, kNumber, kText };

  Kind kind_ = Kind::kEmpty;
  double number_ = 0.0;  // kNumber
  std::string text_;  // kText
};
