// The tree of one parsed or built document, shared by the document object and every node
// wrapper made from it: a wrapper holds the tree and a pugixml node handle, so wrapping a node
// copies nothing, and the tree lives as long as the last wrapper.
//
// Nodes made by createElement and createTextNode must belong to the same pugixml document as
// the tree they will be appended to (pugixml moves nodes only within one document), yet stand
// outside the visible tree until then. They wait under a hidden holder element, the first
// child of the document node; every walk goes through FirstChild and NextSibling, which never
// show the holder, and a waiting node has no next sibling.
#pragma once
#include <memory>
#include <pugixml.hpp>
#include <string>
#include <string_view>

#include "platform/xml/xml_encoding.h"
#include "platform/xml/xml_text_check.h"
#include "platform/xml/xml_tree_arena.h"

// A text of at least this size is checked beside its parse (see XmlTree::Parse). Below it the
// second thread and the copy cost more than the check they take off the parse: the check takes
// about a millisecond a megabyte, the copy half that, the thread's start and join some tens of
// microseconds.
inline constexpr size_t kMinXmlBytesCheckedBeside = size_t{256} << 10;

// What a parse found: whether the text was UTF-8 (when it was not, nothing else was looked at),
// and kNoXmlTextFault or the byte offset in the text where it failed.
struct XmlParseOutcome {
  bool utf8 = true;
  size_t fault = kNoXmlTextFault;
};

class XmlTree final {
 public:
  pugi::xml_node Root() const { return document_; }
  // The holder of nodes that are not yet appended; made on first use.
  pugi::xml_node OrphanHolder();

  // Inline: a reader asks every element it visits, most of them childless.
  pugi::xml_node FirstChild(pugi::xml_node node) const {
    pugi::xml_node child = node.first_child();
    if (child && child == orphans_) child = child.next_sibling();
    return child;
  }
  pugi::xml_node NextSibling(pugi::xml_node node) const;
  // The single element child of the document node, or none.
  pugi::xml_node DocumentElement() const;

  // Replaces the content with the parse of a text (any encoding declaration inside is ignored),
  // its UTF-8 checked first when it is unchecked, then the rules of xml_text_check.h. A text
  // that is not UTF-8 or does not parse leaves the tree empty.
  //
  // A large text is checked on a second thread while pugixml parses a copy of it: the parse
  // writes into the text it parses, and the check must read it as it came. The check's text is
  // freed as soon as the check ends, and the thread is joined before Parse returns; a process
  // that may run on one CPU only takes the serial road. The answer
  // is what checking first and parsing after gives: a text that is not UTF-8 is that, whatever
  // else is wrong with it; a fault of the check comes before the parse's, except that of an
  // element left open at the end, where pugixml, which matches end tags to start tags, may place
  // the real fault earlier.
  XmlParseOutcome Parse(XmlSourceText text);

 private:
  XmlParseOutcome CheckThenParse(XmlSourceText text);
  // Both threads copy the text into room at the front of the arena; then the check reads the
  // text and frees it as soon as it ends, while pugixml parses the copy.
  XmlParseOutcome ParseBesideCheck(XmlSourceText& text, std::unique_ptr<XmlTreeArena> arena, char* copy);
  // Empties the tree and answers the outcome.
  XmlParseOutcome Emptied(XmlParseOutcome outcome);

  // The parsed text: pugixml parses it in place, and the names and values of the parsed nodes
  // point into it, so it lives as long as the document. A text checked first is parsed where it
  // came, in text_; one checked beside the parse is parsed in a copy at the front of arena_,
  // which holds the tree's memory too.
  std::unique_ptr<XmlTreeArena> arena_;
  std::string text_;
  pugi::xml_document document_;
  pugi::xml_node orphans_;
};

// Visits every node below start (start itself excluded) in document order, without recursion,
// until visit answers false. pugixml's own walk steps from node to node inside the library; a
// walk through first_child and next_sibling costs two library calls a node. Below the document
// node the orphan holder must stay hidden, so there each visible child is walked on its own.
template <class Visit>
void ForEachDescendant(const XmlTree& tree, pugi::xml_node start, Visit visit) {
  struct Walker : pugi::xml_tree_walker {
    explicit Walker(Visit& v) : visit(v) {}
    bool for_each(pugi::xml_node& node) override { return visit(node); }
    Visit& visit;
  } walker(visit);
  const pugi::xml_node first = tree.FirstChild(start);
  if (first == start.first_child()) {
    start.traverse(walker);
    return;
  }
  for (pugi::xml_node child = first; child; child = child.next_sibling())
    if (!visit(child) || !child.traverse(walker)) return;
}

// Visits the children of node in order until visit answers false.
template <class Visit>
void ForEachChild(const XmlTree& tree, pugi::xml_node node, Visit visit) {
  for (pugi::xml_node child = tree.FirstChild(node); child; child = child.next_sibling())
    if (!visit(child)) return;
}
