// Where printed documents go: a replaceable sink that receives the document and the three
// arguments of the print call (show-the-dialog flag, then two optional ones). By default a
// printed document goes nowhere.
#pragma once
#include <functional>

#include "hosted/printer/printer_document.h"

using PrintSink = std::function<void(const PrinterDocument& document, const VARIANT& showDialog, const VARIANT& first,
                                     const VARIANT& second)>;

// Answers the sink it replaces; an empty function installs the default.
PrintSink SetPrintSink(PrintSink sink);
void DeliverToPrintSink(const PrinterDocument& document, const VARIANT& showDialog, const VARIANT& first,
                        const VARIANT& second);
