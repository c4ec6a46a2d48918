// Column: the model of one C element of the content. Built whole by its constructor and not
// changed afterwards.
#pragma once
#include <memory>
#include <vector>

#include "model/format_info.h"
#include "model/painter.h"
#include "model/workpaper.h"
#include "platform/base/types.h"
#include "platform/com/bstr.h"
#include "platform/xml/xml_dom.h"

class Column final {
 public:
  // Reads every attribute and child of the C element; the alignment starts as the owner's
  // default data alignment. A number that is taken, or that has no slot in the owner's columns
  // by number, writes "Column number is not unique." to the debugger output and raises
  // LoadFailure; a label with line feeds raises the owner's header line count.
  Column(IXMLDOMElement* element, Workpaper* owner);
  // The same from a content element of either road (content_element.h).
  template <class Element>
  Column(const Element& element, Workpaper* owner);
  virtual ~Column();
  Column(const Column&) = delete;
  Column& operator=(const Column&) = delete;

  const bstr_t& GetFormula() const { return formula_; }
  const bstr_t& GetDefaultValue() const { return defaultValue_; }
  LONG GetNumber() const { return number_; }
  // The column stands at grid column N + the owner's row header count, whatever its order.
  // Inline: formulas ask it for every cell they name.
  LONG GetGridCol() const { return number_ + owner_->GetNumRowHeaders(); }
  bstr_t GetLabel() const { return label_; }
  LONG GetDecimals() const { return decimals_; }
  LONG GetType() const { return type_; }
  BYTE IsLocked() const { return locked_; }
  const bstr_t& GetEditMask() const { return editMask_; }
  BYTE ExportFlag() const { return ae_; }  // the AE flag: CSV export writes the column
  LONG GetAlignment() const { return alignment_; }
  bstr_t GetComboList() const { return comboList_; }

  // Read in place by the cells, the grid set-up and the writers.
  const FormatInfo* GetFormat() const { return format_.get(); }
  const FormatInfo* GetLabelFormat() const { return labelFormat_.get(); }
  const Painter* GetPainter() const { return painter_.get(); }
  const bstr_t& GetObjectName() const { return objectName_; }
  const std::vector<bstr_t>& GetMemberValues() const { return memberValues_; }

 private:
  template <class Element>
  void Load(const Element& element);
  // The L element: the label, wrapped, and its format.
  template <class Element>
  void ReadLabel(const Element& label);
  template <class Element>
  void ReadEnumItems(const Element& element);

  BYTE locked_ = 0;
  bstr_t formula_;
  bstr_t defaultValue_;
  LONG type_ = 7;
  LONG number_ = -1;
  bstr_t label_;
  LONG alignment_;
  LONG decimals_ = 0;
  LONG wrapWidth_ = 0;
  bstr_t comboList_;
  bstr_t editMask_;
  BYTE ae_ = 1;
  Workpaper* owner_;
  std::unique_ptr<FormatInfo> format_;
  std::unique_ptr<FormatInfo> labelFormat_;
  std::unique_ptr<Painter> painter_;
  bstr_t objectName_;
  std::vector<bstr_t> memberValues_;
};
