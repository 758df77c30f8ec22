/*
 * Fills one 256-entry palette and finds the entry for an RGB colour by arithmetic instead of a
 * search. OrvoBuildPalette sets the entries first, then derives the 16-bit screen table from them
 * and fills the classic and invert tables. Lookups go through Color2Index, which reads an inverse
 * table that MakeITable fills from OrvoNearestIndex on first use. The port's colour setters store
 * the index found and pass the caller's exact RGB to the recorder. The tables are shared state of
 * the module.
 */
#include "toolbox/quickdraw/Colour.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "toolbox/memory/Memory.h"
#include "toolbox/quickdraw/GrafPort.h"
#include "toolbox/quickdraw/Recorder.h"
#include "toolbox/quickdraw/Screen.h"
#include "toolbox/system/Ini.h"

namespace {

// No system palette exists to read them from, so the twenty fixed colours are the usual VGA ones.
constexpr uint8_t kSystemLow[10][3] = {
    {0, 0, 0},     {128, 0, 0},   {0, 128, 0},     {128, 128, 0},   {0, 0, 128},
    {128, 0, 128}, {0, 128, 128}, {192, 192, 192}, {192, 220, 192}, {166, 202, 240},
};
constexpr uint8_t kSystemHigh[10][3] = {
    {255, 251, 240}, {160, 160, 164}, {128, 128, 128}, {255, 0, 0},   {0, 255, 0},
    {255, 255, 0},   {0, 0, 255},     {255, 0, 255},   {0, 255, 255}, {255, 255, 255},
};

// The 13 standard colours by classic constant >> 5; 3, 5 and 7 are the greys the classic set lacks.
constexpr RGBColor kStandardColours[13] = {
    {0xFFFF, 0xFFFF, 0xFFFF}, {0x0000, 0x0000, 0x0000}, {0xFFFF, 0xFFFF, 0x0000}, {0x4000, 0x4000, 0x4000},
    {0xFFFF, 0x0000, 0xFFFF}, {0x8000, 0x8000, 0x8000}, {0xFFFF, 0x0000, 0x0000}, {0xC000, 0xC000, 0xC000},
    {0x0000, 0xFFFF, 0xFFFF}, {0xFFFF, 0xFFFF, 0xFFFF}, {0x0000, 0xFFFF, 0x0000}, {0xFFFF, 0xFFFF, 0xFFFF},
    {0x0000, 0x0000, 0xFFFF},
};

// The seed is the same after every rebuild, so an existing inverse table stays in use. That works
// because its cells come from OrvoNearestIndex's arithmetic, not from the palette's entries.
constexpr int32_t kScreenSeed = 4;

OrvoPaletteEntry gPalette[256];
bool gHiliteFlag = false;
bool gPaletteMade = false;
uint8_t gInvert[256];
int16_t gClassicIndex[13];
CTabHandle gScreenTable = nullptr;
ITabHandle gInverse = nullptr;
uint8_t gColourMap[256];

void SetEntry(int i, uint8_t r, uint8_t g, uint8_t b, uint8_t flags) { gPalette[i] = {r, g, b, flags}; }

// A rebuild reuses the handle, so a CTabHandle given out earlier still names the live table.
// ctSize is the full count, 256, and OrvoMapColorTable relies on that.
void BuildScreenTable() {
    Size size = kColorTableHeader + 256 * static_cast<Size>(sizeof(ColorSpec));
    if (!gScreenTable) gScreenTable = reinterpret_cast<CTabHandle>(NewHandle(size));
    else SetHandleSize(reinterpret_cast<Handle>(gScreenTable), size);
    if (!gScreenTable || MemError() != noErr) return;
    ColorTable* t = *gScreenTable;
    t->ctSeed = kScreenSeed;
    t->ctFlags = 0;
    t->ctSize = 256;
    for (int i = 0; i < 256; ++i) {
        t->ctTable[i].value = static_cast<int16_t>(i);
        t->ctTable[i].rgb = {OrvoComponentTo16(gPalette[i].red), OrvoComponentTo16(gPalette[i].green),
                             OrvoComponentTo16(gPalette[i].blue)};
    }
}

// 237 is 11 + 226 and 472 is 227 + 245, so cube and greys are mirrored and inverting twice
// restores them: 11 gives 226, then 11. System colours other than 0 do not come back: 5 gives 10,
// then 0.
void BuildInvertTable() {
    for (int i = 0; i < 256; ++i) {
        if (i == kInversionIndex) gInvert[i] = 0;
        else if (i < kCubeFirst || i >= 246) gInvert[i] = kInversionIndex;
        else if (i < kGreyFirst) gInvert[i] = static_cast<uint8_t>(237 - i);
        else gInvert[i] = static_cast<uint8_t>(472 - i);
    }
}

int32_t ScreenSeed() { return gScreenTable ? (*gScreenTable)->ctSeed : kScreenSeed; }

}  // namespace

