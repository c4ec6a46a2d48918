// ScriptRunner: the host program's script mode. Each line of a script is one command; the
// host acts as the control's host (load content, call ITabvine members by name through
// IDispatch) and as the user at the grid (through its simulated input), and everything that
// comes back prints as one line on standard output:
//
//   load PATH                   SetContent with the file, PATH relative to the script's folder
//                               -> "load PATH -> 0x00000000"; a failed load adds why on a line
//                               of its own: "load PATH: there is no G element" (load_failure.h)
//   call NAME [ARG...]          a method or property get by name -> "NAME -> 0x00000000 VALUE"
//   get NAME [ARG...]           a property get by name, the same way
//   put NAME VALUE              a property put by name -> "NAME = VALUE -> 0x00000000"
//   changed                     ChangedContent(8) -> "changed -> 0x00000000 <G>...</G>"
//   show                        the grid as a table (grid_table.h)
//   show cells                  one line per cell that shows a text or a check box:
//                               cell R C "TEXT" check N fore 0xBBGGRR back 0xBBGGRR align N
//                               font "NAME" SIZE [bold] [italic] [underline]
//   select ROW COL [ROW2 COL2]  moves the current cell, or selects a range from it
//   click ROW COL               a left click on a cell
//   type ROW COL TEXT [KEY]     selects the cell, opens its editor, enters TEXT (a tab or carriage
//                               return in it is text) and presses KEY (enter by default)
//   key [ROW COL] KEY           presses a key, on the cell after selecting it when given
//   dblclick ROW COL            a double-click on a cell
//   rightclick ROW COL [ITEM]   a right click; the context menu prints as shown ("menu 3 "Mine",
//                               -, "Hyperlinks" (32769 "Ledger"), -, 57635 "Cu&t" grayed, ...")
//                               and ITEM (an id) is chosen from it, none (Escape) when left out
//   clipboard [TEXT]            prints the clipboard's text ("clipboard "1\t2"", "clipboard empty"),
//                               or puts TEXT on it as another program would
//   check ROW COL               toggles a check box ("check 3 2: no check box", "...: refused")
//   collapse ROW                clicks the outline button of a row
//   file PATH                   the bytes of a file (one the control wrote), line by line:
//                               "| Item,Amount\r\n"; PATH is taken from the current directory
//   print                       PrintGrid to the default destination -> "print -> 0x00000000
//                               file ./workpaper.pdf, 3 pages"
//   preview FILE.png            the pages composed as PrintGrid composes them, nothing printed,
//                               and the first one written as a picture (the path taken from the
//                               current directory) -> "preview FILE.png -> 0x00000000, 3 pages"
//   # ...                       a comment
//
// Rows and columns are grid positions (the header row and column are 0). Arguments of call,
// get and put are typed: 12 and -1 are longs, 2.5 a double, "text" a text, true and false
// booleans, null a null text. Keys: enter, tab, escape, delete, up, down, left, right, f2.
//
// Events print as they are fired ("event OnAfterEdit(4, 2, "old", "")"), debugger output as
// debug "...", message boxes as message "CAPTION" "TEXT". A failed call adds the error
// information it left: error "SOURCE" "DESCRIPTION". A user action that the grid does not
// take prints why ("type 3 2: no editor", "type 99 1: outside the grid", "rightclick 3 2: no
// menu"). A bad line prints
// "line N: ..." and the run goes on.
#pragma once
#include <filesystem>
#include <string_view>
#include <vector>

#include "host_session.h"
#include "platform/win/popup_menu.h"
#include "script_line.h"

class ScriptRunner {
 public:
  // Answers the context menus for its lifetime; paths of load are taken from folder.
  ScriptRunner(HostSession& session, std::filesystem::path folder);
  ~ScriptRunner();
  ScriptRunner(const ScriptRunner&) = delete;
  ScriptRunner& operator=(const ScriptRunner&) = delete;

  // Never raises: a fault of the line prints with its number.
  void RunLine(int number, std::string_view line);
  // Whether any line could not be run or any call, load or content read failed.
  bool AnyFailed() const { return anyFailed_; }

 private:
  using Words = std::vector<ScriptWord>;
  struct Command;
  static const Command kCommands[];

  void Load(const Words& args);
  void Call(const Words& args);
  void Get(const Words& args);
  void Put(const Words& args);
  void Changed(const Words& args);
  void Show(const Words& args);
  void Select(const Words& args);
  void Click(const Words& args);
  void Type(const Words& args);
  void Key(const Words& args);
  void DoubleClick(const Words& args);
  void RightClick(const Words& args);
  void Check(const Words& args);
  void Collapse(const Words& args);
  void ClipboardText(const Words& args);
  void File(const Words& args);
  void Print(const Words& args);
  void Preview(const Words& args);

  void Invoke(const Words& args, WORD flags);
  UINT_PTR OnMenu(const ShownMenu& menu);

  HostSession& session_;
  std::filesystem::path folder_;
  UINT_PTR menuChoice_ = 0;
  int menusShown_ = 0;
  bool anyFailed_ = false;
  MenuSink previousMenu_;
};

enum class ScriptOutcome { Unreadable, Ran, AnyFailed };

// Runs the script file with debugger output and message boxes printed as above; Unreadable,
// with nothing run, when it cannot be read. The file is UTF-8, with or without a byte-order
// mark, its lines ending in LF or CR LF; a line that is not UTF-8 is not run and prints
// "line N: not UTF-8". Raises ComError when the control cannot be set up.
ScriptOutcome RunScriptFile(const std::filesystem::path& script);
