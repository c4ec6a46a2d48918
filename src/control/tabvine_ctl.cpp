/*
 * Creates the control, shows and removes its dialog inside a host's window, and answers the host's
 * COM interfaces. Activation creates the dialog, whose WM_INITDIALOG handler finds the hosted grid
 * and printer; the grid's events are connected and the windows laid out only after that.
 * Deactivation runs the other way, events first and window last, and the destructor repeats it for
 * a host that forgot. The dialog_ member tells whether the control is active. The persisted
 * members are read and written through one table, whichever kind of storage the host offers.
 */
#include "control/tabvine_ctl.h"

#include <algorithm>
#include <exception>
#include <new>
#include <utility>

#include "control/grid_event_sink.h"
#include "control/method_boundary.h"
#include "model/column.h"
#include "model/row.h"
#include "platform/com/class_table.h"
#include "platform/com/com_error.h"
#include "platform/win/dialog.h"
#include "platform/win/output_sinks.h"
#include "resources/dialog_103.h"

namespace {

// A missing or unregistered XML class raises here; the constructor is the caller, so creation of
// the control then fails as a whole.
ComPtr<IXMLDOMDocument> NewContentDocument() {
  CLSID clsid;
  ThrowIfFailed(CLSIDFromProgID(u"MSXML2.DOMDocument", &clsid));
  ComPtr<IXMLDOMDocument> document;
  ThrowIfFailed(CoCreateInstance(clsid, nullptr, IXMLDOMDocument::iid, document.put_void()));
  return document;
}

// The result of the lookup is not passed on: set-up notices a missing control when it asks the
// pointer for its interface.
ComPtr<IUnknown> HostedControlOf(HWND window) {
  ComPtr<IUnknown> control;
  GetHostedControl(window, control.put());
  return control;
}

// Both safety methods decide by this one list, so an option reported as supported is also one that
// can be set.
bool IsPersistenceInterface(REFIID riid) {
  return riid == IPersist::iid || riid == IPersistStreamInit::iid || riid == IPersistStorage::iid ||
         riid == IPersistPropertyBag::iid;
}

}  // namespace

// ---------------------------------------------------------------------------------------------
// Creation and destruction

HRESULT CTabvineCtl::CreateInstance(IUnknown* outer, REFIID riid, void** object) {
  if (!object) return E_POINTER;
  *object = nullptr;
  // Under COM's aggregation rule the outer object may ask a new inner one only for IUnknown, since
  // it needs the non-delegating one to control the inner object's life.
  if (outer && riid != IID_IUnknown) return CLASS_E_NOAGGREGATION;
  CTabvineCtl* control = nullptr;
  // The constructor can raise, so it runs inside the boundary and a failure reaches the caller as
  // an HRESULT with *object still null.
  if (HRESULT hr = AtMethodBoundary([&] { control = new CTabvineCtl(outer); }); FAILED(hr)) return hr;
  IUnknown* inner = control->NonDelegatingUnknown();
  // This reference spans the query. If riid is refused, the Release below destroys the new
  // control; if it is granted, the caller's own reference keeps it alive.
  inner->AddRef();
  HRESULT hr = inner->QueryInterface(riid, object);
  inner->Release();
  return hr;
}

// The extent comes from the dialog template, so GetExtent has an answer before any activation;
// loading may replace it later.
CTabvineCtl::CTabvineCtl(IUnknown* outer)
    : ComObjectBase(outer), CProxyITabvineEvents(eventsPoint_), extent_(DialogExtentHimetric(TabvineDialogTemplate())) {
  contentDocument_ = NewContentDocument();
}

CTabvineCtl::~CTabvineCtl() {
  // A host that lets go of an active control leaves no window and no grid connection behind.
  InPlaceDeactivate();
  // The cells go before the rows and columns they were built from.
  cells_.Clear();
  columnsByNumber_.clear();
  rowsByNumber_.clear();
}

