/*
 * Builds a four-bar piece in memory from constant note tables and saves it as a score file.
 * BuildModelScore allocates a document, gives it one part with three staves and runs the layout
 * calls last, so the caller gets either a complete document to dispose of or null. WriteModelScore
 * wraps this with entering the folder, opening, writing and closing the file, and it frees the
 * document whether or not the write succeeded.
 */
#include "tools/modelgen/ModelScore.h"

#include <cstdio>
#include <cstring>
#include <vector>

#include "briioelt.h"
#include "bripobj.h"
#include "bripobjEvents.h"
#include "measures.h"
#include "sclesol.h"
#include "score.h"
#include "scorefile.h"
#include "toolbox/files/Files.h"
#include "toolbox/memory/Memory.h"

namespace modelgen {
namespace {

// Durations count 96 units to a quarter note, so 4 x 96 = 384 fills a 4/4 bar and matches
// measureLength below.
constexpr uint16_t kWhole = 384;
constexpr uint16_t kHalf = 192;
constexpr uint16_t kQuarter = 96;
constexpr uint16_t kEighth = 48;
constexpr uint16_t kDrumHit = 6;  // a drum staff's hits are short, the rest of the beat a rest
constexpr int16_t kKeyOneSharp = 1;

struct Note {
    int16_t pitch;  // kRestPitch for a rest
    uint16_t duration;
    bool chordWithNext = false;
};

NoteEvent Event(const Note& n) {
    NoteEvent ev;
    InitNoteEvent(&ev, n.pitch, n.duration);
    if (n.chordWithNext) ev.flags |= kEventChordLink;
    return ev;
}

bool SetEvents(PorteeHandle staff, const std::vector<Note>& notes) {
    Handle h = (**staff).events;
    if (!h) {
        h = NewHandle(0);
        if (!h) return false;
        (**staff).events = h;
    }
    // The block gets a rounded-up capacity, while eventCount holds the number of notes really
    // filled. SetHandleSize returns nothing, so its failure has to be read from MemError straight
    // after.
    SetHandleSize(h, static_cast<Size>(RoundUpToHundred(static_cast<int32_t>(notes.size())) * sizeof(NoteEvent)));
    if (MemError() != noErr) return false;
    for (size_t i = 0; i < notes.size(); i++) {
        const NoteEvent ev = Event(notes[i]);
        // The handle is dereferenced again on each pass, since a relocatable block may move when
        // memory is allocated.
        std::memcpy(*h + i * sizeof(NoteEvent), &ev, sizeof ev);
    }
    (**staff).eventCount = static_cast<int16_t>(notes.size());
    return true;
}

PorteeHandle AddStaff(PartHandle part, int16_t kind, const char* name, const std::vector<Note>& notes) {
    PorteeHandle staff = NewPorteeOfKind(part, kind);
    if (!staff) return nullptr;
    std::snprintf((**staff).name, sizeof (**staff).name, "%s", name);
    return SetEvents(staff, notes) ? staff : nullptr;
}

// Four bars in G major: a rising line, a rest, a chord and a closing note over a walking bass.
const std::vector<Note> kMelody = {
    {67, kQuarter}, {69, kQuarter}, {71, kQuarter}, {72, kQuarter},
    {74, kHalf},    {kRestPitch, kQuarter}, {71, kEighth}, {72, kEighth},
    {67, kHalf, true}, {71, kHalf, true}, {74, kHalf}, {72, kQuarter}, {69, kQuarter},
    {67, kWhole},
};
// Six halves and a whole make 6 x 192 + 384 = 1536 units, the same four bars of 384 as the melody,
// whose three linked chord notes count as one half.
const std::vector<Note> kBass = {
    {43, kHalf}, {50, kHalf}, {48, kHalf}, {50, kHalf}, {43, kHalf}, {45, kHalf}, {43, kWhole},
};

// Each beat is a hit of 6 units and a rest of 90, together one quarter, so four bars give 32
// events.
std::vector<Note> DrumBars(int bars) {
    std::vector<Note> hits;
    for (int bar = 0; bar < bars; bar++) {
        for (int beat = 0; beat < 4; beat++) {
            hits.push_back({0, kDrumHit});
            hits.push_back({kRestPitch, static_cast<uint16_t>(kQuarter - kDrumHit)});
        }
    }
    return hits;
}

}  // namespace

Document* BuildModelScore() {
    Document* doc = AllocDocument();
    if (!doc) return nullptr;
    doc->dialogId = 1003;
    doc->fileKind = 1;
    doc->rulerShown = 1;
    std::snprintf(doc->title, sizeof doc->title, "Brivane");
    PartHandle part = NewPart(doc);
    if (!part) {
        DisposeModelScore(doc);
        return nullptr;
    }
    SelectPart(doc, 0);
    SetPartKey(part, kKeyOneSharp);
    (**part).tempo = 100;
    (**part).numerator = 4;
    (**part).denominator = 4;
    (**part).measureLength = kWhole;
    if (!AddStaff(part, kPorteeTreble, "Chant", kMelody) || !AddStaff(part, kPorteeBass, "Basse", kBass) ||
        !AddStaff(part, kPorteeDrum, "Batterie", DrumBars(4))) {
        DisposeModelScore(doc);
        return nullptr;
    }
    ComputeLeftMargin(part);
    ComputeMeasurePositions(part);
    return doc;
}

// Works on a half-built document too, which BuildModelScore relies on when a step fails. The loop
// ends because RemovePart lowers partCount; taking the last part first avoids shifting the others.
void DisposeModelScore(Document* doc) {
    if (!doc) return;
    while (doc->partCount > 0) RemovePart(doc, doc->parts[doc->partCount - 1]);
    DisposePtr(reinterpret_cast<Ptr>(doc));
}

bool WriteModelScore(const std::string& folder, const char* name, std::string* error) {
    if (!OrvoEnterFolder(folder.c_str())) {
        *error = "cannot enter " + folder;
        return false;
    }
    Document* doc = BuildModelScore();
    if (!doc) {
        *error = "out of memory";
        return false;
    }
    // Nothing is written unless the file opened, but the close runs in every case and its result
    // counts, since buffered data may fail to reach the disk until then.
    const bool written = OpenDataFile(name, "wb") && WriteScoreFile(doc, false);
    const bool closed = CloseDataFile();
    DisposeModelScore(doc);
    if (!written || !closed) *error = std::string("cannot write ") + name;
    return written && closed;
}

}  // namespace modelgen
