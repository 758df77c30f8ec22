/*
 * Turns drawing calls given in device pixels into the pages of a PDF, through cairo. Create opens
 * the file, StartPage and EndPage bracket the drawing of each page, and Finish closes the file and
 * tells whether it all worked. StartPage sets a transform from device pixels to PDF points with
 * its origin at the printable corner, so the drawing methods hand their coordinates to cairo
 * unscaled. Fills meet in one routine that picks solid colour or inversion, and both kinds of
 * image become 32-bit pixels that one routine paints. Font faces are opened once and kept by the
 * document.
 */
#include "host/print/PrintDevice.h"

#include <cairo-ft.h>
#include <cairo-pdf.h>
#include <cairo.h>
#include <ft2build.h>
#include FT_FREETYPE_H

#include <algorithm>
#include <cmath>
#include <vector>

#include "host/macroman.h"

namespace host::print {
namespace {

// Images beyond this many pixels are left out rather than copied.
constexpr int64_t kMaxImagePixels = int64_t{1} << 26;

// Sizes are portrait, the shorter side first, as MakePageSetup expects before it turns the page.
// Order matters, because the first entry is the default.
constexpr PaperSize kPapers[] = {
    {"A4", 2100, 2970},
    {"Letter", 2159, 2794},
    {"A3", 2970, 4200},
    {"Legal", 2159, 3556},
};

// Opens FreeType on first use and keeps it for the rest of the process, since faces opened from it
// must not outlive it. A failed start is remembered as nullptr and not tried again.
FT_Library Library() {
    static FT_Library lib = [] {
        FT_Library l = nullptr;
        return FT_Init_FreeType(&l) ? nullptr : l;
    }();
    return lib;
}

// Cairo tells user data apart by the address of the key, so its contents don't matter but it must
// be one static object.
const cairo_user_data_key_t kFaceKey = {};

// Cairo calls this when the last reference to a font face goes, which may be later than the
// document's own release of it.
void DoneFace(void* face) { FT_Done_Face(static_cast<FT_Face>(face)); }

// The products are taken in 64 bits so that large sizes can't wrap past the checks. A row must
// hold all its pixels: a mask 10 pixels wide fails with rowBytes 1 (8 bits) and passes with 2 (16
// bits). A zero or negative rowBytes fails too.
bool UsableImage(int32_t rowBytes, int32_t width, int32_t height, int32_t bitsPerPixel) {
    return width > 0 && height > 0 && int64_t{width} * height <= kMaxImagePixels &&
           int64_t{rowBytes} * 8 >= int64_t{width} * bitsPerPixel;
}

// An arc of the ellipse about (cx, cy) with radii rx, ry, added to the path.
void EllipsePath(cairo_t* cr, double cx, double cy, double rx, double ry, double from, double to) {
    // Only the transform is undone by the restore; the path stays, as cairo doesn't save it.
    // Callers therefore stroke with an even pen instead of one squashed by rx and ry. Both radii
    // must be above zero, or the scale can't be inverted and the context goes into an error state.
    cairo_save(cr);
    cairo_translate(cr, cx, cy);
    cairo_scale(cr, rx, ry);
    cairo_arc(cr, 0, 0, 1, from, to);
    cairo_restore(cr);
}

}  // namespace

// There are 254 tenths of a millimetre to the inch. A4 at 300 dpi gives 2100 * 300 / 254 = 2480 by
// 3507 pixels, rounded down; the margin is 75, which leaves 2330 by 3357 to print on.
PageSetup MakePageSetup(int32_t dpi, int32_t widthTenthsMm, int32_t heightTenthsMm, bool landscape) {
    PageSetup s{};
    s.dpi = std::clamp(dpi, 72, 1200);
    // Paper is held between 5 cm and 1 m a side. Even the smallest, 141 pixels at 72 dpi, keeps
    // 105 printable after two margins of 18.
    widthTenthsMm = std::clamp(widthTenthsMm, 500, 10000);
    heightTenthsMm = std::clamp(heightTenthsMm, 500, 10000);
    if (landscape) std::swap(widthTenthsMm, heightTenthsMm);
    s.landscape = landscape;
    s.paperWidth = static_cast<int32_t>(int64_t{widthTenthsMm} * s.dpi / 254);
    s.paperHeight = static_cast<int32_t>(int64_t{heightTenthsMm} * s.dpi / 254);
    const int32_t margin = s.dpi / 4;
    s.printableLeft = s.printableTop = margin;
    s.printableWidth = s.paperWidth - 2 * margin;
    s.printableHeight = s.paperHeight - 2 * margin;
    return s;
}

// The table is static, so the caller must not free it; count must not be null.
const PaperSize* PaperSizes(size_t* count) {
    *count = sizeof kPapers / sizeof kPapers[0];
    return kPapers;
}

std::unique_ptr<Document> Document::Create(const std::string& path, const PageSetup& setup, const char* title) {
    if (path.empty() || setup.dpi <= 0 || setup.paperWidth <= 0 || setup.paperHeight <= 0) return nullptr;
    // The constructor is private, which rules out make_unique. From here on each early return lets
    // the destructor release whatever was made so far.
    std::unique_ptr<Document> d(new Document);
    d->setup_ = setup;
    // PDF surfaces are measured in points, 72 to the inch. At 300 dpi a pixel is 0.24 points, so a
    // width of 2480 becomes 595.2.
    const double points = 72.0 / setup.dpi;
    d->surface_ = cairo_pdf_surface_create(path.c_str(), setup.paperWidth * points, setup.paperHeight * points);
    // Cairo reports failure through a surface in an error state, not a null pointer, so the status
    // is what tells that the file couldn't be made.
    if (cairo_surface_status(d->surface_) != CAIRO_STATUS_SUCCESS) return nullptr;
    if (title) cairo_pdf_surface_set_metadata(d->surface_, CAIRO_PDF_METADATA_TITLE, title);
    d->cr_ = cairo_create(d->surface_);
    if (cairo_status(d->cr_) != CAIRO_STATUS_SUCCESS) return nullptr;
    return d;
}

// After Finish both pointers are null and only the faces remain. The document drops just its own
// reference to each face.
Document::~Document() {
    if (cr_) cairo_destroy(cr_);
    if (surface_) cairo_surface_destroy(surface_);
    for (auto& [key, face] : faces_) cairo_font_face_destroy(face);
}

// Page state is set afresh here because one context serves all pages. Without the identity matrix,
// the second page would be scaled and shifted on top of the first page's transform, and an old
// clip would carry over.
bool Document::StartPage() {
    if (!cr_ || pageOpen_) return false;
    pageOpen_ = true;
    clipped_ = false;
    cairo_identity_matrix(cr_);
    cairo_reset_clip(cr_);
    // Scaling comes first so that the translation is in device pixels: at 300 dpi a margin of 75
    // puts the origin 18 points in from the paper's edge.
    cairo_scale(cr_, 72.0 / setup_.dpi, 72.0 / setup_.dpi);
    cairo_translate(cr_, setup_.printableLeft, setup_.printableTop);
    return cairo_status(cr_) == CAIRO_STATUS_SUCCESS;
}

// A page counts in pages_ even when cairo reports an error. The error is kept in failed_, because
// Finish destroys the context before it works out its result.
bool Document::EndPage() {
    if (!Drawing()) return false;
    cairo_show_page(cr_);
    pageOpen_ = false;
    pages_++;
    const bool ok = cairo_status(cr_) == CAIRO_STATUS_SUCCESS;
    failed_ = failed_ || !ok;
    return ok;
}

// The context goes first, then finishing the surface writes the rest of the file, and only then is
// the status read, so that write errors are seen. Clearing cr_ makes later drawing calls do
// nothing and a second Finish return false.
bool Document::Finish() {
    if (!cr_) return false;
    if (pageOpen_) EndPage();
    cairo_destroy(cr_);
    cr_ = nullptr;
    cairo_surface_finish(surface_);
    const bool ok = !failed_ && cairo_surface_status(surface_) == CAIRO_STATUS_SUCCESS;
    cairo_surface_destroy(surface_);
    surface_ = nullptr;
    return ok;
}

// Cairo can only shrink a clip, so the old one is dropped before the new one is set. A rectangle
// with its sides crossed becomes an empty clip, which hides everything drawn until the next
// SetClip or page.
void Document::SetClip(const DeviceRect* rect) {
    if (!Drawing()) return;
    cairo_reset_clip(cr_);
    clipped_ = rect != nullptr;
    if (!rect) return;
    clip_ = *rect;
    cairo_rectangle(cr_, rect->left, rect->top, std::max(0, rect->right - rect->left),
                    std::max(0, rect->bottom - rect->top));
    cairo_clip(cr_);
}

// Splits 0xRRGGBB into the 0 to 1 range cairo takes: 0xFF8000 gives 1.0, about 0.502 and 0. The
// top byte is ignored.
void Document::Colour(DeviceColour colour) {
    cairo_set_source_rgb(cr_, ((colour >> 16) & 0xFF) / 255.0, ((colour >> 8) & 0xFF) / 255.0, (colour & 0xFF) / 255.0);
}

// Fills the current path and uses it up. A difference with white leaves 1 minus the page's value
// in each channel, so inverting the same area twice brings it back.
void Document::Fill(bool invert, DeviceColour colour) {
    if (invert) {
        cairo_set_operator(cr_, CAIRO_OPERATOR_DIFFERENCE);
        cairo_set_source_rgb(cr_, 1, 1, 1);
    } else {
        Colour(colour);
    }
    cairo_fill(cr_);
    // No save surrounds the fill, so the operator is put back by hand; otherwise later drawing
    // would invert as well.
    cairo_set_operator(cr_, CAIRO_OPERATOR_OVER);
}

// The line is centred on the points, so half its width falls on either side. Widths below 1 are
// drawn as 1 device pixel, and the save and restore keep width and cap from reaching later calls.
void Document::StrokePolyline(const DevicePoint* points, int32_t count, bool closed, int32_t width, DeviceColour colour) {
    if (!Drawing() || !points || count < 1) return;
    cairo_save(cr_);
    cairo_new_path(cr_);
    cairo_move_to(cr_, points[0].x, points[0].y);
    for (int32_t i = 1; i < count; i++) cairo_line_to(cr_, points[i].x, points[i].y);
    if (closed) cairo_close_path(cr_);
    cairo_set_line_width(cr_, std::max(1, width));
    // A single point still leaves a dot, as a pen does.
    cairo_set_line_cap(cr_, count == 1 ? CAIRO_LINE_CAP_SQUARE : CAIRO_LINE_CAP_BUTT);
    Colour(colour);
    cairo_stroke(cr_);
    cairo_restore(cr_);
}

void Document::StrokeOval(const DeviceRect& oval, int32_t width, DeviceColour colour) {
    const double w = oval.right - oval.left, h = oval.bottom - oval.top;
    if (!Drawing() || w <= 0 || h <= 0) return;
    cairo_new_path(cr_);
    // The path is built before the pen is set, and its scale is already undone by the time of the
    // stroke. The pen straddles the edge: a width of 3 reaches 1.5 pixels outside the rectangle.
    EllipsePath(cr_, oval.left + w / 2, oval.top + h / 2, w / 2, h / 2, 0, 2 * M_PI);
    cairo_save(cr_);
    cairo_set_line_width(cr_, std::max(1, width));
    Colour(colour);
    cairo_stroke(cr_);
    cairo_restore(cr_);
}

// Right and bottom are outside the area, so left 10 and right 20 fill the ten columns 10 to 19.
// Empty or crossed rectangles draw nothing.
void Document::FillRect(const DeviceRect& rect, DeviceColour colour, bool invert) {
    if (!Drawing() || rect.right <= rect.left || rect.bottom <= rect.top) return;
    cairo_new_path(cr_);
    cairo_rectangle(cr_, rect.left, rect.top, rect.right - rect.left, rect.bottom - rect.top);
    Fill(invert, colour);
}

void Document::FillRoundRect(const DeviceRect& rect, int32_t ovalWidth, int32_t ovalHeight, DeviceColour colour,
                             bool invert) {
    const double w = rect.right - rect.left, h = rect.bottom - rect.top;
    if (!Drawing() || w <= 0 || h <= 0) return;
    // The oval's sizes are diameters, and each radius is held to half the side. A 100 by 40
    // rectangle with a 60 by 60 oval gets rx 30 and ry 20, so its short sides become half
    // ellipses.
    const double rx = std::clamp(ovalWidth / 2.0, 0.0, w / 2), ry = std::clamp(ovalHeight / 2.0, 0.0, h / 2);
    // A flat corner is a square one, and a zero radius must not reach the scale in EllipsePath.
    if (rx <= 0 || ry <= 0) {
        FillRect(rect, colour, invert);
        return;
    }
    cairo_new_path(cr_);
    // Each row is a corner's centre and starting angle, clockwise from the top right, with y
    // pointing down. Cairo joins the end of one quarter arc to the start of the next with a line,
    // which forms the straight sides, so the order must hold.
    const double corners[4][3] = {{rect.right - rx, rect.top + ry, -M_PI / 2},
                                  {rect.right - rx, rect.bottom - ry, 0},
                                  {rect.left + rx, rect.bottom - ry, M_PI / 2},
                                  {rect.left + rx, rect.top + ry, M_PI}};
    for (const auto& c : corners) EllipsePath(cr_, c[0], c[1], rx, ry, c[2], c[2] + M_PI / 2);
    cairo_close_path(cr_);
    Fill(invert, colour);
}

// Centre and radii are halved as doubles, so an odd size stays exact: left 0 and right 5 give a
// centre of 2.5.
void Document::FillOval(const DeviceRect& oval, DeviceColour colour, bool invert) {
    const double w = oval.right - oval.left, h = oval.bottom - oval.top;
    if (!Drawing() || w <= 0 || h <= 0) return;
    cairo_new_path(cr_);
    EllipsePath(cr_, oval.left + w / 2, oval.top + h / 2, w / 2, h / 2, 0, 2 * M_PI);
    Fill(invert, colour);
}

void Document::FillPolygon(const DevicePoint* points, int32_t count, DeviceColour colour, bool invert) {
    if (!Drawing() || !points || count < 3) return;
    cairo_new_path(cr_);
    cairo_move_to(cr_, points[0].x, points[0].y);
    for (int32_t i = 1; i < count; i++) cairo_line_to(cr_, points[i].x, points[i].y);
    cairo_close_path(cr_);
    // Where the outline crosses itself, areas enclosed twice stay unfilled. The rule is set back
    // after the fill, as the other fills use winding.
    cairo_set_fill_rule(cr_, CAIRO_FILL_RULE_EVEN_ODD);
    Fill(invert, colour);
    cairo_set_fill_rule(cr_, CAIRO_FILL_RULE_WINDING);
}

// Finds or opens the face for a source. The key includes the synthetic bold and slant, so a plain
// and an emboldened use of one file are separate entries. The map owns the reference and the
// caller only borrows it. Failures aren't stored, so the next call tries again.
cairo_font_face_t* Document::FontFace(const fonts::FaceSource& source) {
    const std::string key = source.file + "#" + std::to_string(source.index) + (source.embolden ? "b" : "") +
                            (source.slant ? "i" : "");
    auto it = faces_.find(key);
    if (it != faces_.end()) return it->second;
    FT_Face face = nullptr;
    if (!Library() || FT_New_Face(Library(), source.file.c_str(), source.index, &face)) return nullptr;
    cairo_font_face_t* f = cairo_ft_font_face_create_for_ft_face(face, 0);
    // The FreeType face lives as long as cairo keeps the font face.
    if (cairo_font_face_status(f) != CAIRO_STATUS_SUCCESS ||
        cairo_font_face_set_user_data(f, &kFaceKey, face, DoneFace) != CAIRO_STATUS_SUCCESS) {
        // The release callback isn't attached when this branch is taken, so the FreeType face is
        // closed by hand, after the cairo face that refers to it.
        cairo_font_face_destroy(f);
        FT_Done_Face(face);
        return nullptr;
    }
    unsigned synth = (source.embolden ? CAIRO_FT_SYNTHESIZE_BOLD : 0) | (source.slant ? CAIRO_FT_SYNTHESIZE_OBLIQUE : 0);
    if (synth) cairo_ft_font_face_set_synthesize(f, synth);
    faces_.emplace(key, f);
    return f;
}

// Returns false before anything is drawn if the face or the placing fails. True means the calls
// were made; a cairo error while drawing shows up in EndPage.
bool Document::DrawText(const fonts::FontRequest& font, const uint8_t* text, int32_t count,
                        const fonts::TextLayout& layout, int32_t x, int32_t y, DeviceColour colour) {
    if (!Drawing() || !text || count <= 0) return false;
    fonts::FaceSource source;
    std::vector<fonts::PlacedGlyph> placed;
    if (!fonts::GetFaceSource(font, &source) || !fonts::PlaceGlyphs(font, text, count, layout, &placed)) return false;
    cairo_font_face_t* face = FontFace(source);
    // The code below pairs text[i] with glyph i, so there must be exactly one glyph for each byte.
    if (!face || placed.size() != static_cast<size_t>(count)) return false;
    std::vector<cairo_glyph_t> glyphs;
    // Placed positions are offsets from the pen, so x is added to each; all glyphs share the
    // baseline y.
    for (const fonts::PlacedGlyph& g : placed) glyphs.push_back({g.index, static_cast<double>(x + g.x), static_cast<double>(y)});
    cairo_save(cr_);
    cairo_set_font_face(cr_, face);
    cairo_set_font_size(cr_, std::max(1, font.pixelSize));
    // Without hinting the outlines keep the face's own shapes and aren't fitted to a pixel grid,
    // and the positions already worked out stay in force.
    cairo_font_options_t* options = cairo_font_options_create();
    cairo_font_options_set_hint_metrics(options, CAIRO_HINT_METRICS_OFF);
    cairo_font_options_set_hint_style(options, CAIRO_HINT_STYLE_NONE);
    cairo_set_font_options(cr_, options);
    cairo_font_options_destroy(options);
    Colour(colour);
    if (source.symbols) {
        // Codes the face has no glyph for (a space in the music font) only move the pen.
        std::vector<cairo_glyph_t> shown;
        for (const cairo_glyph_t& g : glyphs)
            if (g.index) shown.push_back(g);
        cairo_show_glyphs(cr_, shown.data(), static_cast<int>(shown.size()));
    } else {
        // One cluster a character, so that the words can be found and copied from the page.
        std::string utf8;
        // The byte counts must add up to the length of utf8 and the glyph counts to the number of
        // glyphs, or cairo rejects the call. Byte 0xE9 (e acute) takes two UTF-8 bytes and gives
        // the cluster {2, 1}; 0x80, the euro sign, gives {3, 1}.
        std::vector<cairo_text_cluster_t> clusters;
        for (int32_t i = 0; i < count; i++) {
            const size_t before = utf8.size();
            AppendUtf8(Cp1252ToUnicode(text[i]), &utf8);
            clusters.push_back({static_cast<int>(utf8.size() - before), 1});
        }
        cairo_show_text_glyphs(cr_, utf8.data(), static_cast<int>(utf8.size()), glyphs.data(), count, clusters.data(),
                               count, static_cast<cairo_text_cluster_flags_t>(0));
    }
    // The line runs from the pen to half a font size past the last glyph's origin, an estimate of
    // that glyph's width. At pixelSize 28 it is 2 thick and starts 2.8 below the baseline.
    if (font.underline) {
        const double thickness = std::max(1.0, font.pixelSize / 14.0);
        cairo_rectangle(cr_, x, y + font.pixelSize / 10.0, placed.back().x + font.pixelSize / 2.0, thickness);
        cairo_fill(cr_);
    }
    cairo_restore(cr_);
    return true;
}

namespace {
// Turns cairo's error surface into nullptr for the callers. The flush is what cairo asks for
// before pixels are written directly; Paint does the matching mark_dirty.
cairo_surface_t* NewImage(cairo_format_t format, int32_t width, int32_t height) {
    cairo_surface_t* image = cairo_image_surface_create(format, width, height);
    if (cairo_surface_status(image) != CAIRO_STATUS_SUCCESS) {
        cairo_surface_destroy(image);
        return nullptr;
    }
    cairo_surface_flush(image);
    return image;
}
}  // namespace

// Takes the image over: stretched over dst, pixels kept square-edged, then released.
void Document::Paint(cairo_surface_t* image, const DeviceRect& dst) {
    const int width = cairo_image_surface_get_width(image), height = cairo_image_surface_get_height(image);
    cairo_surface_mark_dirty(image);
    cairo_save(cr_);
    cairo_translate(cr_, dst.left, dst.top);
    // Maps one image pixel to its share of dst: 100 pixels across a width of 400 scale by 4. The
    // callers have already refused empty images and empty targets.
    cairo_scale(cr_, double(dst.right - dst.left) / width, double(dst.bottom - dst.top) / height);
    cairo_set_source_surface(cr_, image, 0, 0);
    // The filter belongs to the pattern that setting the source has just made, so it can't be set
    // earlier.
    cairo_pattern_set_filter(cairo_get_source(cr_), CAIRO_FILTER_NEAREST);
    cairo_paint(cr_);
    cairo_restore(cr_);
    cairo_surface_destroy(image);
}

void Document::DrawMask(const uint8_t* bits, int32_t rowBytes, int32_t width, int32_t height, const DeviceRect& dst,
                        DeviceColour ink) {
    if (!Drawing() || !bits || !UsableImage(rowBytes, width, height, 1)) return;
    if (dst.right <= dst.left || dst.bottom <= dst.top) return;
    cairo_surface_t* image = NewImage(CAIRO_FORMAT_ARGB32, width, height);
    if (!image) return;
    unsigned char* data = cairo_image_surface_get_data(image);
    const int stride = cairo_image_surface_get_stride(image);
    // The format holds colour multiplied by alpha. Full alpha leaves the ink's values as they are,
    // and a clear bit becomes 0, which is fully transparent.
    const uint32_t pixel = 0xFF000000u | (ink & 0xFFFFFF);
    for (int32_t row = 0; row < height; row++) {
        auto* out = reinterpret_cast<uint32_t*>(data + static_cast<ptrdiff_t>(row) * stride);
        const uint8_t* in = bits + static_cast<ptrdiff_t>(row) * rowBytes;
        // Column 10 reads byte 1 with mask 0x80 >> 2 = 0x20.
        for (int32_t col = 0; col < width; col++) out[col] = (in[col >> 3] & (0x80 >> (col & 7))) ? pixel : 0;
    }
    Paint(image, dst);
}

void Document::DrawImage(const uint8_t* indexes, int32_t rowBytes, int32_t width, int32_t height,
                         const DeviceColour colours[256], const DeviceRect& dst) {
    if (!Drawing() || !indexes || !colours || !UsableImage(rowBytes, width, height, 8)) return;
    if (dst.right <= dst.left || dst.bottom <= dst.top) return;
    cairo_surface_t* image = NewImage(CAIRO_FORMAT_RGB24, width, height);
    if (!image) return;
    unsigned char* data = cairo_image_surface_get_data(image);
    const int stride = cairo_image_surface_get_stride(image);
    // Source rows step by rowBytes and output rows by cairo's own stride, so neither may be worked
    // out from the width. An index is one byte and can't pass the end of the 256 colours.
    for (int32_t row = 0; row < height; row++) {
        auto* out = reinterpret_cast<uint32_t*>(data + static_cast<ptrdiff_t>(row) * stride);
        const uint8_t* in = indexes + static_cast<ptrdiff_t>(row) * rowBytes;
        for (int32_t col = 0; col < width; col++) out[col] = colours[in[col]] & 0xFFFFFF;
    }
    Paint(image, dst);
}

}  // namespace host::print
