/*
 * Implements the printer as a COM control that gathers settings, builds a document from rendered
 * windows and hands it to the print sink. Puts change the control's settings; starting a document
 * copies them, so later puts reach only the next document. Rendering a window that hosts a grid
 * takes a snapshot and composes pages from it. The printer members first pass through Call, which
 * logs them and can force a failure, and the inspection interface exposes that log, the settings
 * and the document.
 */
#include "hosted/printer/printer_control.h"

#include <cmath>
#include <map>
#include <memory>
#include <string>

#include "hosted/printer/page_composer.h"
#include "hosted/printer/print_sink.h"
#include "hosted/printer/printer_inspection.h"
#include "platform/com/class_table.h"
#include "platform/com/com_error.h"
#include "platform/com/com_object.h"
#include "platform/com/com_ptr.h"
#include "platform/win/hosted_control.h"

namespace {

using InitialProperties = std::map<std::string, std::string, std::less<>>;

// Reads "Name=Value" lines; false for a line that holds no "=".
bool ReadInitialProperties(std::string_view data, InitialProperties& properties) {
  while (!data.empty()) {
    size_t end = data.find('\n');
    // Without a final line feed end is npos, and substr then takes all that remains.
    std::string_view line = data.substr(0, end);
    data = end == std::string_view::npos ? std::string_view() : data.substr(end + 1);
    if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
    if (line.empty()) continue;
    // The first "=" splits the line, so "A=b=c" gives the name "A" and the value "b=c". A name
    // that comes twice keeps its later value.
    size_t equals = line.find('=');
    if (equals == std::string_view::npos) return false;
    properties[std::string(line.substr(0, equals))] = std::string(line.substr(equals + 1));
  }
  return true;
}

// PutPrinterRenderWindow tests the answer for null to tell a grid from other windows.
ComPtr<IGridSnapshotSource> GridIn(HWND window) {
  ComPtr<IUnknown> hosted;
  GetHostedControl(window, hosted.put());
  return hosted.As<IGridSnapshotSource>();
}

// One object behind three interfaces: the printer's members, the hosting window's attach and
// detach, and inspection. Printer members raise ComError, while the hosting and IDispatch methods
// return an HRESULT.
class PrinterControl final : public ComObjectBase,
                             public IPrinterControl,
                             public IHostedControl,
                             public IPrinterInspection {
 public:
  TABVINE_IUNKNOWN_IMPL

  // IDispatch: the printer offers no members by name.
  HRESULT GetTypeInfoCount(UINT* count) override {
    if (!count) return E_POINTER;
    *count = 0;
    return S_OK;
  }
  HRESULT GetTypeInfo(UINT, LCID, ITypeInfo**) override { return E_NOTIMPL; }
  HRESULT GetIDsOfNames(REFIID, LPOLESTR*, UINT, LCID, DISPID*) override { return DISP_E_UNKNOWNNAME; }
  HRESULT Invoke(DISPID, REFIID, LCID, WORD, DISPPARAMS*, VARIANT*, EXCEPINFO*, UINT*) override {
    return DISP_E_MEMBERNOTFOUND;
  }

  void PutPrinterDocumentName(const bstr_t& name) override {
    // Runs before the setting is stored, here and in the other puts, so a forced failure leaves
    // the old value in place.
    Call("PutPrinterDocumentName", {variant_t(name)});
    settings_.documentName = name;
  }
  void PutPrinterHeaderFontName(const bstr_t& name) override {
    Call("PutPrinterHeaderFontName", {variant_t(name)});
    settings_.headerFontName = name;
  }
  void PutPrinterHeaderText(const bstr_t& text) override {
    Call("PutPrinterHeaderText", {variant_t(text)});
    settings_.headerText = text;
  }
  void PutPrinterFooterText(const bstr_t& text) override {
    Call("PutPrinterFooterText", {variant_t(text)});
    settings_.footerText = text;
  }
  void PutPrinterHeaderFontSize(float size) override {
    Call("PutPrinterHeaderFontSize", {variant_t(size)});
    // isfinite is needed for NaN, which would pass the <= 0 test. IssueError does not return, so a
    // refused size is not stored.
    if (!std::isfinite(size) || size <= 0) IssueError(E_INVALIDARG);
    settings_.headerFontSize = size;
  }
  void PutPrinterHeaderFontBold(SHORT bold) override {
    Call("PutPrinterHeaderFontBold", {variant_t(bold)});
    settings_.headerFontBold = bold;
  }
  void PutPrinterOrientation(LONG orientation) override {
    Call("PutPrinterOrientation", {variant_t(orientation)});
    if (orientation != 0 && orientation != 1) IssueError(E_INVALIDARG);
    settings_.orientation = orientation;
  }
  void PutPrinterPageSettingA(const VARIANT& value) override {
    Call("PutPrinterPageSettingA", {variant_t(value)});
    settings_.pageSettingA = variant_t(value);
  }
  void PutPrinterPageSettingB(const VARIANT& value) override {
    Call("PutPrinterPageSettingB", {variant_t(value)});
    settings_.pageSettingB = variant_t(value);
  }
  void PutPrinterPageSettingC(const VARIANT& value) override {
    Call("PutPrinterPageSettingC", {variant_t(value)});
    settings_.pageSettingC = variant_t(value);
  }
  void PutPrinterPageSettingD(const VARIANT& value) override {
    Call("PutPrinterPageSettingD", {variant_t(value)});
    settings_.pageSettingD = variant_t(value);
  }
  void PutPrinterRenderWindow(LONG window) override {
    Call("PutPrinterRenderWindow", {variant_t(window)});
    // Checked before the window is looked at, so without an open document even a bad handle gives
    // E_UNEXPECTED.
    if (!documentOpen_) IssueError(E_UNEXPECTED);
    HWND rendered = LongToHwnd(window);
    if (!IsWindow(rendered)) IssueError(E_INVALIDARG);
    ComPtr<IGridSnapshotSource> grid = GridIn(rendered);
    if (!grid) {
      // A window without a grid is still listed, with no snapshot, and adds no pages.
      document_.windows.push_back({rendered, nullptr});
      return;
    }
    // The window entry and the page composer share this one constant snapshot.
    auto snapshot = std::make_shared<const GridSnapshot>(grid->TakeSnapshot());
    document_.windows.push_back({rendered, snapshot});
    ComposeGridPages(document_, snapshot, grid.get());
  }
  void PutPrinterPreviewSetting(LONG setting) override {
    Call("PutPrinterPreviewSetting", {variant_t(setting)});
    settings_.previewSetting = setting;
  }
  void PrinterPostFontCall() override { Call("PrinterPostFontCall", {}); }
  void PrinterStartDocument() override {
    Call("PrinterStartDocument", {});
    // Drops the previous document with its windows and pages, even one that is still open.
    document_ = PrinterDocument{settings_, {}, {}};
    documentOpen_ = true;
  }
  void PrinterEndDocument() override {
    Call("PrinterEndDocument", {});
    // Only closes the document to further rendering; its contents stay, so it can be printed
    // afterwards.
    documentOpen_ = false;
  }
  void PrinterPrintDocument(const VARIANT& showDialog, const VARIANT& first, const VARIANT& second) override {
    Call("PrinterPrintDocument", {variant_t(showDialog), variant_t(first), variant_t(second)});
    DeliverToPrintSink(document_, showDialog, first, second);
  }

  HRESULT AttachWindow(HWND window, const BYTE* initialData, UINT size) override {
    InitialProperties properties;
    // A null pointer counts as no data, whatever size says.
    std::string_view data(reinterpret_cast<const char*>(initialData), initialData ? size : 0);
    // Parsed into a local map, so bad data leaves the window and the earlier properties untouched.
    if (!ReadInitialProperties(data, properties)) return E_INVALIDARG;
    window_ = window;
    initialProperties_ = std::move(properties);
    return S_OK;
  }
  HRESULT DetachWindow() override {
    // Settings, document and call log outlive the window.
    window_ = nullptr;
    return S_OK;
  }

  const std::vector<PrinterCall>& Calls() override { return calls_; }
  void ClearCalls() override { calls_.clear(); }
  // The failure holds for each later call of that member until S_OK is given for it.
  void FailCall(std::string_view member, HRESULT code) override {
    if (code == S_OK)
      failures_.erase(std::string(member));
    else
      failures_[std::string(member)] = code;
  }
  const PrinterSettings& Settings() override { return settings_; }
  const PrinterDocument& Document() override { return document_; }
  bool DocumentOpen() override { return documentOpen_; }
  HWND Window() override { return window_; }
  // A missing name and an empty value both give an empty string.
  std::string InitialProperty(std::string_view name) override {
    auto it = initialProperties_.find(name);
    return it == initialProperties_.end() ? std::string() : it->second;
  }

 protected:
  HRESULT QueryOwnInterface(REFIID riid, void** object) override {
    // The cast matters: with several base interfaces each has its own address inside the object.
    // IDispatch is answered through IPrinterControl, which derives from it.
    if (riid == IID_IDispatch || riid == IPrinterControl::iid)
      *object = static_cast<IPrinterControl*>(this);
    else if (riid == IHostedControl::iid)
      *object = static_cast<IHostedControl*>(this);
    else if (riid == IPrinterInspection::iid)
      *object = static_cast<IPrinterInspection*>(this);
    else
      return E_NOINTERFACE;
    return S_OK;
  }

 private:
  // Records the call, then fails it when the test switch says so.
  void Call(const char* member, std::vector<variant_t> args) {
    // Logged before the failure test, so a call that fails, by force or by its own checks, still
    // shows in Calls.
    calls_.push_back({member, std::move(args)});
    if (auto it = failures_.find(member); it != failures_.end()) IssueError(it->second);
  }

  // The settings for the next document; document_ carries the copy made when it was started.
  PrinterSettings settings_;
  PrinterDocument document_;
  bool documentOpen_ = false;
  HWND window_ = nullptr;
  InitialProperties initialProperties_;
  std::vector<PrinterCall> calls_;
  // Keyed by the member names that Call receives, so FailCall must use the same spelling.
  // std::less<> allows lookup without building a string.
  std::map<std::string, HRESULT, std::less<>> failures_;
};

HRESULT CreatePrinterControl(IUnknown* outer, REFIID riid, void** object) {
  if (!object) return E_POINTER;
  *object = nullptr;
  // The control cannot be built as part of an outer object. The result was nulled before this, so
  // the caller finds null after the refusal.
  if (outer) return CLASS_E_NOAGGREGATION;
  return CreateComObject<PrinterControl>(riid, object);
}

}  // namespace

// The class sits in the unnamed namespace, so code elsewhere obtains the control through this
// registration.
void RegisterPrinterClass() { RegisterComClass(CLSID_PrinterControl, u"", CreatePrinterControl); }
