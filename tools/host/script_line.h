// The words of one script line. Words are separated by blanks and tabs; a word in double quotes
// is a text that may hold blanks and the escapes \" \\ \n \r \t. A line whose first word
// starts with "#" is a comment, and a blank line has no words.
#pragma once
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

// A fault of a script line, reported with the line's number; the run goes on.
class ScriptError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

struct ScriptWord {
  std::string text;  // UTF-8, escapes resolved, without the quotes
  bool quoted = false;
};

// Raises ScriptError for a text without its closing quote or with an unknown escape.
std::vector<ScriptWord> SplitScriptLine(std::string_view line);
