// Row: the model of one R element of the content. Built whole by its constructor; afterwards
// only its grid row, outline parent (both set by the loader right after construction) and
// visible flag change.
#pragma once
#include <map>
#include <memory>
#include <vector>

#include "model/format_info.h"
#include "model/hyperlink.h"
#include "model/painter.h"
#include "platform/base/types.h"
#include "platform/com/bstr.h"
#include "platform/xml/xml_dom.h"

class TreeElement;
class Workpaper;

class Row {
 public:
  // Reads every attribute and child of the R element. A number that is taken, or that has no
  // slot in the owner's rows by number, writes "Row number is not unique." to the debugger
  // output and raises LoadFailure; a failing DOM call or painter raises ComError.
  Row(IXMLDOMElement* element, Workpaper* owner);
  // The same from a content element of either road (content_element.h).
  template <class Element>
  Row(const Element& element, Workpaper* owner);
  virtual ~Row();
  Row(const Row&) = delete;
  Row& operator=(const Row&) = delete;

  const bstr_t& GetFormula() const { return formula_; }
  const bstr_t& GetDefaultValue() const { return defaultValue_; }
  LONG GetNumber() const { return number_; }
  LONG GetGridRow() const { return gridRow_; }
  void SetGridRow(LONG gridRow) { gridRow_ = gridRow; }
  bstr_t GetLabel() const { return label_; }
  LONG GetDecimals() const { return decimals_; }  // -1 when not given
  LONG GetType() const { return type_; }
  BYTE IsLocked() const { return locked_; }
  const bstr_t& GetEditMask() const { return editMask_; }
  LONG GetLevel() const { return level_; }
  BYTE IsVisible() const { return visible_; }
  void SetVisible(BYTE visible) { visible_ = visible; }
  BYTE HasOutlineParent() const { return s_; }  // the S flag
  BYTE IsOutlineParent() const { return sp_; }  // the SP flag
  // The CS flag: collapsed, an outline parent row shows its cells' values as totals.
  BYTE HoldsTotals() const { return cs_; }
  BYTE ExportFlag() const { return ae_; }  // the AE flag: CSV export writes the row

  // Read in place by the cells, the display and the writers.
  const Painter* GetPainter() const { return extras_ ? extras_->painter.get() : nullptr; }
  const FormatInfo* GetFormat() const { return extras_ ? extras_->format.get() : nullptr; }
  const FormatInfo* GetLabelFormat() const { return extras_ ? extras_->labelFormat.get() : nullptr; }
  const std::vector<Hyperlink>& GetHyperlinks() const { return Settings().hyperlinks; }
  bool HasHyperlinks() const { return extras_ && !extras_->hyperlinks.empty(); }
  const bstr_t& GetObjectName() const { return Settings().objectName; }
  const std::vector<bstr_t>& GetMemberValues() const { return Settings().memberValues; }
  const std::map<LONG, bstr_t>& GetColumnCodes() const { return Settings().columnCodes; }
  Row* GetOutlineParent() const { return outlineParent_; }
  void SetOutlineParent(Row* parent) { outlineParent_ = parent; }

 private:
  template <class Element>
  void Load(const Element& element);
  template <class Element>
  void ReadChildren(const Element& element);
  void ReadChildren(const TreeElement& element);
  // The L element: the label and its format.
  template <class Element>
  void ReadLabel(const Element& label);
  template <class Element>
  void ReadHyperlinks(const Element& element);
  template <class Element>
  void ReadObject(const Element& element);

  // What most rows lack, allocated on first use: a sheet has many rows, and few of them are
  // decorated, formatted, linked or named.
  struct Extras {
    std::unique_ptr<Painter> painter;
    std::unique_ptr<FormatInfo> format;
    std::unique_ptr<FormatInfo> labelFormat;
    std::vector<Hyperlink> hyperlinks;
    bstr_t objectName;
    std::vector<bstr_t> memberValues;
    std::map<LONG, bstr_t> columnCodes;  // C0..C24, only with an object name
  };
  // The extras, or empty ones shared by every row without them.
  const Extras& Settings() const;
  Extras& MutableExtras();

  bstr_t formula_;
  bstr_t defaultValue_;
  bstr_t label_;
  bstr_t editMask_;
  Workpaper* owner_;
  Row* outlineParent_ = nullptr;
  std::unique_ptr<Extras> extras_;
  LONG number_ = -1;
  LONG gridRow_ = -1;
  LONG decimals_ = -1;
  LONG type_ = 7;
  LONG level_ = 0;
  BYTE locked_ = 0;
  BYTE visible_ = 1;
  BYTE ae_ = 1;
  BYTE s_ = 0;
  BYTE sp_ = 0;
  BYTE cs_ = 0;
};
