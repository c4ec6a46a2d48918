/*
 * Paints a page back to front onto a cairo context, so that what is drawn later covers what came
 * before. PaintPage whitens the sheet, hands the grid to a PagePainter and writes the two margin
 * texts last. PagePainter walks the page's rows and columns, turning grid units into points and
 * keeping a running position, and sends cell texts through one TextPainter that caches fonts. The
 * cairo context is shared state throughout: each step sets its own source colour, and each clip or
 * transform is undone by a matching restore.
 */
#include "hosted/printer/page_painter.h"

#include <pango/pangocairo.h>

#include <algorithm>
#include <map>
#include <memory>
#include <string>
#include <tuple>

#include "platform/crt/utf8.h"

namespace {

constexpr double kInset = 2;  // points between a cell's edge and its text
// Points; an upper bound, since PaintCheckBox shrinks the box in small cells.
constexpr double kCheckBoxSize = 7;
constexpr double kOutlineIndent = 9;  // points per outline level
// The first value past the nine placed alignments. Those are column * 3 + row, so 0 to 8 split by
// / 3 and % 3: 5 is column 1 (centre), row 2 (bottom).
constexpr LONG kGeneralAlignment = 9;

// Each component runs from 0 to 1, as cairo expects.
struct Rgb {
  double red, green, blue;
};

// 0xAABBGGRR, the opacity in the top byte, as cairo's premultiplied 0xAARRGGBB.
uint32_t PremultipliedArgb(DWORD pixel) {
  const uint32_t alpha = pixel >> 24;
  // Scales one colour byte by the opacity, as cairo's ARGB32 format requires. For 0x80FF0000 the
  // alpha is 128 and the blue 255, so blue becomes 255 * 128 / 255 = 128 and the result is
  // 0x80000080.
  auto channel = [&](int shift) { return ((pixel >> shift) & 0xFF) * alpha / 255; };
  return (alpha << 24) | (channel(0) << 16) | (channel(8) << 8) | channel(16);
}

// Red sits in the low byte and the top byte is ignored: 0x000080FF gives red 1.0, green 128 / 255
// (about 0.5) and blue 0.
Rgb RgbOf(LONG colorref) {
  const auto value = static_cast<uint32_t>(colorref);
  return {(value & 0xFF) / 255.0, ((value >> 8) & 0xFF) / 255.0, ((value >> 16) & 0xFF) / 255.0};
}

void SetColour(cairo_t* cr, LONG colorref, double alpha = 1.0) {
  const Rgb rgb = RgbOf(colorref);
  cairo_set_source_rgba(cr, rgb.red, rgb.green, rgb.blue, alpha);
}

// Fills with whatever source is set at the time, so set the colour first. cairo_fill also clears
// the path, which keeps this rectangle out of the next stroke or fill.
void FillRect(cairo_t* cr, double x, double y, double width, double height) {
  cairo_rectangle(cr, x, y, width, height);
  cairo_fill(cr);
}

// Strips only the space character, not tabs or other blanks. A text of nothing but spaces comes
// back empty, which MakeFont turns into "Sans".
std::string TrimmedUtf8(std::u16string_view text) {
  const size_t first = text.find_first_not_of(u' ');
  if (first == std::u16string_view::npos) return {};
  const size_t last = text.find_last_not_of(u' ');
  return Utf16ToUtf8(text.substr(first, last - first + 1));
}

// Digits with the signs, separators and symbols that a shown number carries.
bool ReadsAsNumber(std::u16string_view text) {
  // At least one digit is required, so "-1,234.50" and "1E5" read as numbers while "$ -", "12a"
  // and an empty text do not. A lower-case "e" is not accepted.
  bool digit = false;
  for (char16_t ch : text) {
    if (ch >= u'0' && ch <= u'9')
      digit = true;
    else if (std::u16string_view(u" .,-+()$%E").find(ch) == std::u16string_view::npos)
      return false;
  }
  return digit;
}

using FontDescription = std::unique_ptr<PangoFontDescription, decltype(&pango_font_description_free)>;

FontDescription MakeFont(const std::string& family, double size, bool bold, bool italic) {
  FontDescription font(pango_font_description_new(), &pango_font_description_free);
  pango_font_description_set_family(font.get(), family.empty() ? "Sans" : family.c_str());
  // Pango takes whole multiples of 1 / PANGO_SCALE, so the fraction of a size such as 10.5
  // survives the cast. Sizes below 1 are raised to 1.
  pango_font_description_set_size(font.get(), static_cast<int>(std::max(size, 1.0) * PANGO_SCALE));
  pango_font_description_set_weight(font.get(), bold ? PANGO_WEIGHT_BOLD : PANGO_WEIGHT_NORMAL);
  pango_font_description_set_style(font.get(), italic ? PANGO_STYLE_ITALIC : PANGO_STYLE_NORMAL);
  return font;
}

// Paints the texts of one page through one layout, with each font described once.
class TextPainter {
 public:
  explicit TextPainter(cairo_t* cr) : cr_(cr), layout_(pango_cairo_create_layout(cr), &g_object_unref) {
    // Line breaks inside a text start new lines. No layout width is set, so long lines are not
    // wrapped; Paint cuts them instead.
    pango_layout_set_single_paragraph_mode(layout_.get(), FALSE);
  }

