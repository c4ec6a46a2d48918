#include "output_text.h"

#include <cstdio>

#include "platform/com/connection_point.h"
#include "platform/com/number_text.h"
#include "platform/crt/utf8.h"

namespace {

// Two hexadecimal digits are enough because Escape passes only characters below 0x20 and 0x7F
// here: 0x1F becomes \x1F.
void AppendEscaped(std::string& out, char16_t ch) {
  static constexpr char kHex[] = "0123456789ABCDEF";
  switch (ch) {
    case u'\n':
      out += "\\n";
      return;
    case u'\r':
      out += "\\r";
      return;
    case u'\t':
      out += "\\t";
      return;
    default:
      out += "\\x";
      out += kHex[(ch >> 4) & 0xF];
      out += kHex[ch & 0xF];
  }
}

// The text as UTF-8 with control characters escaped, and quote and backslash too when quoted.
std::string Escape(std::u16string_view text, bool quoted) {
  std::string out;
  size_t plainStart = 0;
  // Plain text is converted a run at a time, not a character at a time, so a surrogate pair
  // reaches Utf16ToUtf8 whole.
  auto flushPlain = [&](size_t end) { out += Utf16ToUtf8(text.substr(plainStart, end - plainStart)); };
  for (size_t i = 0; i < text.size(); ++i) {
    const char16_t ch = text[i];
    const bool control = ch < 0x20 || ch == 0x7F;
    const bool special = quoted && (ch == u'"' || ch == u'\\');
    if (!control && !special) continue;
    flushPlain(i);
    if (special) {
      out += '\\';
      out += static_cast<char>(ch);
    } else {
      AppendEscaped(out, ch);
    }
    plainStart = i + 1;
  }
  // The rest behind the last escape, or the whole text when nothing needed one.
  flushPlain(text.size());
  return out;
}

// The "xml" property of an object that has one, through its IDispatch as a script host asks.
bool ObjectXml(IDispatch* object, std::u16string* xml) {
  OLECHAR name[] = u"xml";
  LPOLESTR names[] = {name};
  DISPID id = DISPID_UNKNOWN;
  if (FAILED(object->GetIDsOfNames(IID_NULL, names, 1, LOCALE_USER_DEFAULT, &id))) return false;
  variant_t value;
  if (FAILED(InvokeByDispid(object, id, DISPATCH_PROPERTYGET, nullptr, 0, &value)) || value.vt != VT_BSTR) return false;
  *xml = BstrView(value.bstrVal);
  return true;
}

std::string ObjectText(IDispatch* object) {
  if (!object) return "nothing";
  std::u16string xml;
  if (!ObjectXml(object, &xml)) return "object";
  return "object " + Unbroken(xml);
}

}  // namespace

void PrintLine(std::string_view line) {
  // Written by length, because a string_view need not end in a null character.
  std::fwrite(line.data(), 1, line.size(), stdout);
  std::fputc('\n', stdout);
  std::fflush(stdout);
}

std::string Quote(std::u16string_view text) { return "\"" + Escape(text, true) + "\""; }

std::string Unbroken(std::u16string_view text) { return Escape(text, false); }

std::string HresultText(HRESULT hr) {
  char text[16];
  std::snprintf(text, sizeof text, "0x%08X", static_cast<unsigned>(hr));
  return text;
}

std::string ValueText(const VARIANT& v) {
  switch (v.vt) {
    case VT_EMPTY:
      // Invoke relies on the empty result to leave the value off its line; an empty text still
      // shows as two quotes.
      return "";
    case VT_NULL:
      return "null";
    case VT_BOOL:
      return v.boolVal ? "true" : "false";
    case VT_BSTR:
      return v.bstrVal ? Quote(BstrView(v.bstrVal)) : "null";
    case VT_DISPATCH:
      return ObjectText(v.pdispVal);
    case VT_UNKNOWN:
      return v.punkVal ? "object" : "nothing";
    case VT_ERROR:
      return "error " + HresultText(v.scode);
    default: {
      // Other types go through the system's conversion to text, so a VT_I4 of 12 prints as 12. If
      // that fails, the type number is printed instead.
      variant_t text;
      if (SUCCEEDED(VariantChangeType(&text, &v, 0, VT_BSTR))) return Utf16ToUtf8(BstrView(text.bstrVal));
      return "(vartype " + std::to_string(v.vt) + ")";
    }
  }
}
