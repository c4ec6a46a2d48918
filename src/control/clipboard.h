// Clipboard: the control's way of moving one narrow (ANSI code page) text through the
// platform's clipboard as CF_TEXT, made on the stack for one cut, copy or paste.
//
// SetText answers whether the text reached the clipboard: one that cannot be opened, or that
// does not take the block, is left as it is. A clipboard that cannot be opened reads as the
// empty text. SetText empties the clipboard first, so an empty text leaves it
// empty. GetText trusts nothing of the data another program left: a null handle or a block that
// does not lock reads as the empty text, and at most the block's size is read, up to its first
// zero byte, so a block without a terminating zero is read to its end and no further.
#pragma once
#include <string>

class Clipboard {
 public:
  bool SetText(const std::string& text);
  // The text is also kept as the last one read.
  const std::string& GetText();

 private:
  std::string text_;
};
