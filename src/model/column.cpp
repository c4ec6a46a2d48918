/*
 * Turns one C element into a column's settings in a single pass run by the constructor. The number
 * is checked first, so a refused column throws before anything else is read. Later steps lean on
 * earlier ones: the type decides the fallback edit mask, the date alignment and whether choices
 * are read, and the lock flag decides the fallback format.
 */
#include "model/column.h"

#include <algorithm>
#include <string>

#include "model/content_xml.h"
#include "model/key_constants.h"
#include "model/label_wrap.h"
#include "model/load_failure.h"
#include "model/workpaper.h"
#include "platform/com/com_error.h"
#include "platform/com/com_ptr.h"
#include "platform/crt/number_reading.h"
#include "platform/win/output_sinks.h"

// alignment_ is declared before owner_ and so initialised first; its default must come through the
// parameter, as owner_ is not yet set.
Column::Column(IXMLDOMElement* element, Workpaper* owner) : alignment_(owner->GetDefaultAlignment()), owner_(owner) {
  Load(element);
}

Column::~Column() = default;

void Column::Load(IXMLDOMElement* element) {
  const KeyConstants& k = Keys();
  bstr_t text = GetAttribute(element, k.attrN);
  // Without N the number stays -1 and still goes through the check below.
  if (!text.empty()) number_ = CrtAtoi(text.view());
  if (!owner_->IsFreeColumnNumber(number_)) {
    OutputDebugString(u"Column number is not unique.");
    throw LoadFailure();
  }

  type_ = ParseCellType(GetAttribute(element, k.attrD));
  if (text = GetAttribute(element, k.attrDV); !text.empty()) defaultValue_ = text;
  locked_ = !ParseFlag(GetAttribute(element, k.attrE), true);
  if (text = GetAttribute(element, k.attrAE); !text.empty()) ae_ = ParseFlag(text, true);
  if (text = GetAttribute(element, k.attrDE); !text.empty()) decimals_ = CrtAtoi(text.view());
  if (text = GetAttribute(element, k.attrM); !text.empty()) formula_ = text;
  if (text = GetAttribute(element, k.attrEM); !text.empty()) {
    editMask_ = text;
  } else if (type_ == kTypeDate) {
    editMask_ = k.dateEditMask;
  }
  if (text = GetAttribute(element, k.attrA); !text.empty()) alignment_ = ParseAlignment(text);
  // Tests the outcome of both the owner's default and A, so a date column whose A parses to
  // General is centred too.
  if (alignment_ == kAlignGeneral && type_ == kTypeDate) alignment_ = kAlignCenterCenter;
  // Must precede ReadLabel, which wraps to this width.
  if (text = GetAttribute(element, k.attrW); !text.empty()) wrapWidth_ = CrtAtoi(text.view());
  ReadLabel(element);

  if (ComPtr<IXMLDOMElement> fi = GetChildElement(element, k.elemFI)) {
    format_ = std::make_unique<FormatInfo>(fi.get());
  } else if (locked_) {
    format_ =
        std::make_unique<FormatInfo>(bstr_t(), bstr_t(), k.lockedBackColor, bstr_t(), bstr_t(), bstr_t(), bstr_t());
  }
  if (ComPtr<IXMLDOMElement> cd = GetChildElement(element, k.elemCD)) painter_ = CreatePainter(cd.get());
  if (type_ == kTypeEnum) ReadEnumItems(element);

  objectName_ = GetAttribute(element, k.attrO);
  if (!objectName_.empty()) memberValues_ = ReadMemberValues(element);
}

void Column::ReadLabel(IXMLDOMElement* element) {
  ComPtr<IXMLDOMElement> label = GetChildElement(element, Keys().elemL);
  if (!label) return;
  label_ = WrapLabel(GetElementText(label), wrapWidth_);
  // The header row is sized for the tallest label, line feeds of its own included.
  const std::u16string_view text = label_.view();
  // Counts breaks in the wrapped text: a three-line label gives 2, and AutoSize multiplies the
  // header row's height by 1 + 2.
  owner_->RaiseHeaderLineCount(static_cast<LONG>(std::count(text.begin(), text.end(), u'\n')));
  if (ComPtr<IXMLDOMElement> fi = GetChildElement(label, Keys().elemFI))
    labelFormat_ = std::make_unique<FormatInfo>(fi.get());
}

// The choice list of an Enum column: "#id;label" per direct CI child, joined by "|".
void Column::ReadEnumItems(IXMLDOMElement* element) {
  ComPtr<IXMLDOMNodeList> items = SelectNodes(element, Keys().elemCI);
  LONG count = 0;
  ThrowIfFailed(items->get_length(&count));
  std::u16string list;
  for (LONG i = 0; i < count; ++i) {
    ComPtr<IXMLDOMNode> node;
    ThrowIfFailed(items->get_item(i, node.put()));
    BSTR label = nullptr;
    ThrowIfFailed(node->get_text(&label));
    // get_text hands over the string, so it is attached at once to be freed even if a later step
    // throws.
    const bstr_t itemLabel = bstr_t::Attach(label);
    // Two items with V 1 and 2 labelled Yes and No give "#1;Yes|#2;No".
    if (i > 0) list += u'|';
    list += u'#';
    list += GetAttribute(node.As<IXMLDOMElement>(), Keys().attrV).view();
    list += u';';
    list += itemLabel.view();
  }
  comboList_ = bstr_t(list);
}
