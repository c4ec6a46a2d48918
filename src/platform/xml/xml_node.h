// The node objects: one small COM object per node handed out, holding the shared tree and the
// node's handle (nothing of the subtree is copied). Elements answer IXMLDOMElement, text and
// CDATA nodes IXMLDOMText and IXMLDOMCharacterData, comments and processing instructions only
// IXMLDOMNode; asking a node for an interface of another kind answers E_NOINTERFACE. Two
// objects may stand for the same node.
#pragma once
#include <cstddef>
#include <utility>

#include "platform/com/com_object.h"
#include "platform/com/com_ptr.h"
#include "platform/xml/xml_node_core.h"

// The part common to every node object, found again from an interface pointer handed back
// (appendChild) by a cast.
class XmlNodeObject : public ComObjectBase {
 public:
  const XmlNodeCore& Core() const { return core_; }

 protected:
  // The constructors down to here take the core by rvalue reference, so that it is moved once,
  // not once a level: a reader makes a node object per element it visits.
  explicit XmlNodeObject(XmlNodeCore&& core) : core_(std::move(core)) {}
  XmlNodeCore core_;
};

// IDispatch and IXMLDOMNode over the core, for a node object answering Interface.
template <class Interface>
class XmlNode : public XmlNodeObject, public Interface {
 public:
  TABVINE_IUNKNOWN_IMPL

  HRESULT GetTypeInfoCount(UINT* count) override {
    if (!count) return E_POINTER;
    *count = 0;
    return S_OK;
  }
  HRESULT GetTypeInfo(UINT, LCID, ITypeInfo**) override { return E_NOTIMPL; }
  HRESULT GetIDsOfNames(REFIID, LPOLESTR* names, UINT count, LCID, DISPID* ids) override {
    return core_.GetIDsOfNames(names, count, ids);
  }
  HRESULT Invoke(DISPID id, REFIID riid, LCID, WORD flags, DISPPARAMS* params, VARIANT* result, EXCEPINFO*,
                 UINT*) override {
    return core_.Invoke(id, riid, flags, params, result);
  }

  HRESULT get_nodeName(BSTR* name) override { return core_.NodeName(name); }
  HRESULT get_nodeType(DOMNodeType* type) override { return core_.NodeType(type); }
  HRESULT get_childNodes(IXMLDOMNodeList** list) override { return core_.ChildNodes(list); }
  HRESULT get_firstChild(IXMLDOMNode** child) override { return core_.FirstChild(child); }
  HRESULT get_nextSibling(IXMLDOMNode** sibling) override { return core_.NextSibling(sibling); }
  HRESULT get_text(BSTR* text) override { return core_.Text(text); }
  HRESULT get_xml(BSTR* xml) override { return core_.Xml(xml); }
  HRESULT get_ownerDocument(IXMLDOMDocument** owner) override { return core_.OwnerDocument(owner); }
  HRESULT appendChild(IXMLDOMNode* newChild, IXMLDOMNode** outNewChild) override {
    return core_.AppendChild(newChild, outNewChild);
  }
  HRESULT selectNodes(BSTR query, IXMLDOMNodeList** list) override { return core_.SelectNodes(query, list); }
  HRESULT selectSingleNode(BSTR query, IXMLDOMNode** found) override { return core_.SelectSingleNode(query, found); }

 protected:
  using XmlNodeObject::XmlNodeObject;
};

// A node of a document's tree; it keeps its document object alive.
template <class Interface>
class XmlTreeNode : public XmlNode<Interface> {
 protected:
  explicit XmlTreeNode(XmlNodeCore&& core) : XmlNode<Interface>(std::move(core)), document_(this->core_.document) {}

 private:
  ComPtr<IXMLDOMDocument> document_;
};

class XmlElement final : public XmlTreeNode<IXMLDOMElement> {
 public:
  explicit XmlElement(XmlNodeCore&& core) : XmlTreeNode(std::move(core)) {}

  // A reader makes and drops one element object per element it visits, so the memory of a
  // dropped one is kept for the next (kReuseFreedBlocks).
  static void* operator new(size_t size);
  static void operator delete(void* block);

  HRESULT get_tagName(BSTR* name) override { return core_.NodeName(name); }
  HRESULT getAttribute(BSTR name, VARIANT* value) override { return core_.GetAttribute(name, value, attributes_); }
  HRESULT setAttribute(BSTR name, VARIANT value) override { return core_.SetAttribute(name, value); }
  HRESULT getElementsByTagName(BSTR name, IXMLDOMNodeList** list) override {
    return core_.ElementsByTagName(name, list);
  }

 protected:
  HRESULT QueryOwnInterface(REFIID riid, void** object) override;

 private:
  AttributeIndex attributes_;
};

// A text or CDATA node.
class XmlText final : public XmlTreeNode<IXMLDOMText> {
 public:
  explicit XmlText(XmlNodeCore&& core) : XmlTreeNode(std::move(core)) {}

  HRESULT get_data(BSTR* data) override { return core_.Data(data); }

 protected:
  HRESULT QueryOwnInterface(REFIID riid, void** object) override;
};

// A comment or processing instruction.
class XmlOtherNode final : public XmlTreeNode<IXMLDOMNode> {
 public:
  explicit XmlOtherNode(XmlNodeCore&& core) : XmlTreeNode(std::move(core)) {}

 protected:
  HRESULT QueryOwnInterface(REFIID riid, void** object) override;
};
