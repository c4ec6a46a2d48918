// NarrowLine: one line of an exported text file, gathered in the ANSI code page before it is
// written, so that the file is written line by line however large the workpaper.
#pragma once
#include <string>
#include <string_view>

class NarrowLine final {
 public:
  void Clear() { text_.clear(); }
  void Append(char c) { text_ += c; }
  void Append(std::string_view narrow) { text_ += narrow; }
  // The wide text in the code page: a character without a form there becomes "?".
  void AppendWide(std::u16string_view text);
  // The VARIANT text of the number in the user's locale.
  void AppendNumber(double value);
  const std::string& Text() const { return text_; }

 private:
  std::string text_;
};
