#include "control/file_exchange.h"

#include "control/itabvine.h"

HRESULT ReportFileExchangeError(std::u16string_view description, HRESULT result) noexcept {
  try {
    SetErrorInfoRecord(bstr_t(u"Tabvine.TabvineQx.1"), ITabvine::iid, bstr_t(description));
  } catch (...) {
    // Without memory for the texts the host still gets the result.
  }
  return result;
}
