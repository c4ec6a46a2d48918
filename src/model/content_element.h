// A content element as the readers of rows, columns and cells see it, on either of two roads
// that answer alike: DomElement asks the document's element objects, one call per attribute
// and child; TreeElement reads the parsed tree behind them in place, all attributes in one
// pass and without an object or a BSTR for what it only looks at. A reader is written once,
// as a template over the element; the loaders take TreeElement when the fast paths are on and
// the document is this platform's own.
//
// Either element answers:
//   ReadAttributes(names, texts)  texts[i] := the attribute names[i] (AttributeNames); empty when
//                                 absent; answers HasChildNodes()
//   Attribute(name)               one attribute's text, empty when absent
//   HasChildNodes(), Child(name), Children(names, found) (found[i] := Child(names[i]), the tree
//   in one pass), ForEachChild(name, visit), ForEachDescendant(name, visit),
//   ElementText() (the first text child's data) and Object() (an element object for the DOM readers)
// Texts are bstr_t, or the tree's UTF-8 as a view (a null data pointer when absent); the
// readers look at them through the helpers below, which answer alike for both.
#pragma once
#include <algorithm>
#include <array>
#include <cstdint>
#include <stdexcept>
#include <string>
#include <string_view>
#include <utility>

#include "model/content_xml.h"
#include "platform/com/bstr.h"
#include "platform/com/com_ptr.h"
#include "platform/com/fast_paths.h"
#include "platform/com/number_text.h"
#include "platform/crt/number_reading.h"
#include "platform/xml/xml_calls.h"
#include "platform/xml/xml_element_view.h"
#include "platform/xml/xml_utf.h"

inline const bstr_t& AsBstr(const bstr_t& text) { return text; }
inline bstr_t AsBstr(std::string_view text) { return TreeTextBstr(text); }

// A key (plain ASCII) as the tree spells it.
inline std::string TreeName(const bstr_t& key) { return std::string(key.view().begin(), key.view().end()); }

inline bool IsEmpty(const bstr_t& text) { return text.empty(); }
inline bool IsEmpty(std::string_view text) { return text.empty(); }

// Whether the text is the key, a plain ASCII one.
inline bool IsKey(const bstr_t& text, const bstr_t& key) { return text == key; }
inline bool IsKey(std::string_view text, const bstr_t& key) {
  const std::u16string_view k = key.view();
  if (text.size() != k.size()) return false;
  for (size_t i = 0; i < k.size(); ++i)
    if (static_cast<unsigned char>(text[i]) != k[i]) return false;
  return true;
}

// read(the text as UTF-16) for a text of the tree: a short ASCII text is widened on the stack,
// any other made a BSTR, for the conversions that read UTF-16 alone.
template <class Read>
auto ReadWidened(std::string_view text, Read read) {
  constexpr size_t kShort = 32;
  char16_t wide[kShort];
  if (text.size() > kShort) return read(TreeTextBstr(text).view());
  for (size_t i = 0; i < text.size(); ++i) {
    const auto byte = static_cast<unsigned char>(text[i]);
    if (byte >= 0x80) return read(TreeTextBstr(text).view());
    wide[i] = byte;
  }
  return read(std::u16string_view(wide, text.size()));
}

// The VARIANT conversion to a 32-bit integer; a text it does not take, the empty one included,
// raises its ComError.
LONG ToLong(std::u16string_view text);
inline LONG ToLong(const bstr_t& text) { return ToLong(text.view()); }
// Plain digits are read as they stand; any other short ASCII text is widened on the stack for
// the conversion.
LONG ToLongOfWidened(std::string_view text);
inline LONG ToLong(std::string_view text) {
  if (LONG value = 0; ReadPlainWholeNumber(text, &value)) return value;
  return ToLongOfWidened(text);
}

// ParseCellType of a text; a tree text that is one of the names is matched as it stands.
inline LONG CellTypeOf(const bstr_t& text) { return ParseCellType(text); }
LONG CellTypeOf(std::string_view text);

// ParseFlag of a text; a tree text is compared as it stands.
inline bool FlagOf(const bstr_t& text, bool defaultValue) { return ParseFlag(text, defaultValue); }
bool FlagOf(std::string_view text, bool defaultValue);

// The whole number of a text as the C library's atoi reads it. The reading looks at ASCII
// only, so a tree text reads as it stands as its UTF-16 would.
inline LONG WholeNumberOf(const bstr_t& text) { return CrtAtoi(text.view()); }
inline LONG WholeNumberOf(std::string_view text) { return kFastPaths ? CrtAtoi(text) : WholeNumberOf(AsBstr(text)); }

// The attributes a reader asks of an element, each with its slot: plain ASCII names of at most
// kMaxName characters. A name of the tree finds its slot through its first character: a
// reader's names nearly all start differently.
template <size_t N>
class AttributeNames final {
 public:
  static constexpr size_t kMaxName = 7;
  explicit AttributeNames(std::array<bstr_t, N> keys) : keys_(std::move(keys)) {
    static_assert(N < kNone);
    first_.fill(kNone);
    for (size_t i = N; i-- > 0;) {
      const std::u16string_view key = keys_[i].view();
      if (key.empty() || key.size() > kMaxName) throw std::length_error("attribute name");
      narrow_[i].fill('\0');
      std::copy(key.begin(), key.end(), narrow_[i].begin());
      next_[i] = first_[key[0] & 0x7F];
      first_[key[0] & 0x7F] = static_cast<uint8_t>(i);
    }
  }
  const bstr_t& operator[](size_t i) const { return keys_[i]; }
  // The slot of a tree name (NUL-terminated, never empty), N for a name the reader does not ask for.
  size_t SlotOf(const char* name) const {
    for (uint8_t slot = first_[static_cast<unsigned char>(name[0]) & 0x7F]; slot != kNone; slot = next_[slot])
      if (IsName(narrow_[slot], name)) return slot;
    return N;
  }

