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

  // Replaces the content with the parse of a UTF-8 text (any encoding declaration inside is
  // ignored) and answers kNoXmlTextFault (xml_text_check.h); a text that does not parse leaves
  // the tree empty, and the answer is the byte offset in the text where the parse failed.
  size_t Parse(std::string utf8);

 private:
  // The parsed text: pugixml parses it in place, and the names and values of the parsed nodes
  // point into it, so it lives as long as the document.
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
