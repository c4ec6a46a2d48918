// tabvine-host [content-file]: a host application. It starts the module, creates the control
// through its class factory, activates it in an 800 x 600 window and prints what the grid
// shows: the row and column counts, then each grid row's cell texts separated by " | ".
#include <cstdio>
#include <string>
#include <string_view>

#include "control/itabvine.h"
#include "control/module.h"
#include "control/ole_activation.h"
#include "hosted/grid/grid_control.h"
#include "platform/com/class_table.h"
#include "platform/com/com_error.h"
#include "platform/com/com_ptr.h"
#include "platform/com/persist.h"
#include "platform/win/window.h"
#include "platform/xml/xml_utf.h"

namespace {

constexpr LONG kWidth = 800;
constexpr LONG kHeight = 600;

void PrintLine(std::string_view text) { std::printf("%.*s\n", static_cast<int>(text.size()), text.data()); }

// The grid's cell texts row by row, as a user reads them.
void PrintGrid(const ComPtr<IGridControl>& grid) {
  const LONG rows = grid->GetGridRowCount();
  const LONG columns = grid->GetGridColumnCount();
  PrintLine("rows: " + std::to_string(rows));
  PrintLine("columns: " + std::to_string(columns));
  for (LONG row = 0; row < rows; ++row) {
    std::u16string line;
    for (LONG col = 0; col < columns; ++col) {
      if (col > 0) line += u" | ";
      line += grid->GetGridCellText(row, col).view();
    }
    PrintLine(Utf16ToUtf8(line));
  }
}

ComPtr<ITabvine> CreateControl() {
  ComPtr<IClassFactory> factory;
  ThrowIfFailed(CoGetClassObject(CLSID_Tabvine, IID_IClassFactory, factory.put_void()));
  ComPtr<ITabvine> control;
  ThrowIfFailed(factory->CreateInstance(nullptr, ITabvine::iid, control.put_void()));
  return control;
}

// Shows the control in a window of the host's own and prints its grid.
void Run(const char* contentFile) {
  ComPtr<ITabvine> control = CreateControl();
  ThrowIfFailed(control.As<IPersistStreamInit>()->InitNew());

  const RECT rect{0, 0, kWidth, kHeight};
  HWND frame = CreateStandInWindow(nullptr, rect, nullptr);
  ComPtr<IOleObject> embedding = control.As<IOleObject>();
  ThrowIfFailed(embedding->InPlaceActivate(frame, rect));
  HWND window = nullptr;
  ThrowIfFailed(control.As<IOleWindow>()->GetWindow(&window));
  SendMessage(window, WM_SIZE, SIZE_RESTORED, MAKELPARAM(kWidth, kHeight));

  if (contentFile) PrintLine(std::string("content loading is not built yet: ") + contentFile);

  ComPtr<IDispatch> gridDispatch;
  ThrowIfFailed(control->get_TheGrid(gridDispatch.put()));
  PrintGrid(gridDispatch.As<IGridControl>());

  control.As<IOleInPlaceObject>()->InPlaceDeactivate();
  DestroyWindow(frame);
}

}  // namespace

int main(int argc, char** argv) {
  if (argc > 2) {
    std::fprintf(stderr, "usage: tabvine-host [content-file]\n");
    return 2;
  }
  ModuleStart();
  try {
    Run(argc == 2 ? argv[1] : nullptr);
  } catch (const ComError& error) {
    std::fprintf(stderr, "tabvine-host: %s\n", Utf16ToUtf8(error.ErrorMessage()).c_str());
    return 1;
  }
  return 0;
}