// The two conversions undo each other for k from 22 to 254: 100 gives 80 * 278 = 22240, and 22240
// / 278 + 20 is 100.
uint16_t OrvoComponentTo16(uint8_t k) { return static_cast<uint16_t>((k > 20 ? k - 20 : k) * 278); }

uint8_t OrvoComponentTo8(uint16_t v) {
    int r = v > 278 ? v / 278 + 20 : 1;
    return static_cast<uint8_t>(r >= 255 ? 254 : r);
}

void OrvoParseInvertColour(const char* text, uint8_t rgb[3]) {
    long parts[3] = {0, 0, 0};
    const char* p = text ? text : "";
    for (long& part : parts) {
        char* end = nullptr;
        // Parsing stops at the first field strtol cannot read: "10,20,30" gives 10, 0, 0 because
        // of the comma, while "300 -5 12" gives 255, 0, 12.
        long v = std::strtol(p, &end, 10);
        if (end == p) break;
        part = v;
        p = end;
    }
    for (int i = 0; i < 3; ++i) rgb[i] = static_cast<uint8_t>(std::clamp(parts[i], 0L, 255L));
}

void OrvoCreePaletteWindows() {
    std::string text = OrvoReadIniString("Couleurs", "CouleurInvert", "0 0 0");
    uint8_t rgb[3];
    OrvoParseInvertColour(text.c_str(), rgb);
    OrvoBuildPalette(rgb);
}

void OrvoBuildPalette(const uint8_t invertRgb[3]) {
    for (int i = 0; i < 10; ++i) {
        SetEntry(i, kSystemLow[i][0], kSystemLow[i][1], kSystemLow[i][2], 0);
        SetEntry(246 + i, kSystemHigh[i][0], kSystemHigh[i][1], kSystemHigh[i][2], 0);
    }
    // A colour near white or near black in all three components counts as not configured, and
    // index 10 becomes 1, 1, 1. The INI default 0 0 0 therefore leaves the flag off, but 0 0 200
    // sets it.
    bool allHigh = invertRgb[0] > 250 && invertRgb[1] > 250 && invertRgb[2] > 250;
    bool allLow = invertRgb[0] < 20 && invertRgb[1] < 20 && invertRgb[2] < 20;
    gHiliteFlag = !(allHigh || allLow);
    uint8_t inv[3];
    for (int c = 0; c < 3; ++c) inv[c] = OrvoComponentTo8(OrvoComponentTo16(gHiliteFlag ? invertRgb[c] : 1));
    SetEntry(kInversionIndex, inv[0], inv[1], inv[2], kOrvoPaletteReserved);
    uint8_t level[6];
    // The six levels come out as 1, 67, 114, 161, 208 and 254.
    for (int n = 0; n < 6; ++n) level[n] = OrvoComponentTo8(static_cast<uint16_t>(n * 51 * 257));
    for (int r = 0; r < 6; ++r)
        for (int g = 0; g < 6; ++g)
            for (int b = 0; b < 6; ++b)
                SetEntry(kCubeFirst + 36 * r + 6 * g + b, level[r], level[g], level[b], kOrvoPaletteNoCollapse);
    int i = kGreyFirst;
    // The 23 steps less the four skipped fill 227 to 245 exactly. OrvoNearestIndex computes the
    // same numbering, so the two must change together.
    for (int n = 1; n <= 23; ++n) {
        if (n % 5 == 0) continue;  // multiples of 5 are greys of the cube
        uint8_t k = OrvoComponentTo8(static_cast<uint16_t>(n * 26214 / 10));
        SetEntry(i++, k, k, k, kOrvoPaletteNoCollapse);
    }
    BuildScreenTable();
    for (int e = 0; e < 13; ++e) gClassicIndex[e] = static_cast<int16_t>(Color2Index(&kStandardColours[e]));
    BuildInvertTable();
    gPaletteMade = true;
}

