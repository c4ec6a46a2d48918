/*
 * Cuts a line into words in one pass from left to right, with a single position that ReadQuoted
 * moves past the quoted words. Faults leave as ScriptError, and no partial word list is returned.
 */
#include "script_line.h"

namespace {

// The carriage return counts as blank so that lines ending in CR LF leave no stray character on
// the last word.
bool IsBlank(char c) { return c == ' ' || c == '\t' || c == '\r'; }

char Unescaped(char c) {
  switch (c) {
    case '"':
    case '\\':
      return c;
    case 'n':
      return '\n';
    case 'r':
      return '\r';
    case 't':
      return '\t';
    default:
      throw ScriptError(std::string("unknown escape \"\\") + c + "\"");
  }
}

// The quoted word that starts at line[at], which is the opening quote; at ends behind it.
ScriptWord ReadQuoted(std::string_view line, size_t& at) {
  ScriptWord word{"", true};
  for (++at; at < line.size(); ++at) {
    const char c = line[at];
    if (c == '"') {
      ++at;
      return word;
    }
    if (c == '\\') {
      // A backslash at the very end has nothing to escape and is reported as a missing closing
      // quote.
      if (++at == line.size()) break;
      word.text += Unescaped(line[at]);
    } else {
      word.text += c;
    }
  }
  throw ScriptError("text without its closing quote");
}

}  // namespace

std::vector<ScriptWord> SplitScriptLine(std::string_view line) {
  std::vector<ScriptWord> words;
  size_t at = 0;
  while (true) {
    while (at < line.size() && IsBlank(line[at])) ++at;
    if (at == line.size()) return words;
    // Only a leading # starts a comment; in "type 1 2 #a" the last word is #a.
    if (words.empty() && line[at] == '#') return words;
    if (line[at] == '"') {
      words.push_back(ReadQuoted(line, at));
      continue;
    }
    // A quote also ends a bare word, so ab"c" gives two words, ab and c.
    const size_t start = at;
    while (at < line.size() && !IsBlank(line[at]) && line[at] != '"') ++at;
    words.push_back({std::string(line.substr(start, at - start)), false});
  }
}
