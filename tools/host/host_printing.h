// Printing from the host program: PrintGrid to the default destination (print_sink.h), and a
// picture of the first page without printing anything.
#pragma once
#include <string>

#include "control/itabvine.h"

// "-> 0x00000000 file ./workpaper.pdf, 3 pages": PrintGrid's result, and where the document
// went with its page count when it went somewhere.
std::string PrintGridReport(ITabvine& control);

// Composes the pages as PrintGrid does but keeps them from the destination, then writes the
// first one as a PNG picture to the path: "-> 0x00000000, 3 pages", or "-> ..., no page".
std::string PreviewReport(ITabvine& control, const std::string& path);
