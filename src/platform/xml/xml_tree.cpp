#include "platform/xml/xml_tree.h"

#include "platform/com/fast_paths.h"
#include "platform/crt/beside_thread.h"
#include "platform/crt/shared_copy.h"

namespace {

// White space between elements and inside an element with nothing else in it makes no text
// node; line ends become LF; a tab, CR or LF in an attribute value becomes a blank while
// character references are kept; comments and processing instructions stay as nodes. The
// declaration and the DOCTYPE are skipped.
constexpr unsigned kParseOptions = pugi::parse_default | pugi::parse_comments | pugi::parse_pi;

pugi::xml_parse_result ParseInPlace(pugi::xml_document& document, char* text, size_t size) {
  return document.load_buffer_inplace(text, size, kParseOptions, pugi::encoding_utf8);
}

struct CheckResult {
  bool utf8 = true;
  size_t fault = kNoXmlTextFault;
};

CheckResult Check(const XmlSourceText& text) {
  if (text.utf8Unchecked && !IsValidUtf8Text(text.utf8)) return {false};
  return {true, XmlTextFault(text.utf8)};
}

// The check places an element left open at the end of the text; pugixml, which matches end tags
// to start tags, finds the end tag of another name that is the real fault. Any other fault of
// the check is the text's.
bool ParseHasTheWord(size_t checkFault, size_t size) { return checkFault == kNoXmlTextFault || checkFault == size; }

size_t FaultAfterParse(size_t checkFault, const pugi::xml_parse_result& parsed) {
  return parsed ? checkFault : static_cast<size_t>(parsed.offset);
}

}  // namespace

pugi::xml_node XmlTree::OrphanHolder() {
  if (!orphans_) orphans_ = document_.prepend_child(pugi::node_element);
  return orphans_;
}

pugi::xml_node XmlTree::NextSibling(pugi::xml_node node) const {
  if (orphans_ && node.parent() == orphans_) return {};
  return node.next_sibling();
}

pugi::xml_node XmlTree::DocumentElement() const {
  pugi::xml_node found;
  ForEachChild(*this, document_, [&](pugi::xml_node child) {
    if (child.type() == pugi::node_element) found = child;
    return !found;
  });
  return found;
}

XmlParseOutcome XmlTree::Parse(XmlSourceText text) {
  Emptied({});
  orphans_ = {};
  if (kFastPaths && text.utf8.size() >= kMinXmlBytesCheckedBeside && AnotherCpuAllowed()) {
    auto arena = std::make_unique<XmlTreeArena>(text.utf8.size());
    if (auto* copy = static_cast<char*>(arena->Take(text.utf8.size())))
      return ParseBesideCheck(text, std::move(arena), copy);
  }
  return CheckThenParse(std::move(text));
}

XmlParseOutcome XmlTree::CheckThenParse(XmlSourceText text) {
  const CheckResult check = Check(text);
  if (!check.utf8) return {false};
  text_ = std::move(text.utf8);
  if (!ParseHasTheWord(check.fault, text_.size())) return Emptied({true, check.fault});
  const size_t fault = FaultAfterParse(check.fault, ParseInPlace(document_, text_.data(), text_.size()));
  return fault == kNoXmlTextFault ? XmlParseOutcome{} : Emptied({true, fault});
}

XmlParseOutcome XmlTree::ParseBesideCheck(XmlSourceText& text, std::unique_ptr<XmlTreeArena> arena, char* copy) {
  const size_t size = text.utf8.size();
  arena_ = std::move(arena);
  SharedCopy copying(text.utf8.data(), copy, size);
  CheckResult check;
  pugi::xml_parse_result parsed;
  {
    // The parse runs here, on the caller's thread; the warming starts while the copy is made.
    const XmlTreeArena::Scope scope(*arena_);
    RunBeside(
        [&] {
          copying.Finish();
          check = Check(text);
          std::string().swap(text.utf8);
        },
        [&] {
          copying.Finish();
          parsed = ParseInPlace(document_, copy, size);
        });
  }
  if (!check.utf8) return Emptied({false});
  const size_t fault = ParseHasTheWord(check.fault, size) ? FaultAfterParse(check.fault, parsed) : check.fault;
  return fault == kNoXmlTextFault ? XmlParseOutcome{} : Emptied({true, fault});
}

XmlParseOutcome XmlTree::Emptied(XmlParseOutcome outcome) {
  document_.reset();
  arena_.reset();
  std::string().swap(text_);  // an empty tree keeps no text
  return outcome;
}
