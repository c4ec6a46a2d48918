// The objects behind one kind of handle, each found by its handle's number. Numbers count up
// from 1 and are never reused, so a stale or made-up handle finds nothing instead of another
// object.
#pragma once
#include <unordered_map>
#include <utility>

#include "platform/win/handle.h"

template <class Handle, class Record>
class HandleTable final {
 public:
  Record* Find(Handle handle) {
    auto it = records_.find(HandleNumber(handle));
    return it == records_.end() ? nullptr : &it->second;
  }

  Handle Add(Record record) {
    const DWORD number = nextNumber_++;
    records_.emplace(number, std::move(record));
    return HandleFromNumber<Handle>(number);
  }

  // The record dies after the table is whole again: what it releases may call back in.
  void Remove(Handle handle) { auto record = records_.extract(HandleNumber(handle)); }
  long Count() const { return static_cast<long>(records_.size()); }

 private:
  std::unordered_map<DWORD, Record> records_;
  DWORD nextNumber_ = 1;
};
