// A grid in its own window with a recording sink advised on its events while the test runs.
#pragma once
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "hosted/grid/grid_user.h"
#include "hosted/grid/standalone_grid.h"
#include "support/com_testing.h"
#include "support/grid_event_names.h"
#include "support/sink_connection.h"

class GridTest : public testing::Test {
 protected:
  GridTest()
      : sink_(new RecordingDispatch(DIID_GridEvents)), connection_(&grid_.Grid(), DIID_GridEvents, sink_.get()) {}

  IGridControl& Grid() { return grid_.Grid(); }
  GridControl& Object() { return grid_.Grid(); }
  GridUser User() { return GridUser(grid_.Grid()); }

  // Runs inside every event, after it has been recorded.
  void OnEvent(std::function<void(const RecordingDispatch::Call&)> handler) { sink_->onInvoke = std::move(handler); }
  const std::vector<RecordingDispatch::Call>& Events() const { return sink_->calls; }
  std::vector<std::string> EventNames() const {
    std::vector<std::string> names;
    for (const auto& call : sink_->calls) names.push_back(GridEventName(call.id));
    return names;
  }
  void ForgetEvents() { sink_->calls.clear(); }

  // A grid of rows x cols with editing on.
  void Shape(LONG rows, LONG cols) {
    Grid().PutGridRowCount(rows);
    Grid().PutGridColumnCount(cols);
    Grid().PutGridEditMode(2);
    ForgetEvents();
  }

  std::u16string Text(LONG row, LONG col) { return Grid().GetGridCellText(row, col).str(); }

  StandaloneGrid grid_;
  ComPtr<RecordingDispatch> sink_;
  SinkConnection connection_;
};

// Expected grid events, by name.
using EventList = std::vector<std::string>;

inline variant_t I4(LONG value) { return variant_t(static_cast<int>(value)); }
