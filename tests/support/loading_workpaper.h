// LoadingWorkpaper: a workpaper over a standalone grid that loads content the way SetContent
// does, and opens its state for the checks.
#pragma once
#include <gtest/gtest.h>

#include <string_view>
#include <vector>

#include "control/module.h"
#include "hosted/grid/grid_control.h"
#include "model/workpaper.h"
#include "platform/com/bstr.h"
#include "platform/xml/xml_calls.h"
#include "support/set_content_text.h"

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
  const auto& ObjectDefinitions() const { return objectDefinitions_; }
  const std::vector<LONG>& ColumnNumbersByGridCol() const { return columnNumbersByGridCol_; }
  const std::vector<LONG>& RowNumbersByGridRow() const { return rowNumbersByGridRow_; }
  size_t ColumnTableSize() const { return columnsByNumber_.size(); }
  size_t RowTableSize() const { return rowsByNumber_.size(); }
};
