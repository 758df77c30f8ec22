// The printer device: a document of PDF pages drawn at the printer's resolution, with the services
// picture playback on a printer asks for (pens and outlines, solid and inverting fills, a
// rectangular clip, text in the system faces as outlines, one-bit and indexed images). The pages go
// to a file; the printer list (host/print/Printers.h) sends a finished file to a CUPS queue.
#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <string>

#include "host/fonts/WinFonts.h"

typedef struct _cairo_surface cairo_surface_t;
typedef struct _cairo cairo_t;
typedef struct _cairo_font_face cairo_font_face_t;

namespace host::print {

// Device pixels, relative to the printable area's top-left; right and bottom lie outside.
struct DeviceRect {
    int32_t left;
    int32_t top;
    int32_t right;
    int32_t bottom;
};
struct DevicePoint {
    int32_t x;
    int32_t y;
};
// 0xRRGGBB.
typedef uint32_t DeviceColour;

// The paper and what of it the printer reaches, in device pixels at dpi both ways.
struct PageSetup {
    int32_t dpi;
    int32_t paperWidth;
    int32_t paperHeight;
    int32_t printableLeft;
    int32_t printableTop;
    int32_t printableWidth;
    int32_t printableHeight;
    bool landscape;
};
// Paper of width x height tenths of a millimetre (portrait), a quarter-inch margin all round;
// landscape turns it. dpi is kept within 72 to 1200.
PageSetup MakePageSetup(int32_t dpi, int32_t widthTenthsMm, int32_t heightTenthsMm, bool landscape);

// The paper sizes offered, in tenths of a millimetre; the first is the default.
struct PaperSize {
    const char* name;
    int32_t width;
    int32_t height;
};
const PaperSize* PaperSizes(size_t* count);

class Document {
public:
    // A document of pages to the file at path; nullptr when the file cannot be made.
    static std::unique_ptr<Document> Create(const std::string& path, const PageSetup& setup, const char* title);
    ~Document();
    Document(const Document&) = delete;
    Document& operator=(const Document&) = delete;

    const PageSetup& setup() const { return setup_; }
    int32_t pages() const { return pages_; }

    // False when a page is open already, or not open, or the surface failed.
    bool StartPage();
    bool EndPage();
    // Ends an open page and writes the file out; false when anything failed on the way.
    bool Finish();

    // Every drawing call below needs an open page, and does nothing without one.
    void SetClip(const DeviceRect* rect);  // nullptr: the whole page
    void StrokePolyline(const DevicePoint* points, int32_t count, bool closed, int32_t width, DeviceColour colour);
    void StrokeOval(const DeviceRect& oval, int32_t width, DeviceColour colour);
    // invert: the area is inverted (a difference with white) and colour unused.
    void FillRect(const DeviceRect& rect, DeviceColour colour, bool invert);
    void FillRoundRect(const DeviceRect& rect, int32_t ovalWidth, int32_t ovalHeight, DeviceColour colour, bool invert);
    void FillOval(const DeviceRect& oval, DeviceColour colour, bool invert);
    void FillPolygon(const DevicePoint* points, int32_t count, DeviceColour colour, bool invert);  // even-odd
    // Code page 1252 text with its baseline at y and its pen at x, placed as host::fonts places it;
    // false when the face cannot be had. The outlines are drawn, and the text kept for search.
    bool DrawText(const fonts::FontRequest& font, const uint8_t* text, int32_t count, const fonts::TextLayout& layout,
                  int32_t x, int32_t y, DeviceColour colour);
    // Rows of width x height one-bit pixels, rowBytes apart, bit 7 leftmost: set bits are drawn in
    // ink, clear ones leave the page as it is; stretched over dst.
    void DrawMask(const uint8_t* bits, int32_t rowBytes, int32_t width, int32_t height, const DeviceRect& dst,
                  DeviceColour ink);
    // Rows of width x height colour indexes into colours[256], opaque, stretched over dst.
    void DrawImage(const uint8_t* indexes, int32_t rowBytes, int32_t width, int32_t height,
                   const DeviceColour colours[256], const DeviceRect& dst);

private:
    Document() = default;
    bool Drawing() const { return cr_ && pageOpen_; }
    void Colour(DeviceColour colour);
    void Fill(bool invert, DeviceColour colour);
    void Paint(cairo_surface_t* image, const DeviceRect& dst);
    cairo_font_face_t* FontFace(const fonts::FaceSource& source);

    PageSetup setup_{};
    cairo_surface_t* surface_ = nullptr;
    cairo_t* cr_ = nullptr;
    bool pageOpen_ = false;
    bool failed_ = false;
    int32_t pages_ = 0;
    DeviceRect clip_{};
    bool clipped_ = false;
    std::map<std::string, cairo_font_face_t*> faces_;
};

}  // namespace host::print
