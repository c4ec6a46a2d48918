/*
 * Fills a row from its XML element while the object is being constructed. Load goes through the
 * attributes and children in a fixed order, because later defaults rest on earlier results: the
 * locked back colour on the lock flag and the format, the date mask on the type. A number already
 * taken or a failing DOM call leaves as an exception, so a half-read row never reaches the caller.
 */
#include "model/row.h"

#include "model/content_xml.h"
#include "model/key_constants.h"
#include "model/load_failure.h"
#include "model/workpaper.h"
#include "platform/com/com_error.h"
#include "platform/com/com_ptr.h"
#include "platform/crt/number_reading.h"
#include "platform/win/output_sinks.h"

namespace {

// Column codes are read for these keys only: "C0" .. "C24".
constexpr LONG kColumnCodeCount = 25;

}  // namespace

Row::Row(IXMLDOMElement* element, Workpaper* owner) : owner_(owner) { Load(element); }

Row::~Row() = default;

void Row::Load(IXMLDOMElement* element) {
  const KeyConstants& k = Keys();
  // An empty attribute leaves the member at its initial value, here and below; the initial number
  // then has to pass the uniqueness test too.
  if (const bstr_t text = GetAttribute(element, k.attrN); !text.empty()) number_ = CrtAtoi(text.view());
  if (!owner_->IsFreeRowNumber(number_)) {
    OutputDebugString(u"Row number is not unique.");
    // Thrown without a message because the text has just gone to the debugger output.
    throw LoadFailure();
  }

  type_ = ParseCellType(GetAttribute(element, k.attrD));
  if (bstr_t text = GetAttribute(element, k.attrDV); !text.empty()) defaultValue_ = std::move(text);
  if (const bstr_t text = GetAttribute(element, k.attrL); !text.empty()) level_ = CrtAtoi(text.view());
  // One row with a level above 0 is enough to mark the whole workpaper.
  if (!owner_->HasOutline() && level_ > 0) owner_->MarkHasOutline();
  // Stored inverted: a true E means the row is not locked.
  if (const bstr_t text = GetAttribute(element, k.attrE); !text.empty()) locked_ = !ParseFlag(text, true);
  if (const bstr_t text = GetAttribute(element, k.attrAE); !text.empty()) ae_ = ParseFlag(text, true);
  if (const bstr_t text = GetAttribute(element, k.attrV); !text.empty()) visible_ = ParseFlag(text, true);
  if (const bstr_t text = GetAttribute(element, k.attrS); !text.empty()) s_ = ParseFlag(text, false);
  if (const bstr_t text = GetAttribute(element, k.attrSP); !text.empty()) sp_ = ParseFlag(text, false);
  if (const bstr_t text = GetAttribute(element, k.attrCS); !text.empty()) cs_ = ParseFlag(text, false);
  if (const bstr_t text = GetAttribute(element, k.attrDE); !text.empty()) decimals_ = CrtAtoi(text.view());
  formula_ = GetAttribute(element, k.attrM);

  // Most rows have no children at all; for them the child lookups are left out.
  const bool hasChildren = HasChildNodes(element);
  if (hasChildren) {
    if (ComPtr<IXMLDOMElement> cd = GetChildElement(element, k.elemCD)) painter_ = CreatePainter(cd.get());
    ReadLabel(element);
    if (ComPtr<IXMLDOMElement> fi = GetChildElement(element, k.elemFI))
      format_ = std::make_unique<FormatInfo>(fi.get());
  }
  // A format of the row's own wins completely, even when the row is locked; otherwise a locked row
  // gets the back colour and six empty texts.
  if (!format_ && locked_) {
    format_ =
        std::make_unique<FormatInfo>(bstr_t(), bstr_t(), k.lockedBackColor, bstr_t(), bstr_t(), bstr_t(), bstr_t());
  }

  if (bstr_t text = GetAttribute(element, k.attrEM); !text.empty()) {
    editMask_ = std::move(text);
  } else if (type_ == kTypeDate) {
    // Only a date row without a mask of its own gets this one, so type_ has to be read before.
    editMask_ = k.dateEditMask;
  }
  if (hasChildren) ReadHyperlinks(element);
  // Called even for a row without children, since the name and the column codes are attributes.
  ReadObject(element);
}

void Row::ReadLabel(IXMLDOMElement* element) {
  ComPtr<IXMLDOMElement> label = GetChildElement(element, Keys().elemL);
  if (!label) return;
  label_ = GetElementText(label);
  // This FI sits inside the label and formats the label only; the one directly below the row goes
  // to format_.
  if (ComPtr<IXMLDOMElement> fi = GetChildElement(label, Keys().elemFI))
    labelFormat_ = std::make_unique<FormatInfo>(fi.get());
}

// Every HL below the row, at any depth (one inside the label too), in document order.
void Row::ReadHyperlinks(IXMLDOMElement* element) {
  ComPtr<IXMLDOMNodeList> links;
  ThrowIfFailed(element->getElementsByTagName(Keys().elemHL.raw(), links.put()));
  LONG count = 0;
  ThrowIfFailed(links->get_length(&count));
  hyperlinks_.reserve(count);
  for (LONG i = 0; i < count; ++i) {
    ComPtr<IXMLDOMNode> node;
    ThrowIfFailed(links->get_item(i, node.put()));
    // Links without a target are kept as well, so the list ends up with one entry for each HL
    // found.
    hyperlinks_.push_back(ReadHyperlink(node.As<IXMLDOMElement>().get()));
  }
}

// The member values and column codes belong to the named object; without a name neither is read.
void Row::ReadObject(IXMLDOMElement* element) {
  const KeyConstants& k = Keys();
  objectName_ = GetAttribute(element, k.attrO);
  if (objectName_.empty()) return;
  memberValues_ = ReadMemberValues(element);
  // Gaps are allowed: with only C0 and C3 present, the map holds the keys 0 and 3.
  for (LONG code = 0; code < kColumnCodeCount; ++code) {
    bstr_t text = GetAttribute(element, NumberedKey(k.attrC, code));
    if (!text.empty()) columnCodes_.emplace(code, std::move(text));
  }
}
