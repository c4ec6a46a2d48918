// What a redisplay of every cell leaves to the redisplays after an edit (recalculate.cpp): the
// formula results kept, the index of which cells read which positions, the cells changed since,
// and what must be as it was for the rest of the grid to show what it showed then.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "calc/formula_result_cache.h"
#include "model/cell.h"
#include "model/redisplay_index.h"
#include "model/workpaper.h"

struct Workpaper::RedisplayMemory {
  explicit RedisplayMemory(const Workpaper& workpaper) : results(workpaper) {}

  FormulaResultCache<Cell> results;
  RedisplayIndex readers;
  // The model numbers of the row at each grid row and of the column at each grid column, as
  // the tables by number name them (-1 for none): the position a changed slot stands for.
  std::vector<LONG> rowNumberOfGridRow;
  std::vector<LONG> columnNumberOfGridCol;
  // Stored cells whose formula still holds a lower-case letter: the display upper-cases it, so
  // each redisplay shows them again, and what reads one when it is upper-cased.
  std::vector<int64_t> lowerCase;
  // Slots noted since the last redisplay; past kMaxChanged the next one shows every cell.
  std::vector<int64_t> changed;
  static constexpr size_t kMaxChanged = size_t{1} << 20;

  // As they were at the last redisplay.
  uint64_t gridWrites = 0;
  LONG numRows = 0;
  LONG numColumns = 0;
  LONG zeroFill = 0;
  LONG gridRows = 0;
  LONG gridColumns = 0;
  char16_t decimal = u'.';
  char16_t thousands = u',';
  std::u16string currency;
};
