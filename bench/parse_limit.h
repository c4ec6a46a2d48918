// The limit of any load: pugixml's parse of the content and one visit of every element and
// attribute, no model. A benchmark times it beside the control's load in the same run, so that
// their ratio meets the same machine load.
#pragma once
#include <pugixml.hpp>
#include <string>

// Visits every node and attribute of the parsed document once; answers how many had a value, so
// that the visit cannot be optimised away.
inline size_t VisitEveryNode(pugi::xml_document& document) {
  size_t visited = 0;
  struct Visitor : pugi::xml_tree_walker {
    size_t* count;
    bool for_each(pugi::xml_node& node) override {
      *count += node.value()[0] != '\0' ? 1 : 0;
      for (pugi::xml_attribute attribute : node.attributes()) *count += attribute.value()[0] != '\0' ? 1 : 0;
      return true;
    }
  } visitor;
  visitor.count = &visited;
  document.traverse(visitor);
  return visited;
}

// The UTF-8 text parsed in place (the text is taken apart) and visited.
inline size_t ParseInPlaceAndVisit(std::string text) {
  pugi::xml_document document;
  document.load_buffer_inplace(text.data(), text.size());
  return VisitEveryNode(document);
}
