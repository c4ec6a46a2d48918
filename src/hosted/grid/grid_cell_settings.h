// How a grid cell keeps each of its settings: one table of setting, kind and slot, from which the
// cell's storage (grid_cell_store.h) takes its sizes and the store its lookups.
//
// Long settings are kept in the cell's array of longs and flags in its flag bits, each at its
// slot; the other kinds have a field of their own (slot -1). A number missing from the table is
// no setting of the grid's. To add a setting: its number in GridCellSetting, a row here, and its
// fallback in GridCellStore when a cell without it should show something other than 0.
#pragma once
#include <array>
#include <cstdint>

#include "hosted/grid/grid_interface.h"

enum class GridSettingKind : uint8_t {
  Text,  // the cell's text itself
  Long,
  Cleared,  // takes any value and keeps nothing
  FontName,
  FontSize,
  Flag,
};

struct GridSettingLayout {
  LONG setting;
  GridSettingKind kind;
  int slot;
};

inline constexpr GridSettingLayout kGridCellSettings[] = {
    {GridSettingText, GridSettingKind::Text, -1},
    {GridSettingAlignment, GridSettingKind::Long, 0},
    {GridSettingCleared, GridSettingKind::Cleared, -1},
    {GridSettingAlignmentB, GridSettingKind::Long, 1},
    {GridSettingCheckState, GridSettingKind::Long, 2},
    {GridSettingBackColor, GridSettingKind::Long, 3},
    {GridSettingForeColor, GridSettingKind::Long, 4},
    {GridSetting8, GridSettingKind::Long, 5},
    {GridSetting9, GridSettingKind::Long, 6},
    {GridSettingFontName, GridSettingKind::FontName, -1},
    {GridSettingFontSize, GridSettingKind::FontSize, -1},
    {GridSettingBold, GridSettingKind::Flag, 0},
    {GridSettingItalic, GridSettingKind::Flag, 1},
    {GridSettingUnderline, GridSettingKind::Flag, 2},
};

// Which settings a cell has put is one bit per setting number in a 16-bit mask.
inline constexpr LONG kGridSettingNumbers = 16;

namespace grid_cell_settings_detail {

constexpr bool KindHasSlots(GridSettingKind kind) {
  return kind == GridSettingKind::Long || kind == GridSettingKind::Flag;
}

constexpr int SlotCount(GridSettingKind kind) {
  int count = 0;
  for (const GridSettingLayout& layout : kGridCellSettings) count += layout.kind == kind ? 1 : 0;
  return count;
}

// Numbers in range and each once; the slots of a kind 0 to its count - 1, each once; -1 for the rest.
constexpr bool WellFormed() {
  std::array<bool, kGridSettingNumbers> numberTaken{};
  for (const GridSettingLayout& layout : kGridCellSettings) {
    if (layout.setting < 0 || layout.setting >= kGridSettingNumbers || numberTaken[layout.setting]) return false;
    numberTaken[layout.setting] = true;
    if (!KindHasSlots(layout.kind)) {
      if (layout.slot != -1) return false;
      continue;
    }
    if (layout.slot < 0 || layout.slot >= SlotCount(layout.kind)) return false;
    for (const GridSettingLayout& other : kGridCellSettings)
      if (&other != &layout && other.kind == layout.kind && other.slot == layout.slot) return false;
  }
  return true;
}

constexpr std::array<const GridSettingLayout*, kGridSettingNumbers> ByNumber() {
  std::array<const GridSettingLayout*, kGridSettingNumbers> byNumber{};
  for (const GridSettingLayout& layout : kGridCellSettings) byNumber[layout.setting] = &layout;
  return byNumber;
}

}  // namespace grid_cell_settings_detail

static_assert(grid_cell_settings_detail::WellFormed(), "every setting once, and every slot of a kind once");

inline constexpr int kGridLongSlots = grid_cell_settings_detail::SlotCount(GridSettingKind::Long);
inline constexpr int kGridFlagSlots = grid_cell_settings_detail::SlotCount(GridSettingKind::Flag);
static_assert(kGridFlagSlots <= 8, "a cell's flags are one byte");

// The setting's row of the table; null for a number that is no setting.
inline const GridSettingLayout* FindGridSetting(LONG setting) {
  static constexpr auto byNumber = grid_cell_settings_detail::ByNumber();
  return setting >= 0 && setting < kGridSettingNumbers ? byNumber[static_cast<size_t>(setting)] : nullptr;
}
