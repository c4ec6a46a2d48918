#include "platform/xml/xml_element_view.h"

#include "platform/com/com_error.h"
#include "platform/xml/xml_node.h"

namespace {

bool IsTextNode(pugi::xml_node node) { return node.type() == pugi::node_pcdata || node.type() == pugi::node_cdata; }

// The next node of a walk below `top`: the first child, else the next sibling of the nearest
// node that has one; `top` itself when the walk is over.
pugi::xml_node NextInDocumentOrder(pugi::xml_node at, pugi::xml_node top) {
  if (pugi::xml_node child = at.first_child()) return child;
  for (; at != top; at = at.parent())
    if (pugi::xml_node sibling = at.next_sibling()) return sibling;
  return top;
}

}  // namespace

XmlElementView XmlElementView::Of(IXMLDOMElement* element) {
  const auto* object = dynamic_cast<const XmlNodeObject*>(element);
  if (!object || object->Core().node.type() != pugi::node_element) return {};
  return XmlElementView(&object->Core(), object->Core().node.internal_object());
}

bool XmlElementView::IsNamed(std::string_view name) const { return pugi::xml_node(node_).name() == name; }

void XmlElementView::VisitAttributes(void (*visit)(void*, std::string_view, std::string_view), void* context) const {
  for (pugi::xml_attribute a = pugi::xml_node(node_).first_attribute(); a; a = a.next_attribute())
    visit(context, a.name(), a.value());
}

void XmlElementView::VisitElements(bool descendants, void (*visit)(void*, XmlElementView), void* context) const {
  const pugi::xml_node top(node_);
  const pugi::xml_node first = source_->tree->FirstChild(top);
  if (!descendants) {
    for (pugi::xml_node child = first; child; child = child.next_sibling())
      if (child.type() == pugi::node_element) visit(context, XmlElementView(source_, child.internal_object()));
    return;
  }
  for (pugi::xml_node at = first; at && at != top; at = NextInDocumentOrder(at, top))
    if (at.type() == pugi::node_element) visit(context, XmlElementView(source_, at.internal_object()));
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
