// The boundary of the methods that write and read files for the host (CSV export and import,
// the test table). Their failures reach the host as error information, with the control's
// ProgID as source, ITabvine as interface and a message as description; no exception leaves.
#pragma once
#include <exception>
#include <string>
#include <string_view>

#include "model/load_failure.h"
#include "platform/com/bstr.h"
#include "platform/com/com_error.h"
#include "platform/crt/ansi_code_page.h"
#include "platform/crt/text_file.h"

// The result of a file that cannot be opened, and of a failed import.
inline constexpr HRESULT kFileExchangeFailed = MakeHResult(0xFFFFFFFF);

// Sets the error information and answers result.
HRESULT ReportFileExchangeError(std::u16string_view description, HRESULT result) noexcept;

// Runs operation and answers its result. A COM error answers its own code without error
// information and a cell position outside the model E_FAIL; a standard exception reports its
// text with standardFailure; anything else reports "Caught unknown exception." with E_FAIL.
template <class Operation>
HRESULT AtFileExchangeBoundary(HRESULT standardFailure, Operation&& operation) noexcept {
  try {
    return operation();
  } catch (const ComError& error) {
    return error.Error();
  } catch (const LoadFailure&) {
    return E_FAIL;
  } catch (const std::exception& error) {
    return ReportFileExchangeError(FromAnsi(error.what()), standardFailure);
  } catch (...) {
    return ReportFileExchangeError(u"Caught unknown exception.", E_FAIL);
  }
}

// Creates or empties the file named in the ANSI code page and lets write fill it. A file that
// cannot be opened reports "Cannot open export file NAME for writing." with kFileExchangeFailed
// and a failure to write or close it (a full disk) "Cannot write export file NAME." with
// E_FAIL; the file keeps what reached it. Whatever write raises goes on to the caller.
template <class Write>
HRESULT WriteExportFile(BSTR filename, Write&& write) {
  const std::string path = ToAnsi(BstrView(filename));
  TextFileWriter out(path);
  if (!out.IsOpen())
    return ReportFileExchangeError(u"Cannot open export file " + FromAnsi(path) + u" for writing.",
                                   kFileExchangeFailed);
  write(out);
  if (!out.Close()) return ReportFileExchangeError(u"Cannot write export file " + FromAnsi(path) + u".", E_FAIL);
  return S_OK;
}