  // Call this before Paint, which measures and draws with whatever font and underline the layout
  // holds. The underline is left out of the cache key because Pango carries it as a text
  // attribute, not as part of the font description.
  void UseFont(const std::u16string& name, double size, bool bold, bool italic, bool underline) {
    const auto key = std::make_tuple(name, size, bold, italic);
    auto found = fonts_.find(key);
    if (found == fonts_.end()) found = fonts_.emplace(key, MakeFont(TrimmedUtf8(name), size, bold, italic)).first;
    // Comparing addresses is enough: entries are not removed from the map, and map nodes stay
    // where they are when others are added.
    if (found->second.get() != currentFont_) {
      pango_layout_set_font_description(layout_.get(), found->second.get());
      currentFont_ = found->second.get();
    }
    if (underline != underline_) {
      // A new list replaces the old one as a whole, so an empty list is what takes the underline
      // away again.
      PangoAttrList* attributes = pango_attr_list_new();
      if (underline) pango_attr_list_insert(attributes, pango_attr_underline_new(PANGO_UNDERLINE_SINGLE));
      pango_layout_set_attributes(layout_.get(), attributes);
      // The layout holds its own reference to the list, so ours is dropped here.
      pango_attr_list_unref(attributes);
      underline_ = underline;
    }
  }

  // The text placed in the box by the alignment's column (0 left, 1 centre, 2 right) and row
  // (0 top, 1 centre, 2 bottom); cut at the clip box when it does not fit.
  void Paint(const std::string& utf8, double x, double y, double width, double height, int across, int down,
             double clipX, double clipY, double clipWidth, double clipHeight) {
    pango_layout_set_text(layout_.get(), utf8.data(), static_cast<int>(utf8.size()));
    int textWidth = 0;
    int textHeight = 0;
    pango_layout_get_size(layout_.get(), &textWidth, &textHeight);
    // Pango measures in 1 / PANGO_SCALE units; the box is in cairo's units.
    const double w = static_cast<double>(textWidth) / PANGO_SCALE;
    const double h = static_cast<double>(textHeight) / PANGO_SCALE;
    // The slack is shared out by the column: with a width of 60 and a text of 20, the offsets are
    // 0, 20 and 40. For a text wider than the box the slack is negative, so a centred text
    // overhangs both sides and a right-placed one overhangs on the left.
    const double left = x + (width - w) * across / 2;
    const double top = y + (height - h) * down / 2;
    // Clipping is set up only for a text that would cross the clip box, which spares a save and
    // restore for the others.
    const bool fits = left >= clipX && top >= clipY && left + w <= clipX + clipWidth && top + h <= clipY + clipHeight;
    if (!fits) {
      cairo_save(cr_);
      cairo_rectangle(cr_, clipX, clipY, clipWidth, clipHeight);
      cairo_clip(cr_);
    }
    cairo_move_to(cr_, left, top);
    pango_cairo_show_layout(cr_, layout_.get());
    // cairo_clip can only narrow the clip region, so without this restore later cells would stay
    // cut to this one.
    if (!fits) cairo_restore(cr_);
  }

