/*
 * Each constructor installs a lambda that captures this and keeps the sink it displaced; the
 * destructor moves that one back. Captures of one kind must end in reverse order of creation, or a
 * destroyed object's lambda is put back.
 */
#include "support/capture.h"

#include <utility>

DebugOutputCapture::DebugOutputCapture()
    : previous_(SetDebugOutputSink([this](std::u16string_view text) { records_.emplace_back(text); })) {}

DebugOutputCapture::~DebugOutputCapture() { SetDebugOutputSink(std::move(previous_)); }

MessageBoxCapture::MessageBoxCapture(int answer)
    : answer_(answer),
      previous_(SetMessageBoxSink([this](HWND owner, std::u16string_view text, std::u16string_view caption, UINT type) {
        records_.push_back({owner, std::u16string(text), std::u16string(caption), type});
        return answer_;
      })) {}

MessageBoxCapture::~MessageBoxCapture() { SetMessageBoxSink(std::move(previous_)); }

MenuChoice::MenuChoice(UINT_PTR id)
    : id_(id), previous_(SetMenuSink([this](const ShownMenu& menu) {
        shown_.push_back(menu);
        // Read at call time, so a Choose between two menus changes the second answer.
        return id_;
      })) {}

MenuChoice::~MenuChoice() { SetMenuSink(std::move(previous_)); }
