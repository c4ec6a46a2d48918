/*
 * Serves a fixed array of node handles, by index or one after another. Both ways make the node
 * object on request through the context core, so asking twice for one index gives two objects for
 * the same node. Only nextNode moves the position next_.
 */
#include "platform/xml/xml_node_list.h"

HRESULT XmlNodeList::GetTypeInfoCount(UINT* count) {
  if (!count) return E_POINTER;
  *count = 0;
  return S_OK;
}

HRESULT XmlNodeList::GetIDsOfNames(REFIID, LPOLESTR* names, UINT count, LCID, DISPID* ids) {
  if (!names || !ids) return E_INVALIDARG;
  for (UINT i = 0; i < count; ++i) ids[i] = DISPID_UNKNOWN;
  return DISP_E_UNKNOWNNAME;
}

HRESULT XmlNodeList::get_item(LONG index, IXMLDOMNode** node) {
  const bool inside = index >= 0 && static_cast<size_t>(index) < nodes_.size();
  // An index outside the list becomes a null handle and so ends as S_FALSE with a null node, not
  // as an error.
  return context_.WrapOrNothing(inside ? nodes_[static_cast<size_t>(index)] : pugi::xml_node(), IXMLDOMNode::iid,
                                reinterpret_cast<void**>(node));
}

HRESULT XmlNodeList::get_length(LONG* length) {
  if (!length) return E_POINTER;
  *length = static_cast<LONG>(nodes_.size());
  return S_OK;
}

HRESULT XmlNodeList::nextNode(IXMLDOMNode** node) {
  // At the end next_ stays at the size, so further calls keep answering S_FALSE.
  const pugi::xml_node next = next_ < nodes_.size() ? nodes_[next_++] : pugi::xml_node();
  return context_.WrapOrNothing(next, IXMLDOMNode::iid, reinterpret_cast<void**>(node));
}

HRESULT XmlNodeList::QueryOwnInterface(REFIID riid, void** object) {
  if (riid != IXMLDOMNodeList::iid && riid != IDispatch::iid) return E_NOINTERFACE;
  *object = static_cast<IXMLDOMNodeList*>(this);
  return S_OK;
}
