/*
 * Finds faces through fontconfig, opens and renders them with FreeType, and measures, places and
 * draws text of one byte per character. A request passes through Face, which gives an open face,
 * then SetSize, then Glyph, which recalls or renders one character; the size has to be set first
 * because Glyph loads at the face's current size and files the result under it. gMatched and
 * gGlyphs both hold pointers into gFaces, so they are emptied before the faces are closed. None of
 * these maps has a lock, so calls must not overlap between threads.
 */
#include "host/fonts/WinFonts.h"
#include "host/macroman.h"

#include <ft2build.h>
#include FT_FREETYPE_H
#include FT_OUTLINE_H
#include <fontconfig/fontconfig.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <map>
#include <tuple>
#include <strings.h>

#include "host/fonts/FerminaGlyphs.h"

namespace host::fonts {
namespace {

// name is what a score asks for and face what fontconfig is asked for instead; family is only
// reported by ListFaces and plays no part in matching.
struct Alias {
    const char* name;
    const char* face;
    int family;
};
// The Windows faces scores name most, to the installed faces drawn to the same metrics.
constexpr Alias kAliases[] = {
    {"Arial", "Liberation Sans", kSwiss},
    {"Helvetica", "Liberation Sans", kSwiss},
    {"MS Sans Serif", "Liberation Sans", kSwiss},
    {"Times New Roman", "Liberation Serif", kRoman},
    {"Times", "Liberation Serif", kRoman},
    {"MS Serif", "Liberation Serif", kRoman},
    {"Courier New", "Liberation Mono", kModern},
    {"Courier", "Liberation Mono", kModern},
    {"Fermina", "Emmentaler", kDontCare},
};
constexpr const char* kFermina = "Fermina";

#ifdef ORVO_EMMENTALER_FILE
constexpr const char* kEmmentalerFile = ORVO_EMMENTALER_FILE;
#else
constexpr const char* kEmmentalerFile = "";
#endif

const Alias* FindAlias(const std::string& name) {
    for (const Alias& a : kAliases)
        if (!strcasecmp(a.name, name.c_str())) return &a;
    return nullptr;
}

void CloseAll();

// The static runs its initialiser once, so a failure is remembered too and not tried again.
bool Init() {
    static const bool ok = [] {
        if (!FcInit()) return false;
        // Fontconfig's caches live until FcFini; the faces go first.
        std::atexit(CloseAll);
        return true;
    }();
    return ok;
}

// FT_Init_FreeType returns nonzero on failure, which becomes a null library; MatchFace tests for
// that before it opens anything.
FT_Library Library() {
    static FT_Library lib = [] {
        FT_Library l = nullptr;
        return FT_Init_FreeType(&l) ? nullptr : l;
    }();
    return lib;
}

// The order of the tests decides: "DejaVu Sans Mono" is kModern because Mono is looked for before
// Sans, and a name containing "Sans Serif" is kSwiss because Sans comes before Serif.
int ClassOf(const std::string& family, int spacing) {
    if (spacing == FC_MONO) return kModern;
    if (family.find("Mono") != std::string::npos) return kModern;
    if (family.find("Sans") != std::string::npos) return kSwiss;
    if (family.find("Serif") != std::string::npos) return kRoman;
    return kDontCare;
}

struct OpenFace {
    FT_Face face = nullptr;
    std::string file;
    int index = 0;
    bool bold = false;    // the face is bold itself
    bool italic = false;  // the face slants itself
    bool symbol = false;
    bool fermina = false;
    int pixelSize = 0;  // the size last set, so that setting it again costs nothing
};
// Open faces by file and index. A std::map does not move its entries when others are added, so the
// pointers handed out stay valid until CloseFaces.
std::map<std::string, OpenFace> gFaces;

// Fontconfig answers with its nearest font even when the family is not installed, so *exact tells
// whether the family found is the one asked for. An empty result means that no file was found.
std::string MatchFile(const std::string& family, bool bold, bool italic, int* index, bool* exact) {
    if (!Init()) return {};
    FcPattern* pat = FcPatternCreate();
    FcPatternAddString(pat, FC_FAMILY, reinterpret_cast<const FcChar8*>(family.c_str()));
    FcPatternAddInteger(pat, FC_WEIGHT, bold ? FC_WEIGHT_BOLD : FC_WEIGHT_REGULAR);
    FcPatternAddInteger(pat, FC_SLANT, italic ? FC_SLANT_ITALIC : FC_SLANT_ROMAN);
    FcPatternAddBool(pat, FC_SCALABLE, FcTrue);
    // Both substitutions must precede FcFontMatch: the first applies the user's configuration, the
    // second fills in what the pattern still leaves open.
    FcConfigSubstitute(nullptr, pat, FcMatchPattern);
    FcDefaultSubstitute(pat);
    FcResult result;
    FcPattern* match = FcFontMatch(nullptr, pat, &result);
    FcPatternDestroy(pat);
    std::string file;
    if (match) {
        FcChar8* path = nullptr;
        FcChar8* got = nullptr;
        // The path belongs to the matched pattern, so it is copied before that pattern is
        // destroyed.
        if (FcPatternGetString(match, FC_FILE, 0, &path) == FcResultMatch) file = reinterpret_cast<char*>(path);
        if (FcPatternGetInteger(match, FC_INDEX, 0, index) != FcResultMatch) *index = 0;
        *exact = FcPatternGetString(match, FC_FAMILY, 0, &got) == FcResultMatch &&
                 !strcasecmp(reinterpret_cast<char*>(got), family.c_str());
        FcPatternDestroy(match);
    }
    return file;
}

const char* GenericName(int family) {
    switch (family) {
    case kRoman: return "serif";
    case kModern: return "monospace";
    default: return "sans-serif";
    }
}

// Fontconfig's match is most of the cost of a string: each (face, style) asked for is matched once
// and its answer kept, failures too, until CloseFaces.
struct MatchKey {
    std::string name;
    int family;
    bool bold;
    bool italic;
    bool operator<(const MatchKey& o) const {
        return std::tie(name, family, bold, italic) < std::tie(o.name, o.family, o.bold, o.italic);
    }
};
std::map<MatchKey, OpenFace*> gMatched;

OpenFace* MatchFace(const FontRequest& req) {
    if (!Library()) return nullptr;
    std::string name = req.name;
    const Alias* alias = name.empty() ? nullptr : FindAlias(name);
    // Compares the alias's own spelling, so a request for "FERMINA", which FindAlias accepts,
    // counts as well.
    const bool fermina = alias && !strcmp(alias->name, kFermina);
    std::string file;
    int index = 0;
    if (fermina) {
        file = kEmmentalerFile;
    } else {
        bool exact = false;
        const std::string family = alias ? alias->face : name.empty() ? GenericName(req.family) : name;
        file = MatchFile(family, req.bold, req.italic, &index, &exact);
        // A face that is not installed gives way to the generic face of its family.
        if (!exact && !name.empty()) file = MatchFile(GenericName(req.family), req.bold, req.italic, &index, &exact);
    }
    if (file.empty()) return nullptr;
    // Different requests can end at the same file: Arial and Helvetica both ask for Liberation
    // Sans and then share one open face.
    const std::string key = file + "#" + std::to_string(index);
    auto it = gFaces.find(key);
    if (it != gFaces.end()) return &it->second;
    OpenFace f;
    if (FT_New_Face(Library(), file.c_str(), index, &f.face)) return nullptr;
    f.bold = (f.face->style_flags & FT_STYLE_FLAG_BOLD) != 0;
    f.italic = (f.face->style_flags & FT_STYLE_FLAG_ITALIC) != 0;
    f.fermina = fermina;
    f.file = file;
    f.index = index;
    // FT_Select_Charmap returns 0 on success. The symbol map is tried only when the face has no
    // Unicode one; Fermina needs neither, since its glyphs are found by name.
    if (!fermina && FT_Select_Charmap(f.face, FT_ENCODING_UNICODE)) {
        f.symbol = !FT_Select_Charmap(f.face, FT_ENCODING_MS_SYMBOL);
    }
    return &gFaces.emplace(key, f).first->second;
}

OpenFace* Face(const FontRequest& req) {
    MatchKey key{req.name, req.family, req.bold, req.italic};
    auto it = gMatched.find(key);
    if (it != gMatched.end()) return it->second;
    OpenFace* f = MatchFace(req);
    gMatched.emplace(std::move(key), f);
    return f;
}

// Index 0 is the face's missing-glyph shape. Fermina gives it for codes outside the table and also
// for those whose entry is a composed note or a drawn shape, not an outline.
FT_UInt GlyphIndex(const OpenFace& f, uint8_t ch) {
    if (f.fermina) {
        for (const FerminaGlyph& g : kFerminaGlyphs)
            if (g.code == ch && g.shape == FerminaShape::Outline && g.glyph)
                return FT_Get_Name_Index(f.face, const_cast<FT_String*>(g.glyph));
        return 0;
    }
    // Symbol faces hold their 256 codes from U+F000 up, so 0x41 is looked up as U+F041.
    if (f.symbol) return FT_Get_Char_Index(f.face, 0xF000u + ch);
    return FT_Get_Char_Index(f.face, host::Cp1252ToUnicode(ch));
}

bool SetSize(OpenFace& f, int pixelSize) {
    pixelSize = std::clamp(pixelSize, 1, 2000);
    if (f.pixelSize == pixelSize) return true;
    // Cleared first, so that after a failed call the face is not taken to have its former size
    // still.
    f.pixelSize = 0;
    if (FT_Set_Pixel_Sizes(f.face, 0, static_cast<FT_UInt>(pixelSize))) return false;
    f.pixelSize = pixelSize;
    return true;
}

// The boldening in 26.6 fixed point, 64 to the pixel: a 24th of the size but at least half a
// pixel. 48 pixels give 128, which is two pixels; 10 pixels give 26, raised to 32.
int Strength(int pixelSize) { return std::max(32, pixelSize * 64 / 24); }

// The glyph's outline with the synthesised styles, rendered one bit per pixel; its advance in pixels
// (set even when the rendering fails).
bool LoadGlyph(OpenFace& f, const FontRequest& req, uint8_t ch, int* advance) {
    *advance = 0;
    FT_UInt index = GlyphIndex(f, ch);
    // Embedded bitmaps are refused because the synthesised styles below work on outlines only; the
    // mono target picks hinting suited to one bit per pixel.
    if (FT_Load_Glyph(f.face, index, FT_LOAD_NO_BITMAP | FT_LOAD_TARGET_MONO)) return false;
    FT_GlyphSlot slot = f.face->glyph;
    FT_Pos extra = 0;
    if (slot->format == FT_GLYPH_FORMAT_OUTLINE) {
        // Only a style the matched face lacks is synthesised, otherwise a bold face would be
        // thickened twice.
        if (req.bold && !f.bold) {
            FT_Outline_Embolden(&slot->outline, Strength(req.pixelSize));
            // Emboldening the outline leaves the slot's advance as it was, so the added thickness
            // is counted separately.
            extra = Strength(req.pixelSize);
        }
        if (req.italic && !f.italic) {
            // A 16.16 matrix: x gains about 0.21 of y, a slant of some 12 degrees, while heights
            // and the advance stay unchanged.
            FT_Matrix shear = {0x10000, 0x366A, 0, 0x10000};
            FT_Outline_Transform(&slot->outline, &shear);
        }
    }
    *advance = static_cast<int>((slot->advance.x + extra + 32) >> 6);
    if (FT_Render_Glyph(slot, FT_RENDER_MODE_MONO)) return false;
    return true;
}

// A rendered glyph as DrawText lays it down, kept so that widths and drawing load each glyph once.
struct CachedGlyph {
    bool drawn = false;  // loaded and rendered; otherwise only the advance counts
    int advance = 0;
    int left = 0;
    int top = 0;
    unsigned rows = 0;
    unsigned width = 0;
    size_t pitch = 0;
    std::vector<uint8_t> bits;
};
using GlyphKey = std::tuple<const OpenFace*, int, bool, bool, uint8_t>;
std::map<GlyphKey, CachedGlyph> gGlyphs;
// Text asks for a few faces and sizes; past this many glyphs the cache starts afresh.
constexpr size_t kMaxCachedGlyphs = 8192;

// The glyph of ch in the face at the request's size and style; the face's size must be set.
const CachedGlyph& Glyph(OpenFace& f, const FontRequest& req, uint8_t ch) {
    // The size is the face's own, after SetSize has clamped it. Underline is not part of the key
    // because DrawText draws it apart from the glyphs.
    const GlyphKey key{&f, f.pixelSize, req.bold, req.italic, ch};
    auto it = gGlyphs.find(key);
    if (it != gGlyphs.end()) return it->second;
    // Clearing ends the life of every reference returned earlier, so a caller must finish with one
    // glyph before asking for the next, as the loops below do.
    if (gGlyphs.size() >= kMaxCachedGlyphs) gGlyphs.clear();
    CachedGlyph g;
    g.drawn = LoadGlyph(f, req, ch, &g.advance);
    if (g.drawn) {
        const FT_GlyphSlot slot = f.face->glyph;
        const FT_Bitmap& bm = slot->bitmap;
        g.left = slot->bitmap_left;
        g.top = slot->bitmap_top;
        g.rows = bm.rows;
        g.width = bm.width;
        g.pitch = static_cast<size_t>(std::abs(bm.pitch));
        // A row must hold all its bits: a width of 9 needs 2 bytes. A bitmap with shorter rows is
        // kept without ink, and its advance still counts.
        if (g.pitch < (size_t{g.width} + 7) / 8) g.rows = g.width = 0;
        // The slot's bitmap lasts only until the face loads another glyph, hence the copy.
        g.bits.resize(g.pitch * g.rows);
        for (unsigned row = 0; row < g.rows; row++)
            std::memcpy(g.bits.data() + row * g.pitch, bm.buffer + static_cast<ptrdiff_t>(row) * bm.pitch, g.pitch);
    }
    return gGlyphs.emplace(key, std::move(g)).first->second;
}

}  // namespace

std::vector<FaceEntry> ListFaces() {
    std::vector<FaceEntry> out;
    if (!Init()) return out;
    FcPattern* pat = FcPatternCreate();
    FcPatternAddBool(pat, FC_SCALABLE, FcTrue);
    FcObjectSet* os = FcObjectSetBuild(FC_FAMILY, FC_SPACING, nullptr);
    FcFontSet* set = FcFontList(nullptr, pat, os);
    FcObjectSetDestroy(os);
    FcPatternDestroy(pat);
    // Fontconfig lists each style separately; the map folds them into one entry per family, sorted
    // by name.
    std::map<std::string, int> families;
    if (set) {
        for (int i = 0; i < set->nfont; i++) {
            FcChar8* family = nullptr;
            // Stays proportional when the font states no spacing.
            int spacing = FC_PROPORTIONAL;
            if (FcPatternGetString(set->fonts[i], FC_FAMILY, 0, &family) != FcResultMatch) continue;
            FcPatternGetInteger(set->fonts[i], FC_SPACING, 0, &spacing);
            const std::string name = reinterpret_cast<char*>(family);
            auto it = families.find(name);
            const int cls = ClassOf(name, spacing);
            // One monospaced style is enough to make the whole family kModern, whichever style is
            // listed first.
            if (it == families.end()) families.emplace(name, cls);
            else if (cls == kModern) it->second = kModern;
        }
        FcFontSetDestroy(set);
    }
    for (const auto& [name, cls] : families) out.push_back({name, cls});
    for (const Alias& a : kAliases) {
        const bool fermina = !strcmp(a.name, kFermina);
        if (fermina ? kEmmentalerFile[0] != 0 : families.count(a.face) != 0) out.push_back({a.name, a.family});
    }
    return out;
}

bool GetMetrics(const FontRequest& font, FontMetrics* out) {
    OpenFace* f = Face(font);
    if (!f || !SetSize(*f, font.pixelSize)) return false;
    const FT_Size_Metrics& m = f->face->size->metrics;
    // FreeType's values are 26.6 fixed point and are rounded up: 784, or 12.25 pixels, gives 13.
    out->ascent = static_cast<int>((m.ascender + 63) >> 6);
    // The descender is negative below the baseline, so it is negated first: -200 gives 4.
    out->descent = static_cast<int>((-m.descender + 63) >> 6);
    out->maxWidth = static_cast<int>((m.max_advance + 63) >> 6) + (font.bold && !f->bold ? 1 : 0);
    // Ascent and descent have each been rounded up and together may exceed the line height; the
    // leading then stops at 0.
    out->externalLeading = std::max(0, static_cast<int>((m.height + 63) >> 6) - out->ascent - out->descent);
    out->breakChar = ' ';
    return true;
}

int CharWidth(const FontRequest& font, uint8_t ch) {
    OpenFace* f = Face(font);
    if (!f || !SetSize(*f, font.pixelSize)) return 0;
    return Glyph(*f, font, ch).advance;
}

namespace {
// What break b of the text adds.
int BreakExtra(const TextLayout& layout, int b) {
    if (layout.breaks <= 0) return 0;
    // The pixels left over go one each to the first breaks: 7 pixels over 3 breaks are added as 3,
    // 2 and 2.
    const int share = layout.justifyExtra / layout.breaks, rest = layout.justifyExtra % layout.breaks;
    return share + (b < rest ? 1 : 0);
}
}  // namespace

// Sums the same advances, character extras and break extras as PlaceGlyphs and DrawText. The three
// must change together, or measured text no longer ends where drawn text does. The character extra
// is counted after the last character too.
int TextWidth(const FontRequest& font, const uint8_t* text, int count, const TextLayout& layout) {
    OpenFace* f = Face(font);
    if (!f || !SetSize(*f, font.pixelSize) || count <= 0) return 0;
    int width = 0, b = 0;
    for (int i = 0; i < count; i++) {
        width += Glyph(*f, font, text[i]).advance + layout.charExtra;
        if (text[i] == ' ') width += BreakExtra(layout, b++);
    }
    return width;
}

bool GetFaceSource(const FontRequest& font, FaceSource* out) {
    OpenFace* f = Face(font);
    if (!f) return false;
    out->file = f->file;
    out->index = f->index;
    // These two flags mirror the tests in LoadGlyph, so that a user of the file can synthesise the
    // same styles as the bitmaps here.
    out->embolden = font.bold && !f->bold;
    out->slant = font.italic && !f->italic;
    out->symbols = f->fermina || f->symbol;
    return true;
}

bool PlaceGlyphs(const FontRequest& font, const uint8_t* text, int count, const TextLayout& layout,
                 std::vector<PlacedGlyph>* out) {
    out->clear();
    OpenFace* f = Face(font);
    if (!f || !SetSize(*f, font.pixelSize)) return false;
    int x = 0, b = 0;
    for (int i = 0; i < count; i++) {
        // Positions start at 0, so the caller adds its own origin. The index is recorded before
        // the pen moves on.
        out->push_back({GlyphIndex(*f, text[i]), x});
        x += Glyph(*f, font, text[i]).advance + layout.charExtra;
        if (text[i] == ' ') x += BreakExtra(layout, b++);
    }
    return true;
}

// pixels holds one byte per pixel in rows of width bytes. Ink is written as 1 and the rest is left
// alone, so text can be laid over what is there already. Row 0 is the top of the line, and the
// baseline lies metrics.ascent rows down.
bool DrawText(const FontRequest& font, const uint8_t* text, int count, const TextLayout& layout, int x,
              uint8_t* pixels, int width, int height) {
    OpenFace* f = Face(font);
    FontMetrics metrics;
    // GetMetrics does more than measure: it sets the face's size, which Glyph relies on in the
    // loop.
    if (!f || !pixels || width <= 0 || height <= 0 || !GetMetrics(font, &metrics)) return false;
    const int start = x;
    int b = 0;
    for (int i = 0; i < count; i++) {
        const CachedGlyph& g = Glyph(*f, font, text[i]);
        if (g.drawn) {
            // g.top counts upwards from the baseline: with an ascent of 12 and a top of 9, the
            // first row of ink is row 3.
            const int left = x + g.left, top = metrics.ascent - g.top;
            for (unsigned row = 0; row < g.rows; row++) {
                const int y = top + static_cast<int>(row);
                if (y < 0 || y >= height) continue;
                const uint8_t* src = g.bits.data() + row * g.pitch;
                for (unsigned col = 0; col < g.width; col++) {
                    const int px = left + static_cast<int>(col);
                    if (px < 0 || px >= width) continue;
                    // The leftmost pixel is the highest bit: column 10 is tested in byte 1 with
                    // the mask 0x20.
                    if (src[col >> 3] & (0x80 >> (col & 7))) pixels[y * width + px] = 1;
                }
            }
        }
        x += g.advance + layout.charExtra;
        if (text[i] == ' ') x += BreakExtra(layout, b++);
    }
    if (font.underline) {
        const FT_Face face = f->face;
        // Underline measures are in font units, scaled by pixels per em. At 20 pixels and 2048
        // units, a thickness of 100 comes to 0 and is raised to 1, and a position of -200 puts the
        // line one row below the baseline.
        const int scale = face->units_per_EM ? face->units_per_EM : 1;
        const int thickness = std::max(1, static_cast<int>(face->underline_thickness) * font.pixelSize / scale);
        const int y0 = metrics.ascent - static_cast<int>(face->underline_position) * font.pixelSize / scale;
        // The line runs from the starting pen to the final one, across spaces and added widths,
        // and is clipped to the bitmap.
        for (int y = y0; y < y0 + thickness; y++)
            if (y >= 0 && y < height)
                for (int px = std::max(0, start); px < std::min(width, x); px++) pixels[y * width + px] = 1;
    }
    return true;
}

// Both caches point at entries of gFaces and so go first. Fontconfig and the FreeType library stay
// up, so a later request simply matches and opens its face again.
void CloseFaces() {
    gGlyphs.clear();
    gMatched.clear();
    for (auto& [key, f] : gFaces) FT_Done_Face(f.face);
    gFaces.clear();
}

namespace {
void CloseAll() {
    CloseFaces();
    FcFini();
}
}  // namespace

}  // namespace host::fonts