// Each cast picks the base whose method table matches the interface; a plain this pointer would
// give the wrong table for most of them. No reference is added here, which the safety methods rely
// on when they call this only as a test. IUnknown is not answered, so they check for it
// separately.
HRESULT CTabvineCtl::QueryOwnInterface(REFIID riid, void** object) {
  if (riid == ITabvine::iid || riid == IID_IDispatch)
    *object = static_cast<ITabvine*>(this);
  else if (riid == IOleInPlaceObject::iid || riid == IOleWindow::iid)
    *object = static_cast<IOleInPlaceObject*>(this);
  else if (riid == IOleObject::iid)
    *object = static_cast<IOleObject*>(this);
  else if (riid == IPersistStreamInit::iid || riid == IPersist::iid)
    *object = static_cast<IPersistStreamInit*>(this);
  else if (riid == IPersistStorage::iid)
    *object = static_cast<IPersistStorage*>(this);
  else if (riid == IProvideClassInfo::iid || riid == IProvideClassInfo2::iid)
    *object = static_cast<IProvideClassInfo2*>(this);
  else if (riid == IPersistPropertyBag::iid)
    *object = static_cast<IPersistPropertyBag*>(this);
  else if (riid == IConnectionPointContainer::iid)
    *object = static_cast<IConnectionPointContainer*>(this);
  else if (riid == IObjectSafety::iid)
    *object = static_cast<IObjectSafety*>(this);
  else
    return E_NOINTERFACE;
  return S_OK;
}

// ---------------------------------------------------------------------------------------------
// Grid events

void CTabvineCtl::ConnectGridEvents() {
  // Events are optional: a grid that offers no connection point, or refuses the sink, leaves the
  // control working without them. The three members are set together, and only after Advise has
  // succeeded.
  ComPtr<IConnectionPointContainer> container = gridObject_.As<IConnectionPointContainer>();
  if (!container) return;
  ComPtr<IConnectionPoint> point;
  if (FAILED(container->FindConnectionPoint(DIID_GridEvents, point.put())) || !point) return;
  ComPtr<GridEventSink> sink(new GridEventSink(this));
  DWORD cookie = 0;
  if (FAILED(point->Advise(static_cast<IDispatch*>(sink.get()), &cookie))) {
    // The sink was built with a pointer to this control, so it is cut off before it is dropped.
    sink->Disconnect();
    return;
  }
  gridEvents_ = std::move(sink);
  gridEventPoint_ = std::move(point);
  gridEventCookie_ = cookie;
}

void CTabvineCtl::DisconnectGridEvents() {
  // Unadvise needs the cookie and the connection point, so it comes before both are cleared. With
  // nothing connected each step is skipped, which makes a repeated call harmless.
  if (gridEventPoint_) gridEventPoint_->Unadvise(gridEventCookie_);
  if (gridEvents_) gridEvents_->Disconnect();
  gridEventPoint_.Release();
  gridEvents_.Release();
  gridEventCookie_ = 0;
}

// ---------------------------------------------------------------------------------------------
// The dialog and its handlers

LRESULT CTabvineCtl::HandleDialogMessage(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam, bool& handled) {
  switch (message) {
    case WM_INITDIALOG:
      OnInitDialog(dialog);
      break;
    case WM_SIZE:
      OnSize(wParam, LOWORD(lParam), HIWORD(lParam));
      break;
    case WM_KILLFOCUS:
      OnKillFocus();
      break;
    default:
      // Other messages leave handled as the caller set it, so they are not claimed as dealt with.
      return 0;
  }
  handled = true;
  return 0;
}

void CTabvineCtl::OnInitDialog(HWND dialog) {
  // The boundary's result is dropped on purpose of control flow: a failure in set-up must not
  // travel through the window procedure, and the dialog is created all the same.
  AtMethodBoundary([&] { SetUpHostedControls(dialog); });
}

void CTabvineCtl::SetUpHostedControls(HWND dialog) {
  gridWindow_ = GetDlgItem(dialog, IDC_GRID);
  if (!gridWindow_) MessageBox(dialog, u"Grid: Dlg Item not found!", u"ERROR", MB_OK);
  gridObject_ = HostedControlOf(gridWindow_);
  printerWindow_ = GetDlgItem(dialog, IDC_PRINTER);
  if (!printerWindow_) MessageBox(dialog, u"Print Preview: Dlg Item not found!", u"ERROR", MB_OK);
  printerObject_ = HostedControlOf(printerWindow_);

  SetGrid(gridObject_.As<IGridControl>());
  // Without a grid, or below without a printer, set-up stops before the start-up settings and the
  // counts. The object pointers stored above stay, so whichever control was found can still be
  // handed out.
  if (!grid_) {
    OutputDebugString(u"Could not create vsflexgrid.");
    return;
  }
  printer_ = printerObject_.As<IPrinterControl>();
  if (!printer_) {
    OutputDebugString(u"Could not create vsprinter.");
    return;
  }
  ApplyGridStartupSettings();
  // These calls replace any loaded counts by 1 and take numRows_ and numColumns_ back from the
  // grid.
  put_NumRows(1);
  put_NumColumns(1);
}

