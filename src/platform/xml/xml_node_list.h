// A node list: the handles of the nodes found when it was made. A node object is made only
// for the item asked for, so a list of many thousand elements costs one array of handles.
#pragma once
#include <vector>

#include "platform/com/com_object.h"
#include "platform/com/com_ptr.h"
#include "platform/xml/xml_node_core.h"

class XmlNodeList final : public ComObjectBase, public IXMLDOMNodeList {
 public:
  // context gives the document and the tree of the nodes.
  XmlNodeList(const XmlNodeCore& context, std::vector<pugi::xml_node> nodes)
      : context_(context), document_(context.document), nodes_(std::move(nodes)) {}

  TABVINE_IUNKNOWN_IMPL

  HRESULT GetTypeInfoCount(UINT* count) override;
  HRESULT GetTypeInfo(UINT, LCID, ITypeInfo**) override { return E_NOTIMPL; }
  HRESULT GetIDsOfNames(REFIID, LPOLESTR* names, UINT count, LCID, DISPID* ids) override;
  HRESULT Invoke(DISPID, REFIID, LCID, WORD, DISPPARAMS*, VARIANT*, EXCEPINFO*, UINT*) override {
    return DISP_E_MEMBERNOTFOUND;
  }

  HRESULT get_item(LONG index, IXMLDOMNode** node) override;
  HRESULT get_length(LONG* length) override;
  HRESULT nextNode(IXMLDOMNode** node) override;

 protected:
  HRESULT QueryOwnInterface(REFIID riid, void** object) override;

 private:
  XmlNodeCore context_;
  ComPtr<IXMLDOMDocument> document_;
  std::vector<pugi::xml_node> nodes_;
  size_t next_ = 0;
};
