#include "platform/xml/xml_node.h"

#include "platform/com/free_block_list.h"

namespace {

// A reader holds a few element objects at a time; a walk that held many more returns the rest
// to the heap.
FreeBlockList<64> freeElements;

}  // namespace

void* XmlElement::operator new(size_t size) {
  if (void* kept = freeElements.Take()) return kept;
  return ::operator new(size);
}

void XmlElement::operator delete(void* block) {
  if (!freeElements.Keep(block)) ::operator delete(block);
}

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
