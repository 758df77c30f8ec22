/*
 * Routes text in system faces from QuickDraw to the host's font back end and ties face names to
 * 16-bit font numbers. OrvoInstallWinFonts plugs the hooks in; the measuring and drawing ones work
 * from thePort as it stands at the call, through the same helpers for font request and layout. The
 * face table fills on first lookup and serves searches by number and by name. Resolution and text
 * device are file-wide settings that outlast a call, so code that sets them for printing must
 * return them to 0, 0 and nullptr for the screen.
 */
#include "toolbox/fonts/WinFonts.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <vector>

#include "host/fonts/WinFonts.h"
#include "toolbox/fonts/Fonts.h"
#include "toolbox/fonts/GlyphImage.h"
#include "toolbox/memory/Memory.h"
#include "toolbox/quickdraw/Colour.h"
#include "toolbox/quickdraw/GrafPort.h"
#include "toolbox/resources/Resources.h"
#include "toolbox/system/Ini.h"

namespace {

// Indexed by ch - 128. OrvoWinToMacChar takes the first match in here, so a repeated value would
// leave the later character with no way back.
constexpr uint8_t kMacToWin[128] = {
    0xC4, 0xC5, 0xC7, 0xC9, 0xD1, 0xD6, 0xDC, 0xE1, 0xE0, 0xE2, 0xE4, 0xE3, 0xE5, 0xE7, 0xE9, 0xE8,
    0xEA, 0xEB, 0xED, 0xEC, 0xEE, 0xEF, 0xF1, 0xF3, 0xF2, 0xF4, 0xF6, 0xF5, 0xFA, 0xF9, 0xFB, 0xFC,
    0x86, 0xB0, 0xA2, 0xA3, 0xA7, 0x95, 0xB6, 0xDF, 0xAE, 0xA9, 0x99, 0xB4, 0xA8, 0x8D, 0xC6, 0xD8,
    0x8E, 0xB1, 0x8F, 0x90, 0xA5, 0xB5, 0xF0, 0x9D, 0x8A, 0x9E, 0x9A, 0xAA, 0xBA, 0xDE, 0xE6, 0xF8,
    0xBF, 0xA1, 0xAC, 0x80, 0x83, 0x81, 0xD0, 0xAB, 0xBB, 0x85, 0xA0, 0xC0, 0xC3, 0xD5, 0x8C, 0x9C,
    0x96, 0x97, 0x93, 0x94, 0x91, 0x92, 0xF7, 0xAD, 0xFF, 0x9F, 0xFD, 0xA4, 0x8B, 0x9B, 0xFE, 0xBE,
    0x87, 0xB7, 0x82, 0x84, 0x89, 0xC2, 0xCA, 0xC1, 0xCB, 0xC8, 0xCD, 0xCE, 0xCF, 0xCC, 0xD3, 0xD4,
    0xD7, 0xD2, 0xDA, 0xDB, 0xD9, 0xA6, 0x88, 0x98, 0xAF, 0xB2, 0xB3, 0xDD, 0xB8, 0xB9, 0xBC, 0xBD,
};

struct Entry {
    int16_t source;  // 1 a screen face; printer device faces do not exist here
    int family;
    std::string name;
    uint16_t number;
};
// FindNumber hands out pointers into this vector; they last only until OrvoRebuildWinFontTable
// clears it.
std::vector<Entry> gTable;
bool gTableBuilt = false;
// Zero means unset and sends OrvoGetFontMode to the INI file.
uint8_t gFontModes[256] = {};
// Dots per inch; 0 leaves sizes and extras unscaled, one unit to the pixel.
int16_t gResH = 0, gResV = 0;
// Borrowed, not copied: the device must stay alive until another one or nullptr replaces it.
const OrvoTextDevice* gTextDevice = nullptr;

void BuildTable() {
    if (gTableBuilt) return;
    gTableBuilt = true;
    gTable.clear();
    for (const host::fonts::FaceEntry& f : host::fonts::ListFaces()) {
        const uint16_t number = OrvoWinFontNumber(f.name.c_str(), f.family);
        bool taken = false;
        // The first face to claim a number keeps it. A later face whose checksum or INI number
        // collides is left out, so it cannot be found by name either.
        for (const Entry& e : gTable) taken = taken || e.number == number;
        if (!taken) gTable.push_back({1, std::clamp(f.family, 0, 5), f.name, number});
    }
}

const Entry* FindNumber(uint16_t number) {
    BuildTable();
    for (const Entry& e : gTable)
        if (e.number == number) return &e;
    return nullptr;
}

// Adding c / 2 rounds non-negative products to the nearest: size 10 at 300 dpi gives (3000 + 36) /
// 72 = 42. A zero divisor gives 0.
int MulDiv(int a, int b, int c) { return c ? static_cast<int>((int64_t{a} * b + c / 2) / c) : 0; }

// The request for the current port's font.
host::fonts::FontRequest Request() {
    host::fonts::FontRequest r;
    const uint16_t number = OrvoMapClassicFont(static_cast<uint16_t>(thePort->txFont));
    if (const Entry* e = FindNumber(number)) {
        r.name = e->name;
        r.family = e->family;
    } else {
        // Without a table entry the number itself still tells the family. From 0xE000 up it sits
        // in bits 8 to 10, so 0xE201 gives 2; below that the top three bits hold family + 1, so
        // 0x6000 gives 3 - 1 = 2. Numbers under 8192 yield -1, which the clamp turns into 0.
        r.family = number >= 0xE000 ? (number >> 8) & 7 : (number >> 13) - 1;
        r.family = std::clamp(r.family, 0, 5);
    }
    // A txSize of 0 counts as 12 here and in StyleExtras; the two must agree or the extras would
    // not fit the glyphs.
    int size = thePort->txSize ? thePort->txSize : 12;
    if (gResV) size = MulDiv(size, gResV, 72);
    r.pixelSize = std::max(1, size);
    r.bold = thePort->txFace & kOrvoBold;
    r.italic = thePort->txFace & kOrvoItalic;
    r.underline = thePort->txFace & kOrvoUnderline;
    return r;
}

// The style extras: shadow adds a unit both ways, condense takes one and extend adds one across.
void StyleExtras(int* h, int* v) {
    const int size = thePort->txSize ? thePort->txSize : 12;
    // A sixteenth of the size, rounded, and at least 1: 12 gives 20 / 16 = 1, 24 gives 32 / 16 =
    // 2. Scaling comes afterwards, so at 300 dpi a unit of 1 becomes (300 + 36) / 72 = 4.
    const int u = std::max(1, (size + 8) / 16);
    const uint8_t face = thePort->txFace;
    *h = (face & kOrvoShadow ? u : 0) - (face & kOrvoCondense ? u : 0) + (face & kOrvoExtend ? u : 0);
    *v = face & kOrvoShadow ? u : 0;
    if (gResH) *h = MulDiv(*h, gResH, 72);
    if (gResV) *v = MulDiv(*v, gResV, 72);
}

// The text in code page 1252, carriage returns dropped.
std::vector<uint8_t> Convert(const uint8_t* text, int count) {
    // The result can be shorter than count, so callers pass on its own size.
    std::vector<uint8_t> out;
    for (int i = 0; i < count; i++)
        if (text[i] != '\r') out.push_back(OrvoMacToWinChar(text[i]));
    return out;
}

host::fonts::TextLayout Layout(const std::vector<uint8_t>& text, uint8_t breakChar) {
    host::fonts::TextLayout l;
    int h = 0, v = 0;
    StyleExtras(&h, &v);
    l.charExtra = h;
    l.breaks = static_cast<int>(std::count(text.begin(), text.end(), breakChar));
    // spExtra is 16.16 fixed point. Multiplying by the number of breaks before the shift keeps the
    // fractions: three spaces at 0x8000 give 0x18000 >> 16 = 1, where shifting each alone would
    // give 0. The host receives this total, not an amount per space.
    int64_t extra = int64_t{l.breaks} * thePort->spExtra >> 16;
    if (gResH) extra = extra * gResH / 72;
    l.justifyExtra = l.breaks ? static_cast<int>(std::clamp<int64_t>(extra, -30000, 30000)) : 0;
    return l;
}

int16_t HookCharWidth(int16_t ch) {
    if (!thePort) return 0;
    int h = 0, v = 0;
    StyleExtras(&h, &v);
    const int w = host::fonts::CharWidth(Request(), OrvoMacToWinChar(static_cast<uint8_t>(ch))) + h;
    return static_cast<int16_t>(std::clamp(w, -32768, 32767));
}

int16_t HookTextWidth(const uint8_t* text, int16_t count) {
    if (!thePort || !text || count <= 0) return 0;
    const std::vector<uint8_t> t = Convert(text, count);
    const int w = host::fonts::TextWidth(Request(), t.data(), static_cast<int>(t.size()), Layout(t, ' '));
    return static_cast<int16_t>(std::clamp(w, -32768, 32767));
}

void HookFontInfo(FontInfo* info) {
    host::fonts::FontMetrics m;
    // The port test has to come first, because Request dereferences thePort.
    if (!thePort || !host::fonts::GetMetrics(Request(), &m)) {
        *info = {0, 0, 0, 0};
        return;
    }
    info->ascent = static_cast<int16_t>(m.ascent);
    info->descent = static_cast<int16_t>(m.descent);
    info->widMax = static_cast<int16_t>(m.maxWidth);
    info->leading = static_cast<int16_t>(std::max(0, m.externalLeading - 1));
}

void HookDrawText(const uint8_t* text, int16_t count) { OrvoDrawWinText(text, 0, count); }

// The shadow's colour from the background's: darker when it is light enough, else lighter.
uint8_t ShadowIndex() {
    RGBColor c;
    Index2Color(thePort->bkIndex, &c);
    uint32_t k[3] = {c.red, c.green, c.blue};
    // One channel at 1536 is enough to count as light: white goes to 65535 * 200 / 256 = 51199.
    // Doubling cannot lift black, so a colour still below 1536 in all three channels becomes a
    // flat grey of 1536.
    if (k[0] >= 1536 || k[1] >= 1536 || k[2] >= 1536) {
        for (uint32_t& x : k) x = x * 200 / 256;
    } else {
        for (uint32_t& x : k) x = std::min<uint32_t>(x * 2, 0xFFFF);
        if (k[0] < 1536 && k[1] < 1536 && k[2] < 1536) k[0] = k[1] = k[2] = 1536;
    }
    const RGBColor s = {static_cast<uint16_t>(k[0]), static_cast<uint16_t>(k[1]), static_cast<uint16_t>(k[2])};
    return static_cast<uint8_t>(Color2Index(&s));
}

}  // namespace

