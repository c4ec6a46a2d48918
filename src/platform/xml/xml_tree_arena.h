// Memory for the tree of one large parse.
//
// pugixml takes its memory through one pair of functions for the whole process; they are set
// here before main, and every block they hand out starts with a tag that says where it came
// from. While a Scope of an arena stands on a thread, the blocks that thread asks for come from
// that arena: one reservation of address space, handed out from the front, whose pages a
// PageWarmer faults in just ahead of the parse that fills them. Every other block comes from
// malloc and goes back to free.
//
// A block of an arena is never given back on its own: the arena unmaps all its memory at once
// when it is destroyed (through UnmapLater, beside the caller when it may), so it must outlive
// every document that took memory from it. A document
// may go on taking memory after the parse (a node added later): that comes from malloc, or from
// the room left in a page pugixml already has.
#pragma once
#include <cstddef>
#include <memory>

class PageWarmer;

class XmlTreeArena final {
 public:
  // Reserves room for the tree of a text of that size; when no room can be reserved, every
  // block comes from malloc.
  explicit XmlTreeArena(size_t textBytes);
  ~XmlTreeArena();
  XmlTreeArena(const XmlTreeArena&) = delete;
  XmlTreeArena& operator=(const XmlTreeArena&) = delete;

  // pugixml's blocks on this thread come from the arena while the scope stands, and its pages are
  // warmed ahead of them. When the scope ends, the arena keeps what was handed out and gives back
  // the rest of its reservation; a second scope over the same arena hands out nothing.
  class Scope final {
   public:
    explicit Scope(XmlTreeArena& arena);
    ~Scope();
    Scope(const Scope&) = delete;
    Scope& operator=(const Scope&) = delete;

   private:
    XmlTreeArena& arena_;
    std::unique_ptr<PageWarmer> warmer_;
  };

  // A block of at least size bytes, aligned as malloc aligns, or null when the arena is full:
  // for the allocation function, on the thread of the scope, and before the scope for the copy
  // of the text to be parsed.
  void* Take(size_t size);

 private:
  // Gives back the pages of the reservation beyond what was handed out.
  void Trim();

  char* base_ = nullptr;
  size_t reserved_ = 0;
  size_t taken_ = 0;
  PageWarmer* warmer_ = nullptr;  // the scope's, while it stands
};
