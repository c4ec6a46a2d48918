/*
 * Renders a finished document through cairo, either all pages into a PDF held in memory or one
 * page into a PNG file. Both ways take the geometry from the document's settings and leave the
 * drawing to PaintPage, which works in points. Cairo keeps errors in its objects, so success is
 * judged once, at the end.
 */
#include "hosted/printer/document_output.h"

#include <cairo-pdf.h>
#include <cairo.h>

#include <cmath>

#include "hosted/printer/page_painter.h"
#include "platform/crt/utf8.h"

namespace {

// The closure is the string that PdfOf collects into. Cairo hands over the PDF piece by piece, in
// order, and the length is given because the bytes may contain zeros.
cairo_status_t AppendBytes(void* closure, const unsigned char* data, unsigned int length) {
  static_cast<std::string*>(closure)->append(reinterpret_cast<const char*>(data), length);
  return CAIRO_STATUS_SUCCESS;
}

}  // namespace

std::string PdfOf(const PrinterDocument& document) {
  if (document.pages.empty()) return {};
  const PageGeometry geometry = GeometryOf(document.settings);
  std::string bytes;
  // The string is written to until the surface is finished, so it must outlive it. PDF surfaces
  // measure in points, so no scaling is needed.
  cairo_surface_t* surface = cairo_pdf_surface_create_for_stream(AppendBytes, &bytes, geometry.width, geometry.height);
  const std::string title = Utf16ToUtf8(document.settings.documentName.view());
  if (!title.empty()) cairo_pdf_surface_set_metadata(surface, CAIRO_PDF_METADATA_TITLE, title.c_str());
  cairo_t* cr = cairo_create(surface);
  for (const PrintedPage& page : document.pages) {
    PaintPage(cr, document.settings, geometry, page);
    cairo_show_page(cr);
  }
  cairo_destroy(cr);
  // Finishing writes out the rest of the PDF. The status is read after this, to catch late errors,
  // and before the surface is destroyed.
  cairo_surface_finish(surface);
  const bool written = cairo_surface_status(surface) == CAIRO_STATUS_SUCCESS;
  cairo_surface_destroy(surface);
  return written ? bytes : std::string();
}

bool WritePagePicture(const PrinterDocument& document, size_t page, std::string_view path) {
  if (page >= document.pages.size()) return false;
  const PageGeometry geometry = GeometryOf(document.settings);
  cairo_surface_t* surface = cairo_image_surface_create(
      CAIRO_FORMAT_RGB24, static_cast<int>(std::lround(geometry.width * kPreviewPixelsPerPoint)),
      static_cast<int>(std::lround(geometry.height * kPreviewPixelsPerPoint)));
  cairo_t* cr = cairo_create(surface);
  // Lets PaintPage draw in points here as well.
  cairo_scale(cr, kPreviewPixelsPerPoint, kPreviewPixelsPerPoint);
  PaintPage(cr, document.settings, geometry, document.pages[page]);
  cairo_destroy(cr);
  // The view need not end in a zero, which cairo's file name requires, hence the copy.
  const bool written = cairo_surface_write_to_png(surface, std::string(path).c_str()) == CAIRO_STATUS_SUCCESS;
  cairo_surface_destroy(surface);
  return written;
}
