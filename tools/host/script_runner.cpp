#include "script_runner.h"

#include <charconv>
#include <cstdint>
#include <cstdio>
#include <fstream>
#include <limits>
#include <string>
#include <system_error>
#include <utility>

#include "control/clipboard.h"
#include "grid_table.h"
#include "host_printing.h"
#include "load_failure.h"
#include "output_text.h"
#include "platform/com/com_error.h"
#include "platform/com/connection_point.h"
#include "platform/crt/ansi_code_page.h"
#include "platform/crt/utf8.h"
#include "platform/win/clipboard.h"
#include "platform/win/output_sinks.h"

namespace {

// As an upper limit this lets through any number of arguments.
constexpr size_t kAny = std::numeric_limits<size_t>::max();
constexpr WPARAM kTabKey = 0x09;

struct NamedKey {
  std::string_view name;
  WPARAM key;
};
constexpr NamedKey kKeys[] = {{"enter", VK_RETURN},  {"tab", kTabKey},    {"escape", VK_ESCAPE},
                              {"delete", VK_DELETE}, {"up", VK_UP},       {"down", VK_DOWN},
                              {"left", VK_LEFT},     {"right", VK_RIGHT}, {"f2", VK_F2}};

std::string QuoteWord(const ScriptWord& word) { return Quote(Utf8ToUtf16(word.text)); }

// A word as the script wrote it, for echoing it back.
std::string Written(const ScriptWord& word) { return word.quoted ? QuoteWord(word) : word.text; }

// Parses into 64 bits first so that the range can be checked before narrowing: 2147483648 parses
// but exceeds a 32-bit LONG and is refused. Comparing stop with end refuses trailing characters,
// as in 12x.
LONG Number(const ScriptWord& word) {
  int64_t number = 0;
  const char* end = word.text.data() + word.text.size();
  auto [stop, error] = std::from_chars(word.text.data(), end, number);
  if (word.quoted || word.text.empty() || error != std::errc() || stop != end ||
      number < std::numeric_limits<LONG>::min() || number > std::numeric_limits<LONG>::max())
    throw ScriptError(QuoteWord(word) + " is not a number");
  return static_cast<LONG>(number);
}

// The names gathered while searching serve the error message, which lists the whole table when
// nothing matches.
WPARAM KeyCode(const ScriptWord& word) {
  std::string names;
  for (const NamedKey& named : kKeys) {
    if (!word.quoted && word.text == named.name) return named.key;
    names += (names.empty() ? "" : ", ") + std::string(named.name);
  }
  throw ScriptError(QuoteWord(word) + " is not a key (" + names + ")");
}

// An argument of call, get and put, typed by how it is written.
variant_t Value(const ScriptWord& word) {
  // Tested first, so that "true" or "12" in quotes stays a text.
  if (word.quoted) return variant_t(std::u16string_view(Utf8ToUtf16(word.text)));
  if (word.text == "true") return variant_t(true);
  if (word.text == "false") return variant_t(false);
  if (word.text == "null") return variant_t(static_cast<const OLECHAR*>(nullptr));
  const char* end = word.text.data() + word.text.size();
  int64_t whole = 0;
  // Integers are tried before doubles, because 12 would parse as either. With 2.5 the integer
  // parse stops at the point, short of the end, and the word goes on to the double below.
  if (auto [stop, error] = std::from_chars(word.text.data(), end, whole); error == std::errc() && stop == end) {
    // A whole number such as 3000000000 is refused here and does not silently become a double.
    if (whole < std::numeric_limits<LONG>::min() || whole > std::numeric_limits<LONG>::max())
      throw ScriptError(QuoteWord(word) + " does not fit in a long");
    return variant_t(static_cast<int>(whole));
  }
  double real = 0;
  if (auto [stop, error] = std::from_chars(word.text.data(), end, real); error == std::errc() && stop == end)
    return variant_t(real);
  throw ScriptError(QuoteWord(word) + " is no value (texts go in double quotes)");
}

// Lists the items separated by commas, calling itself for submenus, which follow their label in
// parentheses. A separator shows as a dash, and a plain item shows its id first because that is
// what rightclick takes as ITEM: 7 "Copy", -, "More" (8 "Paste" grayed).
std::string MenuItemsText(const std::vector<ShownMenuItem>& items) {
  std::string text;
  for (const ShownMenuItem& item : items) {
    if (!text.empty()) text += ", ";
    if (item.flags & MF_SEPARATOR) {
      text += "-";
      continue;
    }
    const std::string label = Quote(FromAnsi(item.text));
    if (item.flags & MF_POPUP) {
      text += label + " (" + MenuItemsText(item.submenu) + ")";
      continue;
    }
    text += std::to_string(item.id) + " " + label;
    if (item.flags & MF_GRAYED) text += " grayed";
  }
  return text;
}

// Debugger output and message boxes printed among the results while a script runs.
class PrintedOutputSinks {
 public:
  // Each setter returns the sink it replaces, which is kept for the destructor to put back. The
  // message box sink answers IDOK at once, so a script never waits for a user there.
  PrintedOutputSinks()
      : debugOutput_(SetDebugOutputSink([](std::u16string_view text) { PrintLine("debug " + Quote(text)); })),
        messageBox_(SetMessageBoxSink([](HWND, std::u16string_view text, std::u16string_view caption, UINT) {
          PrintLine("message " + Quote(caption) + " " + Quote(text));
          return IDOK;
        })) {}
  ~PrintedOutputSinks() {
    SetDebugOutputSink(std::move(debugOutput_));
    SetMessageBoxSink(std::move(messageBox_));
  }
  PrintedOutputSinks(const PrintedOutputSinks&) = delete;
  PrintedOutputSinks& operator=(const PrintedOutputSinks&) = delete;