void CTabvineCtl::ApplyGridStartupSettings() {
  IGridControl& grid = Grid();
  grid.PutGridEditMode(2);
  grid.PutGridStartupOptionA(1);
  grid.PutGridColumnStartupValue(0, 3500);
  grid.PutGridStartupOptionB(1400);
  grid.PutGridStartupOptionC(1);
  grid.PutGridStartupOptionD(1);
  grid.PutGridStartupOptionE(VARIANT_TRUE);
  grid.PutGridDisplayOptionA(2);
}

// One of the two hosted windows fills the client area, the other shrinks to nothing; a window
// that set-up did not find is null, which MoveWindow passes over.
void CTabvineCtl::OnSize(WPARAM sizeType, LONG width, LONG height) {
  // A minimized window reports no usable size, so the hosted windows keep their layout.
  if (sizeType == SIZE_MINIMIZED) return;
  HWND shown = printPreviewMode_ ? printerWindow_ : gridWindow_;
  HWND hidden = printPreviewMode_ ? gridWindow_ : printerWindow_;
  // For a 400 by 300 client area outside print preview, the printer window becomes 0 by 0 and the
  // grid window 400 by 300.
  MoveWindow(hidden, 0, 0, 0, 0, FALSE);
  MoveWindow(shown, 0, 0, width, height, TRUE);
}

// Leaving the control while a cell is being edited ends the edit on that cell.
void CTabvineCtl::OnKillFocus() {
  // Focus can be lost when set-up found no grid.
  if (!grid_) return;
  AtMethodBoundary([&] {
    IGridControl& grid = Grid();
    // With no edit open the selection is left alone; selecting the current cell would shrink a
    // larger selection to it.
    if (grid.GetGridEditingState() == 0) return;
    const LONG row = grid.GetGridCurrentRow();
    const LONG col = grid.GetGridCurrentColumn();
    grid.GridSelect(row, col, vtMissing, vtMissing);
  });
}

void CTabvineCtl::PlaceWindow(const RECT& rect) {
  // A reversed rectangle counts as empty: left 50 and right 40 give -10, which becomes 0.
  const LONG width = std::max<LONG>(rect.right - rect.left, 0);
  const LONG height = std::max<LONG>(rect.bottom - rect.top, 0);
  RECT before;
  // The size must be read before the move, because afterwards it would match the new one. A dialog
  // of 200 by 100 placed at (10, 10, 210, 110) keeps its size, so the message below is sent by
  // hand.
  GetClientRect(dialog_, &before);
  MoveWindow(dialog_, rect.left, rect.top, width, height, TRUE);
  // WM_SIZE comes only with a change of size, and the hosted windows need their first layout
  // also when the host's rectangle has the dialog's own size.
  if (before.right == width && before.bottom == height)
    SendMessage(dialog_, WM_SIZE, SIZE_RESTORED, MAKELPARAM(static_cast<WORD>(width), static_cast<WORD>(height)));
}

// ---------------------------------------------------------------------------------------------
// IOleWindow, IOleInPlaceObject, IOleObject

HRESULT CTabvineCtl::InPlaceActivate(HWND parent, const RECT& rect) {
  // An active control is only moved; parent is neither checked nor used then, and no second dialog
  // is made.
  if (dialog_) {
    PlaceWindow(rect);
    return S_OK;
  }
  if (!IsWindow(parent)) return E_INVALIDARG;
  return AtMethodBoundary([&] {
    auto handler = [this](HWND dialog, UINT message, WPARAM wParam, LPARAM lParam, bool& handled) {
      return HandleDialogMessage(dialog, message, wParam, lParam, handled);
    };
    // WM_INITDIALOG arrives during this call, while dialog_ is still null, so the handlers work
    // with the window they are passed. When the call returns, gridObject_ is filled for
    // ConnectGridEvents.
    HWND dialog = CreateDialogFromTemplate(TabvineDialogTemplate(), parent, handler, 0);
    if (!dialog) IssueError(E_FAIL);
    // Stored before the remaining steps: PlaceWindow uses it, and if one of them fails
    // InPlaceDeactivate can still destroy the window.
    dialog_ = dialog;
    ConnectGridEvents();
    PlaceWindow(rect);
  });
}

