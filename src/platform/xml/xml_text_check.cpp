#include "platform/xml/xml_text_check.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <vector>

#include "platform/base/ascii.h"
#include "platform/base/hex_digit.h"

namespace {

// Each scan below moves over ordinary bytes with one table look-up per byte; a byte's class
// says which scans it ends. The content texts are nearly all names, digits, quotes and blanks.
using ByteClass = unsigned char;
constexpr ByteClass kBlank = 1;  // " ", tab, LF, CR
constexpr ByteClass kEndsTagName = 2;  // a blank, "/" or ">"
constexpr ByteClass kEndsAttributeName = 4;  // a blank, "=", "/" or ">"
constexpr ByteClass kEndsText = 8;  // "<", "&", "]" or what may start a forbidden character
constexpr ByteClass kEndsValue = 16;  // "<", "&", either quote or what may start a forbidden character
constexpr ByteClass kMayStartForbidden = 32;  // a C0 control but tab, LF and CR; 0xEF, which leads U+FFFE/U+FFFF

constexpr std::array<ByteClass, 256> MakeByteClasses() {
  std::array<ByteClass, 256> classes{};
  for (int b = 0; b < 0x20; ++b) classes[b] = kMayStartForbidden | kEndsText | kEndsValue;
  classes[0xEF] = kMayStartForbidden | kEndsText | kEndsValue;
  for (unsigned char b : {' ', '\t', '\n', '\r'}) classes[b] = kBlank | kEndsTagName | kEndsAttributeName;
  classes['/'] = classes['>'] = kEndsTagName | kEndsAttributeName;
  classes['='] = kEndsAttributeName;
  classes['<'] = classes['&'] = kEndsText | kEndsValue;
  classes[']'] = kEndsText;
  classes['"'] = classes['\''] = kEndsValue;
  return classes;
}

constexpr std::array<ByteClass, 256> kByteClasses = MakeByteClasses();

bool IsOfClass(char c, ByteClass mask) { return (kByteClasses[static_cast<unsigned char>(c)] & mask) != 0; }

bool IsBlank(char c) { return IsOfClass(c, kBlank); }

// A byte of a name: ASCII letters, digits, "_", ":", "-", "." and anything beyond ASCII.
bool IsNameByte(char c) {
  return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_' || c == ':' ||
         c == '-' || c == '.' || static_cast<unsigned char>(c) >= 0x80;
}

bool IsAllowedCodePoint(unsigned long c) {
  return c == 0x9 || c == 0xA || c == 0xD || (c >= 0x20 && c <= 0xD7FF) || (c >= 0xE000 && c <= 0xFFFD) ||
         (c >= 0x10000 && c <= 0x10FFFF);
}

bool IsVersion(std::string_view v) {
  return v.size() > 2 && v.substr(0, 2) == "1." && v.find_first_not_of("0123456789", 2) == std::string_view::npos;
}

bool IsEncodingName(std::string_view v) {
  const auto letter = [](char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); };
  if (v.empty() || !letter(v[0])) return false;
  for (char c : v)
    if (!letter(c) && !(c >= '0' && c <= '9') && c != '.' && c != '_' && c != '-') return false;
  return true;
}

bool IsYesOrNo(std::string_view v) { return v == "yes" || v == "no"; }

// The declaration after "<?xml": version="1.n", then optionally encoding="name" and
// standalone="yes"|"no", in that order.
class DeclarationCheck final {
 public:
  explicit DeclarationCheck(std::string_view body) : s_(body) {}

  bool Run() {
    if (!PseudoAttribute("version", IsVersion)) return false;
    PseudoAttribute("encoding", IsEncodingName);
    PseudoAttribute("standalone", IsYesOrNo);
    Blanks();
    return pos_ == s_.size();
  }

 private:
  bool Blanks() {
    const size_t start = pos_;
    while (pos_ < s_.size() && IsBlank(s_[pos_])) ++pos_;
    return pos_ > start;
  }

  // ' name = "value"' with a valid value; when there is none, nothing is consumed.
  bool PseudoAttribute(std::string_view name, bool (*valid)(std::string_view)) {
    const size_t start = pos_;
    if (ReadPseudoAttribute(name, valid)) return true;
    pos_ = start;
    return false;
  }

