/*
 * Routes each printed document through one process-wide sink, which callers may replace. Unless
 * replaced, the sink composes a PDF and either spools it through lp or writes it to a folder,
 * depending on the environment. The helpers below report failure as false, and their callers turn
 * that into a ComError through FailToPrint. Nothing locks the sink, so setting it and delivering
 * to it belong on one thread.
 */
#include "hosted/printer/print_sink.h"

#include <fcntl.h>
#include <spawn.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <utility>
#include <vector>

#include "hosted/printer/document_output.h"
#include "platform/com/com_error.h"
#include "platform/crt/utf8.h"

extern char** environ;

namespace {

void PrintToDefault(const PrinterDocument& document, const VARIANT&, const VARIANT&, const VARIANT&) {
  PrintToDefaultDestination(document);
}

// Built on first use and returned by reference, so that SetPrintSink can swap it in place.
PrintSink& CurrentPrintSink() {
  static PrintSink sink = PrintToDefault;
  return sink;
}

// An unset variable and an empty one read alike.
std::string Environment(const char* name) {
  const char* value = std::getenv(name);
  return value ? value : "";
}

[[noreturn]] void FailToPrint(const std::string& what) { IssueError(E_FAIL, bstr_t(Utf8ToUtf16(what))); }

bool WriteAll(int fd, std::string_view bytes) {
  while (!bytes.empty()) {
    // A write may take only part of the bytes; the loop drops that part and goes on with the rest.
    // A signal that interrupts it (EINTR) is no failure.
    const ssize_t wrote = ::write(fd, bytes.data(), bytes.size());
    if (wrote < 0) {
      if (errno == EINTR) continue;
      return false;
    }
    bytes.remove_prefix(static_cast<size_t>(wrote));
  }
  return true;
}

// A new file beside the path, written whole, then renamed over it; the file gets the
// permissions a newly created file would.
bool ReplaceFile(const std::string& path, std::string_view bytes) {
  // Made in the target's own folder, because rename cannot cross file systems.
  std::string temporary = path + ".XXXXXX";
  const int fd = ::mkstemp(temporary.data());
  if (fd < 0) return false;
  // The umask can only be read by setting it, so it is put back at once. mkstemp creates the file
  // for its owner alone; with a mask of 022 the fchmod below gives 0644.
  const mode_t mask = ::umask(0);
  ::umask(mask);
  // fsync comes before the rename, so that after a crash the name does not stand for data that
  // never reached the disk.
  const bool written = ::fchmod(fd, 0666 & ~mask) == 0 && WriteAll(fd, bytes) && ::fsync(fd) == 0;
  // close stands first so that it runs whatever happened before. Any failure removes the temporary
  // file and leaves the old one as it was.
  if (::close(fd) != 0 || !written || ::rename(temporary.c_str(), path.c_str()) != 0) {
    ::unlink(temporary.c_str());
    return false;
  }
  return true;
}

bool IsExecutableOnPath(const std::string& command) {
  const std::string path = Environment("PATH");
  size_t start = 0;
  // Using <= lets the piece after a final colon be looked at too. Empty pieces are skipped, so the
  // current directory is not searched on their account.
  while (start <= path.size()) {
    const size_t end = std::min(path.find(':', start), path.size());
    const std::string folder = path.substr(start, end - start);
    if (!folder.empty() && ::access((folder + "/" + command).c_str(), X_OK) == 0) return true;
    start = end + 1;
  }
  return false;
}

// Runs "lp -d QUEUE -- FILE" on a temporary copy of the PDF and waits for it: lp has spooled
// the file when it returns.
void SendToQueue(const std::string& queue, std::string_view pdf) {
  const char* folder = std::getenv("TMPDIR");
  std::string file = std::string(folder && *folder ? folder : "/tmp") + "/tabvine-print.XXXXXX";
  const int fd = ::mkstemp(file.data());
  if (fd < 0) FailToPrint("Cannot make a temporary file for the print queue.");
  const bool written = WriteAll(fd, pdf);
  ::close(fd);
  // Stays -1 when lp is not started, a value that WIFEXITED rejects, so the check below counts it
  // as a failure.
  int status = -1;
  if (written) {
    std::vector<std::string> args{"lp", "-d", queue, "--", file};
    std::vector<char*> argv;
    // argv points into the strings of args, which must stay alive and unchanged until the spawn.
    for (std::string& arg : args) argv.push_back(arg.data());
    argv.push_back(nullptr);
    pid_t child = 0;
    if (::posix_spawnp(&child, "lp", nullptr, nullptr, argv.data(), environ) == 0)
      while (::waitpid(child, &status, 0) < 0 && errno == EINTR) {
      }
  }
  ::unlink(file.c_str());
  // Checked after the temporary file is removed, since raising the error leaves the function.
  if (!written || !WIFEXITED(status) || WEXITSTATUS(status) != 0)
    FailToPrint("The print queue " + queue + " did not take the document.");
}

}  // namespace

PrintSink SetPrintSink(PrintSink sink) {
  // Keeps the stored sink callable, so delivery needs no test for an empty one.
  if (!sink) sink = PrintToDefault;
  return std::exchange(CurrentPrintSink(), std::move(sink));
}

void DeliverToPrintSink(const PrinterDocument& document, const VARIANT& showDialog, const VARIANT& first,
                        const VARIANT& second) {
  PrintSink sink = CurrentPrintSink();  // a sink may replace itself while it runs
  sink(document, showDialog, first, second);
}

std::string PrintFileName(const bstr_t& documentName) {
  std::string name = Utf16ToUtf8(documentName.view());
  // "Q1/Q2" becomes "Q1_Q2". The cast keeps the bytes of non-ASCII characters, 0x80 and up, from
  // comparing as negative and being replaced.
  for (char& ch : name)
    if (ch == '/' || ch == '\\' || static_cast<unsigned char>(ch) < 0x20) ch = '_';
  if (name.empty() || name == "." || name == "..") name = "workpaper";
  return name + ".pdf";
}

std::string PrintToDefaultDestination(const PrinterDocument& document) {
  if (document.pages.empty()) return {};
  const std::string pdf = PdfOf(document);
  if (pdf.empty()) FailToPrint("The document could not be composed.");
  const std::string queue = Environment("TABVINE_PRINTER");
  // A named queue without an lp command falls through to the file.
  if (!queue.empty() && IsExecutableOnPath("lp")) {
    SendToQueue(queue, pdf);
    return "queue " + queue;
  }
  std::string folder = Environment("TABVINE_PRINT_DIR");
  if (folder.empty()) folder = ".";
  const std::string path = folder + "/" + PrintFileName(document.settings.documentName);
  if (!ReplaceFile(path, pdf)) FailToPrint("Cannot write the printed document to " + path + ".");
  return "file " + path;
}