void OrvoSelectPalette() {
    if (gPaletteMade) OrvoSetWinGColors();
}

// Only the flag is cleared; the tables stay, so colour lookups still answer.
void OrvoDeletePalette() { gPaletteMade = false; }
bool OrvoPaletteExists() { return gPaletteMade; }

const OrvoPaletteEntry* OrvoPaletteEntries() { return gPalette; }
bool OrvoHiliteFlag() { return gHiliteFlag; }
const uint8_t* OrvoInvertTable() { return gInvert; }
CTabHandle OrvoScreenColorTable() { return gScreenTable; }

bool OrvoClassicColourIndex(int32_t colour, int32_t* index) {
    // The low five bits do not matter: 205 >> 5 is 6, red. 416 >> 5 is 13 and is refused, with
    // *index untouched.
    if (colour < 0 || (colour >> 5) > 12) return false;
    *index = gClassicIndex[colour >> 5];
    return true;
}

uint8_t OrvoNearestIndex(uint16_t red, uint16_t green, uint16_t blue) {
    int lr = (red + 6400) / 13056;
    int lg = (green + 6400) / 13056;
    int lb = (blue + 6400) / 13056;
    if (lr != lg || lg != lb) return static_cast<uint8_t>(kCubeFirst + 36 * lr + 6 * lg + lb);
    // Equal levels are refined on a grey scale of 26 steps. Multiples of 5 are the cube's own
    // greys, 43 = 36 + 6 + 1 entries apart; the others are numbered without gaps, so step 6 gives
    // 0 + 4 + 227 = 231. Step 24 has no entry and is raised to 25, index 226.
    int gv = ((red + green + blue) / 768) * 100 / 981;
    if (gv > 23) gv = 25;
    if (gv % 5 == 0) return static_cast<uint8_t>(gv / 5 * 43 + kCubeFirst);
    return static_cast<uint8_t>((gv - 1) % 5 + (gv - 1) / 5 * 4 + kGreyFirst);
}

void MakeITable(CTabHandle table, ITabHandle inverse, int16_t resolution) {
    if (resolution < 3 || resolution > 5) resolution = 5;
    if (!table) table = gScreenTable;
    bool global = !inverse;
    Size size = (Size{1} << (3 * resolution)) + 8;
    if (global) {
        if (!gInverse) gInverse = reinterpret_cast<ITabHandle>(NewHandle(size));
        else SetHandleSize(reinterpret_cast<Handle>(gInverse), size);
        if (!gInverse || MemError() != noErr) return;
        inverse = gInverse;
    } else {
        SetHandleSize(reinterpret_cast<Handle>(inverse), size);
        if (MemError() != noErr) return;
    }
    // Dereferenced only after the resize, which may move the block.
    ITab* t = *inverse;
    t->iTabSeed = table ? (*table)->ctSeed : kScreenSeed;
    t->iTabRes = resolution;
    int cells = 1 << resolution;
    int shift = 15 - resolution;
    uint8_t* out = t->iTTable;
    // Each cell holds the index for its centre: at resolution 5 a cell is 2048 wide, so cell 0 is
    // computed at 1024.
    for (int j = 0; j < cells; ++j)
        for (int k = 0; k < cells; ++k)
            for (int l = 0; l < cells; ++l)
                *out++ = OrvoNearestIndex(static_cast<uint16_t>((2 * j + 1) << shift),
                                          static_cast<uint16_t>((2 * k + 1) << shift),
                                          static_cast<uint16_t>((2 * l + 1) << shift));
}