  bool ReadPseudoAttribute(std::string_view name, bool (*valid)(std::string_view)) {
    if (!Blanks() || s_.substr(pos_, name.size()) != name) return false;
    pos_ += name.size();
    Blanks();
    if (pos_ >= s_.size() || s_[pos_] != '=') return false;
    ++pos_;
    Blanks();
    if (pos_ >= s_.size() || (s_[pos_] != '"' && s_[pos_] != '\'')) return false;
    const size_t close = s_.find(s_[pos_], pos_ + 1);
    if (close == std::string_view::npos || !valid(s_.substr(pos_ + 1, close - pos_ - 1))) return false;
    pos_ = close + 1;
    return true;
  }

  std::string_view s_;
  size_t pos_ = 0;
};

class XmlTextCheck final {
 public:
  explicit XmlTextCheck(std::string_view text) : s_(text) {}

  // The offset of the fault: where the markup that breaks a rule starts, the fault itself in
  // text, what follows the last markup, or the end of the text for an element left open.
  size_t Run() {
    if (!EndsWithMarkup()) return SkipBlanks(LastMarkupEnd());
    while (pos_ < s_.size()) {
      const bool ok = s_[pos_] == '<' ? Markup() : CharacterData();
      if (!ok) return pos_;
    }
    return rootClosed_ ? kNoXmlTextFault : s_.size();
  }

 private:
  bool At(std::string_view prefix) const { return s_.substr(pos_, prefix.size()) == prefix; }

  // Every text that passes ends with markup, that is with ">", and at most blanks after it, so a
  // text that does not is refused at once. In one that does, a scan inside a tag that stops at
  // ">" (or at any byte but a blank) cannot run past the end and needs no bound.
  bool EndsWithMarkup() const {
    size_t end = s_.size();
    while (end > 0 && IsBlank(s_[end - 1])) --end;
    return end > 0 && s_[end - 1] == '>';
  }

  // Just after the last ">", or 0 when there is none: in a text that does not end with markup,
  // what follows it is the fault.
  size_t LastMarkupEnd() const {
    const size_t close = s_.rfind('>');
    return close == std::string_view::npos ? 0 : close + 1;
  }

  // The first position from `at` on whose byte is of a class in `stops`, or the end. Runs are
  // mostly short names and numbers; four bytes a step test the end once for each four.
  size_t SkipUntil(size_t at, ByteClass stops) const {
    for (; at + 4 <= s_.size(); at += 4) {
      if (IsOfClass(s_[at], stops)) return at;
      if (IsOfClass(s_[at + 1], stops)) return at + 1;
      if (IsOfClass(s_[at + 2], stops)) return at + 2;
      if (IsOfClass(s_[at + 3], stops)) return at + 3;
    }
    while (at < s_.size() && !IsOfClass(s_[at], stops)) ++at;
    return at;
  }

  // SkipUntil inside a tag, for stops that hold ">" (see EndsWithMarkup).
  size_t SkipInTagUntil(size_t at, ByteClass stops) const {
    for (;; at += 4) {
      if (IsOfClass(s_[at], stops)) return at;
      if (IsOfClass(s_[at + 1], stops)) return at + 1;
      if (IsOfClass(s_[at + 2], stops)) return at + 2;
      if (IsOfClass(s_[at + 3], stops)) return at + 3;
    }
  }

  // Whether a forbidden character starts at that position: the C0 controls but tab, LF and CR, and U+FFFE/U+FFFF
  // (EF BF BE/BF). The text is valid UTF-8, so no other byte pattern needs a look.
  bool ForbiddenCharAt(size_t at) const {
    const auto b = static_cast<unsigned char>(s_[at]);
    if (b < 0x20) return b != '\t' && b != '\n' && b != '\r';
    return b == 0xEF && at + 2 < s_.size() && static_cast<unsigned char>(s_[at + 1]) == 0xBF &&
           (static_cast<unsigned char>(s_[at + 2]) & 0xFE) == 0xBE;
  }

  bool NoForbiddenChars(size_t from, size_t to) const {
    for (size_t i = from; i < to; ++i)
      if (IsOfClass(s_[i], kMayStartForbidden) && ForbiddenCharAt(i)) return false;
    return true;
  }

