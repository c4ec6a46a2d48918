// The parsed tree behind an element object of this layer, read in place: for readers that
// visit every element of a large document and would otherwise make an element object, a node
// list and a BSTR per attribute asked for. Names and values are the tree's UTF-8 texts
// (references resolved, as the DOM calls answer them after their conversion to UTF-16).
//
// A view holds no reference: it is valid while the element object it was first taken from
// lives, and reads the tree as it stands (a change made through the DOM shows). What it
// answers is what the DOM calls answer for the same element: attributes in document order,
// child nodes without the holder of nodes not yet appended, child elements by exact name.
#pragma once
#include <cstddef>
#include <span>
#include <string_view>

#include "platform/com/com_ptr.h"
#include "platform/xml/xml_dom.h"

struct XmlNodeCore;
struct XmlNodeBelow;
namespace pugi {
struct xml_node_struct;
struct xml_attribute_struct;
}  // namespace pugi

// Up to kCapacity attributes of an element in document order, and where the next batch starts.
struct XmlAttributeBatch {
  static constexpr size_t kCapacity = 8;
  size_t count = 0;
  const char* names[kCapacity];
  const char* values[kCapacity];
  pugi::xml_attribute_struct* next = nullptr;  // null after the last attribute
  bool hasChildNodes = false;  // of the element, set by the first batch
};

class XmlElementView final {
 public:
  XmlElementView() = default;
  // The element behind the object; an empty view for null or an object not made by this layer.
  static XmlElementView Of(IXMLDOMElement* element);

  explicit operator bool() const { return source_ != nullptr; }

  // visit(name, value) for each attribute in document order, both the tree's NUL-terminated
  // texts: a reader measures only the values it keeps. The attributes come out of the library
  // a batch at a time, so that a visit costs no call through a pointer. Answers
  // HasChildNodes(), found on the way: a reader of attributes nearly always asks it next.
  template <class Visit>
  bool ForEachAttribute(Visit visit) const {
    XmlAttributeBatch batch;
    for (bool more = FirstAttributes(batch); more; more = NextAttributes(batch)) {
      for (size_t i = 0; i < batch.count; ++i) visit(batch.names[i], batch.values[i]);
    }
    return batch.hasChildNodes;
  }
  // The value of the attribute of that name; an empty view with a null data pointer when absent.
  std::string_view Attribute(std::string_view name) const;

  // Any child node, text and comments included (the DOM's firstChild).
  bool HasChildNodes() const;
  // visit(child) for each child element of that name, in order.
  template <class Visit>
  void ForEachChildElement(std::string_view name, Visit visit) const {
    VisitElements(
        name, false, [](void* v, XmlElementView element) { (*static_cast<Visit*>(v))(element); }, &visit);
  }
  // visit(element) for each element of that name below this one, at any depth, in document order.
  template <class Visit>
  void ForEachDescendantElement(std::string_view name, Visit visit) const {
    VisitElements(
        name, true, [](void* v, XmlElementView element) { (*static_cast<Visit*>(v))(element); }, &visit);
  }
  // visit(i, element) for each element below this one named names[i], at any depth, in document
  // order: one walk for a reader that looks for elements of several names.
  template <class Visit>
  void ForEachDescendantElement(std::span<const std::string_view> names, Visit visit) const {
    VisitDescendantElements(
        names, [](void* v, size_t i, XmlElementView element) { (*static_cast<Visit*>(v))(i, element); }, &visit);
  }
  // visit(name, child) for each child element, in order, with its NUL-terminated name.
  template <class Visit>
  void ForEachChildElement(Visit visit) const {
    VisitChildElements([](void* v, const char* name, XmlElementView child) { (*static_cast<Visit*>(v))(name, child); },
                       &visit);
  }
  // The child elements of that name that follow after (from the first when after is empty), in
  // order, as many as out holds: a walk taken up a piece at a time, one library call a piece.
  // Answers how many it put in out; fewer than out holds means the last of them is there.
  size_t ChildElements(std::string_view name, XmlElementView after, std::span<XmlElementView> out) const;
  // Whether the element has more than count child nodes of any kind, told without walking past
  // the one after the count.
  bool HasMoreChildNodesThan(size_t count) const;
  // visit(node) for every node below this one, at any depth, in document order, each with its
  // depth and what a reader looks at (XmlNodeBelow): one walk for a reader that wants several
  // things of a small subtree.
  template <class Visit>
  void ForEachNodeBelow(Visit visit) const {
    VisitNodesBelow([](void* v, const XmlNodeBelow& node) { (*static_cast<Visit*>(v))(node); }, &visit);
  }
  // The first child element of that name ("./" + name), else an empty view.
  XmlElementView FirstChildElement(std::string_view name) const;
  // The data of the first text or CDATA child ("./text()"), empty when there is none.
  std::string_view FirstText() const;

  // A new element object for the element, for the readers that take one.
  ComPtr<IXMLDOMElement> Object() const;

 private:
  XmlElementView(const XmlNodeCore* source, pugi::xml_node_struct* node) : source_(source), node_(node) {}
  // The walks out of line: the tree's calls live in the library that links the parser. Each
  // batch call fills the batch and answers whether it holds any attribute.
  bool FirstAttributes(XmlAttributeBatch& batch) const;
  static bool NextAttributes(XmlAttributeBatch& batch);
  void VisitElements(std::string_view name, bool descendants, void (*visit)(void*, XmlElementView),
                     void* context) const;
  void VisitDescendantElements(std::span<const std::string_view> names, void (*visit)(void*, size_t, XmlElementView),
                               void* context) const;
  void VisitChildElements(void (*visit)(void*, const char*, XmlElementView), void* context) const;
  void VisitNodesBelow(void (*visit)(void*, const XmlNodeBelow&), void* context) const;

  // The core of the object the first view came from: its document and tree. The element is
  // held as the parser's own handle, whose calls all stay in the library that links it.
  const XmlNodeCore* source_ = nullptr;
  pugi::xml_node_struct* node_ = nullptr;
};

// A node below an element as ForEachNodeBelow meets it: an element with its name, a text or
// CDATA section with its data, or a node of another kind (a comment) with neither.
struct XmlNodeBelow {
  size_t depth = 0;  // 1 for a child of the element walked
  const char* name = nullptr;  // an element's NUL-terminated name; null for any other node
  std::string_view text;  // a text's or CDATA section's data; a null data pointer for any other node
  XmlElementView element;  // the element; empty for any other node
};