uint16_t OrvoMapClassicFont(uint16_t number) {
    // Every replacement is above 8191, so these numbers pass OrvoIsWinFont. Request ignores the
    // low byte: 12 and 21 both end up in family 2.
    switch (number) {
    case 2:
    case 20: return 0xE100;
    case 5: return 0xE480;
    case 6: return 0xE400;
    case 12: return 0xE201;
    case 21: return 0xE200;
    case 22: return 0xE300;
    case 23: return 0xE101;
    default: return number;
    }
}

// The comparison is unsigned, so negative numbers count too: -32768 is 0x8000.
bool OrvoIsWinFont(int16_t number) { return OrvoMapClassicFont(static_cast<uint16_t>(number)) >= 8192; }

uint16_t OrvoWinFontNumber(const char* name, int family) {
    if (!name) return 0;
    const std::string stored = OrvoReadIniString("Fontes", name, "0");
    unsigned short fixed = 0;
    // The "0" default makes a missing entry act like a stored zero: both fall through to the
    // checksum.
    if (std::sscanf(stored.c_str(), "%hx", &fixed) == 1 && fixed) return fixed;
    const std::string n = name;
    uint32_t x = n.size() & 0x7F;
    uint32_t y = ~static_cast<uint32_t>(stored.size()) & 0x3F;
    // Digits count 1 to 10 and letters 11 to 36 in either case; other characters are skipped. x is
    // rotated left within 7 bits and XORed, y rotated right within 6 bits and added to, its carry
    // folded back in.
    for (unsigned char c : n) {
        uint32_t v;
        if (c >= '0' && c <= '9') v = c - 47u;
        else if ((c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z')) v = (c & 0xDFu) - 54u;
        else continue;
        x = v ^ (((x << 1) | (x >> 6)) & 0x7F);
        y = v + (((y >> 1) | ((y & 1) << 5)) & 0x3F);
        while (y > 63) y = (y + (y >> 6)) & 63;
    }
    // Only classes 0-5 exist; 6 and above would land in the classic or bitmap ranges.
    const uint32_t cls = family >= 0 && family <= 5 ? static_cast<uint32_t>(family) : 0;
    // y fills bits 0 to 5, x bits 6 to 12 and class + 1 the top three, so results stay within
    // 0x2000 to 0xDFFF. "A" in family 0 without an INI entry ends with x = 9 and y = 42: 8192 +
    // 576 + 42 = 0x226A.
    return static_cast<uint16_t>(y | (x << 6) | ((cls + 1) << 13));
}

void OrvoRebuildWinFontTable() {
    // The next lookup asks the host for its faces again.
    gTableBuilt = false;
    gTable.clear();
}

int32_t OrvoCountWinFonts() {
    BuildTable();
    return static_cast<int32_t>(gTable.size());
}

bool OrvoGetWinFontEntry(int32_t index, std::string* name, int* family, uint16_t* number) {
    BuildTable();
    if (index < 0 || index >= static_cast<int32_t>(gTable.size())) return false;
    const Entry& e = gTable[static_cast<size_t>(index)];
    if (name) *name = e.name;
    if (family) *family = e.family;
    if (number) *number = e.number;
    return true;
}

void OrvoGetWinFontName(int16_t number, std::string* name) {
    const Entry* e = FindNumber(OrvoMapClassicFont(static_cast<uint16_t>(number)));
    *name = e ? e->name : std::string();
}

void OrvoGetWinFNum(const char* name, int16_t* number) {
    *number = 0;
    if (!name) return;
    BuildTable();
    // Folds ASCII letters only; accented letters must match exactly.
    auto lower = [](std::string s) {
        for (char& c : s)
            if (c >= 'A' && c <= 'Z') c = static_cast<char>(c + 32);
        return s;
    };
    const std::string want = lower(name);
    for (const Entry& e : gTable)
        if (lower(e.name) == want) {
            *number = static_cast<int16_t>(e.number);
            return;
        }
}

int16_t OrvoGetFontMode(int16_t number) {
    if (number >= 0 && number < 256 && gFontModes[number]) return gFontModes[number];
    return static_cast<int16_t>(OrvoReadIniInt("Impression", "ModeFonteSysteme", 1));
}

void OrvoSetFontMode(int16_t number, int16_t mode) {
    // Kept in one byte; storing 0 puts the number back on the INI default.
    if (number >= 0 && number < 256) gFontModes[number] = static_cast<uint8_t>(mode);
}

void OrvoSetTextResolution(int16_t h, int16_t v) {
    gResH = std::max<int16_t>(h, 0);
    gResV = std::max<int16_t>(v, 0);
}

uint8_t OrvoMacToWinChar(uint8_t ch) { return ch < 128 ? ch : kMacToWin[ch - 128]; }

uint8_t OrvoWinToMacChar(uint8_t ch) {
    if (ch < 128) return ch;
    for (int i = 0; i < 128; i++)
        if (kMacToWin[i] == ch) return static_cast<uint8_t>(128 + i);
    return ch;
}

void OrvoDrawWinText(const void* text, int16_t offset, int16_t count) {
    if (!thePort || !text || count <= 0 || offset < 0) return;
    const std::vector<uint8_t> t = Convert(static_cast<const uint8_t*>(text) + offset, count);
    const host::fonts::FontRequest font = Request();
    host::fonts::FontMetrics m;
    // Without metrics the pen stays where it was.
    if (!host::fonts::GetMetrics(font, &m)) return;
    const host::fonts::TextLayout layout = Layout(t, m.breakChar);
    const int textWidth = host::fonts::TextWidth(font, t.data(), static_cast<int>(t.size()), layout);
    const int height = m.ascent + m.descent;
    const uint8_t face = thePort->txFace;
    const int slant = (face & kOrvoItalic ? height / 4 : 0) + (face & kOrvoCondense ? height / 16 : 0);
    int sh = 0, sv = 0;
    StyleExtras(&sh, &sv);
    // sh also counts condense and extend, hence the second test of the shadow bit. Shadow with
    // condense cancels to 0 across, leaving a shadow that is only lowered.
    const int shadowH = face & kOrvoShadow ? std::max(sh, 0) : 0, shadowV = face & kOrvoShadow ? sv : 0;
    const int width = textWidth + slant + shadowH, fullHeight = height + shadowV;
    // Copied before anything is drawn, so the advance at the end starts from the original
    // position.
    const Point pen = thePort->pnLoc;
    // A device gets the text itself, so no pixel buffers are built for it. A hidden pen (pnVis
    // below 0) silences both paths.
    if (gTextDevice) {
        if (thePort->pnVis >= 0)
            gTextDevice->drawText(gTextDevice->context, font, t.data(), static_cast<int>(t.size()), layout, pen.h, pen.v);
    } else if (thePort->pnVis >= 0 && width >= 1 && fullHeight >= 1 && OrvoImageBytes(width, fullHeight)) {
        const size_t bytes = static_cast<size_t>(width) * static_cast<size_t>(fullHeight);
        std::vector<uint8_t> ink(bytes, 0), image(bytes, kOrvoGlyphClear);
        if (face & kOrvoShadow) {
            std::vector<uint8_t> shadow(bytes, 0);
            // Drawn one shadow-unit down and across, under the text.
            host::fonts::DrawText(font, t.data(), static_cast<int>(t.size()), layout, shadowH, shadow.data(), width,
                                  fullHeight);
            const uint8_t s = ShadowIndex();
            // The host shifts the shadow across only; the drop is made here by reading shadowV
            // rows higher. With shadowV = 2, row 5 takes row 3, and rows 0 and 1 get no shadow.
            for (int y = fullHeight - 1; y >= shadowV; y--)
                for (int x = 0; x < width; x++)
                    if (shadow[static_cast<size_t>((y - shadowV) * width + x)]) image[static_cast<size_t>(y * width + x)] = s;
        }
        host::fonts::DrawText(font, t.data(), static_cast<int>(t.size()), layout, 0, ink.data(), width, fullHeight);
        const auto fg = static_cast<uint8_t>(thePort->fgIndex);
        // Runs after the shadow so that the text covers it.
        for (size_t i = 0; i < bytes; i++)
            if (ink[i]) image[i] = fg;
        OrvoDrawPixelBuffer(image.data(), static_cast<int16_t>(width), static_cast<int16_t>(fullHeight), kOrvoGlyphClear,
                            pen.h, static_cast<int16_t>(pen.v - m.ascent));
    }
    // The slant does not advance the pen; nothing drawn, it advances all the same.
    thePort->pnLoc.h = static_cast<int16_t>(pen.h + textWidth);
}

namespace {

bool HostFontNumber(const char* name, int16_t* number) {
    OrvoGetWinFNum(name, number);
    // Numbers from 0x8000 up arrive negative, so the test is for non-zero, not for positive.
    return *number != 0;
}

bool HostFontName(int16_t number, char* name) {
    if (!OrvoIsWinFont(number)) return false;
    std::string face;
    OrvoGetWinFontName(number, &face);
    if (face.empty()) return false;
    // GetFontName's buffer holds 256 bytes.
    const size_t length = std::min<size_t>(face.size(), 255);
    std::memcpy(name, face.data(), length);
    name[length] = 0;
    return true;
}

}  // namespace
void OrvoSetTextDevice(const OrvoTextDevice* device) { gTextDevice = device; }

void OrvoInstallWinFonts() {
    OrvoWinFontHooks hooks = {};
    hooks.isWinFont = OrvoIsWinFont;
    hooks.charWidth = HookCharWidth;
    hooks.textWidth = HookTextWidth;
    hooks.fontInfo = HookFontInfo;
    hooks.drawText = HookDrawText;
    OrvoSetWinFontHooks(hooks);
    // GetFNum and GetFontName know the system faces too.
    OrvoResourceHooks resources = OrvoGetResourceHooks();
    // Only these two members change in the set just read; writing it back whole keeps the other
    // resource hooks installed.
    resources.hostFontNumber = HostFontNumber;
    resources.hostFontName = HostFontName;
    OrvoSetResourceHooks(resources);
}