 private:
  DebugOutputSink debugOutput_;
  MessageBoxSink messageBox_;
};

bool IsGridCell(IGridControl& grid, LONG row, LONG col) {
  return row >= 0 && col >= 0 && row < grid.GetGridRowCount() && col < grid.GetGridColumnCount();
}

std::string ColourText(LONG colour) {
  char text[16];
  std::snprintf(text, sizeof text, "0x%06X", static_cast<unsigned>(colour) & 0xFFFFFFu);
  return text;
}

// One grid cell as "cell R C "TEXT" check N fore 0xBBGGRR back 0xBBGGRR align N font "NAME" SIZE
// [bold] [italic] [underline]"; empty for a cell that shows no text and no check box.
std::string CellLine(IGridControl& grid, LONG row, LONG col) {
  auto setting = [&](LONG which) { return grid.GetGridCellProperty(which, variant_t(row), variant_t(col)); };
  const bstr_t text = grid.GetGridCellText(row, col);
  const LONG check = setting(GridSettingCheckState).lVal;
  if (text.empty() && check == 0) return "";
  std::string line = "cell " + std::to_string(row) + " " + std::to_string(col) + " " + Quote(text.view());
  line += " check " + std::to_string(check);
  line += " fore " + ColourText(setting(GridSettingForeColor).lVal);
  line += " back " + ColourText(setting(GridSettingBackColor).lVal);
  line += " align " + std::to_string(setting(GridSettingAlignment).lVal);
  line += " font " + Quote(setting(GridSettingFontName).ToBstr().view());
  char size[32];
  std::snprintf(size, sizeof size, " %g", static_cast<double>(setting(GridSettingFontSize).fltVal));
  line += size;
  if (setting(GridSettingBold).boolVal != VARIANT_FALSE) line += " bold";
  if (setting(GridSettingItalic).boolVal != VARIANT_FALSE) line += " italic";
  if (setting(GridSettingUnderline).boolVal != VARIANT_FALSE) line += " underline";
  return line;
}

}  // namespace

// One row of the command table. The argument limits do not count the command word itself, and run
// points to the private member function that handles the command.
struct ScriptRunner::Command {
  std::string_view name;
  size_t minArgs;
  size_t maxArgs;
  std::string_view usage;
  void (ScriptRunner::*run)(const Words& args);
};

