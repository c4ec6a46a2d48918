// AttributesAhead: the child elements of one name of a large tree element, with their
// attributes read (TreeElement::ReadAttributes) and the first Wholes of them read as plain
// whole numbers where they are (ReadPlainWholeNumber), handed out in document order while a thread
// beside the reader (beside_thread.h) walks the children and reads the attributes of those
// that follow. The thread fills a fixed ring of chunks a little ahead of the reader and waits
// when the ring is full, so what it holds stays small however many children there are.
//
// The thread only reads the tree: it makes no BSTR, no element object, and touches no table of
// the tree's own but the orphan holder's handle, which only a document's createElement and
// createTextNode write. Nothing may change the tree while the reads stand: names and values
// are views into it. The reader may stop at any child; the thread is stopped and joined when
// the AttributesAhead is destroyed, so that nothing runs on after the load that made it. The
// whole numbers are read under the number locale of the moment, which a load does not change.
#pragma once
#include <array>
#include <atomic>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <system_error>
#include <thread>

#include "model/content_element.h"
#include "platform/com/number_text.h"
#include "platform/crt/beside_thread.h"
#include "platform/xml/xml_element_view.h"

template <size_t N, size_t Wholes>
class AttributesAhead final {
 public:
  static_assert(Wholes <= N);
  // One child with its attributes as TreeElement::ReadAttributes leaves them.
  struct Read {
    TreeElement element;
    std::array<std::string_view, N> texts;
    // texts[i] as plain digits stand for, or -1 (never such a number) for a text the reader
    // has to read itself.
    std::array<LONG, Wholes> wholes;
    bool hasChildNodes;
  };

  // Below this many child nodes the thread costs more than it takes off the reader.
  static constexpr size_t kMinChildren = 4096;
  // Children read a chunk at a time; the thread stays at most kChunks chunks ahead.
  static constexpr size_t kChunkReads = 256;
  static constexpr uint64_t kChunks = 4;

  // The children of parent named name, read ahead; nothing when parent has too few children,
  // the process may run on one CPU only, or no thread can be had: the caller then reads them
  // itself. names must outlive the object.
  static std::unique_ptr<AttributesAhead> Start(XmlElementView parent, std::string name,
                                                const AttributeNames<N>& names) {
    if (!parent.HasMoreChildNodesThan(kMinChildren) || !AnotherCpuAllowed()) return nullptr;
    auto ahead = std::unique_ptr<AttributesAhead>(new AttributesAhead(parent, std::move(name), names));
    try {
      ahead->thread_ = ThreadBeside([reader = ahead.get()] { reader->Fill(); });
    } catch (const std::system_error&) {
      return nullptr;
    }
    return ahead;
  }

  AttributesAhead(const AttributesAhead&) = delete;
  AttributesAhead& operator=(const AttributesAhead&) = delete;
  ~AttributesAhead() {
    if (!thread_.joinable()) return;
    taken_.store(kStopped, std::memory_order_release);
    taken_.notify_one();
    thread_.join();
  }

  // The next child in document order; null after the last.
  const Read* Next() {
    if (held_ && next_ == held_->count) {
      if (held_->last) return nullptr;
      Release();
    }
    if (!held_) Take();
    return next_ < held_->count ? &held_->reads[next_++] : nullptr;
  }

 private:
  static constexpr uint64_t kStopped = UINT64_MAX;

  struct Chunk {
    size_t count;
    bool last;  // no child follows the chunk's
    std::array<Read, kChunkReads> reads;
  };

  AttributesAhead(XmlElementView parent, std::string name, const AttributeNames<N>& names)
      : parent_(parent), name_(std::move(name)), names_(names), ring_(new Chunk[kChunks]) {}

  // The thread: chunk after chunk, each once the reader has let go of the one it replaces.
  void Fill() {
    XmlElementView after;
    std::array<XmlElementView, kChunkReads> views;
    for (uint64_t filling = 0;; ++filling) {
      if (!WaitForRoom(filling)) return;
      Chunk& chunk = ring_[filling % kChunks];
      chunk.count = parent_.ChildElements(name_, after, views);
      for (size_t i = 0; i < chunk.count; ++i) {
        Read& read = chunk.reads[i];
        read.element = TreeElement(views[i]);
        read.texts = {};
        read.hasChildNodes = read.element.ReadAttributes(names_, read.texts);
        for (size_t w = 0; w < Wholes; ++w)
          if (!ReadPlainWholeNumber(read.texts[w], &read.wholes[w])) read.wholes[w] = -1;
      }
      chunk.last = chunk.count < kChunkReads;
      if (chunk.count > 0) after = views[chunk.count - 1];
      filled_.store(filling + 1, std::memory_order_release);
      filled_.notify_one();
      if (chunk.last) return;
    }
  }

  // Whether the chunk numbered filling may be filled; false once the reader has stopped.
  bool WaitForRoom(uint64_t filling) {
    for (uint64_t taken = taken_.load(std::memory_order_acquire);; taken = taken_.load(std::memory_order_acquire)) {
      if (taken == kStopped) return false;
      if (filling - taken < kChunks) return true;
      taken_.wait(taken, std::memory_order_acquire);
    }
  }

  void Take() {
    for (uint64_t filled = filled_.load(std::memory_order_acquire); filled <= taking_;
         filled = filled_.load(std::memory_order_acquire))
      filled_.wait(filled, std::memory_order_acquire);
    held_ = &ring_[taking_ % kChunks];
    next_ = 0;
  }

  void Release() {
    held_ = nullptr;
    ++taking_;
    taken_.store(taking_, std::memory_order_release);
    taken_.notify_one();
  }

  const XmlElementView parent_;
  const std::string name_;
  const AttributeNames<N>& names_;
  const std::unique_ptr<Chunk[]> ring_;
  std::atomic<uint64_t> filled_{0};  // chunks the thread has filled
  std::atomic<uint64_t> taken_{0};  // chunks the reader is done with, or kStopped
  // The reader's side: the chunk it takes from, its number and the next read in it.
  Chunk* held_ = nullptr;
  uint64_t taking_ = 0;
  size_t next_ = 0;
  std::jthread thread_;
};
