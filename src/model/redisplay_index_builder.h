// RedisplayIndexBuilder: fills a RedisplayIndex with the readers of the cells as a display
// shows them. A display of every cell takes as long as indexing them or longer, so past a few
// thousand readers the index is built on a thread of its own, off the display's CPU
// (beside_thread.h): the display hands the readers over in batches and goes on, and Finish
// waits for the last of them. The thread makes no BSTR and touches no COM object, whose free
// lists and share counts belong to the display's thread.
//
// The readers hold views of the cells' formula texts. A display changes a cell's formula only
// when it shows that very cell (it upper-cases it), and a cell is added after it is shown, so the
// texts handed over stay as they are until Finish. The index is touched by the builder's thread
// alone until Finish returns; a builder destroyed without Finish (the display threw) stops its
// thread and leaves the index half built, which its owner then drops.
#pragma once
#include <condition_variable>
#include <cstdint>
#include <deque>
#include <exception>
#include <mutex>
#include <thread>
#include <vector>

#include "model/cell.h"
#include "model/redisplay_index.h"
#include "model/row.h"

class RedisplayIndexBuilder final {
 public:
  RedisplayIndexBuilder(RedisplayIndex& index, const Workpaper& workpaper);
  RedisplayIndexBuilder(const RedisplayIndexBuilder&) = delete;
  RedisplayIndexBuilder& operator=(const RedisplayIndexBuilder&) = delete;
  ~RedisplayIndexBuilder();

  // The cell stored at the slot, just shown, standing in that row (null for none). Inline for
  // what nearly every number is, a cell that reads nothing: no formula, and no outline parent
  // row whose total it shows (RedisplayIndex::ReaderOf).
  void Add(const Cell& cell, uint32_t slot, const Row* row) {
    if (cell.GetFormula().empty() && !(row && row->HasOutlineParent())) return;
    AddReader(cell, slot, row);
  }
  // Indexes what is left and makes the index ready; rethrows what the indexing threw.
  void Finish();

 private:
  // Readers are handed over this many at a time; the thread starts with the first batch.
  static constexpr size_t kBatch = 4096;
  using Batch = std::vector<RedisplayIndex::Reader>;

  void AddReader(const Cell& cell, uint32_t slot, const Row* row);
  void HandOver();
  void Work();
  // Ends the thread once it has indexed what waits.
  void Stop();

  RedisplayIndex& index_;
  Batch batch_;
  std::mutex mutex_;
  std::condition_variable handed_;
  std::deque<Batch> waiting_;  // under mutex_
  bool last_ = false;  // under mutex_: no batch comes after those waiting
  std::exception_ptr failure_;  // the thread's, read after it ends
  std::jthread thread_;
};