// Without memory for the inverse table the index is computed directly. Pure red falls in cell 31
// << 10 = 31744, which holds 11 + 36 * 5 = 191. Black gives 11 and white 226, not the system
// entries 0 and 255.
int32_t Color2Index(const RGBColor* rgb) {
    if (!gInverse || (*gInverse)->iTabSeed != ScreenSeed()) MakeITable(nullptr, nullptr, 0);
    if (!gInverse) return OrvoNearestIndex(rgb->red, rgb->green, rgb->blue);
    const ITab* t = *gInverse;
    int res = t->iTabRes;
    int shift = 16 - res;
    int cell = ((rgb->red >> shift) << (2 * res)) + ((rgb->green >> shift) << res) + (rgb->blue >> shift);
    return t->iTTable[cell];
}

void Index2Color(int32_t index, RGBColor* rgb) {
    if (index < 0 || index > 255 || !gScreenTable) {
        *rgb = {0, 0, 0};
        return;
    }
    *rgb = (*gScreenTable)->ctTable[index].rgb;
}

void GetForeColor(RGBColor* rgb) { Index2Color(thePort ? thePort->fgIndex : 0, rgb); }
void GetBackColor(RGBColor* rgb) { Index2Color(thePort ? thePort->bkIndex : 0, rgb); }

namespace {
void RecordRGB(uint16_t opcode, const RGBColor* rgb) {
    if (!OrvoIsRecording()) return;
    uint8_t bytes[6];
    const uint16_t parts[3] = {rgb->red, rgb->green, rgb->blue};
    for (int i = 0; i < 3; ++i) {
        // Low byte first: 0x1234 is recorded as 34 12.
        bytes[2 * i] = static_cast<uint8_t>(parts[i]);
        bytes[2 * i + 1] = static_cast<uint8_t>(parts[i] >> 8);
    }
    OrvoRecordOpcode(opcode, bytes, sizeof bytes);
}
}  // namespace

void RGBForeColor(const RGBColor* rgb) {
    if (!thePort) return;
    thePort->fgIndex = Color2Index(rgb);
    RecordRGB(kPicRGBFgCol, rgb);
}

void RGBBackColor(const RGBColor* rgb) {
    if (!thePort) return;
    thePort->bkIndex = Color2Index(rgb);
    RecordRGB(kPicRGBBkCol, rgb);
}

const uint8_t* OrvoMapColorTable(CTabHandle table) {
    if (!table || !*table) {
        std::memset(gColourMap, 0, sizeof gColourMap);
        gColourMap[0] = static_cast<uint8_t>(gScreenTable ? (*gScreenTable)->ctSize - 1 : 255);
        gColourMap[1] = 0;
        return gColourMap;
    }
    RGBColor blackRGB = {0, 0, 0};
    // Slots the table does not name keep the index of black. This lookup also makes the inverse
    // table, if needed, before t is taken from its handle.
    std::memset(gColourMap, Color2Index(&blackRGB), sizeof gColourMap);
    Size size = GetHandleSize(reinterpret_cast<Handle>(table));
    if (size < kColorTableHeader) return gColourMap;
    const ColorTable* t = *table;
    // ctSize is the count of the screen table and the count minus one of a picture's table; reading
    // up to it inclusive serves both, within what the handle really holds.
    int32_t wanted = std::min<int32_t>(t->ctSize, 255) + 1;
    int32_t held = (size - kColorTableHeader) / static_cast<Size>(sizeof(ColorSpec));
    int32_t count = std::min(wanted, held);
    bool device = (static_cast<uint16_t>(t->ctFlags) & 0x8000) != 0;
    for (int32_t j = 0; j < count; ++j) {
        uint16_t value = static_cast<uint16_t>(t->ctTable[j].value);
        // A device table is indexed by position, its value fields ignored. Values over 255 fall
        // back to the position too, which stays below 256 because count does. When two entries
        // name one slot, the later wins.
        int32_t slot = (device || value > 255) ? j : value;
        gColourMap[slot] = static_cast<uint8_t>(Color2Index(&t->ctTable[j].rgb));
    }
    return gColourMap;
}
