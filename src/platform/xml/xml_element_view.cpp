#include "platform/xml/xml_element_view.h"

#include "platform/com/com_error.h"
#include "platform/xml/xml_node.h"

namespace {

bool IsTextNode(pugi::xml_node node) { return node.type() == pugi::node_pcdata || node.type() == pugi::node_cdata; }

// The name holds no NUL, so comparing up to the tree name's terminator decides; a different
// first byte, the common case of a walk, decides before the node's kind is asked.
bool IsElementNamed(pugi::xml_node node, std::string_view name) {
  const char* nodeName = node.name();
  for (const char c : name) {
    if (*nodeName != c) return false;
    ++nodeName;
  }
  return *nodeName == '\0' && node.type() == pugi::node_element;
}

}  // namespace

XmlElementView XmlElementView::Of(IXMLDOMElement* element) {
  const auto* object = dynamic_cast<const XmlNodeObject*>(element);
  if (!object || object->Core().node.type() != pugi::node_element) return {};
  return XmlElementView(&object->Core(), object->Core().node.internal_object());
}

void XmlElementView::VisitAttributes(void (*visit)(void*, std::string_view, std::string_view), void* context) const {
  for (pugi::xml_attribute a = pugi::xml_node(node_).first_attribute(); a; a = a.next_attribute())
    visit(context, a.name(), a.value());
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
  ForEachDescendant(*source_->tree, pugi::xml_node(node_), [&](pugi::xml_node node) {
    for (size_t i = 0; i < names.size(); ++i) {
      if (IsElementNamed(node, names[i])) {
        visit(context, i, XmlElementView(source_, node.internal_object()));
        break;
      }
    }
    return true;
  });
}

std::string_view XmlElementView::Attribute(std::string_view name) const {
  for (pugi::xml_attribute a = pugi::xml_node(node_).first_attribute(); a; a = a.next_attribute())
    if (a.name() == name) return a.value();
  return {};
}

bool XmlElementView::HasChildNodes() const {
  return static_cast<bool>(source_->tree->FirstChild(pugi::xml_node(node_)));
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