 private:
  static constexpr uint8_t kNone = 0xFF;
  using NarrowKey = std::array<char, kMaxName + 1>;  // padded with NULs
  // The first byte that differs, the name's own terminator included, stops the walk before it
  // could pass the name's end.
  static bool IsName(const NarrowKey& key, const char* name) {
    for (size_t i = 0;; ++i) {
      if (key[i] != name[i]) return false;
      if (key[i] == '\0') return true;
    }
  }
  std::array<bstr_t, N> keys_;
  std::array<NarrowKey, N> narrow_;
  std::array<uint8_t, 128> first_;  // by the low seven bits of the first character
  std::array<uint8_t, N> next_;
};

class DomElement final {
 public:
  using Text = bstr_t;
  DomElement() = default;
  explicit DomElement(ComPtr<IXMLDOMElement> element) : element_(std::move(element)) {}
  explicit operator bool() const { return static_cast<bool>(element_); }

  template <size_t N>
  bool ReadAttributes(const AttributeNames<N>& names, std::array<bstr_t, N>& texts) const {
    for (size_t i = 0; i < N; ++i) texts[i] = GetAttribute(element_.get(), names[i]);
    return HasChildNodes();
  }
  bstr_t Attribute(const bstr_t& name) const { return GetAttribute(element_.get(), name); }

  bool HasChildNodes() const { return ::HasChildNodes(element_.get()); }
  DomElement Child(const bstr_t& name) const { return DomElement(GetChildElement(element_.get(), name)); }
  template <size_t N>
  void Children(const AttributeNames<N>& names, std::array<DomElement, N>& found) const {
    for (size_t i = 0; i < N; ++i) found[i] = Child(names[i]);
  }
  template <class Visit>
  void ForEachChild(const bstr_t& name, Visit visit) const {
    VisitList(SelectNodes(element_.get(), name).get(), visit);
  }
  template <class Visit>
  void ForEachDescendant(const bstr_t& name, Visit visit) const {
    ComPtr<IXMLDOMNodeList> list;
    ThrowIfFailed(element_->getElementsByTagName(name.raw(), list.put()));
    VisitList(list.get(), visit);
  }
  bstr_t ElementText() const { return GetElementText(element_.get()); }
  const ComPtr<IXMLDOMElement>& Object() const { return element_; }

 private:
  template <class Visit>
  static void VisitList(IXMLDOMNodeList* list, Visit& visit) {
    const LONG count = XmlListLength(list);
    for (LONG i = 0; i < count; ++i) visit(DomElement(XmlListItem(list, i).As<IXMLDOMElement>()));
  }

  ComPtr<IXMLDOMElement> element_;
};

class TreeElement final {
 public:
  using Text = std::string_view;
  TreeElement() = default;
  explicit TreeElement(XmlElementView view) : view_(view) {}
  explicit operator bool() const { return static_cast<bool>(view_); }

  // One pass over the element's attributes, each put in the slot of its name; only the values
  // put in a slot are measured.
  template <size_t N>
  bool ReadAttributes(const AttributeNames<N>& names, std::array<std::string_view, N>& texts) const {
    return view_.ForEachAttribute([&](const char* name, const char* value) {
      if (const size_t slot = names.SlotOf(name); slot < N) texts[slot] = value;
    });
  }
  std::string_view Attribute(const bstr_t& name) const { return view_.Attribute(TreeName(name)); }

  bool HasChildNodes() const { return view_.HasChildNodes(); }
  TreeElement Child(const bstr_t& name) const { return TreeElement(view_.FirstChildElement(TreeName(name))); }
  // One pass over the child elements, the first of each name kept in its slot.
  template <size_t N>
  void Children(const AttributeNames<N>& names, std::array<TreeElement, N>& found) const {
    view_.ForEachChildElement([&](const char* name, XmlElementView child) {
      if (const size_t slot = names.SlotOf(name); slot < N && !found[slot]) found[slot] = TreeElement(child);
    });
  }
  template <class Visit>
  void ForEachChild(const bstr_t& name, Visit visit) const {
    view_.ForEachChildElement(TreeName(name), [&](XmlElementView child) { visit(TreeElement(child)); });
  }
  template <class Visit>
  void ForEachDescendant(const bstr_t& name, Visit visit) const {
    view_.ForEachDescendantElement(TreeName(name), [&](XmlElementView element) { visit(TreeElement(element)); });
  }
  bstr_t ElementText() const { return TreeTextBstr(view_.FirstText()); }
  ComPtr<IXMLDOMElement> Object() const { return view_.Object(); }
  XmlElementView View() const { return view_; }
  // visit(node) for every node below, at any depth, in document order (XmlNodeBelow): the tree
  // road's one walk for a reader that wants several things below an element.
  template <class Visit>
  void ForEachNodeBelow(Visit visit) const {
    view_.ForEachNodeBelow(visit);
  }

 private:
  XmlElementView view_;
};
