// The smallest host of the installed control: it creates the control by its ProgID through the
// registry, loads the workpaper named on its command line, prints the row count and one cell,
// lets go, and tells whether the module was unloaded.
#include <cstdio>
#include <string>

#include "control/itabvine.h"
#include "platform/com/class_table.h"
#include "platform/com/com_ptr.h"
#include "platform/com/persist.h"
#include "platform/ole/ole_activation.h"
#include "platform/registry/registered_servers.h"
#include "platform/win/window.h"

namespace {

// main accepts exactly one argument and hands it to Show, which takes one control through
// creation, InitNew, activation in a frame window, loading and reading, in that order. The steps
// checked there report through Fail, whose 1 becomes the exit code. Show's own pointers are gone
// once it returns, and only then does main unload unused modules and print how many remain.
int Fail(const char* step, HRESULT hr) {
  std::fprintf(stderr, "tiny host: %s failed: 0x%08X\n", step, static_cast<unsigned>(hr));
  return 1;
}

// Cuts each UTF-16 unit down to one char, so only ASCII text comes through unchanged.
std::string Narrow(std::u16string_view text) { return std::string(text.begin(), text.end()); }

// Grid cell (row, col) through the grid's own automation.
std::string CellText(IDispatch& grid, LONG row, LONG col) {
  std::u16string name = u"GridCellText";
  LPOLESTR names[] = {name.data()};
  DISPID id = DISPID_UNKNOWN;
  if (FAILED(grid.GetIDsOfNames(IID_NULL, names, 1, 0, &id))) return "?";
  VARIANT arguments[2];
  // Automation takes positional arguments last first: for cell (2, 0) the column 0 goes in at
  // index 0 and the row 2 at index 1.
  arguments[0].vt = VT_I4;
  arguments[0].lVal = col;
  arguments[1].vt = VT_I4;
  arguments[1].lVal = row;
  DISPPARAMS params{arguments, nullptr, 2, 0};
  VARIANT result;
  VariantInit(&result);
  if (FAILED(grid.Invoke(id, IID_NULL, 0, DISPATCH_PROPERTYGET, &params, &result, nullptr, nullptr))) return "?";
  std::string text = result.vt == VT_BSTR ? Narrow(BstrView(result.bstrVal)) : "?";
  // The text has been copied by now; clearing frees the string that the result owns.
  VariantClear(&result);
  return text;
}

int Show(const char* file) {
  CLSID clsid{};
  if (HRESULT hr = CLSIDFromProgID(u"Tabvine.TabvineQx", &clsid); FAILED(hr)) return Fail("CLSIDFromProgID", hr);
  ComPtr<ITabvine> control;
  if (HRESULT hr = CoCreateInstance(clsid, nullptr, ITabvine::iid, control.put_void()); FAILED(hr))
    return Fail("CoCreateInstance", hr);
  if (HRESULT hr = control.As<IPersistStreamInit>()->InitNew(); FAILED(hr)) return Fail("InitNew", hr);
  const RECT rect{0, 0, 800, 600};
  HWND frame = CreateStandInWindow(nullptr, rect, nullptr);
  if (HRESULT hr = control.As<IOleObject>()->InPlaceActivate(frame, rect); FAILED(hr)) return Fail("activation", hr);
  std::string path(file);
  BSTR content = SysAllocString(std::u16string(path.begin(), path.end()));
  const HRESULT loaded = control->SetContent(&content);
  SysFreeString(content);
  if (FAILED(loaded)) return Fail("SetContent", loaded);
  LONG rows = 0;
  control->get_NumRows(&rows);
  ComPtr<IDispatch> grid;
  control->get_TheGrid(grid.put());
  std::printf("rows %d\ncell (2, 0) %s\n", static_cast<int>(rows), grid ? CellText(*grid.get(), 2, 0).c_str() : "?");
  grid.Release();
  // As gives a temporary pointer whose reference ends with the statement, so it does not outlive
  // the control's release below.
  control.As<IOleInPlaceObject>()->InPlaceDeactivate();
  control.Release();
  DestroyWindow(frame);
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: tiny_host FILE.xml\n");
    return 2;
  }
  const int result = Show(argv[1]);
  // Must follow Show's return: a control still held would keep its module in use.
  CoFreeUnusedLibraries();
  std::printf("modules loaded %zu\n", LoadedServerModuleCount());
  return result;
}
