/*
 * Turns the dirty cells of a workpaper into an XML document while only reading the model.
 * BuildChangedContent sets up the root and the Cells element and passes each dirty cell that has a
 * model position to WriteCell. That function settles the reported column, asks DescribeValue for
 * type and value, and then writes either the cell's own object or those of its Row and Column.
 * Attributes are set in the order the format lists them, so the calls should not be rearranged.
 * The dirty flags stay set; clearing them is left to the caller.
 */
#include "exchange/changed_content.h"

#include <string>
#include <vector>

#include "exchange/column_codes.h"
#include "model/cell.h"
#include "model/column.h"
#include "model/key_constants.h"
#include "model/row.h"
#include "model/workpaper.h"
#include "platform/com/com_error.h"
#include "platform/xml/xml_calls.h"

namespace {

// The type borrows a name held by the key constants, while the value owns its text because it is
// built for each cell.
struct TypeAndValue {
  std::u16string_view type;
  std::u16string value;
};

// The flag keeps a missing number apart from a zero: without a number the text is empty, with the
// number 0 it is "0".
std::u16string NumberText(bool has, double value) { return has ? VarStrFromR8(value) : std::u16string(); }

std::u16string Text(bool has, const bstr_t& value) { return has ? value.str() : std::u16string(); }

// "D" and "V" of a cell. A Calc cell reports its calculated value, never the number that
// overrides it.
TypeAndValue DescribeValue(const Cell& cell) {
  const auto& names = Keys().cellTypeNames;
  switch (cell.GetType()) {
    case kTypeNumeric:
      return {names[kTypeNumeric].view(), NumberText(cell.HasNumber(), cell.GetNumber())};
    case kTypeCalc:
      return {names[kTypeCalc].view(), NumberText(cell.HasCalcValue(), cell.GetCalcValue())};
    case kTypeText:
      return {names[kTypeText].view(), Text(cell.HasText(), cell.GetText())};
    case kTypeEnum:
      return {names[kTypeEnum].view(), Text(cell.HasEnumValue(), cell.GetEnumValue())};
    case kTypeDate:
      return {names[kTypeDate].view(), Text(cell.HasDate(), cell.GetDate())};
    case kTypeCheckBox:
      return {names[kTypeCheckBox].view(), Text(cell.HasCheckValue(), cell.GetCheckValue())};
    default:
      return {};
  }
}

// Numbers the attributes from 0 in vector order, so two values become M0 and M1 and an empty
// vector adds nothing.
void SetMemberValues(IXMLDOMElement* element, const std::vector<bstr_t>& values) {
  for (size_t i = 0; i < values.size(); ++i)
    XmlSetAttribute(element, NumberedKey(Keys().attrM, static_cast<LONG>(i)).view(), values[i].view());
}

// The R or C child that names the object of the cell's Row or Column.
void AppendOwnerObject(IXMLDOMElement* cl, const bstr_t& elementName, const bstr_t& objectName,
                       const std::vector<bstr_t>& memberValues) {
  // An owner without an object name gets no element at all, so its member values are not written
  // either.
  if (objectName.empty()) return;
  ComPtr<IXMLDOMElement> owner = AppendChildElement(cl, elementName.view(), u"");
  XmlSetAttribute(owner.get(), Keys().attrO.view(), objectName.view());
  SetMemberValues(owner.get(), memberValues);
}

void WriteCell(const Workpaper& workpaper, IXMLDOMElement* cells, const Cell& cell) {
  const KeyConstants& k = Keys();
  // Either lookup may come back null; the cell is still written, just without that owner's child
  // or column codes.
  const Row* row = workpaper.RowByNumber(cell.GetGXRow());
  const Column* column = workpaper.ColumnByNumber(cell.GetGXCol());
  const bstr_t objectName = cell.GetObjectName();

  LONG reportedColumn = cell.GetGXCol();
  // Column codes apply only to a cell that names no object itself. If the row's code 7 reads
  // "2..5", a cell in column 4 is reported with C="7"; when no code matches, C stays "4".
  if (objectName.empty() && row)
    if (std::optional<LONG> code = ColumnCodeFor(row->GetColumnCodes(), cell.GetGXCol())) reportedColumn = *code;

  ComPtr<IXMLDOMElement> cl = AppendChildElement(cells, k.elemCL.view(), u"");
  XmlSetAttribute(cl.get(), k.attrR.view(), VarStrFromI4(cell.GetGXRow()));
  XmlSetAttribute(cl.get(), k.attrC.view(), VarStrFromI4(reportedColumn));
  const TypeAndValue described = DescribeValue(cell);
  XmlSetAttribute(cl.get(), k.attrD.view(), described.type);
  XmlSetAttribute(cl.get(), k.attrV.view(), described.value);

  if (!objectName.empty()) {
    XmlSetAttribute(cl.get(), k.attrO.view(), objectName.view());
    XmlSetAttribute(cl.get(), k.attrVM.view(), cell.GetVMText().view());
    if (const std::vector<bstr_t>* values = cell.GetMemberValues()) SetMemberValues(cl.get(), *values);
    // A cell with its own object stops here, so the R and C children never appear beside its O
    // attribute.
    return;
  }
  if (row) AppendOwnerObject(cl.get(), k.elemR, row->GetObjectName(), row->GetMemberValues());
  if (column) AppendOwnerObject(cl.get(), k.elemC, column->GetObjectName(), column->GetMemberValues());
}

}  // namespace

// The element is created by the parent's own document, since a DOM node belongs to the document
// that made it. It is already attached when returned, so attributes set afterwards land in the
// tree.
ComPtr<IXMLDOMElement> AppendChildElement(IXMLDOMElement* parent, std::u16string_view name, std::u16string_view text) {
  ComPtr<IXMLDOMDocument> document = XmlOwnerDocument(parent);
  ComPtr<IXMLDOMElement> element = XmlCreateElement(document.get(), name);
  XmlAppendChild(parent, element.get());
  if (!text.empty()) XmlAppendChild(element.get(), XmlCreateTextNode(document.get(), text).get());
  return element;
}

ComPtr<IXMLDOMDocument> BuildChangedContent(const Workpaper& workpaper) {
  ComPtr<IXMLDOMDocument> document;
  ThrowIfFailed(CreateXmlDocument(&document));
  // The root is attached directly because AppendChildElement needs an element as parent, and the
  // document is not one.
  XmlAppendChild(document.get(), XmlCreateElement(document.get(), Keys().elemG.view()).get());
  ComPtr<IXMLDOMElement> g = XmlDocumentElement(document.get());
  ComPtr<IXMLDOMElement> cells = AppendChildElement(g.get(), Keys().elemCells.view(), u"");
  for (const Cell& cell : workpaper.Cells()) {
    // A negative model row or column marks a cell without a place in the model, which R and C
    // could not express.
    if (!cell.IsDirty() || cell.GetGXRow() < 0 || cell.GetGXCol() < 0) continue;
    WriteCell(workpaper, cells.get(), cell);
  }
  return document;
}