 private:
  cairo_t* cr_;
  std::unique_ptr<PangoLayout, decltype(&g_object_unref)> layout_;
  // Owns the descriptions. The key holds the name as given, so "Arial" and "Arial " make two
  // entries that name the same family.
  std::map<std::tuple<std::u16string, double, bool, bool>, FontDescription> fonts_;
  // Points into fonts_; null until the first UseFont, so that call sets a font.
  const PangoFontDescription* currentFont_ = nullptr;
  // Starts false to match a new layout, which has no attributes.
  bool underline_ = false;
};

// A cell's place on the page in points, not relative to the printable area.
struct CellBox {
  double x, y, width, height;
};

void PaintCheckBox(cairo_t* cr, const CellBox& box, LONG state, LONG foreColor) {
  // Leaves the inset free on both sides: a cell 9 points high gives min(7, 9 - 4) = 5. At 4 points
  // or less in either direction nothing is left and no box is drawn.
  const double size = std::min({kCheckBoxSize, box.width - 2 * kInset, box.height - 2 * kInset});
  if (size <= 0) return;
  const double x = box.x + kInset;
  const double y = box.y + (box.height - size) / 2;
  cairo_set_source_rgb(cr, 1, 1, 1);
  FillRect(cr, x, y, size, size);
  SetColour(cr, foreColor);
  cairo_set_line_width(cr, 0.5);
  cairo_rectangle(cr, x, y, size, size);
  cairo_stroke(cr);
  // The caller passes 1 or 2; 2 leaves the box empty.
  if (state != 1) return;
  cairo_set_line_width(cr, 1);
  // The tick's three points are fractions of the box size, so it shrinks with the box. It keeps
  // the fore colour set for the outline.
  cairo_move_to(cr, x + size * 0.2, y + size * 0.5);
  cairo_line_to(cr, x + size * 0.42, y + size * 0.75);
  cairo_line_to(cr, x + size * 0.8, y + size * 0.25);
  cairo_stroke(cr);
}

// Lives for one PaintPage call and borrows the context, geometry and page. The page must have a
// grid, because the constructor dereferences it.
class PagePainter {
 public:
  PagePainter(cairo_t* cr, const PageGeometry& geometry, const PrintedPage& page)
      : cr_(cr), geometry_(geometry), page_(page), grid_(*page.grid), texts_(cr) {}

  void Paint() {
    SetColour(cr_, grid_.colorOption);
    FillRect(cr_, geometry_.left, geometry_.top, geometry_.PrintableWidth(), geometry_.PrintableHeight());
    // Keeps the cells, picture, lines and owner drawing out of the margins, even when the page's
    // cells add up to more than the printable area. The restore at the end lifts it before the
    // margin texts are drawn.
    cairo_save(cr_);
    cairo_rectangle(cr_, geometry_.left, geometry_.top, geometry_.PrintableWidth(), geometry_.PrintableHeight());
    cairo_clip(cr_);
    // An empty picture is passed over, since PaintPicture divides by its width and height.
    if (grid_.picture && grid_.picture->width > 0 && grid_.picture->height > 0) PaintPicture(*grid_.picture);
    // Positions are running sums over the page's own row and column lists, so a grid row that the
    // page does not list leaves no gap.
    double y = geometry_.top;
    for (LONG row : page_.rows) {
      const double height = Size(grid_.rowHeights, row);
      double x = geometry_.left;
      for (LONG col : page_.columns) {
        const double width = Size(grid_.columnWidths, col);
        PaintCell(row, col, CellBox{x, y, width, height});
        x += width;
      }
      y += height;
    }
    // The lines come after the cells, whose fills would otherwise cover them.
    if (grid_.displayOptionA != 0) PaintGridLines();
    if (page_.drawing) PaintOwnerDrawing(*page_.drawing);
    cairo_restore(cr_);
  }

