// One copy of a block of bytes made by two threads at once: each takes the next piece not yet
// taken, so that the copy is done in about half the time when both take part, and neither waits
// for the other to start. A thread that needs the whole copy, or that is about to free its
// source, waits in Finish for the pieces still being copied by the other.
#pragma once
#include <atomic>
#include <cstddef>

class SharedCopy final {
 public:
  SharedCopy(const char* from, char* to, size_t size);
  SharedCopy(const SharedCopy&) = delete;
  SharedCopy& operator=(const SharedCopy&) = delete;

  // Copies pieces until none is left to take, then waits until every piece is copied; after it
  // the whole copy is there for this thread to read, and the source is no longer read.
  void Finish();

 private:
  static constexpr size_t kPieceBytes = size_t{1} << 20;

  const char* const from_;
  char* const to_;
  const size_t size_;
  const size_t pieces_;
  std::atomic<size_t> nextPiece_{0};
  std::atomic<size_t> piecesDone_{0};
};
