/*
 * Breaks a label in one pass over its blanks, remembering the last break and the latest blank that
 * still fitted.
 */
#include "model/label_wrap.h"

#include <string>

bstr_t WrapLabel(const bstr_t& label, LONG width) {
  if (width <= 0 || label.view().find(u' ') == std::u16string_view::npos) return label;
  std::u16string text(label.view());
  const long long w = width;
  long long lastBreak = 0;
  long long candidate = 0;  // 0 is "no candidate": a blank at position 0 never becomes one
  for (long long i = 0; i < static_cast<long long>(text.size()); ++i) {
    if (text[i] != u' ') continue;
    const long long d = i - lastBreak;
    if (d <= w) {
      candidate = i;
    } else if (candidate != 0 && w - (candidate - lastBreak) <= d - w) {
      // Width 5, blanks at 3 and 9: falling short by 2 beats overshooting by 4, so 3 becomes the
      // break and 9 the new candidate.
      text[candidate] = u'\n';
      lastBreak = candidate;
      candidate = i;
    } else {
      text[i] = u'\n';
      lastBreak = i;
      candidate = 0;
    }
  }
  if (candidate != 0 && static_cast<long long>(text.size()) - (lastBreak + 1) > w) text[candidate] = u'\n';
  return bstr_t(text);
}
