#include "platform/xml/xml_element_view.h"

#include <array>
#include <cstdint>

#include "platform/com/com_error.h"
#include "platform/xml/xml_node.h"

namespace {

bool IsTextNode(pugi::xml_node node) { return node.type() == pugi::node_pcdata || node.type() == pugi::node_cdata; }

// Whether the tree's NUL-terminated name is the name, which holds no NUL: comparing up to the
// tree name's terminator decides, and a different first byte, the common case of a walk,
// decides at once.
bool IsName(const char* nodeName, std::string_view name) {
  for (const char c : name) {
    if (*nodeName != c) return false;
    ++nodeName;
  }
  return *nodeName == '\0';
}

// The node's kind is asked only when the name matches.
bool IsElementNamed(pugi::xml_node node, std::string_view name) {
  return IsName(node.name(), name) && node.type() == pugi::node_element;
}

// The holder of nodes not yet appended is a child of the document node alone, never of an
// element, so an element's first child is the one the DOM shows.
bool HasAnyChild(pugi::xml_node element) { return element.first_child().internal_object() != nullptr; }

// The batch from the attribute given on; a null one leaves it empty.
bool FillAttributes(XmlAttributeBatch& batch, pugi::xml_attribute attribute) {
  size_t count = 0;
  for (; attribute && count < XmlAttributeBatch::kCapacity; attribute = attribute.next_attribute(), ++count) {
    batch.names[count] = attribute.name();
    batch.values[count] = attribute.value();
  }
  batch.count = count;
  batch.next = attribute.internal_object();
  return count > 0;
}

// The walk for elements of several names over a whole document. The node's name is asked once,
// and its first byte picks the one name it can be: the walk meets mostly nodes that are none of
// them (texts have the empty name), so those cost a name and a table look-up.
template <class Take>
class NamedDescendants final : public pugi::xml_tree_walker {
 public:
  NamedDescendants(std::span<const std::string_view> names, Take take) : names_(names), take_(take) {
    for (size_t i = 0; i < names.size(); ++i) {
      if (names[i].empty()) continue;
      uint8_t& entry = byFirstByte_[static_cast<unsigned char>(names[i][0])];
      entry = entry == kNone && i + 1 < kSeveral ? static_cast<uint8_t>(i + 1) : kSeveral;
    }
  }
  bool for_each(pugi::xml_node& node) override {
    const char* nodeName = node.name();
    const uint8_t entry = byFirstByte_[static_cast<unsigned char>(*nodeName)];
    if (entry == kNone) return true;
    if (entry == kSeveral) {
      TakeAnyOf(node, nodeName);
    } else if (IsName(nodeName + 1, names_[entry - 1].substr(1))) {
      TakeIfElement(node, entry - 1);
    }
    return true;
  }

 private:
  static constexpr uint8_t kNone = 0;
  static constexpr uint8_t kSeveral = 0xFF;  // the names that start so are each tried
  [[gnu::noinline]] void TakeAnyOf(pugi::xml_node node, const char* nodeName) {
    for (size_t i = 0; i < names_.size(); ++i) {
      if (IsName(nodeName, names_[i])) {
        TakeIfElement(node, i);
        return;
      }
    }
  }
  [[gnu::noinline]] void TakeIfElement(pugi::xml_node node, size_t i) {
    if (node.type() == pugi::node_element) take_(i, node);
  }

  std::span<const std::string_view> names_;
  Take take_;
  std::array<uint8_t, 256> byFirstByte_{};  // 1 + the index of the one name that starts so
};

// The walk of ForEachNodeBelow: each node is asked its kind, then its name or its data.
// viewOf(node) makes the view of an element.
template <class ViewOf>
class NodesBelow final : public pugi::xml_tree_walker {
 public:
  NodesBelow(ViewOf viewOf, void (*visit)(void*, const XmlNodeBelow&), void* context)
      : viewOf_(viewOf), visit_(visit), context_(context) {}
  bool for_each(pugi::xml_node& node) override {
    XmlNodeBelow below;
    below.depth = static_cast<size_t>(depth()) + 1;
    switch (node.type()) {
      case pugi::node_element:
        below.name = node.name();
        below.element = viewOf_(node);
        break;
      case pugi::node_pcdata:
      case pugi::node_cdata:
        below.text = node.value();
        break;
      default:
        break;
    }
    visit_(context_, below);
    return true;
  }

 private:
  ViewOf viewOf_;
  void (*visit_)(void*, const XmlNodeBelow&);
  void* context_;
};

}  // namespace