  // Text between markup, up to the next "<". Outside the root element only blanks may stand.
  bool CharacterData() {
    if (depth_ == 0) {
      SkipBlanks();
      return pos_ == s_.size() || s_[pos_] == '<';
    }
    for (;;) {
      pos_ = SkipUntil(pos_, kEndsText);
      if (pos_ == s_.size() || s_[pos_] == '<') return true;
      if (s_[pos_] == '&') {
        if (!Reference()) return false;
        continue;
      }
      const bool endsCData = s_[pos_] == ']' && At("]]>");
      if (endsCData || ForbiddenCharAt(pos_)) return false;
      ++pos_;
    }
  }

  // "&...;" at pos_: a predefined entity or a numeric reference to an allowed character.
  bool Reference() {
    const size_t end = s_.find(';', pos_);
    if (end == std::string_view::npos || !IsAcceptedReference(s_.substr(pos_ + 1, end - pos_ - 1))) return false;
    pos_ = end + 1;
    return true;
  }

  static bool IsAcceptedReference(std::string_view body) {
    if (body == "amp" || body == "lt" || body == "gt" || body == "quot" || body == "apos") return true;
    if (body.size() < 2 || body[0] != '#') return false;
    const bool hex = body[1] == 'x';
    const std::string_view digits = body.substr(hex ? 2 : 1);
    if (digits.empty()) return false;
    unsigned long value = 0;
    for (char d : digits) {
      const int digit = hex ? HexDigitValue(d) : (d >= '0' && d <= '9' ? d - '0' : -1);
      if (digit < 0) return false;
      value = value * (hex ? 16 : 10) + static_cast<unsigned long>(digit);
      if (value > 0x10FFFF) return false;
    }
    return IsAllowedCodePoint(value);
  }

  bool Markup() {
    const char next = pos_ + 1 < s_.size() ? s_[pos_ + 1] : '\0';
    if (next == '!') {
      if (At("<!--")) return Comment();
      if (At("<![CDATA[")) return CData();
      if (At("<!DOCTYPE")) return Doctype();
      return false;
    }
    if (next == '?') return ProcessingInstruction();
    if (next == '/') return EndTag();
    const size_t start = pos_;
    if (StartTag()) return true;
    pos_ = start;  // the fault is the tag's
    return false;
  }

  bool Comment() {
    const size_t body = pos_ + 4;
    const size_t dashes = s_.find("--", body);
    if (dashes == std::string_view::npos || dashes + 2 >= s_.size() || s_[dashes + 2] != '>') return false;
    if (!NoForbiddenChars(body, dashes)) return false;
    pos_ = dashes + 3;
    return true;
  }

  bool CData() {
    if (depth_ == 0) return false;
    const size_t body = pos_ + 9;
    const size_t end = s_.find("]]>", body);
    if (end == std::string_view::npos || !NoForbiddenChars(body, end)) return false;
    pos_ = end + 3;
    return true;
  }

  // Skipped up to its closing ">"; an internal subset ("[" outside quotes) is refused.
  bool Doctype() {
    if (rootSeen_ || doctypeSeen_) return false;
    doctypeSeen_ = true;
    char quote = 0;
    for (size_t i = pos_ + 9; i < s_.size(); ++i) {
      const char c = s_[i];
      if (ForbiddenCharAt(i)) return false;
      if (quote) {
        if (c == quote) quote = 0;
      } else if (c == '"' || c == '\'') {
        quote = c;
      } else if (c == '[') {
        return false;
      } else if (c == '>') {
        pos_ = i + 1;
        return true;
      }
    }
    return false;
  }

  // A processing instruction, or at the very start the declaration. A target that reads "xml"
  // in any case is reserved for the declaration.
  bool ProcessingInstruction() {
    const size_t end = s_.find("?>", pos_ + 2);
    if (end == std::string_view::npos || !NoForbiddenChars(pos_ + 2, end)) return false;
    size_t targetEnd = pos_ + 2;
    while (targetEnd < end && IsNameByte(s_[targetEnd])) ++targetEnd;
    if (targetEnd == pos_ + 2 || (targetEnd < end && !IsBlank(s_[targetEnd]))) return false;
    const std::string_view target = s_.substr(pos_ + 2, targetEnd - pos_ - 2);
    if (EqualsIgnoringAsciiCase(target, "xml") &&
        (pos_ != 0 || target != "xml" || !DeclarationCheck(s_.substr(targetEnd, end - targetEnd)).Run()))
      return false;
    pos_ = end + 2;
    return true;
  }

