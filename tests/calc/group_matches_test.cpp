// The index of a long formula's groups answers what a scan of each text would, for the rest
// of the formula behind any "(" and for the inner text of any group.
#include "calc/group_matches.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

namespace {

size_t ScannedClose(std::u16string_view text) {
  int depth = 0;
  for (size_t i = 0; i < text.size(); ++i) {
    if (text[i] == u'(') ++depth;
    if (text[i] == u')' && --depth == 0) return i;
  }
  return std::u16string_view::npos;
}

// Parentheses, some unbalanced, among other characters; long enough to be indexed.
std::u16string Formula(uint32_t seed) {
  constexpr std::u16string_view kCharacters = u"((()))1+CELL(,";
  std::u16string text;
  for (int i = 0; i < 400; ++i) {
    seed = seed * 1103515245u + 12345u;
    text += kCharacters[(seed >> 16) % kCharacters.size()];
  }
  return text;
}

TEST(GroupMatches, AnswersAsAScanForTheRestAndForEachGroupsInnerText) {
  for (uint32_t seed = 0; seed < 20; ++seed) {
    const std::u16string formula = Formula(seed);
    const std::u16string_view whole(formula);
    GroupMatches matches;
    for (size_t open = 0; open < formula.size(); ++open) {
      if (formula[open] != u'(') continue;
      const std::u16string_view rest = whole.substr(open);
      ASSERT_EQ(matches.ClosingParen(rest), ScannedClose(rest)) << "seed " << seed << " at " << open;
      const size_t close = ScannedClose(rest);
      if (close == std::u16string_view::npos || close < 2) continue;
      const std::u16string_view inner = rest.substr(1, close - 1);
      for (size_t i = 0; i < inner.size(); ++i) {
        if (inner[i] != u'(') continue;
        ASSERT_EQ(matches.ClosingParen(inner.substr(i)), ScannedClose(inner.substr(i)))
            << "seed " << seed << " at " << open << " + " << i;
      }
    }
  }
}

TEST(GroupMatches, ATextOutsideTheIndexIsIndexedAnew) {
  const std::u16string first = u"(" + std::u16string(100, u'1') + u")";
  const std::u16string second = u"((" + std::u16string(100, u'2') + u")";
  GroupMatches matches;
  EXPECT_EQ(matches.ClosingParen(first), first.size() - 1);
  EXPECT_EQ(matches.ClosingParen(second), std::u16string_view::npos);
  EXPECT_EQ(matches.ClosingParen(std::u16string_view(second).substr(1)), second.size() - 2);
}

}  // namespace