const ScriptRunner::Command ScriptRunner::kCommands[] = {
    {"load", 1, 1, "load PATH", &ScriptRunner::Load},
    {"call", 1, kAny, "call NAME [ARG...]", &ScriptRunner::Call},
    {"get", 1, kAny, "get NAME [ARG...]", &ScriptRunner::Get},
    {"put", 2, 2, "put NAME VALUE", &ScriptRunner::Put},
    {"changed", 0, 0, "changed", &ScriptRunner::Changed},
    {"show", 0, 1, "show [cells]", &ScriptRunner::Show},
    {"select", 2, 4, "select ROW COL [ROW2 COL2]", &ScriptRunner::Select},
    {"click", 2, 2, "click ROW COL", &ScriptRunner::Click},
    {"type", 3, 4, "type ROW COL TEXT [KEY]", &ScriptRunner::Type},
    {"key", 1, 3, "key [ROW COL] KEY", &ScriptRunner::Key},
    {"dblclick", 2, 2, "dblclick ROW COL", &ScriptRunner::DoubleClick},
    {"rightclick", 2, 3, "rightclick ROW COL [ITEM]", &ScriptRunner::RightClick},
    {"check", 2, 2, "check ROW COL", &ScriptRunner::Check},
    {"collapse", 1, 1, "collapse ROW", &ScriptRunner::Collapse},
    {"clipboard", 0, 1, "clipboard [TEXT]", &ScriptRunner::ClipboardText},
    {"file", 1, 1, "file PATH", &ScriptRunner::File},
    {"print", 0, 0, "print", &ScriptRunner::Print},
    {"preview", 1, 1, "preview FILE.png", &ScriptRunner::Preview},
};

// The menu sink captures this, so the runner has to stay at its address until the destructor
// restores the previous sink. previousMenu_ is declared last in the class, so the other members
// are ready by the time the sink is installed.
ScriptRunner::ScriptRunner(HostSession& session, std::filesystem::path folder)
    : session_(session),
      folder_(std::move(folder)),
      previousMenu_(SetMenuSink([this](const ShownMenu& menu) { return OnMenu(menu); })) {}

ScriptRunner::~ScriptRunner() { SetMenuSink(std::move(previousMenu_)); }

void ScriptRunner::RunLine(int number, std::string_view line) {
  const std::string where = "line " + std::to_string(number) + ": ";
  if (!IsValidUtf8(line)) {
    PrintLine(where + "not UTF-8");
    anyFailed_ = true;
    return;
  }
  try {
    Words words = SplitScriptLine(line);
    if (words.empty()) return;
    const Command* command = nullptr;
    for (const Command& each : kCommands)
      if (!words[0].quoted && words[0].text == each.name) command = &each;
    if (!command) throw ScriptError("unknown command " + QuoteWord(words[0]));
    const Words args(words.begin() + 1, words.end());
    if (args.size() < command->minArgs || args.size() > command->maxArgs)
      throw ScriptError("usage: " + std::string(command->usage));
    (this->*command->run)(args);
  } catch (const ScriptError& error) {
    PrintLine(where + error.what());
    anyFailed_ = true;
  } catch (const ComError& error) {
    PrintLine(where + "failed with " + HresultText(error.Error()) + " " + Quote(error.ErrorMessage()));
    anyFailed_ = true;
  } catch (const std::exception& error) {
    PrintLine(where + "failed: " + error.what());
    anyFailed_ = true;
  }
}

void ScriptRunner::Load(const Words& args) {
  const std::filesystem::path path = folder_ / std::filesystem::path(args[0].text).lexically_normal();
  const std::u16string fileName = Utf8ToUtf16(path.string());
  const RecordedLoad load = LoadRecorded(session_, fileName);
  PrintLine("load " + Written(args[0]) + " -> " + HresultText(load.result));
  if (SUCCEEDED(load.result)) return;
  PrintLine("load " + Written(args[0]) + ": " + LoadFailureReason(fileName, load.controlOutput));
  anyFailed_ = true;
}

// A member of ITabvine by name through the control's IDispatch, as a script host calls it.
void ScriptRunner::Invoke(const Words& args, WORD flags) {
  std::vector<variant_t> values;
  for (size_t i = 1; i < args.size(); ++i) values.push_back(Value(args[i]));
  std::vector<VARIANT> borrowed(values.begin(), values.end());

  IDispatch& automation = session_.Control();
  std::u16string name = Utf8ToUtf16(args[0].text);
  LPOLESTR names[] = {name.data()};
  DISPID id = DISPID_UNKNOWN;
  ClearErrorInfoRecord();
  variant_t result;
  HRESULT hr = automation.GetIDsOfNames(IID_NULL, names, 1, LOCALE_USER_DEFAULT, &id);
  if (SUCCEEDED(hr))
    hr = InvokeByDispid(&automation, id, flags, borrowed.data(), static_cast<UINT>(borrowed.size()), &result);

  std::string line = args[0].text;
  if (flags == DISPATCH_PROPERTYPUT) line += " = " + Written(args[1]);
  line += " -> " + HresultText(hr);
  if (FAILED(hr)) anyFailed_ = true;
  if (const std::string value = ValueText(result); !value.empty()) line += " " + value;
  if (ErrorInfoRecord info; FAILED(hr) && TakeErrorInfoRecord(&info))
    line += " error " + Quote(info.source.view()) + " " + Quote(info.description.view());
  PrintLine(line);
}

