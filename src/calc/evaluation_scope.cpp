/*
 * Cuts a formula at its first NUL and can report ASCII lower-case letters in the part kept.
 */
#include "calc/evaluation_scope.h"

#include "platform/base/ascii.h"

std::u16string_view FormulaUpToNul(std::u16string_view formula) { return formula.substr(0, formula.find(u'\0')); }

std::u16string_view FormulaUpToNul(std::u16string_view formula, bool& lowerCase) {
  lowerCase = false;
  for (size_t i = 0; i < formula.size(); ++i) {
    const char16_t c = formula[i];
    // Letters behind the NUL don't count: "A\0b" gives "A" and leaves lowerCase false.
    if (c == u'\0') return formula.substr(0, i);
    lowerCase = lowerCase || IsAsciiLower(c);
  }
  return formula;
}
