/*
 * Splits a copy into 1 MiB pieces, claimed through one atomic counter and counted as done in
 * another, so that no piece is copied twice.
 */
#include "platform/crt/shared_copy.h"

#include <algorithm>
#include <cstring>

SharedCopy::SharedCopy(const char* from, char* to, size_t size)
    : from_(from), to_(to), size_(size), pieces_((size + kPieceBytes - 1) / kPieceBytes) {}

void SharedCopy::Finish() {
  for (size_t piece = nextPiece_.fetch_add(1, std::memory_order_relaxed); piece < pieces_;
       piece = nextPiece_.fetch_add(1, std::memory_order_relaxed)) {
    // The last piece may be short: of 2.5 MiB, piece 2 starts at 2 MiB and copies 512 KiB.
    const size_t at = piece * kPieceBytes;
    std::memcpy(to_ + at, from_ + at, std::min(kPieceBytes, size_ - at));
    // The increments form one release sequence: whoever reads the last count sees every piece.
    if (piecesDone_.fetch_add(1, std::memory_order_release) + 1 == pieces_) piecesDone_.notify_all();
  }
  for (size_t done = piecesDone_.load(std::memory_order_acquire); done < pieces_;
       done = piecesDone_.load(std::memory_order_acquire))
    piecesDone_.wait(done, std::memory_order_acquire);
}
