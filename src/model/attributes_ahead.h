// AttributesAhead: the child elements of one name of a large tree element, with their
// attributes read (TreeElement::ReadAttributes) and the first Wholes of them read as plain
// whole numbers where they are (ReadPlainWholeNumber), handed out in document order while a
// thread beside the reader (beside_thread.h) walks the children and reads the attributes of
// those that follow into a fixed ring, a little ahead of the reader, so that what it holds
// stays small however many children there are.
//
// Reading a child is a pure read of the tree, so it does not matter who reads it: the reader
// never waits for the thread. A child the thread has not reached yet (at the start, or when
// the thread gets no CPU for a while) the reader reads itself, and the thread, finding itself
// overtaken, walks on past it without reading it. The thread waits only when the ring is full.
//
// The thread only reads the tree: it makes no BSTR, no element object, and touches no table of
// the tree's own but the orphan holder's handle, which only a document's createElement and
// createTextNode write. Nothing may change the tree while the reads stand: names and values
// are views into it. The reader may stop at any child; the thread is stopped and joined when
// the AttributesAhead is destroyed, so that nothing runs on after the load that made it. The
// whole numbers are read under the number locale of the moment, which a load does not change.
#pragma once
#include <algorithm>
#include <array>
#include <atomic>
#include <cstdint>
#include <memory>
#include <span>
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
    // What texts[i] stands for as plain digits, or -1 (never such a number) for a text the
    // reader has to convert itself.
    std::array<LONG, Wholes> wholes;
    bool hasChildNodes;
  };

  // Below this many child nodes the thread costs more than it takes off the reader.
  static constexpr size_t kMinChildren = 4096;
  // The ring's reads, and how many the thread reads and the reader reports at a time.
  static constexpr uint64_t kRingReads = 1024;
  static constexpr uint64_t kStep = 64;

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
    consumed_.store(kStopped);
    wakeAt_.store(0);
    wakeAt_.notify_one();
    thread_.join();
  }

  // The next child in document order, valid until the next call; null after the last.
  const Read* Next() {
    if (ended_) return nullptr;
    if (position_ - reported_ >= kStep) Report();
    if (position_ >= published_) published_ = publishedByThread_.load(std::memory_order_acquire);
    const Read* read = position_ < published_ ? &ring_[position_ % kRingReads] : ReadItself();
    if (!read) return nullptr;
    ++position_;
    last_ = read->element.View();
    return read;
  }

 private:
  static constexpr uint64_t kStopped = UINT64_MAX;

  AttributesAhead(XmlElementView parent, std::string name, const AttributeNames<N>& names)
      : parent_(parent), name_(std::move(name)), names_(names), ring_(new Read[kRingReads]) {}

  void ReadInto(XmlElementView child, Read& read) const {
    read.element = TreeElement(child);
    read.texts = {};
    read.hasChildNodes = read.element.ReadAttributes(names_, read.texts);
    for (size_t w = 0; w < Wholes; ++w)
      if (!ReadPlainWholeNumber(read.texts[w], &read.wholes[w])) read.wholes[w] = -1;
  }

  // The child after the last one handed out, read by the reader; null after the last child.
  const Read* ReadItself() {
    XmlElementView child;
    if (parent_.ChildElements(name_, last_, std::span(&child, 1)) == 0) {
      ended_ = true;
      return nullptr;
    }
    ReadInto(child, own_);
    return &own_;
  }

  // Lets the thread know that the reads before position_ are no longer in use, and wakes it
  // once it has room enough.
  void Report() {
    reported_ = position_;
    consumed_.store(position_);
    if (const uint64_t wakeAt = wakeAt_.load(); wakeAt != 0 && position_ >= wakeAt) {
      wakeAt_.store(0);
      wakeAt_.notify_one();
    }
  }

  // The thread, with the ring full: sleeps until the reader has freed half of it, so that it
  // is woken once for many steps (a wake costs the reader a system call) and has a lead again
  // before the reader could catch up. Both sides store, then load what the other stored, in
  // one order: either the thread sees the reader past the mark or the reader sees the mark.
  void WaitForRoom(uint64_t walked) {
    const uint64_t wakeAt = walked + kStep - kRingReads / 2;
    wakeAt_.store(wakeAt);
    if (const uint64_t consumed = consumed_.load(); consumed == kStopped || consumed >= wakeAt) {
      wakeAt_.store(0);
      return;
    }
    wakeAt_.wait(wakeAt);
  }

  // The thread: kStep children at a time into the ring, walking past those the reader has read
  // itself, until the last child or the reader's stop.
  void Fill() {
    std::array<XmlElementView, kStep> views;
    XmlElementView after;  // the last child walked
    uint64_t walked = 0;
    for (;;) {
      const uint64_t consumed = consumed_.load(std::memory_order_acquire);
      if (consumed == kStopped) return;
      if (consumed > walked) {
        const size_t skip = std::min(consumed - walked, kStep);
        const size_t count = parent_.ChildElements(name_, after, std::span(views).first(skip));
        if (count == 0) return;
        after = views[count - 1];
        walked += count;
        continue;
      }
      // The reads from consumed on may be in use; the step's slots must lie beyond them.
      if (walked + kStep > consumed + kRingReads) {
        WaitForRoom(walked);
        continue;
      }
      const size_t count = parent_.ChildElements(name_, after, views);
      for (size_t i = 0; i < count; ++i) ReadInto(views[i], ring_[(walked + i) % kRingReads]);
      if (count == 0) return;
      after = views[count - 1];
      walked += count;
      publishedByThread_.store(walked, std::memory_order_release);
      if (count < kStep) return;
    }
  }

  const XmlElementView parent_;
  const std::string name_;
  const AttributeNames<N>& names_;
  // The read of child i stands at i % kRingReads once publishedByThread_ is past i, until the
  // reader reports consumed_ past it.
  const std::unique_ptr<Read[]> ring_;
  // Each side writes its own cache line.
  alignas(64) std::atomic<uint64_t> publishedByThread_{0};
  alignas(64) std::atomic<uint64_t> consumed_{0};  // or kStopped
  std::atomic<uint64_t> wakeAt_{0};  // what consumed_ wakes the thread at, 0 while it runs
  // The reader's side: children handed out, the last of them, the count last reported and the
  // thread's count last seen.
  alignas(64) uint64_t position_ = 0;
  XmlElementView last_;
  uint64_t reported_ = 0;
  uint64_t published_ = 0;
  Read own_;
  bool ended_ = false;
  std::jthread thread_;
};
