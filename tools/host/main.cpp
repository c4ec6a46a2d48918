// tabvine-host: a host application of the control.
//
//   tabvine-host FILE.xml [--print]  loads the content file through SetContent and prints the
//                                 grid as a table (grid_table.h); exit 1 when the load fails;
//                                 with --print also prints it (PrintGrid to the default
//                                 destination) and tells where it went
//   tabvine-host --script FILE    runs a script (script_runner.h); exit 1 when a line could not
//                                 be run or a call failed, 2 when it cannot be read
#include <cstdio>
#include <filesystem>
#include <string>
#include <string_view>

#include "grid_table.h"
#include "host_printing.h"
#include "host_session.h"
#include "output_text.h"
#include "platform/com/com_error.h"
#include "platform/crt/utf8.h"
#include "script_runner.h"

namespace {

constexpr int kLoadFailed = 1;
constexpr int kUsage = 2;

void PrintError(const std::string& message) { std::fprintf(stderr, "tabvine-host: %s\n", message.c_str()); }

int ShowContent(const std::string& file, bool print) {
  if (!std::filesystem::is_regular_file(file)) {
    PrintError(file + ": no such file");
    return kLoadFailed;
  }
  HostSession session(false);
  if (HRESULT hr = session.Load(Utf8ToUtf16(file)); FAILED(hr)) {
    PrintError("cannot load " + file + ": " + HresultText(hr) + " " + Utf16ToUtf8(SystemMessageText(hr)));
    return kLoadFailed;
  }
  for (const std::string& line : GridTable(session.Grid())) PrintLine(line);
  if (print) PrintLine("printed " + PrintGridReport(session.Control()));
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

}  // namespace

int main(int argc, char** argv) {
  const bool script = argc == 3 && std::string_view(argv[1]) == "--script";
  const bool print = argc == 3 && std::string_view(argv[2]) == "--print";
  if (!script && ((argc != 2 && !print) || std::string_view(argv[1]).starts_with("--"))) {
    std::fprintf(stderr, "usage: tabvine-host FILE.xml [--print]\n       tabvine-host --script FILE\n");
    return kUsage;
  }
  try {
    return script ? RunScript(argv[2]) : ShowContent(argv[1], print);
  } catch (const ComError& error) {
    PrintError("the control cannot be set up: " + Utf16ToUtf8(error.ErrorMessage()));
    return kLoadFailed;
  }
}