 private:
  // Negative sizes count as 0. The line must be a valid index into the sizes, as it is not
  // checked.
  static double Size(const std::vector<LONG>& sizes, LONG line) {
    return std::max<LONG>(sizes[static_cast<size_t>(line)], 0) * kPointsPerGridUnit;
  }

  bool Fixed(LONG row, LONG col) const { return row < grid_.fixedRows || col < grid_.fixedColumns; }
  // Both ends belong to the selection, so rows 2 to 4 are three rows. A range whose first row or
  // column lies after its last selects nothing.
  bool Selected(LONG row, LONG col) const {
    return row >= grid_.selectionRow1 && row <= grid_.selectionRow2 && col >= grid_.selectionCol1 &&
           col <= grid_.selectionCol2;
  }

  void PaintCell(LONG row, LONG col, const CellBox& box) {
    if (box.width <= 0 || box.height <= 0) return;
    // One index serves looks, setting8, setting9 and texts, which run parallel with one entry per
    // cell.
    const size_t index = grid_.Index(row, col);
    const GridCellLook& look = grid_.looks[index];
    if (!grid_.picture) {
      SetColour(cr_, look.backColor);
      FillRect(cr_, box.x, box.y, box.width, box.height);
    }
    // Out-of-range percentages are pulled in: 150 acts as 100 and -5 as 0. A value of 25 is
    // painted with opacity 0.25 over the back colour.
    const LONG shade = std::clamp<LONG>(grid_.setting8[index], 0, 100);
    if (shade > 0) {
      SetColour(cr_, grid_.setting9[index], shade / 100.0);
      FillRect(cr_, box.x, box.y, box.width, box.height);
    }
    // A quarter-opaque blue, so the back colour and shade still show through.
    if (grid_.displayOptionB != 0 && !Fixed(row, col) && Selected(row, col)) {
      cairo_set_source_rgba(cr_, 0.19, 0.42, 0.77, 0.25);
      FillRect(cr_, box.x, box.y, box.width, box.height);
    }
    double textLeft = box.x + kInset;
    if (look.checkState == 1 || look.checkState == 2) {
      PaintCheckBox(cr_, box, look.checkState, look.foreColor);
      // Moves the text by the full 7 + 2 points even when the box was drawn smaller, so texts
      // beside check boxes line up down a column.
      textLeft += kCheckBoxSize + kInset;
    }
    // Levels are stored per row. Level 2 adds 18 points, and a negative level counts as 0.
    if (col < grid_.fixedColumns && grid_.outlineSetting != 0)
      textLeft += std::max<SHORT>(grid_.outlineLevels[static_cast<size_t>(row)], 0) * kOutlineIndent;
    const std::u16string& text = grid_.texts[index];
    // Tested only now, so a cell without text still gets its fills and check box.
    if (text.empty()) return;
    PaintText(text, look, box, textLeft);
  }

  void PaintText(const std::u16string& text, const GridCellLook& look, const CellBox& box, double textLeft) {
    int across = 0;
    int down = 1;
    // For example, 7 gives column 7 / 3 = 2 and row 7 % 3 = 1: right, centred up and down. Values
    // outside 0 to 8 are treated as general.
    if (look.alignment >= 0 && look.alignment < kGeneralAlignment) {
      across = static_cast<int>(look.alignment / 3);
      down = static_cast<int>(look.alignment % 3);
    } else if (ReadsAsNumber(text)) {
      across = 2;
    }
    const double right = box.x + box.width - kInset;
    texts_.UseFont(grid_.fontNames[look.fontName], look.fontSize, look.bold, look.italic, look.underline);
    SetColour(cr_, look.foreColor);
    // The text is placed between textLeft and the right inset but clipped at the whole cell, so a
    // long text may run through the inset before it is cut. An indent past the right inset gives a
    // width of 0 rather than a negative one.
    texts_.Paint(Utf16ToUtf8(text), textLeft, box.y, std::max(right - textLeft, 0.0), box.height, across, down, box.x,
                 box.y, box.width, box.height);
  }

