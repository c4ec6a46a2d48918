/*
 * Builds dialogs from templates whose items name COM classes, and checks how the resulting
 * controls are hosted. The fixture registers creator functions for three test classes;
 * CreateDialogFromTemplate reaches them through the class table, and the controls report what
 * happens to them in the shared gLog. Because the tests never hold the controls directly, that
 * log, the live object and window counts and GetHostedControl are their view of the hosting. The
 * closing tests cover the arithmetic from dialog units to pixels and HIMETRIC.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/com/class_table.h"
#include "platform/com/com_object.h"
#include "platform/com/com_ptr.h"
#include "platform/win/dialog.h"
#include "platform/win/hosted_control.h"

namespace {

constexpr CLSID kHostedClass = MakeGuid("0D1F4A00-1111-4C2B-9E10-5A6B7C8D9E01");
constexpr CLSID kRefusingClass = MakeGuid("0D1F4A00-1111-4C2B-9E10-5A6B7C8D9E02");
constexpr CLSID kPlainClass = MakeGuid("0D1F4A00-1111-4C2B-9E10-5A6B7C8D9E03");
constexpr CLSID kUnregisteredClass = MakeGuid("0D1F4A00-1111-4C2B-9E10-5A6B7C8D9E04");

// What the test controls saw, in order.
struct HostingLog {
  // Both hosted items write to this one list, so it shows how their calls interleave.
  std::vector<std::string> events;
  // Holds the latest attached window only; a second attach overwrites it, and the data with it.
  HWND attachedWindow = nullptr;
  std::vector<BYTE> data;
  bool windowLiveAtDetach = false;
};
// Global because the class table creates the controls and the tests have no other way to reach
// them. SetUp replaces it so that events do not carry over between tests.
HostingLog gLog;

class TestHostedControl final : public ComObjectBase, public IHostedControl {
 public:
  explicit TestHostedControl(bool refuses) : refuses_(refuses) {}
  // Logged from the destructor, so the event marks the last reference going away and not just any
  // Release.
  ~TestHostedControl() override { gLog.events.push_back("released"); }
  TABVINE_IUNKNOWN_IMPL

  HRESULT AttachWindow(HWND window, const BYTE* data, UINT size) override {
    gLog.events.push_back("attach");
    gLog.attachedWindow = window;
    // Copies the bytes, so the test can compare them after the call has returned. Size 0 leaves
    // the log's data empty.
    gLog.data.assign(data, data + size);
    // The attach is logged before it is refused, so a refusing control still leaves an event.
    return refuses_ ? E_FAIL : S_OK;
  }
  HRESULT DetachWindow() override {
    gLog.events.push_back("detach");
    // Asks at the moment of detaching, since after DestroyWindow returns the window is gone in any
    // case.
    gLog.windowLiveAtDetach = IsWindow(gLog.attachedWindow);
    return S_OK;
  }

 protected:
  HRESULT QueryOwnInterface(REFIID riid, void** object) override {
    if (riid != IHostedControl::iid) return E_NOINTERFACE;
    *object = static_cast<IHostedControl*>(this);
    return S_OK;
  }

 private:
  bool refuses_;
};

// Offers no IHostedControl, so the host gets no attach or detach calls to make on it.
class PlainObject final : public ComObjectBase, public IUnknown {
 public:
  TABVINE_IUNKNOWN_IMPL

 protected:
  HRESULT QueryOwnInterface(REFIID, void**) override { return E_NOINTERFACE; }
};

// The flag is a template argument so that each value yields its own function with the
// three-parameter creator signature, leaving the flag out of the parameters.
template <bool kRefuses>
HRESULT CreateTestHosted(IUnknown*, REFIID riid, void** object) {
  return CreateComObject<TestHostedControl>(riid, object, kRefuses);
}
HRESULT CreatePlain(IUnknown*, REFIID riid, void** object) { return CreateComObject<PlainObject>(riid, object); }

// Dialog 103's shape: 400 x 300 dialog units with two items.
DialogTemplate TwoItemDialog(CLSID first, CLSID second) {
  DialogTemplate dialog{103, 400, 300, u"MS Sans Serif", 8, {}};
  // The rectangle is x, y, width and height in dialog units. The three bytes are the creation data
  // that AttachWindow receives; the second item has none.
  dialog.items.push_back({202, first, {12, 101, 120, 120}, {'a', '=', '1'}});
  dialog.items.push_back({201, second, {10, 10, 360, 120}, {}});
  return dialog;
}

class WinDialog : public ::testing::Test {
 protected:
  void SetUp() override {
    gLog = HostingLog();
    RegisterComClass(kHostedClass, u"", CreateTestHosted<false>);
    RegisterComClass(kRefusingClass, u"", CreateTestHosted<true>);
    RegisterComClass(kPlainClass, u"", CreatePlain);
  }
  void TearDown() override {
    // Omissions are kept outside the templates and would otherwise affect dialogs built by later
    // tests.
    ResetDialogItemOmissions();
    UnregisterComClass(kHostedClass);
    UnregisterComClass(kRefusingClass);
    UnregisterComClass(kPlainClass);
  }
};

TEST_F(WinDialog, ItemsAreCreatedByClassAndAttachedBeforeInitDialog) {
  HWND root = CreateStandInWindow(nullptr, {0, 0, 800, 600}, nullptr);
  bool initSeen = false;
  // Receives the dialog's messages. Finding the control of item 202 during WM_INITDIALOG proves
  // that items are created before that message is sent; 42 is the last argument of
  // CreateDialogFromTemplate passed through.
  auto handler = [&](HWND dialog, UINT message, WPARAM, LPARAM lParam, bool& handled) -> LRESULT {
    if (message != WM_INITDIALOG) return 0;
    initSeen = true;
    EXPECT_EQ(lParam, 42);
    ComPtr<IUnknown> control;
    EXPECT_EQ(GetHostedControl(GetDlgItem(dialog, 202), control.put()), S_OK);
    EXPECT_TRUE(control);
    handled = true;
    return 0;
  };
  HWND dialog = CreateDialogFromTemplate(TwoItemDialog(kHostedClass, kPlainClass), root, handler, 42);
  ASSERT_TRUE(dialog);
  EXPECT_TRUE(initSeen);
  EXPECT_EQ(GetParent(dialog), root);

  HWND printerItem = GetDlgItem(dialog, 202);
  HWND gridItem = GetDlgItem(dialog, 201);
  ASSERT_TRUE(printerItem && gridItem);
  EXPECT_EQ(GetDlgCtrlID(printerItem), 202);
  EXPECT_EQ(gLog.attachedWindow, printerItem);
  EXPECT_EQ(gLog.data, (std::vector<BYTE>{'a', '=', '1'}));
  EXPECT_EQ(GetDlgItem(dialog, 999), nullptr);

  // Dialog units become pixels: x * 6 / 4, y * 13 / 8, rounded.
  RECT dialogClient, printerRect, gridRect;
  GetClientRect(dialog, &dialogClient);
  GetWindowRect(printerItem, &printerRect);
  GetWindowRect(gridItem, &gridRect);
  // 400 * 6 / 4 = 600, and 300 * 13 / 8 = 487.5, which rounds up to 488.
  EXPECT_EQ(dialogClient.right, 600);
  EXPECT_EQ(dialogClient.bottom, 488);
  EXPECT_EQ(printerRect.left, 18);
  EXPECT_EQ(printerRect.top, 164);  // 101 * 13 / 8 = 164.125
  EXPECT_EQ(printerRect.right - printerRect.left, 180);
  EXPECT_EQ(printerRect.bottom - printerRect.top, 195);
  EXPECT_EQ(gridRect.left, 15);
  EXPECT_EQ(gridRect.top, 16);  // 16.25

  // A control without IHostedControl is hosted as it is.
  ComPtr<IUnknown> plain;
  EXPECT_EQ(GetHostedControl(gridItem, plain.put()), S_OK);
  EXPECT_TRUE(plain);
  // Drops the test's own reference before the windows are destroyed, so it does not keep the
  // control alive past its item.
  plain.Release();

  // Destroying the root takes the dialog and its items along.
  DestroyWindow(root);
  EXPECT_FALSE(IsWindow(printerItem));
}

TEST_F(WinDialog, DestroyingDetachesAndReleasesWhileWindowsStillExist) {
  long objects = ComLiveObjectCount();
  long windows = LiveWindowCount();
  HWND dialog = CreateDialogFromTemplate(TwoItemDialog(kHostedClass, kHostedClass), nullptr, nullptr, 0);
  ASSERT_TRUE(dialog);
  EXPECT_EQ(ComLiveObjectCount(), objects + 2);
  DestroyWindow(dialog);
  // Each control is detached and released before the next one is detached; the two phases are not
  // batched.
  EXPECT_EQ(gLog.events, (std::vector<std::string>{"attach", "attach", "detach", "released", "detach", "released"}));
  EXPECT_TRUE(gLog.windowLiveAtDetach);
  EXPECT_EQ(ComLiveObjectCount(), objects);
  EXPECT_EQ(LiveWindowCount(), windows);
}

TEST_F(WinDialog, ItemWithoutControlWhenCreationOrAttachmentFails) {
  struct Case {
    const char* name;
    CLSID clsid;
  };
  // One class fails at creation, the other is created and then fails AttachWindow. Both must end
  // alike: a live item window with no control.
  for (const Case& c : {Case{"unregistered", kUnregisteredClass}, Case{"refuses its window", kRefusingClass}}) {
    SCOPED_TRACE(c.name);
    long objects = ComLiveObjectCount();
    HWND dialog = CreateDialogFromTemplate(TwoItemDialog(c.clsid, kHostedClass), nullptr, nullptr, 0);
    HWND item = GetDlgItem(dialog, 202);
    ASSERT_TRUE(item);
    IUnknown* control = nullptr;
    // S_FALSE with a null pointer tells an item without a control from one that has it, which
    // gives S_OK.
    EXPECT_EQ(GetHostedControl(item, &control), S_FALSE);
    EXPECT_EQ(control, nullptr);
    EXPECT_EQ(ComLiveObjectCount(), objects + 1);  // the other item's control alone
    DestroyWindow(dialog);
  }
}

TEST_F(WinDialog, OmittedItemIsNotCreated) {
  SetDialogItemOmitted(201, true);
  HWND dialog = CreateDialogFromTemplate(TwoItemDialog(kHostedClass, kHostedClass), nullptr, nullptr, 0);
  EXPECT_EQ(GetDlgItem(dialog, 201), nullptr);
  EXPECT_NE(GetDlgItem(dialog, 202), nullptr);
  DestroyWindow(dialog);

  // The omission goes by item id and lasts across dialogs until it is switched off.
  SetDialogItemOmitted(201, false);
  dialog = CreateDialogFromTemplate(TwoItemDialog(kHostedClass, kHostedClass), nullptr, nullptr, 0);
  EXPECT_NE(GetDlgItem(dialog, 201), nullptr);
  DestroyWindow(dialog);
}

TEST_F(WinDialog, BadTemplateOrParentCreatesNothing) {
  long windows = LiveWindowCount();
  DialogTemplate negative = TwoItemDialog(kHostedClass, kHostedClass);
  negative.cx = -1;
  EXPECT_EQ(CreateDialogFromTemplate(negative, nullptr, nullptr, 0), nullptr);
  HWND gone = CreateStandInWindow(nullptr, {0, 0, 1, 1}, nullptr);
  DestroyWindow(gone);
  // A destroyed parent is refused, whereas the null parent used in other tests is accepted.
  EXPECT_EQ(CreateDialogFromTemplate(TwoItemDialog(kHostedClass, kHostedClass), gone, nullptr, 0), nullptr);
  EXPECT_EQ(LiveWindowCount(), windows);
  // No attach was logged, so the refusal came before any control was given a window.
  EXPECT_TRUE(gLog.events.empty());
}

TEST(WinDialogUnits, ExtentOfA400By300DialogIsFixed) {
  DialogTemplate dialog{103, 400, 300, u"MS Sans Serif", 8, {}};
  SIZE extent = DialogExtentHimetric(dialog);
  EXPECT_EQ(extent.cx, 15875);  // 600 px * 2540 / 96
  // The height is rounded to whole pixels first; converting 487.5 directly would give 12898.
  EXPECT_EQ(extent.cy, 12912);  // 488 px * 2540 / 96 = 12911.67
  // Neither font name nor point size changes the extent, since the 6 by 13 base units are fixed.
  dialog.fontName = u"Other";
  dialog.pointSize = 12;
  EXPECT_EQ(DialogExtentHimetric(dialog).cy, 12912);
}

TEST(WinDialogUnits, MulDivRoundsHalvesAwayFromZero) {
  struct Case {
    int number, numerator, denominator, expected;
  };
  // 3 * 1 / 2 = 1.5 gives 2 and -1.5 gives -2, while 1.25 gives 1. A zero divisor or a result
  // beyond 32 bits gives -1. In the last case the product needs 64 bits but the quotient fits, so
  // it must not count as overflow.
  for (const Case& c : {Case{3, 1, 2, 2}, Case{-3, 1, 2, -2}, Case{3, -1, 2, -2}, Case{3, 1, -2, -2}, Case{5, 1, 4, 1},
                        Case{7, 1, 4, 2}, Case{1, 1, 0, -1}, Case{0x7FFFFFFF, 4, 1, -1},
                        Case{0x7FFFFFFF, 0x7FFFFFFF, 0x7FFFFFFF, 0x7FFFFFFF}}) {
    EXPECT_EQ(MulDiv(c.number, c.numerator, c.denominator), c.expected)
        << c.number << " * " << c.numerator << " / " << c.denominator;
  }
}

}  // namespace
