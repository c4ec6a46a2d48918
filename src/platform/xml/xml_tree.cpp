#include "platform/xml/xml_tree.h"

#include "platform/xml/xml_text_check.h"

namespace {

// White space between elements and inside an element with nothing else in it makes no text
// node; line ends become LF; a tab, CR or LF in an attribute value becomes a blank while
// character references are kept; comments and processing instructions stay as nodes. The
// declaration and the DOCTYPE are skipped.
constexpr unsigned kParseOptions = pugi::parse_default | pugi::parse_comments | pugi::parse_pi;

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

size_t XmlTree::Parse(std::string utf8) {
  document_.reset();
  orphans_ = {};
  text_ = std::move(utf8);
  size_t fault = XmlTextFault(text_);
  // The check places an element left open at the end of the text; pugixml, which matches end
  // tags to start tags, finds the end tag of another name that is the real fault.
  if (fault == kNoXmlTextFault || fault == text_.size()) {
    const pugi::xml_parse_result parsed =
        document_.load_buffer_inplace(text_.data(), text_.size(), kParseOptions, pugi::encoding_utf8);
    if (parsed && fault == kNoXmlTextFault) return kNoXmlTextFault;
    if (!parsed) fault = static_cast<size_t>(parsed.offset);
  }
  document_.reset();
  std::string().swap(text_);  // an empty tree keeps no text
  return fault;
}
