// What the last load of a document met, as its parseError object tells it: the error code and,
// for a text that is not well-formed, the line and column where the parser found the fault.
//
// Positions count as a person reads the text: line 1, column 1 at its start; CR LF, CR and LF
// each end a line; a column counts characters, not bytes. A load that parsed answers code 0
// and position 0, 0, as does a document never loaded. A location that cannot be read, and bytes
// that cannot be decoded, give a code without a position (0, 0). The object is a snapshot: a
// later load does not change one handed out before.
#pragma once
#include <cstddef>
#include <string_view>

#include "platform/com/com_object.h"
#include "platform/xml/xml_dom.h"

// The code of a text that is not well-formed, and of a location that cannot be read.
inline constexpr HRESULT kXmlNotWellFormed = E_FAIL;
inline constexpr HRESULT kXmlSourceUnreadable = static_cast<HRESULT>(0x80070002u);

struct XmlParseFailure {
  HRESULT errorCode = S_OK;
  LONG line = 0;
  LONG linepos = 0;
};

// kXmlNotWellFormed at the line and column of the byte at offset in a UTF-8 text (the end of
// the text for an offset beyond it).
XmlParseFailure NotWellFormedAt(std::string_view utf8, size_t offset);

class XmlParseError final : public ComObjectBase, public IXMLDOMParseError {
 public:
  explicit XmlParseError(const XmlParseFailure& failure) : failure_(failure) {}
  TABVINE_IUNKNOWN_IMPL

  HRESULT GetTypeInfoCount(UINT* count) override;
  HRESULT GetTypeInfo(UINT, LCID, ITypeInfo**) override { return E_NOTIMPL; }
  HRESULT GetIDsOfNames(REFIID, LPOLESTR*, UINT, LCID, DISPID*) override { return DISP_E_UNKNOWNNAME; }
  HRESULT Invoke(DISPID, REFIID, LCID, WORD, DISPPARAMS*, VARIANT*, EXCEPINFO*, UINT*) override {
    return DISP_E_MEMBERNOTFOUND;
  }

  HRESULT get_errorCode(LONG* code) override;
  HRESULT get_line(LONG* line) override;
  HRESULT get_linepos(LONG* linepos) override;

 protected:
  HRESULT QueryOwnInterface(REFIID riid, void** object) override;

 private:
  static HRESULT Answer(LONG value, LONG* out);

  const XmlParseFailure failure_;
};
