// fontgen --set toolbox|application [--music-dir DIR] -o OUTPUT.r
// Makes the bitmap fonts of the system as resource-compiler sources: the toolbox's (the system font
// and the application font at the size the toolbox draws with) or the application's (the other
// sizes of the application font and the music font "Fermina"). Text faces are found through
// fontconfig and rasterised one bit deep with their own hinting; the music font is made glyph by
// glyph from Emmentaler (DIR holds its OpenType files) through host/fonts/FerminaGlyphs.h.
//
// The strikes derive from DejaVu Sans and Emmentaler and are named apart from them, as their
// licences ask of modified versions.
#include <fontconfig/fontconfig.h>
#include <ft2build.h>
#include FT_FREETYPE_H

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "host/fonts/FerminaGlyphs.h"
#include "host/macroman.h"
#include "tools/fontgen/StrikeBuilder.h"
#include "tools/rescomp/Source.h"

namespace {

struct TextFamily {
    int16_t family;
    const char* name;     // stored on the family's size-0 resource
    const char* pattern;  // fontconfig pattern of the face
    std::vector<int16_t> sizes;
};

constexpr int16_t kFerminaFamily = 128;

// The system font and the application font at the size of the toolbox's dialogs and tiles.
const TextFamily kToolboxFamilies[] = {
    {0, "Système", "DejaVu Sans:style=Book", {12}},
    {3, "Orvo", "DejaVu Sans:style=Book", {9}},
};
// The application font's other sizes; its family resource is the toolbox's.
const TextFamily kApplicationFamilies[] = {
    {3, nullptr, "DejaVu Sans:style=Book", {8, 10, 12, 14, 18, 24}},
};

// Characters of the system font below the space: the font-menu marks of screen and printer fonts,
// the command key, the check mark and the diamond.
const struct {
    uint8_t code;
    uint32_t unicode;
} kControlGlyphs[] = {{14, 0x25A3}, {15, 0x25A4}, {17, 0x2318}, {18, 0x2713}, {19, 0x25C6}};

bool Fail(const std::string& message) {
    std::fprintf(stderr, "fontgen: %s\n", message.c_str());
    return false;
}

// The bitmap of a glyph slot already rendered; gray pixels count as ink from threshold on.
OrvoGlyphBitmap FromSlot(FT_GlyphSlot slot, int threshold) {
    OrvoGlyphBitmap g;
    g.present = true;
    const FT_Bitmap& b = slot->bitmap;
    int32_t w = static_cast<int32_t>(b.width), h = static_cast<int32_t>(b.rows);
    auto ink = [&](int32_t x, int32_t y) {
        const uint8_t* row = b.buffer + static_cast<ptrdiff_t>(y) * b.pitch;
        if (b.pixel_mode == FT_PIXEL_MODE_MONO) return ((row[x / 8] >> (7 - x % 8)) & 1) != 0;
        return row[x] >= threshold;
    };
    // Trimmed to the ink.
    int32_t x0 = w, x1 = -1, y0 = h, y1 = -1;
    for (int32_t y = 0; y < h; y++)
        for (int32_t x = 0; x < w; x++)
            if (ink(x, y)) {
                x0 = std::min(x0, x);
                x1 = std::max(x1, x);
                y0 = std::min(y0, y);
                y1 = std::max(y1, y);
            }
    g.advance = static_cast<int32_t>((slot->advance.x + 32) >> 6);
    if (x1 < 0) return g;
    g.width = x1 - x0 + 1;
    g.height = y1 - y0 + 1;
    g.left = slot->bitmap_left + x0;
    g.top = slot->bitmap_top - y0;
    for (int32_t y = y0; y <= y1; y++)
        for (int32_t x = x0; x <= x1; x++) g.ink.push_back(ink(x, y));
    return g;
}

// A hollow box: the glyph of characters a strike lacks.
OrvoGlyphBitmap Box(int32_t width, int32_t height, int32_t advance) {
    OrvoGlyphBitmap g;
    g.present = true;
    g.width = width;
    g.height = height;
    g.top = height;
    g.left = 1;
    g.advance = advance;
    for (int32_t y = 0; y < height; y++)
        for (int32_t x = 0; x < width; x++) g.ink.push_back(x == 0 || y == 0 || x == width - 1 || y == height - 1);
    return g;
}

std::string FindFace(const char* pattern) {
    FcPattern* p = FcNameParse(reinterpret_cast<const FcChar8*>(pattern));
    FcConfigSubstitute(nullptr, p, FcMatchPattern);
    FcDefaultSubstitute(p);
    FcResult result;
    FcPattern* match = FcFontMatch(nullptr, p, &result);
    std::string file;
    FcChar8* family = nullptr;
    FcChar8* path = nullptr;
    // A substitute face would make strikes that differ from machine to machine: refused.
    std::string wanted(pattern, std::strcspn(pattern, ":"));
    if (match && FcPatternGetString(match, FC_FAMILY, 0, &family) == FcResultMatch &&
        FcPatternGetString(match, FC_FILE, 0, &path) == FcResultMatch &&
        wanted == reinterpret_cast<const char*>(family))
        file = reinterpret_cast<const char*>(path);
    if (match) FcPatternDestroy(match);
    FcPatternDestroy(p);
    return file;
}

bool TextStrike(FT_Library lib, const TextFamily& family, int16_t size, OrvoStrikeSpec* spec) {
    std::string file = FindFace(family.pattern);
    if (file.empty()) return Fail(std::string("no face for ") + family.pattern);
    FT_Face face;
    if (FT_New_Face(lib, file.c_str(), 0, &face)) return Fail("cannot open " + file);
    FT_Set_Pixel_Sizes(face, 0, static_cast<FT_UInt>(size));
    auto render = [&](uint32_t unicode, OrvoGlyphBitmap* out) {
        FT_UInt index = FT_Get_Char_Index(face, unicode);
        if (!index || FT_Load_Glyph(face, index, FT_LOAD_RENDER | FT_LOAD_TARGET_MONO)) return false;
        *out = FromSlot(face->glyph, 128);
        return true;
    };
    for (int code = 32; code < 256; code++) {
        uint32_t unicode = code == 0xCA ? 0x00A0 : host::MacRomanToUnicode(static_cast<uint8_t>(code));
        if (code == 127) continue;
        render(unicode, &spec->glyphs[code]);
    }
    if (family.family == 0)
        for (const auto& c : kControlGlyphs) render(c.unicode, &spec->glyphs[c.code]);
    const FT_Size_Metrics& m = face->size->metrics;
    spec->minAscent = static_cast<int16_t>((m.ascender + 32) >> 6);
    spec->minDescent = static_cast<int16_t>((-m.descender + 32) >> 6);
    spec->leading = static_cast<int16_t>(std::max<long>(0, ((m.height + 32) >> 6) - spec->minAscent - spec->minDescent));
    int32_t capital = spec->glyphs[uint8_t{'M'}].present ? spec->glyphs[uint8_t{'M'}].height : size * 2 / 3;
    spec->missing = Box(std::max(3, size / 2), capital, std::max(3, size / 2) + 2);
    FT_Done_Face(face);
    return true;
}

// ---- The music font ----------------------------------------------------------------------------

struct MusicFaces {
    FT_Face light = nullptr;  // Emmentaler's design for large staves
    FT_Face heavy = nullptr;  // its design for small staves, whose strokes survive few pixels
};

// Ink set in pen coordinates, made into a glyph at the end.
struct Canvas {
    struct Dot {
        int32_t x, y;
    };
    std::vector<Dot> dots;
    void fill(int32_t left, int32_t top, int32_t width, int32_t height) {
        for (int32_t y = top; y < top + height; y++)
            for (int32_t x = left; x < left + width; x++) dots.push_back({x, y});
    }
    void add(const OrvoGlyphBitmap& g) {
        for (int32_t y = 0; y < g.height; y++)
            for (int32_t x = 0; x < g.width; x++)
                if (g.at(x, y)) dots.push_back({g.left + x, y - g.top});
    }
    OrvoGlyphBitmap glyph() const {
        OrvoGlyphBitmap g;
        g.present = true;
        if (dots.empty()) return g;
        int32_t x0 = INT32_MAX, x1 = INT32_MIN, y0 = INT32_MAX, y1 = INT32_MIN;
        for (const Dot& d : dots) {
            x0 = std::min(x0, d.x);
            x1 = std::max(x1, d.x);
            y0 = std::min(y0, d.y);
            y1 = std::max(y1, d.y);
        }
        g.width = x1 - x0 + 1;
        g.height = y1 - y0 + 1;
        g.left = x0;
        g.top = -y0;
        g.ink.assign(static_cast<size_t>(g.width) * g.height, 0);
        for (const Dot& d : dots) g.ink[static_cast<size_t>(d.y - y0) * g.width + (d.x - x0)] = 1;
        return g;
    }
};

// An Emmentaler glyph at ppem pixels to the em (the em is the staff's height, four gaps), its
// outline origin lowered by originShift64 (26.6) before rasterising.
bool RenderOutline(FT_Face face, const char* name, double ppemX, double ppemY, int32_t originShift64,
                   OrvoGlyphBitmap* out) {
    FT_UInt index = FT_Get_Name_Index(face, name);
    if (!index) return Fail(std::string("Emmentaler has no glyph ") + name);
    FT_Set_Char_Size(face, static_cast<FT_F26Dot6>(std::lround(ppemX * 64)),
                     static_cast<FT_F26Dot6>(std::lround(ppemY * 64)), 72, 72);
    FT_Vector delta = {0, -originShift64};
    FT_Set_Transform(face, nullptr, &delta);
    if (FT_Load_Glyph(face, index, FT_LOAD_NO_HINTING | FT_LOAD_NO_BITMAP | FT_LOAD_RENDER))
        return Fail(std::string("cannot render ") + name);
    *out = FromSlot(face->glyph, 112);
    return true;
}

// The outline fitted to width pixels of ink (as close as the rasteriser allows), and no more than
// maxHeight rows tall when maxHeight is above 0.
bool RenderFitted(FT_Face face, const char* name, double ppem, int32_t originShift64, int32_t width,
                  OrvoGlyphBitmap* out, int32_t maxHeight = 0) {
    double ppemX = ppem;
    if (!RenderOutline(face, name, ppem, ppem, originShift64, out)) return false;
    if (width > 0 && out->width != width && out->width != 0) {
        OrvoGlyphBitmap best = *out;
        double natural = out->width;
        for (int k = 0; k < 12; k++) {
            double x = ppem * (width - 0.5 + k * 0.1) / natural;
            OrvoGlyphBitmap g;
            if (!RenderOutline(face, name, x, ppem, originShift64, &g)) return false;
            if (std::abs(g.width - width) < std::abs(best.width - width)) {
                best = g;
                ppemX = x;
            }
            if (g.width == width) break;
        }
        *out = best;
    }
    if (maxHeight <= 0 || out->height <= maxHeight) return true;
    // Squeezed upright only, so the fitted width stays; moving the outline by half a row gives the
    // other parity of height, so the tallest fit can be found for odd and even limits alike.
    OrvoGlyphBitmap best;
    bool found = false;
    for (double y = ppem * 0.99; y > ppem * 0.6 && !(found && best.height == maxHeight); y *= 0.99)
        for (int32_t shift : {originShift64, originShift64 - 32}) {
            OrvoGlyphBitmap g;
            if (!RenderOutline(face, name, ppemX, y, shift, &g)) return false;
            if (g.height <= maxHeight && (!found || g.height > best.height)) {
                best = g;
                found = true;
            }
        }
    if (!found) return Fail(std::string("cannot fit ") + name + " in a staff space");
    *out = best;
    return true;
}

// A head never stands taller than a staff space, so the heads of a chord in thirds stay apart.
int32_t HeightLimit(const char* glyph, const FerminaSize& s) {
    return std::strncmp(glyph, "noteheads.", 10) == 0 ? s.gap : 0;
}

// Moves a glyph so that its ink obeys the table's vertical rule and starts at column left.
void Place(OrvoGlyphBitmap* g, FerminaVertical v, int32_t row, int32_t left, bool keepLeft) {
    if (!keepLeft) g->left = left;
    if (g->height == 0) return;
    int32_t first = -g->top, last = first + g->height - 1;
    switch (v) {
    case FerminaVertical::Origin:
        break;  // placed by the rasteriser
    case FerminaVertical::Centre:
        g->top -= row - (first + (g->height - 1) / 2);
        break;
    case FerminaVertical::Bottom:
        g->top -= row - last;
        break;
    case FerminaVertical::Top:
        g->top -= row - first;
        break;
    }
}

void DrawShape(FerminaShape shape, const FerminaSize& s, Canvas* c) {
    const int32_t g = s.gap, hw = s.headWidth;
    const int32_t thin = g >= 10 ? 2 : 1, thick = std::max(2, (g + 1) / 2), gap = std::max(1, g / 3);
    const int32_t staff = 4 * g + 1;  // rows -4g to 0
    const int32_t dot = std::max(2, g / 3 + 1);
    auto dots = [&](int32_t x) {
        for (int32_t centre : {-(3 * g) / 2, -(5 * g) / 2}) c->fill(x, centre - dot / 2, dot, dot);
    };
    auto bars = [&](bool thickFirst, bool withDots) {
        int32_t x = 0;
        if (withDots && !thickFirst) {
            dots(x);
            x += dot + gap;
        }
        int32_t first = thickFirst ? thick : thin, second = thickFirst ? thin : thick;
        c->fill(x, -4 * g, first, staff);
        x += first + gap;
        c->fill(x, -4 * g, second, staff);
        x += second + gap;
        if (withDots && thickFirst) dots(x);
    };
    switch (shape) {
    case FerminaShape::ThickThin: bars(true, false); break;
    case FerminaShape::ThinThick: bars(false, false); break;
    case FerminaShape::RepeatStart: bars(true, true); break;
    case FerminaShape::RepeatEnd: bars(false, true); break;
    case FerminaShape::VoltaStart:
    case FerminaShape::VoltaEnd: {
        const int32_t width = 3 * g, height = 2 * g;
        c->fill(0, -height, width, thin);
        c->fill(shape == FerminaShape::VoltaStart ? 0 : width - thin, -height, thin, height);
        break;
    }
    case FerminaShape::NoteMark: {
        // Around a head of hw + 1 by about g + 1 pixels centred on row 0.
        const int32_t half = g / 2 + 2;
        c->fill(-2, -half, hw + 5, 1);
        c->fill(-2, half, hw + 5, 1);
        c->fill(-2, -half, 1, 2 * half + 1);
        c->fill(hw + 2, -half, 1, 2 * half + 1);
        break;
    }
    case FerminaShape::TextTool: {
        const int32_t height = 3 * g, width = 2 * g + 1, stroke = std::max(1, g / 3);
        c->fill(0, -height, width, stroke);
        c->fill((width - stroke) / 2, -height, stroke, height);
        c->fill(0, -height, 1, stroke + 1);
        c->fill(width - 1, -height, 1, stroke + 1);
        c->fill((width - stroke) / 2 - 1, -1, stroke + 2, 1);
        break;
    }
    case FerminaShape::DiagramTool: {
        // Six strings, four frets and the nut.
        const int32_t step = std::max(2, g / 2), width = 5 * step + 1, height = 4 * (step + 1) + 1;
        for (int32_t i = 0; i < 6; i++) c->fill(i * step, -height, 1, height);
        for (int32_t i = 0; i <= 4; i++) c->fill(0, -height + i * (step + 1), width, 1);
        c->fill(0, -height - 1, width, 1);
        c->fill(step + 1 - step / 2, -height + step + 1 + 1, std::max(1, step - 1), std::max(1, step - 1));
        break;
    }
    case FerminaShape::GraphicTool: {
        // A framed picture with a hill in it.
        const int32_t width = 3 * g, height = 2 * g + 2;
        c->fill(0, -height, width, 1);
        c->fill(0, -1, width, 1);
        c->fill(0, -height, 1, height);
        c->fill(width - 1, -height, 1, height);
        for (int32_t x = 1; x < width - 1; x++) {
            int32_t peak = std::abs(x - width / 2) * (height - 3) / std::max(1, width / 2);
            c->fill(x, -2 - (height - 3 - peak), 1, height - 3 - peak + 1);
        }
        break;
    }
    case FerminaShape::Outline:
    case FerminaShape::Note:
        break;
    }
}

bool MusicGlyph(const MusicFaces& faces, const FerminaGlyph& e, const FerminaSize& s, OrvoGlyphBitmap* out) {
    FT_Face face = s.gap <= 6 ? faces.heavy : faces.light;
    const double ppem = 4.0 * s.gap * e.scalePercent / 100.0;
    if (e.shape == FerminaShape::Outline) {
        // Origin: the outline's y = 0 on the middle of the row; otherwise on the middle of row 0,
        // then moved by whole rows.
        const int32_t shift = e.vertical == FerminaVertical::Origin ? e.row.in(s) * 64 + 32 : 32;
        const int32_t width = e.width.none() ? 0 : e.width.in(s);
        if (!RenderFitted(face, e.glyph, ppem, shift, e.widthIsLimit ? 0 : width, out, HeightLimit(e.glyph, s)))
            return false;
        if (e.widthIsLimit && out->width > width && !RenderFitted(face, e.glyph, ppem, shift, width, out))
            return false;
        Place(out, e.vertical, e.row.in(s), e.left.in(s), false);
    } else if (e.shape == FerminaShape::Note) {
        OrvoGlyphBitmap head, flag;
        if (!RenderFitted(face, e.glyph, ppem, 32, e.width.in(s), &head, HeightLimit(e.glyph, s))) return false;
        Place(&head, FerminaVertical::Centre, -1, 0, false);
        Canvas c;
        c.add(head);
        c.fill(s.headWidth, -1 - s.stemLength, 1, s.stemLength + 1);
        if (e.flag) {
            if (!RenderOutline(face, e.flag, ppem, ppem, 32, &flag)) return false;
            Place(&flag, FerminaVertical::Top, -1 - s.stemLength, s.headWidth, false);
            c.add(flag);
        }
        *out = c.glyph();
    } else {
        Canvas c;
        DrawShape(e.shape, s, &c);
        *out = c.glyph();
        Place(out, e.vertical, e.row.in(s), 0, false);
    }
    out->advance = e.advance.none() ? out->left + out->width + 1 : e.advance.in(s);
    return true;
}

bool MusicStrike(const MusicFaces& faces, const FerminaSize& s, OrvoStrikeSpec* spec) {
    for (const FerminaGlyph& e : kFerminaGlyphs)
        if (!MusicGlyph(faces, e, s, &spec->glyphs[e.code])) return false;
    spec->missing = Box(s.headWidth, 2 * s.gap, s.headWidth + 2);
    return true;
}

// ---- Output --------------------------------------------------------------------------------------

void WriteResource(std::FILE* f, int16_t id, const char* name, const std::vector<uint8_t>& data) {
    std::fprintf(f, "'FONT' %d", id);
    if (name) std::fprintf(f, " \"%s\"", name);
    std::fprintf(f, " {\n    hex {");
    for (size_t i = 0; i < data.size(); i++) std::fprintf(f, "%s%02x", i % 32 == 0 ? "\n        " : "", data[i]);
    std::fprintf(f, "\n    }\n}\n");
}

bool Emit(std::FILE* f, int16_t id, const OrvoStrikeSpec& spec) {
    std::vector<uint8_t> bytes;
    std::string error;
    if (!OrvoBuildStrike(spec, &bytes, &error)) return Fail("'FONT' " + std::to_string(id) + ": " + error);
    WriteResource(f, id, nullptr, bytes);
    return true;
}

bool Generate(const std::string& set, const std::string& musicDir, std::FILE* f) {
    FT_Library lib;
    if (FT_Init_FreeType(&lib)) return Fail("FreeType cannot start");
    bool ok = true;
    const TextFamily* families = set == "toolbox" ? kToolboxFamilies : kApplicationFamilies;
    size_t count = set == "toolbox" ? std::size(kToolboxFamilies) : std::size(kApplicationFamilies);
    for (size_t i = 0; ok && i < count; i++) {
        const TextFamily& fam = families[i];
        // Only a family's size-0 resource carries its name; a named strike would show in font menus.
        if (fam.name) WriteResource(f, static_cast<int16_t>(fam.family * 128), fam.name, {});
        for (int16_t size : fam.sizes) {
            OrvoStrikeSpec spec;
            ok = ok && TextStrike(lib, fam, size, &spec) && Emit(f, static_cast<int16_t>(fam.family * 128 + size), spec);
        }
    }
    if (ok && set == "application") {
        MusicFaces faces;
        std::string light = musicDir + "/emmentaler-20.otf", heavy = musicDir + "/emmentaler-11.otf";
        if (FT_New_Face(lib, light.c_str(), 0, &faces.light) || FT_New_Face(lib, heavy.c_str(), 0, &faces.heavy)) {
            ok = Fail("cannot open Emmentaler in " + musicDir);
        } else {
            WriteResource(f, kFerminaFamily * 128, "Fermina", {});
            for (const FerminaSize& s : kFerminaSizes) {
                OrvoStrikeSpec spec;
                ok = ok && MusicStrike(faces, s, &spec) && Emit(f, static_cast<int16_t>(kFerminaFamily * 128 + s.points), spec);
            }
        }
    }
    FT_Done_FreeType(lib);
    return ok;
}

}  // namespace

int main(int argc, char** argv) {
    std::string set, output, musicDir;
    for (int i = 1; i + 1 < argc; i += 2) {
        if (!std::strcmp(argv[i], "--set")) set = argv[i + 1];
        else if (!std::strcmp(argv[i], "--music-dir")) musicDir = argv[i + 1];
        else if (!std::strcmp(argv[i], "-o")) output = argv[i + 1];
    }
    if (output.empty() || (set != "toolbox" && set != "application") || (set == "application" && musicDir.empty())) {
        std::fprintf(stderr, "usage: fontgen --set toolbox|application [--music-dir DIR] -o OUTPUT.r\n");
        return 2;
    }
    std::string temporary = output + ".tmp";
    std::FILE* f = std::fopen(temporary.c_str(), "w");
    if (!f) return Fail("cannot write " + output), 1;
    std::fprintf(f, "# Made by fontgen at build time; not to be edited.\n");
    bool ok = Generate(set, musicDir, f);
    FcFini();
    if (std::fclose(f) != 0) ok = false;
    if (!ok || std::rename(temporary.c_str(), output.c_str()) != 0) {
        std::remove(temporary.c_str());
        return 1;
    }
    return 0;
}
