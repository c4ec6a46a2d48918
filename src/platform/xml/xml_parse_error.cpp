/*
 * Turns a byte offset into a line and column, and serves a stored failure through COM getters that
 * answer E_POINTER for a null out pointer.
 */
#include "platform/xml/xml_parse_error.h"

#include <algorithm>

namespace {

bool IsUtf8Continuation(char c) { return (static_cast<unsigned char>(c) & 0xC0) == 0x80; }

}  // namespace

XmlParseFailure NotWellFormedAt(std::string_view utf8, size_t offset) {
  offset = std::min(offset, utf8.size());
  LONG line = 1;
  size_t lineStart = 0;
  for (size_t i = 0; i < offset; ++i) {
    // In CR LF only the LF counts; looking past offset keeps a fault at that LF on the line it
    // ends.
    const bool endsLine = utf8[i] == '\n' || (utf8[i] == '\r' && (i + 1 == utf8.size() || utf8[i + 1] != '\n'));
    if (endsLine) {
      ++line;
      lineStart = i + 1;
    }
  }
  // Skipping continuation bytes counts characters: in "aé<" the "<" is at byte 3 after two
  // characters, so linepos is 3.
  const auto characters =
      std::count_if(utf8.begin() + static_cast<std::ptrdiff_t>(lineStart),
                    utf8.begin() + static_cast<std::ptrdiff_t>(offset), [](char c) { return !IsUtf8Continuation(c); });
  return {kXmlNotWellFormed, line, static_cast<LONG>(characters) + 1};
}

HRESULT XmlParseError::GetTypeInfoCount(UINT* count) {
  if (!count) return E_POINTER;
  *count = 0;
  return S_OK;
}

HRESULT XmlParseError::Answer(LONG value, LONG* out) {
  if (!out) return E_POINTER;
  *out = value;
  return S_OK;
}

HRESULT XmlParseError::get_errorCode(LONG* code) { return Answer(failure_.errorCode, code); }
HRESULT XmlParseError::get_line(LONG* line) { return Answer(failure_.line, line); }
HRESULT XmlParseError::get_linepos(LONG* linepos) { return Answer(failure_.linepos, linepos); }

HRESULT XmlParseError::QueryOwnInterface(REFIID riid, void** object) {
  // Both ids get one pointer, since IXMLDOMParseError derives from IDispatch.
  if (riid != IXMLDOMParseError::iid && riid != IDispatch::iid) return E_NOINTERFACE;
  *object = static_cast<IXMLDOMParseError*>(this);
  return S_OK;
}