HRESULT CTabvineCtl::InPlaceDeactivate() {
  if (!dialog_) return S_OK;
  // The hosted grid goes with the dialog, so its events are disconnected while it still exists.
  DisconnectGridEvents();
  // dialog_ is null before destruction starts, so a nested call during it finds the control
  // inactive and returns at once.
  DestroyWindow(std::exchange(dialog_, nullptr));
  return S_OK;
}

HRESULT CTabvineCtl::GetWindow(HWND* window) {
  if (!window) return E_POINTER;
  *window = dialog_;
  // An inactive control gives a null window together with E_FAIL.
  return dialog_ ? S_OK : E_FAIL;
}

HRESULT CTabvineCtl::GetExtent(SIZE* size) {
  if (!size) return E_POINTER;
  *size = extent_;
  return S_OK;
}

// ---------------------------------------------------------------------------------------------
// Persistence: loading only stores the values; activation sets the counts anew and a loaded
// Enabled is not given to the grid.

std::array<PersistedProperty, 6> CTabvineCtl::PersistedProperties() {
  // The entries point straight at the members, so loading writes into the control and the table
  // must not outlive it. The names are part of the saved form: a renamed entry would no longer
  // match what was saved under the old name.
  return {{
      {u"_cx", VT_UI4, &extent_.cx},
      {u"_cy", VT_UI4, &extent_.cy},
      {u"NumRows", VT_UI4, &numRows_},
      {u"NumColumns", VT_UI4, &numColumns_},
      {u"Enabled", VT_BOOL, &enabled_},
      {u"PrintPreviewMode", VT_BOOL, &printPreviewMode_},
  }};
}

HRESULT CTabvineCtl::GetClassID(CLSID* clsid) {
  if (!clsid) return E_POINTER;
  *clsid = CLSID_Tabvine;
  return S_OK;
}

// Changes of the persisted values are not tracked, so the control always asks to be saved
// rather than lose one.
HRESULT CTabvineCtl::IsDirty() { return S_OK; }

// Construction has already set the starting values, so there is nothing left to initialise.
HRESULT CTabvineCtl::InitNew() { return S_OK; }

HRESULT CTabvineCtl::Load(IStream* stream) {
  auto properties = PersistedProperties();
  return LoadProperties(stream, properties.data(), properties.size());
}

// The unnamed flag asks for the dirty state to be cleared; none is kept, so it has no effect.
HRESULT CTabvineCtl::Save(IStream* stream, BOOL) {
  auto properties = PersistedProperties();
  return SaveProperties(stream, properties.data(), properties.size());
}

// The storage is only checked for null and not kept; Load and Save use the one they are given.
HRESULT CTabvineCtl::InitNew(IStorage* storage) { return storage ? S_OK : E_POINTER; }

HRESULT CTabvineCtl::Load(IStorage* storage) {
  auto properties = PersistedProperties();
  return LoadProperties(storage, properties.data(), properties.size());
}

HRESULT CTabvineCtl::Save(IStorage* storage, BOOL) {
  auto properties = PersistedProperties();
  return SaveProperties(storage, properties.data(), properties.size());
}

HRESULT CTabvineCtl::Load(IPropertyBag* bag, IErrorLog*) {
  auto properties = PersistedProperties();
  return LoadProperties(bag, properties.data(), properties.size());
}

HRESULT CTabvineCtl::Save(IPropertyBag* bag, BOOL, BOOL) {
  auto properties = PersistedProperties();
  return SaveProperties(bag, properties.data(), properties.size());
}

// ---------------------------------------------------------------------------------------------
// IConnectionPointContainer: the one source, ITabvineEvents

HRESULT CTabvineCtl::EnumConnectionPoints(IEnumConnectionPoints** points) {
  // Enumeration is not offered; a host gets the event source by asking FindConnectionPoint for its
  // identifier.
  if (points) *points = nullptr;
  return E_NOTIMPL;
}

