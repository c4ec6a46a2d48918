// Helpers for tests that talk COM: readable result codes and texts in failure messages, and a
// dispatch object that records the calls it receives.
#pragma once
#include <gtest/gtest.h>

#include <functional>
#include <ostream>
#include <string>
#include <vector>

#include "platform/com/com_object.h"
#include "platform/com/com_ptr.h"

// An HRESULT that prints as hexadecimal: EXPECT_EQ(Hr(hr), Hr(E_FAIL)).
struct Hr {
  HRESULT code;
  friend bool operator==(Hr a, Hr b) { return a.code == b.code; }
  friend std::ostream& operator<<(std::ostream& out, Hr hr);
};

// UTF-16 text for a failure message (characters beyond ASCII as "?").
std::string Narrow(std::u16string_view text);

// Answers IUnknown, IDispatch and one more interface identifier (an event interface) unless
// told otherwise, and records every Invoke with its arguments in natural order.
class RecordingDispatch final : public ComObjectBase, public IDispatch {
 public:
  struct Call {
    DISPID id;
    WORD flags;
    std::vector<variant_t> args;  // first argument first
    std::vector<DISPID> namedArgs;
  };

  explicit RecordingDispatch(const IID& eventInterface = GUID_NULL, bool answersDispatch = true)
      : eventInterface_(eventInterface), answersDispatch_(answersDispatch) {}
  TABVINE_IUNKNOWN_IMPL

  std::vector<Call> calls;
  HRESULT invokeResult = S_OK;
  std::function<void(const Call&)> onInvoke;  // runs inside Invoke, after the call is recorded

  HRESULT GetTypeInfoCount(UINT* count) override;
  HRESULT GetTypeInfo(UINT, LCID, ITypeInfo** info) override;
  HRESULT GetIDsOfNames(REFIID, LPOLESTR*, UINT, LCID, DISPID*) override;
  HRESULT Invoke(DISPID id, REFIID riid, LCID lcid, WORD flags, DISPPARAMS* params, VARIANT* result,
                 EXCEPINFO* exception, UINT* argError) override;

 private:
  HRESULT QueryOwnInterface(REFIID riid, void** object) override;

  IID eventInterface_;
  bool answersDispatch_;
};