// Passing both flags lets a script use call for a method or a property without knowing which it
// is.
void ScriptRunner::Call(const Words& args) { Invoke(args, DISPATCH_METHOD | DISPATCH_PROPERTYGET); }

void ScriptRunner::Get(const Words& args) { Invoke(args, DISPATCH_PROPERTYGET); }

void ScriptRunner::Put(const Words& args) { Invoke(args, DISPATCH_PROPERTYPUT); }

void ScriptRunner::Changed(const Words&) {
  variant_t value;
  const HRESULT hr = session_.Control().get_ChangedContent(VT_BSTR, &value);
  std::string line = "changed -> " + HresultText(hr);
  if (FAILED(hr)) anyFailed_ = true;
  if (value.vt == VT_BSTR) line += " " + Unbroken(BstrView(value.bstrVal));
  PrintLine(line);
}

void ScriptRunner::Show(const Words& args) {
  if (args.empty()) {
    for (const std::string& line : GridTable(session_.Grid())) PrintLine(line);
    return;
  }
  if (args[0].quoted || args[0].text != "cells") throw ScriptError("usage: show [cells]");
  IGridControl& grid = session_.Grid();
  for (LONG row = 0; row < grid.GetGridRowCount(); ++row)
    for (LONG col = 0; col < grid.GetGridColumnCount(); ++col)
      if (std::string line = CellLine(grid, row, col); !line.empty()) PrintLine(line);
}

void ScriptRunner::Select(const Words& args) {
  // The table allows two to four arguments, but three would leave the second corner without its
  // column.
  if (args.size() == 3) throw ScriptError("usage: select ROW COL [ROW2 COL2]");
  const LONG row = Number(args[0]);
  const LONG col = Number(args[1]);
  if (args.size() == 2)
    session_.User().SelectCell(row, col);
  else
    session_.User().SelectRange(row, col, Number(args[2]), Number(args[3]));
}

void ScriptRunner::Click(const Words& args) { session_.User().Click(Number(args[0]), Number(args[1])); }

// The text goes into the editor as it stands: a tab or carriage return in it is text, not the
// Tab or Enter key, so it is pasted into the editor; every other character is typed. Only a
// cell whose editor opened gets the key.
void ScriptRunner::Type(const Words& args) {
  const LONG row = Number(args[0]);
  const LONG col = Number(args[1]);
  const WPARAM key = args.size() == 4 ? KeyCode(args[3]) : VK_RETURN;
  const std::string command = "type " + args[0].text + " " + args[1].text;
  if (!IsGridCell(session_.Grid(), row, col)) {
    PrintLine(command + ": outside the grid");
    return;
  }
  GridUser user = session_.User();
  if (!user.OpenEditor(row, col)) {
    PrintLine(command + ": no editor");
    return;
  }
  for (char16_t ch : Utf8ToUtf16(args[2].text)) {
    if (ch == u'\t' || ch == u'\r')
      user.PasteIntoEditor(std::u16string_view(&ch, 1));
    else
      user.TypeChar(ch);
  }
  user.PressKey(key);
}

void ScriptRunner::Key(const Words& args) {
  if (args.size() == 2) throw ScriptError("usage: key [ROW COL] KEY");
  // The key is the last word in both forms. Resolving it before the selection means that a bad
  // name does not move the current cell.
  const WPARAM key = KeyCode(args.back());
  GridUser user = session_.User();
  if (args.size() == 3) user.SelectCell(Number(args[0]), Number(args[1]));
  user.PressKey(key);
}

void ScriptRunner::DoubleClick(const Words& args) { session_.User().DoubleClick(Number(args[0]), Number(args[1])); }

