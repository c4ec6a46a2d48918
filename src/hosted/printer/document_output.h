// A printed document in the forms it leaves the printer in: a PDF of all its pages, and a PNG
// picture of one page.
//
// The PDF's pages have the document's page size and carry its document name as their title.
// A page's picture has 2 pixels per point (144 to the inch).
#pragma once
#include <string>
#include <string_view>

#include "hosted/printer/printer_document.h"

inline constexpr double kPreviewPixelsPerPoint = 2;

// The PDF's bytes; empty for a document without pages.
std::string PdfOf(const PrinterDocument& document);

// Writes the page's picture to the file (a UTF-8 path); false when there is no such page or
// the file cannot be written.
bool WritePagePicture(const PrinterDocument& document, size_t page, std::string_view path);