  // The picture over the page's cells, at its own size (a pixel a grid unit) in one of the
  // nine places of the cell alignments, or stretched over them for any other alignment.
  void PaintPicture(const PictureImage& image) {
    double areaWidth = 0;
    for (LONG col : page_.columns) areaWidth += Size(grid_.columnWidths, col);
    double areaHeight = 0;
    for (LONG row : page_.rows) areaHeight += Size(grid_.rowHeights, row);
    // A zero scale would put the cairo context into an error state, and later drawing on it would
    // then do nothing.
    if (areaWidth <= 0 || areaHeight <= 0) return;
    cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, image.width, image.height);
    // cairo asks for a flush before its pixels are touched directly and for mark_dirty afterwards,
    // so that it notices the change.
    cairo_surface_flush(surface);
    unsigned char* data = cairo_image_surface_get_data(surface);
    const int stride = cairo_image_surface_get_stride(surface);
    for (LONG y = 0; y < image.height; ++y) {
      auto* line = reinterpret_cast<uint32_t*>(data + static_cast<ptrdiff_t>(y) * stride);
      for (LONG x = 0; x < image.width; ++x) line[x] = PremultipliedArgb(image.Pixel(x, y));
    }
    cairo_surface_mark_dirty(surface);
    cairo_save(cr_);
    const LONG alignment = grid_.pictureAlignment;
    if (alignment >= 0 && alignment < kGeneralAlignment) {
      const double width = image.width * kPointsPerGridUnit;
      const double height = image.height * kPointsPerGridUnit;
      // The brackets keep alignment / 3 a whole-number division. With an area 300 wide, a picture
      // 100 wide and alignment 4, the left offset is 200 * 1 / 2 = 100. A picture larger than the
      // area gets a negative offset and overhangs it, up to the clip set in Paint.
      cairo_translate(cr_, geometry_.left + (areaWidth - width) * (alignment / 3) / 2,
                      geometry_.top + (areaHeight - height) * (alignment % 3) / 2);
      cairo_scale(cr_, kPointsPerGridUnit, kPointsPerGridUnit);
    } else {
      cairo_translate(cr_, geometry_.left, geometry_.top);
      cairo_scale(cr_, areaWidth / image.width, areaHeight / image.height);
    }
    // Set after the translate and scale, because the source is fixed in the coordinates in force
    // at this moment.
    cairo_set_source_surface(cr_, surface, 0, 0);
    cairo_paint(cr_);
    cairo_restore(cr_);
    cairo_surface_destroy(surface);
  }

  void PaintGridLines() {
    const double shade = grid_.displayOptionA == 1 ? 0.75 : 0.5;
    cairo_set_source_rgb(cr_, shade, shade, shade);
    cairo_set_line_width(cr_, 0.5);
    double width = 0;
    for (LONG col : page_.columns) width += Size(grid_.columnWidths, col);
    double height = 0;
    for (LONG row : page_.rows) height += Size(grid_.rowHeights, row);
    double y = geometry_.top;
    for (LONG row : page_.rows) {
      // Advancing first puts each line on the far edge of its row; the columns do the same. The
      // page's top and left edges get no line.
      y += Size(grid_.rowHeights, row);
      cairo_move_to(cr_, geometry_.left, y);
      cairo_line_to(cr_, geometry_.left + width, y);
    }
    double x = geometry_.left;
    for (LONG col : page_.columns) {
      x += Size(grid_.columnWidths, col);
      cairo_move_to(cr_, x, geometry_.top);
      cairo_line_to(cr_, x, geometry_.top + height);
    }
    // One stroke draws the whole collected path, as the lines share colour and width.
    cairo_stroke(cr_);
  }