void ScriptRunner::RightClick(const Words& args) {
  const LONG row = Number(args[0]);
  const LONG col = Number(args[1]);
  // The choice has to be set before the click, because OnMenu reads it while the click is being
  // handled. Zero stands for choosing nothing.
  menuChoice_ = args.size() == 3 ? static_cast<UINT_PTR>(Number(args[2])) : 0;
  // Counted afresh for each right click, so that a menu shown by an earlier command cannot hide
  // the "no menu" line.
  menusShown_ = 0;
  session_.User().Click(row, col, GridUser::kRightButton);
  // Put back so that a menu opened by a later command does not receive this choice.
  menuChoice_ = 0;
  if (menusShown_ == 0) PrintLine("rightclick " + args[0].text + " " + args[1].text + ": no menu");
}

// A cell without a check state has no check box; one with a state that does not flip was
// refused (a read-only cell, editing off).
void ScriptRunner::Check(const Words& args) {
  const LONG row = Number(args[0]);
  const LONG col = Number(args[1]);
  const std::string command = "check " + args[0].text + " " + args[1].text;
  if (!IsGridCell(session_.Grid(), row, col)) {
    PrintLine(command + ": outside the grid");
    return;
  }
  const variant_t state =
      session_.Grid().GetGridCellProperty(GridSettingCheckState, variant_t(row), variant_t(col), vtMissing, vtMissing);
  if (state.vt != VT_I4 || state.lVal == 0) {
    PrintLine(command + ": no check box");
    return;
  }
  if (!session_.User().ToggleCheckBox(row, col)) PrintLine(command + ": refused");
}

void ScriptRunner::Collapse(const Words& args) {
  if (!session_.User().ClickOutlineNode(Number(args[0]))) PrintLine("collapse " + args[0].text + ": not a node");
}

// The clipboard holds narrow text; the script's texts and the printed ones are UTF-8.
void ScriptRunner::ClipboardText(const Words& args) {
  Clipboard clipboard;
  if (!args.empty()) {
    clipboard.SetText(ToAnsi(Utf8ToUtf16(args[0].text)));
    return;
  }
  if (!IsClipboardFormatAvailable(CF_TEXT)) {
    PrintLine("clipboard empty");
    return;
  }
  PrintLine("clipboard " + Quote(FromAnsi(clipboard.GetText())));
}

// The bytes of a file the control wrote, line by line with their line ends escaped. The path
// is taken as the control takes file names: from the current directory.
void ScriptRunner::File(const Words& args) {
  std::ifstream file(args[0].text, std::ios::binary);
  if (!file) {
    PrintLine("file " + Written(args[0]) + ": cannot be read");
    return;
  }
  std::string line;
  while (std::getline(file, line)) {
    if (!file.eof()) line += '\n';
    PrintLine("| " + Unbroken(FromAnsi(line)));
  }
}

void ScriptRunner::Print(const Words&) { PrintLine("print " + PrintGridReport(session_.Control())); }

void ScriptRunner::Preview(const Words& args) {
  PrintLine("preview " + Written(args[0]) + " " + PreviewReport(session_.Control(), args[0].text));
}

// Called through the menu sink in place of a user: it prints the items and returns the id to
// choose at once. The count tells RightClick afterwards whether a menu came up at all.
UINT_PTR ScriptRunner::OnMenu(const ShownMenu& menu) {
  ++menusShown_;
  PrintLine("menu " + MenuItemsText(menu.items));
  return menuChoice_;
}

ScriptOutcome RunScriptFile(const std::filesystem::path& script) {
  std::error_code ignored;
  if (std::filesystem::is_directory(script, ignored)) return ScriptOutcome::Unreadable;
  std::ifstream file(script, std::ios::binary);
  if (!file) return ScriptOutcome::Unreadable;
  PrintedOutputSinks sinks;
  HostSession session(true);
  ScriptRunner runner(session, script.parent_path());
  constexpr std::string_view kByteOrderMark = "\xEF\xBB\xBF";
  std::string line;
  for (int number = 1; std::getline(file, line); ++number) {
    std::string_view text = line;
    if (number == 1 && text.starts_with(kByteOrderMark)) text.remove_prefix(kByteOrderMark.size());
    if (text.ends_with('\r')) text.remove_suffix(1);
    runner.RunLine(number, text);
  }
  return runner.AnyFailed() ? ScriptOutcome::AnyFailed : ScriptOutcome::Ran;
}
