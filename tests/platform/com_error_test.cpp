// COM errors and their message texts, thread error information, GUIDs and the smart pointer's
// refusal of a missing interface.
#include "platform/com/com_error.h"

#include <gtest/gtest.h>

#include <thread>

#include "platform/com/com_ptr.h"
#include "support/com_testing.h"

namespace {

// The error helpers turn a failing HRESULT into a ComError that carries the code, a description
// that may be empty, and a system message text. ComPtr raises the same exception when an empty
// pointer is used through its arrow, while its As returns the code instead. Error records belong
// to a thread and are emptied by taking them, so their fixture clears the record after each test
// to keep it from the next. The GUID tests cover parsing, printing, order and equality.
TEST(ComError, CarriesCodeAndDescription) {
  try {
    IssueError(E_INVALIDARG, bstr_t(u"bad column"));
    FAIL() << "nothing raised";
  } catch (const ComError& error) {
    EXPECT_EQ(Hr(error.Error()), Hr(E_INVALIDARG));
    EXPECT_EQ(error.Description(), u"bad column");
    EXPECT_EQ(error.ErrorMessage(), u"The parameter is incorrect.");
  }
  const ComError plain(E_FAIL);
  EXPECT_TRUE(plain.Description().empty());
}

TEST(ComError, ThrowIfFailedLetsSuccessPass) {
  EXPECT_NO_THROW(ThrowIfFailed(S_OK));
  // S_FALSE is not S_OK but is still a success code, so the check must go by the sign of the
  // HRESULT and not by comparing with S_OK.
  EXPECT_NO_THROW(ThrowIfFailed(S_FALSE));
  EXPECT_THROW(ThrowIfFailed(DISP_E_OVERFLOW), ComError);
}

TEST(ComError, SystemMessageTexts) {
  // Codes without a text of their own fall back to eight upper-case hex digits, padded with zeros:
  // 0x1234 gives 0x00001234, though it is not even a failure code.
  const std::pair<HRESULT, std::u16string_view> cases[] = {
      {E_FAIL, u"Unspecified error"},
      {E_POINTER, u"Invalid pointer"},
      {E_NOINTERFACE, u"No such interface supported"},
      {E_NOTIMPL, u"Not implemented"},
      {E_INVALIDARG, u"The parameter is incorrect."},
      {E_OUTOFMEMORY, u"Not enough memory resources are available to complete this operation."},
      {DISP_E_TYPEMISMATCH, u"Type mismatch."},
      {DISP_E_OVERFLOW, u"Out of present range."},
      {CLASS_E_CLASSNOTAVAILABLE, u"ClassFactory cannot supply requested class"},
      {MakeHResult(0x80041234), u"Unknown error 0x80041234"},
      {HRESULT_ALL_ONES, u"Unknown error 0xFFFFFFFF"},
      {MakeHResult(0x1234), u"Unknown error 0x00001234"},
  };
  for (const auto& [code, text] : cases) EXPECT_EQ(SystemMessageText(code), text) << Hr(code);
}

TEST(ComPtr, UsingAMissingInterfaceRaisesInvalidPointer) {
  ComPtr<IDispatch> none;
  try {
    // The arrow itself raises the error, so AddRef is not reached on a null pointer.
    none->AddRef();
    FAIL() << "nothing raised";
  } catch (const ComError& error) {
    EXPECT_EQ(Hr(error.Error()), Hr(E_POINTER));
  }
  ComPtr<IUnknown> out;
  EXPECT_EQ(Hr(none.As(&out)), Hr(E_POINTER));
}

TEST(ComPtr, AttachAndDetachMoveOwnership) {
  ComPtr<RecordingDispatch> object(new RecordingDispatch);
  object->AddRef();
  // Attach takes over the reference added above without counting again, and Detach gives it back
  // without releasing. The count goes from 1 to 2, stays there, and the raw Release leaves 1, held
  // by object.
  auto attached = ComPtr<IDispatch>::Attach(object.get());
  IDispatch* raw = attached.Detach();
  EXPECT_FALSE(attached);
  EXPECT_EQ(raw->Release(), 1u);
}

class ErrorInfoTest : public testing::Test {
 protected:
  void TearDown() override { ClearErrorInfoRecord(); }
};

TEST_F(ErrorInfoTest, IsSetAndTakenOnce) {
  const IID someInterface = MakeGuid("3F6A2C01-8E4B-4C7A-9D15-6B0E2A7C4F10");
  SetErrorInfoRecord(bstr_t(u"Tabvine.TabvineQx.1"), someInterface, bstr_t(u"Import file x not found."));
  ErrorInfoRecord record;
  ASSERT_TRUE(TakeErrorInfoRecord(&record));
  EXPECT_EQ(record.source, u"Tabvine.TabvineQx.1");
  EXPECT_EQ(record.interfaceId, someInterface);
  EXPECT_EQ(record.description, u"Import file x not found.");
  EXPECT_FALSE(TakeErrorInfoRecord(&record));
}

TEST_F(ErrorInfoTest, BelongsToTheThreadThatSetIt) {
  SetErrorInfoRecord(bstr_t(u"source"), GUID_NULL, bstr_t(u"text"));
  bool seenElsewhere = true;
  // Passing null only asks whether a record was there. The flag starts as true, so false must come
  // from the thread, and join makes sure it has been written.
  std::thread([&] { seenElsewhere = TakeErrorInfoRecord(nullptr); }).join();
  EXPECT_FALSE(seenElsewhere);
  // The first record has not been taken yet; setting another replaces it and does not queue behind
  // it.
  SetErrorInfoRecord(bstr_t(u"source"), GUID_NULL, bstr_t(u"replaced"));
  ErrorInfoRecord record;
  ASSERT_TRUE(TakeErrorInfoRecord(&record));
  EXPECT_EQ(record.description, u"replaced");
}

TEST(Guid, ParsesAndPrintsTheRegistryForm) {
  const auto parsed = ParseGuid("{c0a63b86-4b21-11d3-bd95-d426ef2c7949}");
  ASSERT_TRUE(parsed);
  EXPECT_EQ(parsed->Data1, 0xC0A63B86u);
  // Data4 keeps the bytes in the order they are written, so its last byte is the final digit pair,
  // 49.
  EXPECT_EQ(parsed->Data4[7], 0x49);
  EXPECT_EQ(GuidToString(*parsed), "{C0A63B86-4B21-11D3-BD95-D426EF2C7949}");
  EXPECT_EQ(ParseGuid("C0A63B86-4B21-11D3-BD95-D426EF2C7949"), parsed);
  // Being a static_assert, this also requires that MakeGuid and the comparison work at compile
  // time.
  static_assert(MakeGuid("00000000-0000-0000-C000-000000000046") == IID_IUnknown);
}

TEST(Guid, RefusesMalformedTexts) {
  // In turn: empty, closing brace absent, one digit short, a digit that is not hex, a wrong
  // separator, and parentheses in place of braces.
  for (const char* text : {"", "{C0A63B86-4B21-11D3-BD95-D426EF2C7949", "C0A63B86-4B21-11D3-BD95-D426EF2C794",
                           "C0A63B86-4B21-11D3-BD95-D426EF2C794G", "C0A63B86+4B21-11D3-BD95-D426EF2C7949",
                           "(C0A63B86-4B21-11D3-BD95-D426EF2C7949)"})
    EXPECT_FALSE(ParseGuid(text)) << text;
}

TEST(Guid, OrdersByItsFields) {
  const GUID a = MakeGuid("00000001-0000-0000-0000-000000000000");
  const GUID b = MakeGuid("00000000-0000-0000-0000-000000000001");
  // Data1 is compared first: 0 against 1 decides, and the larger last byte of b no longer counts.
  EXPECT_LT(b, a);
  EXPECT_NE(a, b);
  EXPECT_EQ(GUID_NULL, GUID{});
}

// Equality reads the GUID as wider words: a difference in any single field or byte tells.
TEST(Guid, DiffersInAnyOneField) {
  const GUID base = MakeGuid("C0A63B86-4B21-11D3-BD95-D426EF2C7949");
  EXPECT_EQ(base, MakeGuid("C0A63B86-4B21-11D3-BD95-D426EF2C7949"));
  // The changes touch the lowest and highest bit of Data1, then Data2, Data3, and bytes 0, 7 and 3
  // of Data4, so both halves of the GUID are covered at their ends and inside.
  for (const char* other : {"C0A63B87-4B21-11D3-BD95-D426EF2C7949", "40A63B86-4B21-11D3-BD95-D426EF2C7949",
                            "C0A63B86-4B20-11D3-BD95-D426EF2C7949", "C0A63B86-4B21-91D3-BD95-D426EF2C7949",
                            "C0A63B86-4B21-11D3-BC95-D426EF2C7949", "C0A63B86-4B21-11D3-BD95-D426EF2C7948",
                            "C0A63B86-4B21-11D3-BD95-D427EF2C7949"})
    EXPECT_NE(base, ParseGuid(other).value()) << other;
}

}  // namespace
