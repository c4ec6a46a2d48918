// tabvine-host: a host application of the control.
//
//   tabvine-host FILE.xml [--print] loads the content file through SetContent and prints the
//                                   grid as a table (grid_table.h); exit 1 when the load fails,
//                                   with the result code and then why (load_failure.h);
//                                   with --print also prints it (PrintGrid to the default
//                                   destination) and tells where it went
//   tabvine-host --script FILE      runs a script (script_runner.h); exit 1 when a line could
//                                   not be run or a call failed, 2 when it cannot be read
//   tabvine-host --typeinfo         prints the control's type information (type_listing.h)
//   tabvine-host --register PATH    registers the server module at PATH, or unregisters it, as
//   tabvine-host --unregister PATH  a registration tool does; exit 1 when that fails
//
// Before FILE.xml or --typeinfo, "--progid PROGID" creates the control through the registry by
// that ProgID (loading the registered module) instead of the class linked into the program.
#include <cstdio>
#include <filesystem>
#include <string>
#include <string_view>

#include "grid_table.h"
#include "host_printing.h"
#include "host_session.h"
#include "load_failure.h"
#include "output_text.h"
#include "platform/com/com_error.h"
#include "platform/crt/utf8.h"
#include "platform/ole/class_info.h"
#include "script_runner.h"
#include "server_registration.h"
#include "type_listing.h"

namespace {

constexpr int kLoadFailed = 1;
constexpr int kUsage = 2;

void PrintError(const std::string& message) { std::fprintf(stderr, "tabvine-host: %s\n", message.c_str()); }

int ShowContent(const std::string& file, bool print, std::u16string_view progId) {
  if (!std::filesystem::is_regular_file(file)) {
    PrintError(file + ": no such file");
    return kLoadFailed;
  }
  HostSession session(false, progId);
  const std::u16string fileName = Utf8ToUtf16(file);
  if (const RecordedLoad load = LoadRecorded(session, fileName); FAILED(load.result)) {
    const HRESULT hr = load.result;
    PrintError("cannot load " + file + ": " + HresultText(hr) + " " + Utf16ToUtf8(SystemMessageText(hr)));
    PrintError(file + ": " + LoadFailureReason(fileName, load.controlOutput));
    return kLoadFailed;
  }
  for (const std::string& line : GridTable(session.Grid())) PrintLine(line);
  if (print) PrintLine("printed " + PrintGridReport(session.Control()));
  return 0;
}

int ShowTypeInfo(std::u16string_view progId) {
  HostSession session(false, progId);
  ComPtr<IProvideClassInfo> classInfo;
  ThrowIfFailed(session.Control().QueryInterface(IProvideClassInfo::iid, classInfo.put_void()));
  ComPtr<ITypeInfo> coclass;
  ThrowIfFailed(classInfo->GetClassInfo(coclass.put()));
  for (const std::string& line : TypeListing(*coclass.get())) PrintLine(line);
  return 0;
}

int RunScript(const std::string& script) {
  switch (RunScriptFile(script)) {
    case ScriptOutcome::Unreadable:
      PrintError("cannot read the script " + script);
      return kUsage;
    case ScriptOutcome::AnyFailed:
      return kLoadFailed;
    case ScriptOutcome::Ran:
      break;
  }
  return 0;
}

int Usage() {
  std::fprintf(stderr,
               "usage: tabvine-host [--progid PROGID] FILE.xml [--print]\n"
               "       tabvine-host [--progid PROGID] --typeinfo\n"
               "       tabvine-host --script FILE\n"
               "       tabvine-host --register PATH\n"
               "       tabvine-host --unregister PATH\n");
  return kUsage;
}

int Run(int argc, char** argv) {
  std::string_view first = argc > 1 ? argv[1] : "";
  if (argc == 3 && (first == "--register" || first == "--unregister"))
    return RunServerRegistration(argv[2], first == "--register") ? 0 : kLoadFailed;
  if (argc == 3 && first == "--script") return RunScript(argv[2]);
  std::u16string progId;
  int next = 1;
  if (first == "--progid" && argc > 2) {
    progId = Utf8ToUtf16(argv[2]);
    next = 3;
  }
  const bool print = argc == next + 2 && std::string_view(argv[next + 1]) == "--print";
  if (argc != next + 1 && !print) return Usage();
  const std::string_view what = argv[next];
  if (what == "--typeinfo" && !print) return ShowTypeInfo(progId);
  if (what.starts_with("--")) return Usage();
  return ShowContent(argv[next], print, progId);
}

}  // namespace

int main(int argc, char** argv) {
  try {
    return Run(argc, argv);
  } catch (const ComError& error) {
    PrintError("the control cannot be set up: " + Utf16ToUtf8(error.ErrorMessage()));
    return kLoadFailed;
  }
}
