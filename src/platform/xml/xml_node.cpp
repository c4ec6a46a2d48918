#include "platform/xml/xml_node.h"

#include <new>

namespace {

// The element objects' freed blocks, linked through their first bytes. A reader holds a few
// element objects at a time; a walk that held many more returns the rest to the heap.
struct FreeElement {
  FreeElement* next;
};
FreeElement* freeElements = nullptr;
int keptElements = 0;
constexpr int kKeptElements = 64;

}  // namespace

void* XmlElement::operator new(size_t size) {
  if (kReuseFreedBlocks && freeElements) {
    FreeElement* block = freeElements;
    freeElements = block->next;
    --keptElements;
    return block;
  }
  return ::operator new(size);
}

void XmlElement::operator delete(void* block) {
  if (kReuseFreedBlocks && keptElements < kKeptElements) {
    freeElements = new (block) FreeElement{freeElements};
    ++keptElements;
    return;
  }
  ::operator delete(block);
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
