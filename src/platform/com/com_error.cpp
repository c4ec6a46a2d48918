/*
 * Turns result codes into message text, raises failures as ComError, and keeps one error record
 * for each thread. A failed code passes through ThrowIfFailed to IssueError, which throws; the
 * message text is looked up only when ErrorMessage is called. The thread's record is separate
 * state: throwing neither fills nor reads it, so a caller that wants both must set the record
 * itself.
 */
#include "platform/com/com_error.h"

#include <cstdio>
#include <optional>

namespace {

struct MessageEntry {
  HRESULT code;
  // Points at a string literal, so the table owns no memory and needs no construction at run time.
  const char16_t* text;
};

// The platform's message texts for the codes this system meets. Codes that the platform's
// message table does not hold (the connection-point codes among them) take the fallback.
constexpr MessageEntry kMessages[] = {
    {S_OK, u"The operation completed successfully."},
    {S_FALSE, u"Incorrect function."},
    {E_NOTIMPL, u"Not implemented"},
    {E_NOINTERFACE, u"No such interface supported"},
    {E_POINTER, u"Invalid pointer"},
    {E_FAIL, u"Unspecified error"},
    {E_UNEXPECTED, u"Catastrophic failure"},
    {E_ACCESSDENIED, u"Access is denied."},
    {E_INVALIDARG, u"The parameter is incorrect."},
    {E_OUTOFMEMORY, u"Not enough memory resources are available to complete this operation."},
    {CLASS_E_NOAGGREGATION, u"Class does not support aggregation (or class object is remote)"},
    {CLASS_E_CLASSNOTAVAILABLE, u"ClassFactory cannot supply requested class"},
    {REGDB_E_CLASSNOTREG, u"Class not registered"},
    {CO_E_CLASSSTRING, u"Invalid class string"},
    {CO_E_DLLNOTFOUND, u"DLL for class not found"},
    {CO_E_ERRORINDLL, u"Error in the DLL"},
    {TYPE_E_ELEMENTNOTFOUND, u"Element not found."},
    {DISP_E_UNKNOWNINTERFACE, u"Unknown interface."},
    {DISP_E_MEMBERNOTFOUND, u"Member not found."},
    {DISP_E_PARAMNOTFOUND, u"Parameter not found."},
    {DISP_E_TYPEMISMATCH, u"Type mismatch."},
    {DISP_E_UNKNOWNNAME, u"Unknown name."},
    {DISP_E_NONAMEDARGS, u"No named arguments."},
    {DISP_E_BADVARTYPE, u"Bad variable type."},
    {DISP_E_EXCEPTION, u"Exception occurred."},
    {DISP_E_OVERFLOW, u"Out of present range."},
    {DISP_E_BADINDEX, u"Invalid index."},
    {DISP_E_BADPARAMCOUNT, u"Invalid number of parameters."},
    {DISP_E_PARAMNOTOPTIONAL, u"Parameter not optional."},
    {STG_E_INVALIDFUNCTION, u"Unable to perform requested operation."},
    {STG_E_FILENOTFOUND, u"%1 could not be found."},
    {STG_E_READFAULT, u"A disk error occurred during a read operation."},
    {STG_E_MEDIUMFULL, u"There is insufficient disk space to complete operation."},
};

// Held as plain texts so that error information left for a host to read is no live BSTR.
struct StoredErrorInfo {
  std::u16string source;
  GUID interfaceId;
  std::u16string description;
};
// An empty optional means no record is set, which differs from a record whose texts are empty.
thread_local std::optional<StoredErrorInfo> threadErrorInfo;

}  // namespace

std::u16string ComError::ErrorMessage() const { return SystemMessageText(code_); }

std::u16string SystemMessageText(HRESULT code) {
  // Success codes are looked up too, so S_OK and S_FALSE have texts of their own.
  for (const MessageEntry& entry : kMessages)
    if (entry.code == code) return entry.text;
  // The longest result is 16 characters of prefix, 8 digits and the terminator, 25 in all.
  char text[32];
  // The digits are padded with zeros: code 5 gives "Unknown error 0x00000005".
  std::snprintf(text, sizeof text, "Unknown error 0x%08X", static_cast<unsigned>(code));
  // Widens char by char, which is enough because the text is pure ASCII.
  return std::u16string(text, text + std::char_traits<char>::length(text));
}

void ThrowIfFailed(HRESULT hr, const bstr_t& description) {
  // FAILED looks at the sign, so S_FALSE (1) passes without a throw.
  if (FAILED(hr)) IssueError(hr, description);
}

void IssueError(HRESULT hr, const bstr_t& description) { throw ComError(hr, description); }

void SetErrorInfoRecord(const bstr_t& source, REFIID interfaceId, const bstr_t& description) {
  threadErrorInfo = StoredErrorInfo{source.str(), interfaceId, description.str()};
}

bool TakeErrorInfoRecord(ErrorInfoRecord* out) {
  // The caller's record is left untouched here.
  if (!threadErrorInfo) return false;
  // With a null out the record is still dropped below, unread.
  if (out) *out = {threadErrorInfo->source, threadErrorInfo->interfaceId, threadErrorInfo->description};
  threadErrorInfo.reset();
  return true;
}

void ClearErrorInfoRecord() { threadErrorInfo.reset(); }