XmlElementView XmlElementView::Of(IXMLDOMElement* element) {
  const auto* object = dynamic_cast<const XmlNodeObject*>(element);
  if (!object || object->Core().node.type() != pugi::node_element) return {};
  return XmlElementView(&object->Core(), object->Core().node.internal_object());
}

bool XmlElementView::FirstAttributes(XmlAttributeBatch& batch) const {
  const pugi::xml_node node(node_);
  batch.hasChildNodes = HasAnyChild(node);
  return FillAttributes(batch, node.first_attribute());
}

bool XmlElementView::NextAttributes(XmlAttributeBatch& batch) {
  return batch.next && FillAttributes(batch, pugi::xml_attribute(batch.next));
}

void XmlElementView::VisitElements(std::string_view name, bool descendants, void (*visit)(void*, XmlElementView),
                                   void* context) const {
  const auto take = [&](pugi::xml_node node) {
    if (IsElementNamed(node, name)) visit(context, XmlElementView(source_, node.internal_object()));
    return true;
  };
  if (descendants) {
    ForEachDescendant(*source_->tree, pugi::xml_node(node_), take);
  } else {
    ForEachChild(*source_->tree, pugi::xml_node(node_), take);
  }
}

void XmlElementView::VisitDescendantElements(std::span<const std::string_view> names,
                                             void (*visit)(void*, size_t, XmlElementView), void* context) const {
  NamedDescendants walker(names, [&](size_t i, pugi::xml_node node) {
    visit(context, i, XmlElementView(source_, node.internal_object()));
  });
  // The holder of nodes not yet appended is never below an element, so pugixml's own walk shows
  // what the DOM shows.
  pugi::xml_node(node_).traverse(walker);
}

std::string_view XmlElementView::Attribute(std::string_view name) const {
  for (pugi::xml_attribute a = pugi::xml_node(node_).first_attribute(); a; a = a.next_attribute())
    if (a.name() == name) return a.value();
  return {};
}

bool XmlElementView::HasChildNodes() const { return HasAnyChild(pugi::xml_node(node_)); }

void XmlElementView::VisitChildElements(void (*visit)(void*, const char*, XmlElementView), void* context) const {
  ForEachChild(*source_->tree, pugi::xml_node(node_), [&](pugi::xml_node child) {
    if (child.type() == pugi::node_element)
      visit(context, child.name(), XmlElementView(source_, child.internal_object()));
    return true;
  });
}

size_t XmlElementView::ChildElements(std::string_view name, XmlElementView after, std::span<XmlElementView> out) const {
  pugi::xml_node child =
      after ? pugi::xml_node(after.node_).next_sibling() : source_->tree->FirstChild(pugi::xml_node(node_));
  size_t count = 0;
  for (; child && count < out.size(); child = child.next_sibling())
    if (IsElementNamed(child, name)) out[count++] = XmlElementView(source_, child.internal_object());
  return count;
}

bool XmlElementView::HasMoreChildNodesThan(size_t count) const {
  pugi::xml_node child = source_->tree->FirstChild(pugi::xml_node(node_));
  for (size_t seen = 0; child; child = child.next_sibling())
    if (++seen > count) return true;
  return false;
}

// pugixml's own walk: below an element no orphan holder stands.
void XmlElementView::VisitNodesBelow(void (*visit)(void*, const XmlNodeBelow&), void* context) const {
  NodesBelow walker([this](pugi::xml_node node) { return XmlElementView(source_, node.internal_object()); }, visit,
                    context);
  pugi::xml_node(node_).traverse(walker);
}

XmlElementView XmlElementView::FirstChildElement(std::string_view name) const {
  for (pugi::xml_node child = source_->tree->FirstChild(pugi::xml_node(node_)); child; child = child.next_sibling())
    if (child.type() == pugi::node_element && child.name() == name)
      return XmlElementView(source_, child.internal_object());
  return {};
}

std::string_view XmlElementView::FirstText() const {
  for (pugi::xml_node child = source_->tree->FirstChild(pugi::xml_node(node_)); child; child = child.next_sibling())
    if (IsTextNode(child)) return child.value();
  return {};
}

ComPtr<IXMLDOMElement> XmlElementView::Object() const {
  ComPtr<IXMLDOMElement> element;
  ThrowIfFailed(source_->Wrap(pugi::xml_node(node_), IXMLDOMElement::iid, reinterpret_cast<void**>(element.put())));
  return element;
}