  bool EndTag() {
    if (depth_ == 0) return false;
    const size_t end = s_.find('>', pos_);
    if (end == std::string_view::npos) return false;
    pos_ = end + 1;
    if (--depth_ == 0) rootClosed_ = true;
    return true;
  }

  size_t SkipBlanks(size_t at) const {
    while (at < s_.size() && IsBlank(s_[at])) ++at;
    return at;
  }

  void SkipBlanks() { pos_ = SkipBlanks(pos_); }

  // SkipBlanks inside a tag (see EndsWithMarkup).
  size_t SkipBlanksInTag(size_t at) const {
    while (IsBlank(s_[at])) ++at;
    return at;
  }

  // "<name attributes>" or "<name attributes/>". The scan keeps its place in a local: this is
  // the path nearly every byte of a content text takes.
  bool StartTag() {
    if (rootClosed_) return false;
    rootSeen_ = true;
    const size_t attributesStart = SkipInTagUntil(pos_ + 1, kEndsTagName);
    size_t at = attributesStart;
    uint64_t firstBytes = 0;
    bool firstByteRepeated = false;
    for (;;) {
      at = SkipBlanksInTag(at);
      if (s_[at] == '/' && s_[at + 1] == '>') {
        pos_ = at + 2;
        if (depth_ == 0) rootClosed_ = true;
        return !firstByteRepeated || NoRepeatedAttribute(attributesStart);
      }
      if (s_[at] == '>') {
        pos_ = at + 1;
        if (++depth_ > kMaxXmlDepth) return false;
        return !firstByteRepeated || NoRepeatedAttribute(attributesStart);
      }
      // A name can only repeat where its first byte does, and in most tags the names all start
      // differently, so names are compared only when a first byte repeats. A first byte is
      // noted by its low six bits, which still tell all ASCII letters of both cases apart.
      const uint64_t bit = uint64_t{1} << (static_cast<unsigned char>(s_[at]) & 63);
      firstByteRepeated |= (firstBytes & bit) != 0;
      firstBytes |= bit;
      at = Attribute(at);
      if (at == kFailed) return false;
    }
  }

  static constexpr size_t kFailed = std::string_view::npos;

  // 'name = "value"' from `at`; answers the position after it, or kFailed. Most attributes have
  // no blanks around "=", so those are looked for only when "=" or the quote is not there.
  size_t Attribute(size_t at) {
    const size_t nameStart = at;
    at = SkipInTagUntil(at, kEndsAttributeName);
    if (at == nameStart) return kFailed;
    if (s_[at] != '=') at = SkipBlanksInTag(at);
    if (s_[at] != '=') return kFailed;
    ++at;
    if (s_[at] != '"' && s_[at] != '\'') at = SkipBlanksInTag(at);
    if (s_[at] != '"' && s_[at] != '\'') return kFailed;
    const char quote = s_[at++];
    for (;;) {
      at = SkipUntil(at, kEndsValue);
      if (at >= s_.size()) return kFailed;
      const char c = s_[at];
      if (c == quote) return at + 1;
      if (c == '<') return kFailed;
      if (c == '&') {
        pos_ = at;
        if (!Reference()) return kFailed;
        at = pos_;
        continue;
      }
      if (ForbiddenCharAt(at)) return kFailed;
      ++at;  // the other quote, or 0xEF leading some other character
    }
  }

  // Whether the attribute names of a start tag that has passed the check, from `at` (just after
  // its name) on, are all different. In such a tag a value ends at the first of its quotes,
  // since no accepted reference holds a quote.
  bool NoRepeatedAttribute(size_t at) const {
    std::vector<std::string_view> names;
    for (;;) {
      at = SkipBlanksInTag(at);
      if (s_[at] == '/' || s_[at] == '>') break;
      const size_t nameStart = at;
      at = SkipInTagUntil(at, kEndsAttributeName);
      names.emplace_back(s_.data() + nameStart, at - nameStart);
      const size_t open = s_.find_first_of("\"'", at);
      at = s_.find(s_[open], open + 1) + 1;
    }
    std::sort(names.begin(), names.end());
    return std::adjacent_find(names.begin(), names.end()) == names.end();
  }

  std::string_view s_;
  size_t pos_ = 0;
  int depth_ = 0;
  bool rootSeen_ = false;
  bool rootClosed_ = false;
  bool doctypeSeen_ = false;
};

}  // namespace

size_t XmlTextFault(std::string_view utf8) { return XmlTextCheck(utf8).Run(); }