  void PaintOwnerDrawing(const OwnerDrawing& drawing) {
    cairo_surface_t* image = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, drawing.width, drawing.height);
    cairo_surface_flush(image);
    unsigned char* data = cairo_image_surface_get_data(image);
    const int stride = cairo_image_surface_get_stride(image);
    for (LONG y = 0; y < drawing.height; ++y) {
      auto* line = reinterpret_cast<uint32_t*>(data + static_cast<ptrdiff_t>(y) * stride);
      for (LONG x = 0; x < drawing.width; ++x) {
        // Pixels lie row by row with red in the low byte. Drawn ones become fully opaque with red
        // and blue swapped: 0x000000FF turns into 0xFFFF0000.
        const uint32_t pixel =
            drawing.pixels[static_cast<size_t>(y) * static_cast<size_t>(drawing.width) + static_cast<size_t>(x)];
        // Premultiplied ARGB: an undrawn pixel is wholly transparent.
        line[x] = pixel == OwnerDrawing::kUndrawn
                      ? 0
                      : 0xFF000000 | ((pixel & 0xFF) << 16) | (pixel & 0xFF00) | ((pixel >> 16) & 0xFF);
      }
    }
    cairo_surface_mark_dirty(image);
    cairo_save(cr_);
    // The drawing's left and top are grid units from the corner of the printable area.
    cairo_translate(cr_, geometry_.left + drawing.left * kPointsPerGridUnit,
                    geometry_.top + drawing.top * kPointsPerGridUnit);
    cairo_scale(cr_, kPointsPerGridUnit, kPointsPerGridUnit);
    cairo_set_source_surface(cr_, image, 0, 0);
    // Nearest keeps pixels sharp and stops drawn ones blending into transparent neighbours. The
    // filter belongs to the source pattern, so it has to follow cairo_set_source_surface.
    cairo_pattern_set_filter(cairo_get_source(cr_), CAIRO_FILTER_NEAREST);
    cairo_paint(cr_);
    cairo_restore(cr_);
    cairo_surface_destroy(image);
  }

  cairo_t* cr_;
  const PageGeometry& geometry_;
  const PrintedPage& page_;
  const GridSnapshot& grid_;
  // Shared by the page's cells, so a font used in many of them is described once.
  TextPainter texts_;
};

// y and height give the margin band, which is both the placing box and the clip box. The text is
// centred on the full page width, not on the printable width.
void PaintMarginText(cairo_t* cr, const PrinterSettings& settings, const bstr_t& text, double y, double height,
                     double pageWidth) {
  if (text.view().empty()) return;
  TextPainter painter(cr);
  painter.UseFont(std::u16string(settings.headerFontName.view()), settings.headerFontSize, settings.headerFontBold != 0,
                  false, false);
  cairo_set_source_rgb(cr, 0, 0, 0);
  painter.Paint(Utf16ToUtf8(text.view()), 0, y, pageWidth, height, 1, 1, 0, y, pageWidth, height);
}

}  // namespace

void PaintPage(cairo_t* cr, const PrinterSettings& settings, const PageGeometry& geometry, const PrintedPage& page) {
  cairo_set_source_rgb(cr, 1, 1, 1);
  cairo_paint(cr);
  // A page without a grid still gets its white sheet and margin texts.
  if (page.grid) PagePainter(cr, geometry, page).Paint();
  PaintMarginText(cr, settings, settings.headerText, 0, geometry.top, geometry.width);
  // The footer band ends at the sheet's lower edge: with height 792 and bottom margin 72 it runs
  // from 720 to 792.
  PaintMarginText(cr, settings, settings.footerText, geometry.height - geometry.bottom, geometry.bottom,
                  geometry.width);
}
