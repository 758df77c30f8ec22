// Scalable system fonts for the toolbox's Windows-font text: the installed families found through
// fontconfig with their family class, and FreeType text at a pixel size, bold, italic and
// underline, one bit per pixel. Common Windows face names resolve to metric-compatible faces, and
// "Fermina" to the Emmentaler outlines through the notation's code-to-glyph table.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace host::fonts {

// Family classes as the font numbers keep them: don't care, roman, swiss, modern, script,
// decorative. Never above 5.
enum FamilyClass : int { kDontCare = 0, kRoman = 1, kSwiss = 2, kModern = 3, kScript = 4, kDecorative = 5 };

struct FaceEntry {
    std::string name;
    int family;
};
// One entry per scalable family installed, then the alias names whose face is installed.
std::vector<FaceEntry> ListFaces();

struct FontRequest {
    std::string name;  // empty: the generic face of family
    int family = kDontCare;
    int pixelSize = 12;  // the em height
    bool bold = false;
    bool italic = false;
    bool underline = false;
};

struct FontMetrics {
    int ascent = 0;
    int descent = 0;
    int maxWidth = 0;
    int externalLeading = 0;
    uint8_t breakChar = ' ';
};

// Text is code page 1252 bytes. Every character but the last takes charExtra more; each break
// character justifyExtra / breaks more (the remainder to the first ones), as GDI spreads it.
struct TextLayout {
    int charExtra = 0;
    int justifyExtra = 0;
    int breaks = 0;
};

// false when no face can be had for the request.
bool GetMetrics(const FontRequest& font, FontMetrics* out);
int CharWidth(const FontRequest& font, uint8_t ch);
int TextWidth(const FontRequest& font, const uint8_t* text, int count, const TextLayout& layout);
// Ink into a width x height buffer (1 ink, 0 none), the baseline at row ascent, the pen at x.
bool DrawText(const FontRequest& font, const uint8_t* text, int count, const TextLayout& layout, int x,
              uint8_t* pixels, int width, int height);

// The outline face behind a request, for a device that draws outlines itself (the printer): its
// file and index, and the styles the face lacks and must be synthesised.
struct FaceSource {
    std::string file;
    int index = 0;
    bool embolden = false;
    bool slant = false;
    bool symbols = false;  // its codes are symbols, not text
};
bool GetFaceSource(const FontRequest& font, FaceSource* out);

// Each character's glyph in the face and its pen offset from the start of the text, in pixels at the
// request's size, where DrawText puts it.
struct PlacedGlyph {
    unsigned index;
    int x;
};
bool PlaceGlyphs(const FontRequest& font, const uint8_t* text, int count, const TextLayout& layout,
                 std::vector<PlacedGlyph>* out);

// Forgets the open faces (tests, and the end of the program).
void CloseFaces();

}  // namespace host::fonts