HRESULT CTabvineCtl::FindConnectionPoint(REFIID riid, IConnectionPoint** point) {
  if (!point) return E_POINTER;
  *point = nullptr;
  if (riid != DIID_ITabvineEvents) return CONNECT_E_NOCONNECTION;
  *point = &eventsPoint_;
  // The connection point is a member of the control, and the pointer handed out needs a reference
  // that the caller will release.
  eventsPoint_.AddRef();
  return S_OK;
}

// ---------------------------------------------------------------------------------------------
// IObjectSafety: the persistence interfaces may be initialised from untrusted data; no
// interface is reported safe for untrusted callers.

HRESULT CTabvineCtl::GetInterfaceSafetyOptions(REFIID riid, DWORD* supported, DWORD* enabled) {
  if (!supported || !enabled) return E_POINTER;
  // Serves only to learn whether the interface exists; no reference is taken, so none is released.
  void* answered = nullptr;
  if (riid != IID_IUnknown && FAILED(QueryOwnInterface(riid, &answered))) return E_NOINTERFACE;
  // IPersistStorage, for example, reports the untrusted-data option and the current safety_, while
  // ITabvine succeeds with 0 for both. The four persistence interfaces share safety_, so an option
  // set through one shows in the others.
  const bool persistence = IsPersistenceInterface(riid);
  *supported = persistence ? INTERFACESAFE_FOR_UNTRUSTED_DATA : 0;
  *enabled = persistence ? safety_ : 0;
  return S_OK;
}

HRESULT CTabvineCtl::SetInterfaceSafetyOptions(REFIID riid, DWORD optionSetMask, DWORD enabledOptions) {
  void* answered = nullptr;
  if (riid != IID_IUnknown && FAILED(QueryOwnInterface(riid, &answered))) return E_NOINTERFACE;
  const DWORD supported = IsPersistenceInterface(riid) ? INTERFACESAFE_FOR_UNTRUSTED_DATA : 0;
  // An unsupported bit in the mask refuses the whole call and changes nothing. For other
  // interfaces supported is 0, so only an empty mask succeeds.
  if (optionSetMask & ~supported) return E_FAIL;
  // Only masked bits change. From 0, mask 2 with options 2 gives 2; mask 0 with options 0 then
  // leaves 2, and mask 2 with options 0 returns to 0.
  safety_ = (safety_ & ~optionSetMask) | (enabledOptions & optionSetMask);
  return S_OK;
}

// ---------------------------------------------------------------------------------------------
// ITabvine: the row and column counts and the hosted controls

HRESULT CTabvineCtl::get_NumRows(LONG* value) {
  if (!value) return E_POINTER;
  // Asks the grid rather than numRows_, because a host can change the grid directly through
  // get_TheGrid.
  return AtMethodBoundary([&] { *value = Grid().GetGridRowCount(); });
}

// The grid keeps at least one row; the member holds what the grid then answers.
HRESULT CTabvineCtl::put_NumRows(LONG value) {
  return AtMethodBoundary([&] {
    Grid().PutGridRowCount(std::max<LONG>(value, 1));
    numRows_ = Grid().GetGridRowCount();
  });
}

HRESULT CTabvineCtl::get_NumColumns(LONG* value) {
  if (!value) return E_POINTER;
  return AtMethodBoundary([&] { *value = Grid().GetGridColumnCount(); });
}

HRESULT CTabvineCtl::put_NumColumns(LONG value) {
  return AtMethodBoundary([&] {
    // Works as for rows: 0 or -5 asks the grid for one column, and the member takes the grid's
    // answer.
    Grid().PutGridColumnCount(std::max<LONG>(value, 1));
    numColumns_ = Grid().GetGridColumnCount();
  });
}

// Hands out the control's dispatch interface with a reference for the caller; a control that
// set-up did not find gives E_POINTER and a null result.
HRESULT CTabvineCtl::HandOutDispatch(IUnknown* control, IDispatch** value) {
  if (!value) return E_POINTER;
  *value = nullptr;
  if (!control) return E_POINTER;
  // A successful query adds the reference that the caller must release.
  return control->QueryInterface(IID_IDispatch, reinterpret_cast<void**>(value));
}

HRESULT CTabvineCtl::get_TheGrid(IDispatch** value) { return HandOutDispatch(gridObject_.get(), value); }

HRESULT CTabvineCtl::get_ThePrinter(IDispatch** value) { return HandOutDispatch(printerObject_.get(), value); }

HRESULT CTabvineCtl::SetContent(BSTR* sXML) { return LoadContent(sXML); }
