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
#include <string_view>

class XmlTree {
 public:
  pugi::xml_node Root() const { return document_; }
  // The holder of nodes that are not yet appended; made on first use.
  pugi::xml_node OrphanHolder();

  pugi::xml_node FirstChild(pugi::xml_node node) const;
  pugi::xml_node NextSibling(pugi::xml_node node) const;
  // The single element child of the document node, or none.
  pugi::xml_node DocumentElement() const;

  // Replaces the content with the parse of a UTF-8 text (any encoding declaration inside is
  // ignored); a text that does not parse leaves the tree empty. False in that case.
  bool Parse(std::string_view utf8);

 private:
  pugi::xml_document document_;
  pugi::xml_node orphans_;
};

// Visits every node below start (start itself excluded) in document order, without recursion,
// until visit answers false.
template <class Visit>
void ForEachDescendant(const XmlTree& tree, pugi::xml_node start, Visit visit) {
  pugi::xml_node node = tree.FirstChild(start);
  while (node) {
    if (!visit(node)) return;
    if (pugi::xml_node child = node.first_child()) {
      node = child;
      continue;
    }
    pugi::xml_node next = node.next_sibling();
    while (!next) {
      node = node.parent();
      if (node == start) return;
      next = node.next_sibling();
    }
    node = next;
  }
}

// Visits the children of node in order until visit answers false.
template <class Visit>
void ForEachChild(const XmlTree& tree, pugi::xml_node node, Visit visit) {
  for (pugi::xml_node child = tree.FirstChild(node); child; child = child.next_sibling())
    if (!visit(child)) return;
}
