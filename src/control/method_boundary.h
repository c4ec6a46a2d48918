// The control's methods and event handlers end here: whatever their work raised becomes a
// result code, so no exception leaves an ITabvine member, an event handler or a window handler.
#pragma once
#include <new>
#include <type_traits>

#include "platform/com/com_error.h"

// Runs operation; answers its own result when it returns one, S_OK when it returns nothing, the
// code of a COM error, E_OUTOFMEMORY for a failed allocation, and E_FAIL for anything else
// (the model's load failures among them).
template <class Operation>
HRESULT AtMethodBoundary(Operation&& operation) noexcept {
  try {
    if constexpr (std::is_void_v<std::invoke_result_t<Operation&>>) {
      operation();
      return S_OK;
    } else {
      return operation();
    }
  } catch (const ComError& error) {
    return error.Error();
  } catch (const std::bad_alloc&) {
    return E_OUTOFMEMORY;
  } catch (...) {
    return E_FAIL;
  }
}
