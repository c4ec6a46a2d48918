/*
 * Gathers readers into batches on the caller's thread and has a second thread index them, so that
 * the caller can go on. Batches pass through waiting_ under mutex_ to Work, which adds them to the
 * index. Finish hands over the rest and joins the thread before it arranges the index; if no
 * thread is running, it adds the remaining readers itself.
 */
#include "model/redisplay_index_builder.h"

#include <system_error>
#include <utility>

#include "platform/crt/beside_thread.h"

RedisplayIndexBuilder::RedisplayIndexBuilder(RedisplayIndex& index, const Workpaper& workpaper) : index_(index) {
  index_.Start(workpaper);
  batch_.reserve(kBatch);
}

// Without Finish the index is dropped: what waits is not indexed.
RedisplayIndexBuilder::~RedisplayIndexBuilder() {
  if (!thread_.joinable()) return;
  {
    const std::lock_guard<std::mutex> lock(mutex_);
    waiting_.clear();
  }
  Stop();
}

void RedisplayIndexBuilder::AddReader(const Cell& cell, uint32_t slot, const Row* row) {
  if (const std::optional<RedisplayIndex::Reader> reader = RedisplayIndex::ReaderOf(cell, slot, row)) {
    batch_.push_back(*reader);
    if (batch_.size() == kBatch) HandOver();
  }
}

void RedisplayIndexBuilder::HandOver() {
  if (!thread_.joinable()) {
    try {
      thread_ = ThreadBeside([this] { Work(); });
    } catch (const std::system_error&) {
      // No thread to be had: the readers are indexed here, now.
      for (const RedisplayIndex::Reader& reader : batch_) index_.Add(reader);
      batch_.clear();
      return;
    }
  }
  {
    const std::lock_guard<std::mutex> lock(mutex_);
    waiting_.push_back(std::exchange(batch_, Batch()));
  }
  handed_.notify_one();
  batch_.reserve(kBatch);
}

void RedisplayIndexBuilder::Work() {
  try {
    for (;;) {
      Batch batch;
      {
        std::unique_lock<std::mutex> lock(mutex_);
        // Batches still waiting are indexed even after last_ is set; the thread returns only once
        // the queue is empty.
        handed_.wait(lock, [this] { return !waiting_.empty() || last_; });
        if (waiting_.empty()) return;
        batch = std::move(waiting_.front());
        waiting_.pop_front();
      }
      for (const RedisplayIndex::Reader& reader : batch) index_.Add(reader);
    }
  } catch (...) {
    // An exception leaving the thread function would end the process, so it is kept for Finish to
    // rethrow.
    failure_ = std::current_exception();
  }
}

void RedisplayIndexBuilder::Stop() {
  if (!thread_.joinable()) return;
  {
    const std::lock_guard<std::mutex> lock(mutex_);
    // Set under the lock, so the change cannot fall between the thread's check and its sleep and
    // be missed.
    last_ = true;
  }
  handed_.notify_one();
  thread_.join();
}

void RedisplayIndexBuilder::Finish() {
  if (thread_.joinable()) {
    HandOver();
    Stop();
  }
  if (failure_) std::rethrow_exception(failure_);
  for (const RedisplayIndex::Reader& reader : batch_) index_.Add(reader);
  batch_.clear();
  index_.Finish();
}
