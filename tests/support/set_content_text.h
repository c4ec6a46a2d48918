// SetContent's argument as a host hands it over: a pointer to a BSTR holding the text, which
// stays the caller's.
#pragma once
#include <string_view>

#include "platform/com/bstr.h"

template <class Loader>
HRESULT SetContentText(Loader&& setContent, std::u16string_view text) {
  bstr_t content(text);
  BSTR raw = content.raw();
  return setContent(&raw);
}
