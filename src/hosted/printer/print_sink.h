// Where printed documents go: a replaceable sink that receives the document and the three
// arguments of the print call (show-the-dialog flag, then two optional ones). There is no
// print dialog on this platform: the flag and the two texts are handed on and change nothing.
//
// The default sink prints to the default destination (below); a sink that fails raises
// ComError, which the print call passes on.
#pragma once
#include <functional>
#include <string>

#include "hosted/printer/printer_document.h"

using PrintSink = std::function<void(const PrinterDocument& document, const VARIANT& showDialog, const VARIANT& first,
                                     const VARIANT& second)>;

// Answers the sink it replaces; an empty function installs the default.
PrintSink SetPrintSink(PrintSink sink);
void DeliverToPrintSink(const PrinterDocument& document, const VARIANT& showDialog, const VARIANT& first,
                        const VARIANT& second);

// The default destination. Output never leaves the machine but through a print queue that the
// person named: when the environment variable TABVINE_PRINTER names a queue and an "lp" command
// is on the PATH, the document's PDF goes to "lp -d QUEUE" (run directly, through no shell);
// otherwise it becomes a PDF file in the folder TABVINE_PRINT_DIR names, else the current
// directory. The file is named after the document name, or "workpaper" when it has none, with
// ".pdf" after it; the name is one file name (a "/", "\" or control character in it becomes
// "_", and "." or ".." counts as none), and an existing file of that name is replaced at once
// by a complete new one, never rewritten in place. A document without pages prints nothing.
// Answers where the document went ("file PATH" or "queue NAME"; empty for nothing printed);
// raises ComError (E_FAIL with a description) when it cannot print.
std::string PrintToDefaultDestination(const PrinterDocument& document);

// The file name the document gets in a folder (exposed for tests and hosts).
std::string PrintFileName(const bstr_t& documentName);
