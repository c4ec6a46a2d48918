#include "platform/xml/xml_node.h"

HRESULT XmlElement::QueryOwnInterface(REFIID riid, void** object) {
  if (riid != IXMLDOMElement::iid && riid != IXMLDOMNode::iid && riid != IDispatch::iid) return E_NOINTERFACE;
  *object = static_cast<IXMLDOMElement*>(this);
  return S_OK;
}

HRESULT XmlText::QueryOwnInterface(REFIID riid, void** object) {
  if (riid != IXMLDOMText::iid && riid != IXMLDOMCharacterData::iid && riid != IXMLDOMNode::iid &&
      riid != IDispatch::iid)
    return E_NOINTERFACE;
  *object = static_cast<IXMLDOMText*>(this);
  return S_OK;
}

HRESULT XmlOtherNode::QueryOwnInterface(REFIID riid, void** object) {
  if (riid != IXMLDOMNode::iid && riid != IDispatch::iid) return E_NOINTERFACE;
  *object = static_cast<IXMLDOMNode*>(this);
  return S_OK;
}
