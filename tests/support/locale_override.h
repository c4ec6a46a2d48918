// Switches the number locale's decimal separator for as long as it lives (the thousands
// separator becomes the other of "." and ","), and puts the previous locale back.
#pragma once
#include "platform/com/variant.h"

class LocaleOverride {
 public:
  explicit LocaleOverride(char16_t decimal) : saved_(CurrentNumberLocale()) {
    NumberLocale locale = saved_;
    locale.decimal = decimal;
    locale.thousands = decimal == u'.' ? u',' : u'.';
    SetNumberLocale(locale);
  }
  ~LocaleOverride() { SetNumberLocale(saved_); }
  LocaleOverride(const LocaleOverride&) = delete;
  LocaleOverride& operator=(const LocaleOverride&) = delete;

 private:
  NumberLocale saved_;
};
