// LoadFailure: the signal of a structural fault in the content (a column or row number that is
// not unique, a missing element) and of a cell position outside the model. It is deliberately
// not a standard exception, so no handler for those takes it by accident; every caller maps it
// to E_FAIL.
#pragma once
#include <utility>

#include "platform/com/bstr.h"

class LoadFailure final {
 public:
  // message is empty when the text has already gone to the debugger output.
  explicit LoadFailure(bstr_t message = bstr_t()) : message_(std::move(message)) {}
  const bstr_t& Message() const { return message_; }

 private:
  bstr_t message_;
};
