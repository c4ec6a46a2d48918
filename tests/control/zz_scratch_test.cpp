/*
 * Takes a loaded control through four short sequences of selecting and typing at cell (1, 3), with
 * key presses or a direct GridSelect, expecting no more than that they run through.
 */
#include <gtest/gtest.h>
#include "event_recorder.h"
#include "loaded_control.h"
TEST(Scratch, A) {
  LoadedControl control_;
  control_.User().SelectCell(1, 3);
  control_.User().TypeIntoCell(1, 3, u"bye", VK_RETURN);
}
TEST(Scratch, B) {
  LoadedControl control_;
  control_.User().SelectCell(1, 3);
  control_.User().TypeText(u"bye");
  control_.Grid()->GridSelect(1, 3);
}
TEST(Scratch, C) {
  LoadedControl control_;
  control_.User().TypeIntoCell(1, 3, u"bye", 0x09);
}
TEST(Scratch, D) {
  LoadedControl control_;
  control_.User().SelectCell(1, 3);
  control_.User().TypeText(u"bye");
  control_.User().PressKey(VK_DOWN);
}
