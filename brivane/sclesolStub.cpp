// Stands in for the staff kinds until they are built: the shared geometry, clef installers that
// set the kind's shape with callbacks that draw nothing, and a key header whose two glyphs are
// taken as half the font size wide until the music font can be measured.
#include <algorithm>

#include "bripobj.h"
#include "score.h"
#include "sclesol.h"
#include "sselgaff.h"
#include "toolbox/memory/Memory.h"

namespace {

// A handle too small for a whole Tablature counts as having none, so the height is 0 and nothing
// past the block is read.
int16_t TablatureHeight(const Portee& s) {
    if (!s.tablature || GetHandleSize(s.tablature) < static_cast<Size>(sizeof(Tablature))) return 0;
    return reinterpret_cast<const Tablature*>(*s.tablature)->height;
}

// The general installer runs first and the fields are set after it, so that its values do not
// replace the clef's own.
void InstallClefKind(PorteeHandle staff, int16_t kind, int16_t basePitch) {
    InstallEmptyPorteeKind(staff);
    Portee& s = **staff;
    s.kind = kind;
    s.basePitch = basePitch;
    s.pitched = 1;
    s.headerIcons = 3;
}

}  // namespace

int16_t GetPorteeBaseHeight(PorteeHandle staff) {
    const Portee& s = **staff;
    int32_t g = s.lineGap;
    switch (s.kind) {
        case kPorteeDrum: return static_cast<int16_t>(2 + 2 * g);
        case kPorteeText: return static_cast<int16_t>(24 * g);
        case kPorteeTempo: return static_cast<int16_t>(12 * g);
        default: return static_cast<int16_t>(15 * g + TablatureHeight(s));
    }
}

int16_t GetPorteeMinHeight(PorteeHandle staff) {
    int16_t base = GetPorteeBaseHeight(staff);
    switch ((**staff).kind) {
        case kPorteeDrum: return base;
        case kPorteeText:
        case kPorteeTempo: return 32;
        // With a lineGap of 8 and no tablature the base is 120, which makes the minimum 94.
        default: return static_cast<int16_t>(base - 26);
    }
}

int16_t GetPorteeExtraHeight(PorteeHandle staff) {
    // The result can be negative: a staff at its minimum of 94 with a base of 120 gives -26.
    return static_cast<int16_t>(std::max((**staff).height, GetPorteeMinHeight(staff)) - GetPorteeBaseHeight(staff));
}

void SetPorteeHeight(PorteeHandle staff, int16_t extra) {
    int16_t base = GetPorteeBaseHeight(staff);
    Portee& s = **staff;
    int32_t g = s.lineGap;
    s.height = static_cast<int16_t>(base + extra);
    int32_t bottom;
    switch (s.kind) {
        case kPorteeDrum: bottom = 2 * g; break;
        case kPorteeText:
        case kPorteeTempo: bottom = 0; break;
        default: bottom = 10 * g - 11; break;
    }
    // Half of the added height goes above the lines. For a lineGap of 8 and an extra of 20, bottom
    // goes from 69 to 79; a negative extra leaves it at 69.
    if (s.height >= base) bottom += (s.height - base) / 2;
    s.bottomLine = static_cast<int16_t>(bottom);
}

int16_t GetKeyHeaderWidth(PorteeHandle staff, int16_t key) {
    // Keys above 7 start counting again from 1, so 10 has 3 accidentals; negative keys have none.
    // With a fontSize of 24, key 10 gives 18 + 24 = 42.
    int32_t accidentals = key <= 7 ? std::max<int32_t>(key, 0) : key - 7;
    return static_cast<int16_t>(accidentals * 6 + 2 * ((**staff).fontSize / 2));
}

void InstallTrebleKind(PorteeHandle staff) { InstallClefKind(staff, kPorteeTreble, 64); }
void InstallBassKind(PorteeHandle staff) { InstallClefKind(staff, kPorteeBass, 43); }
void InstallAltoKind(PorteeHandle staff) { InstallClefKind(staff, kPorteeAlto, 53); }
void InstallTenorKind(PorteeHandle staff) { InstallClefKind(staff, kPorteeTenor, 50); }
