// ComError: the exception a failed COM call raises through the wrappers, and the
// per-thread error information objects (source, interface, description).
#pragma once
#include <string>

#include "platform/com/bstr.h"
#include "platform/com/guid.h"
#include "platform/com/hresult.h"

class ComError final {
 public:
  explicit ComError(HRESULT code, bstr_t description = bstr_t()) : code_(code), description_(std::move(description)) {}
  HRESULT Error() const { return code_; }
  // The description given with the error; empty when none.
  const bstr_t& Description() const { return description_; }
  // The system's message text for the code.
  std::u16string ErrorMessage() const;

 private:
  HRESULT code_;
  bstr_t description_;
};

// The platform's message text for a code, from a fixed table; a code without one gets
// "Unknown error 0x" and its eight hexadecimal digits (the connection-point codes among them).
std::u16string SystemMessageText(HRESULT code);

// Raises ComError for a failed result; does nothing for success.
void ThrowIfFailed(HRESULT hr, const bstr_t& description = bstr_t());
[[noreturn]] void IssueError(HRESULT hr, const bstr_t& description = bstr_t());

// The error information of the calling thread, as IErrorInfo holds it. It stays until taken,
// cleared or replaced; its texts are not counted as live BSTRs while it is kept.
struct ErrorInfoRecord {
  bstr_t source;
  GUID interfaceId;
  bstr_t description;
};
// Replaces the thread's error information (the platform's CreateErrorInfo + SetErrorInfo).
void SetErrorInfoRecord(const bstr_t& source, REFIID interfaceId, const bstr_t& description);
// Takes the thread's error information away (GetErrorInfo); false when none is set.
bool TakeErrorInfoRecord(ErrorInfoRecord* out);
void ClearErrorInfoRecord();
