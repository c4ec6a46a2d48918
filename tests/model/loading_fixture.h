// What the loading tests share: a workpaper over a standalone grid that loads content the way
// SetContent does and opens its state for the checks, content files from tests/data/content,
// and readers of what the grid shows.
#pragma once
#include <gtest/gtest.h>

#include <optional>
#include <ostream>
#include <string>
#include <string_view>
#include <vector>

#include "control/module.h"
#include "hosted/grid/grid_control_object.h"
#include "model/format_info.h"
#include "model/workpaper.h"
#include "platform/com/bstr.h"
#include "platform/com/variant.h"
#include "platform/crt/ansi_code_page.h"
#include "platform/crt/text_file.h"
#include "platform/xml/xml_calls.h"

// The text of a content file under tests/data/content, as a host would hand it over.
inline std::u16string ContentFile(std::string_view name) {
  const std::string path = std::string(TABVINE_TEST_DATA) + "/content/" + std::string(name);
  const std::optional<std::string> text = ReadTextFile(path);
  EXPECT_TRUE(text) << "missing content file " << path;
  return text ? FromAnsi(*text) : std::u16string();
}

inline std::string ContentPath(std::string_view name) {
  return std::string(TABVINE_TEST_DATA) + "/content/" + std::string(name);
}

// SetContent's argument: a pointer to a BSTR holding the text.
template <class Loader>
HRESULT SetContentText(Loader&& setContent, std::u16string_view text) {
  bstr_t content(text);
  BSTR raw = content.raw();
  return setContent(&raw);
}

class LoadingWorkpaper : public Workpaper {
 public:
  LoadingWorkpaper() {
    ModuleStart();
    ComPtr<IGridControl> grid;
    EXPECT_EQ(GridControl::CreateInstance(nullptr, IGridControl::iid, grid.put_void()), S_OK);
    // The dialog's set-up lets the user edit; a load may take that away.
    grid->PutGridEditMode(2);
    SetGrid(grid);
    EXPECT_EQ(CreateXmlDocument(&contentDocument_), S_OK);
  }

  HRESULT Load(std::u16string_view text) {
    return SetContentText([this](BSTR* sXML) { return LoadContent(sXML); }, text);
  }

  IGridControl& TheGrid() const { return Grid(); }
  IXMLDOMDocument* ContentDocument() const { return contentDocument_.get(); }

  LONG ReadOnly() const { return readOnly_; }
  void SetReadOnlyProperty(LONG value) { readOnly_ = value; }
  void SetEnableAutoSize(LONG value) { enableAutoSize_ = value; }
  LONG PrintOrientation() const { return printOrientation_; }
  LONG HeaderAlignment() const { return defaultHeaderAlignment_; }
  LONG DataAlignment() const { return defaultDataAlignment_; }
  LONG FCValue() const { return fcValue_; }
  LONG SZFlag() const { return szFlag_; }
  const bstr_t& CornerLabel() const { return cornerLabel_; }
  const FormatInfo* GridFormat() const { return gridFormat_.get(); }
  const FormatInfo* CornerLabelFormat() const { return cornerLabelFormat_.get(); }
  const auto& ObjectDefinitions() const { return objectDefinitions_; }
  const std::vector<LONG>& ColumnNumbersByGridCol() const { return columnNumbersByGridCol_; }
  const std::vector<LONG>& RowNumbersByGridRow() const { return rowNumbersByGridRow_; }
  size_t ColumnTableSize() const { return columnsByNumber_.size(); }
  size_t RowTableSize() const { return rowsByNumber_.size(); }
};

// Readers of the grid by setting, for one cell.
inline variant_t CellSetting(IGridControl& grid, LONG setting, LONG row, LONG col) {
  return grid.GetGridCellProperty(setting, variant_t(static_cast<int>(row)), variant_t(static_cast<int>(col)));
}
inline LONG CellLong(IGridControl& grid, LONG setting, LONG row, LONG col) {
  return CellSetting(grid, setting, row, col).ToLong();
}
inline std::u16string CellText(IGridControl& grid, LONG row, LONG col) {
  return grid.GetGridCellText(row, col).str();
}

struct Selection {
  LONG row1, col1, row2, col2;
  friend bool operator==(const Selection&, const Selection&) = default;
  friend std::ostream& operator<<(std::ostream& out, const Selection& s) {
    return out << "(" << s.row1 << ", " << s.col1 << ")-(" << s.row2 << ", " << s.col2 << ")";
  }
};
inline Selection GridSelection(IGridControl& grid) {
  Selection s{};
  grid.GridGetSelection(&s.row1, &s.col1, &s.row2, &s.col2);
  return s;
}
