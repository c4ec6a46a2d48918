// Test helpers that stand in for the user and the debugger: each installs its sink for its own
// lifetime, records every call exactly as made, and puts the previous sink back.
#pragma once
#include <string>
#include <vector>

#include "platform/win/output_sinks.h"
#include "platform/win/popup_menu.h"

class DebugOutputCapture {
 public:
  DebugOutputCapture();
  ~DebugOutputCapture();
  DebugOutputCapture(const DebugOutputCapture&) = delete;
  DebugOutputCapture& operator=(const DebugOutputCapture&) = delete;

  // One record per OutputDebugString call, its text exactly as given.
  const std::vector<std::u16string>& Records() const { return records_; }

 private:
  std::vector<std::u16string> records_;
  DebugOutputSink previous_;
};

struct MessageBoxRecord {
  HWND owner;
  std::u16string text;
  std::u16string caption;
  UINT type;
};

class MessageBoxCapture {
 public:
  explicit MessageBoxCapture(int answer = IDOK);
  ~MessageBoxCapture();
  MessageBoxCapture(const MessageBoxCapture&) = delete;
  MessageBoxCapture& operator=(const MessageBoxCapture&) = delete;

  const std::vector<MessageBoxRecord>& Records() const { return records_; }

 private:
  int answer_;
  std::vector<MessageBoxRecord> records_;
  MessageBoxSink previous_;
};

// The user who picks the item with the given id from every tracked menu (0: closes it).
class MenuChoice {
 public:
  explicit MenuChoice(UINT_PTR id);
  ~MenuChoice();
  MenuChoice(const MenuChoice&) = delete;
  MenuChoice& operator=(const MenuChoice&) = delete;

  void Choose(UINT_PTR id) { id_ = id; }
  // Every menu tracked while this choice was installed, in order.
  const std::vector<ShownMenu>& Shown() const { return shown_; }

 private:
  UINT_PTR id_;
  std::vector<ShownMenu> shown_;
  MenuSink previous_;
};
