// The song reader and the pattern choice. A song is expanded (zero runs up to 9499 bytes) into
// memory; its fields are read through Byte, which answers 0 outside the data, and the lead line's
// records are taken only while whole records remain.
#include <algorithm>
#include <cctype>
#include <cstdio>
#include <cstring>
#include <string>

#include "accomp.h"
#include "bridial.h"
#include "briiobiab.h"
#include "briioelt.h"
#include "bripobj.h"
#include "bripobjEvents.h"
#include "briconv.h"
#include "brigrill.h"
#include "logwindow.h"
#include "measures.h"
#include "quantize.h"
#include "readers.h"
#include "sclesol.h"
#include "score.h"
#include "services.h"
#include "sgenryth.h"
#include "sinstrum.h"
#include "toolbox/files/Files.h"
#include "toolbox/memory/Memory.h"
#include "toolbox/quickdraw/Geometry.h"
#include "toolbox/standardfile/StandardFile.h"

namespace {

// Larger than any style or song with its lead line.
constexpr int32_t kMaxFileSize = 4 * 1024 * 1024;
constexpr int32_t kMaxSongSize = 1024 * 1024;
// Caps the notes merged by LoadChorus; records it skips do not count towards the cap.
constexpr int32_t kMaxChorusNotes = 20000;
constexpr int16_t kDefaultStyles = 1030;  // 'STR#': the default style by the extension's last character
constexpr int16_t kChooseStyleText = 288;  // "Choose a %s file (*.%s)"

// These four tables run in parallel, indexed by root 0 to 16. Entries 0 to 11 climb by semitone
// with flat spellings; 12 to 16 respell entries 1, 3, 6, 8 and 10 as sharps, so entry 12 has the
// same semitone as entry 1.
constexpr int16_t kRootLetters[17] = {0, 1, 1, 2, 2, 3, 4, 4, 5, 5, 6, 6, 0, 1, 3, 4, 5};
constexpr const char* kRootSigns[17] = {"", "b", "", "b", "", "", "b", "", "b", "", "b", "", "#", "#", "#", "#", "#"};
// Takes a respelled root back to its pitch, so that BiabChordName can count a bass interval from
// it.
constexpr int16_t kRootSemitones[17] = {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 1, 3, 6, 8, 10};
constexpr int16_t kRootKeys[17] = {0, 12, 2, 10, 4, 8, 13, 1, 11, 3, 9, 5, 7, 10, 6, 11, 9};

struct ChordType {
    uint8_t type;
    const char* text;
};
// BiabChordName walks the whole table and appends every match, so a type must stay listed once. A
// type absent from it leaves the bare root name.
constexpr ChordType kChordTypes[] = {
    {2, "MAJ"}, {3, "b5"}, {4, "aug"}, {5, "6"}, {6, "MAJ7"}, {7, "MAJ9"}, {8, "MAJ9#11"}, {9, "MAJ13#11"},
    {10, "MAJ13"}, {11, "MAJ9(no 3)"}, {12, "+"}, {13, "MAJ7#5"}, {14, "69"}, {15, "2"}, {16, "m"}, {17, "maug"},
    {18, "mMAJ7"}, {19, "m7"}, {20, "m9"}, {21, "m11"}, {22, "m13"}, {23, "m6"}, {24, "m#5"}, {25, "m7#5"},
    {32, "m7b5"}, {33, "dim"}, {40, "5"}, {56, "7+"}, {57, "9+"}, {58, "13+"}, {64, "7"}, {65, "13"},
    {66, "7b13"}, {67, "7#11"}, {68, "13#11"}, {69, "7#11b13"}, {70, "9"}, {72, "9b13"}, {73, "9#11"},
    {74, "13#11"}, {75, "9#11b13"}, {76, "7b9"}, {77, "13b9"}, {78, "7b913"}, {79, "7b9#11"}, {80, "13b9#11"},
    {81, "7b9#11b13"}, {82, "7#9"}, {83, "13#9"}, {84, "7#9b13"}, {85, "9#11"}, {86, "13#9#11"},
    {87, "7#9#11b13"}, {88, "7b5"}, {89, "13b5"}, {90, "7b5b13"}, {91, "9b5"}, {92, "9b5b13"}, {93, "7b5b9"},
    {94, "13b5b9"}, {95, "7b5b9b13"}, {96, "7b5#9"}, {97, "13b5#9"}, {98, "7b5#9b13"}, {99, "7#5"},
    {100, "13#5"}, {101, "7#5#11"}, {102, "13#5#11"}, {103, "9#5"}, {104, "9#5#11"}, {105, "7#5b9"},
    {106, "13#5b9"}, {107, "7#5b9#11"}, {108, "13#5b9#11"}, {109, "7#5#9"}, {110, "13#5#9#11"},
    {111, "7#5#9#11"}, {112, "13#5#9#11"}, {113, "7alt"}, {128, "7sus"}, {129, "13sus"}, {130, "7susb13"},
    {131, "7sus#11"}, {132, "13sus#11"}, {133, "7sus#11b13"}, {134, "9sus"}, {136, "9susb13"},
    {137, "9sus#11"}, {138, "13sus#11"}, {139, "9sus#11b13"}, {140, "7susb9"}, {141, "13susb9"},
    {142, "7susb913"}, {143, "7susb9#11"}, {144, "13susb9#11"}, {145, "7susb9#11b13"}, {146, "7sus#9"},
    {147, "13sus#9"}, {148, "7sus#9b13"}, {149, "9sus#11"}, {150, "13sus#9#11"}, {151, "7sus#9#11b13"},
    {152, "7susb5"}, {153, "13susb5"}, {154, "7susb5b13"}, {155, "9susb5"}, {156, "9susb5b13"},
    {157, "7susb5b9"}, {158, "13susb5b9"}, {159, "7susb5b9b13"}, {160, "7susb5#9"}, {161, "13susb5#9"},
    {162, "7susb5#9b13"}, {163, "7sus#5"}, {164, "13sus#5"}, {165, "7sus#5#11"}, {166, "13sus#5#11"},
    {167, "9sus#5"}, {168, "9sus#5#11"}, {169, "7sus#5b9"}, {170, "13sus#5b9"}, {171, "7sus#5b9#11"},
    {172, "13sus#5b9#11"}, {173, "7sus#5#9"}, {174, "13sus#5#9#11"}, {175, "7sus#5#9#11"},
    {176, "13sus#5#9#11"}, {177, "4"}, {184, "sus"},
};

// The expanded song: LoadSong fills it, the readers below take their fields from it, and
// ReadBandInABoxFile empties it at the end of the import.
std::vector<uint8_t> gSong;

// The 0 given past the end reads as "nothing here" to the callers: no chord root, no section mark,
// an empty style name.
uint8_t Byte(size_t at) { return at < gSong.size() ? gSong[at] : 0; }

// The root must be 0 to 16, as nothing is checked here: SongKey replaces a larger key by 0 and
// BiabChordName returns before calling with 17.
std::string RootName(int16_t root) {
    char letter[16] = "";
    GetNoteName(kRootLetters[root], letter);
    return std::string(letter) + kRootSigns[root];
}

// The song's key among the 17 names, counted from 0 (C), as the key table is laid out.
int16_t SongKey() {
    const uint8_t key = Byte(63);
    return key < 17 ? key : 0;
}

// Parses into a local chord and copies it out on success, so a name that fails leaves *chord as it
// was. ReadSongChords relies on this to carry the previous chord on.
bool ChordFromName(const char* name, Chord* chord) {
    Chord c{};
    c.octave = 4;
    if (!ParseChordName(name, &c)) return false;
    // The chord shows the song's own spelling of the name, marked as fixed.
    CopyBoundedText(c.name, sizeof c.name, name);
    c.fixedName = 1;
    *chord = c;
    return true;
}

void ReadSongChords(PartHandle part) {
    std::vector<BiabBar>& bars = BiabBars();
    int32_t count = Byte(2363);
    bool ending = false;
    // Looks at the four root bytes of the bar just past the last one: with 32 bars, bytes 1469 to
    // 1472. If one of them is set, the song has a two-bar ending, which the count then takes in.
    for (int slot = 0; slot < 4; slot++) ending = ending || Byte(1341 + 4 * static_cast<size_t>(count) + slot) != 0;
    if (ending) count = std::min(count + 2, int32_t{kBiabMaxBars});
    bars.assign(static_cast<size_t>(count), BiabBar());
    SetGridMeasureCount(part, static_cast<int16_t>(count + 1));
    // The loop below writes straight into the grid's records, so it must not start on a grid that
    // came out too short.
    if ((**part).gridCount < count + 1) return;
    Chord carried{};
    // Bars before the first named chord play the plain chord of the song's key.
    ChordFromName(RootName(SongKey()).c_str(), &carried);
    int16_t number = 0;
    for (int32_t b = 0; b < count; b++) {
        char names[4][kChordTextSize + 16];
        for (int slot = 0; slot < 4; slot++) {
            // Chord types start at 321 and roots at 1341, both with four slots a bar: slot 2 of
            // bar 3 is entry 14, its type at 335 and its root at 1355.
            const size_t at = 4 * static_cast<size_t>(b) + slot;
            BiabChordName(Byte(321 + at), Byte(1341 + at), names[slot], sizeof names[slot]);
        }
        // Uses the coarsest division that loses no chord: four if slot 1 or 3 is named, two if
        // slot 2 is the last one named, else one. With chords in slots 0 and 2 the measure gets
        // two, and j = 1 below reads slot 2.
        const int slots = names[1][0] || names[3][0] ? 4 : names[2][0] ? 2 : 1;
        GridMeasure* m = RecordAt<GridMeasure>((**part).grid, (**part).gridCount, b);
        m->chordCount = static_cast<uint8_t>(slots);
        BiabBar& bar = bars[static_cast<size_t>(b)];
        for (int j = 0; j < slots; j++) {
            const int slot = slots == 2 ? 2 * j : j;
            // An empty or unreadable slot repeats the carried chord. Naming the same chord again
            // still counts as a change, which ends a two-bar step in KeepBiabAccompaniments.
            if (names[slot][0] && ChordFromName(names[slot], &carried)) bar.chordChange = 1;
            m->chords[j] = carried;
        }
        bar.section = Byte(66 + static_cast<size_t>(b));
        // The same mark table read one bar ahead, so a bar knows that a section follows it.
        bar.nextStarts = Byte(67 + static_cast<size_t>(b)) != 0;
        // Numbers restart at 0 on each marked bar, and Fits takes its cycles of 2, 4 and 8 bars
        // from them. With marks on bars 0 and 8, bar 9 has number 1.
        if (bar.section) number = 0;
        bar.number = number++;
        bar.ending = ending && b >= count - 2;
    }
}

// The name a song gives its style as a bare file name: no folders, drives or "..".
std::string StyleName() {
    std::string name;
    // The name is stored as a length byte followed by its characters; the loop also stops where
    // the data ends.
    const size_t length = Byte(9046);
    for (size_t i = 0; i < length && 9047 + i < gSong.size(); i++) name += static_cast<char>(Byte(9047 + i));
    const size_t cut = name.find_last_of("/\\:");
    if (cut != std::string::npos) name = name.substr(cut + 1);
    // Checked after the folders are cut off, so that "x/.." is emptied too. An empty result makes
    // the caller take the default style.
    if (name == "." || name == "..") name.clear();
    return name;
}

// The file of that name in the current folder, in its own spelling, capitals or small letters.
bool ReadStyleFile(const std::string& name, std::vector<uint8_t>* data) {
    std::string upper = name, lower = name;
    for (char& c : upper) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    for (char& c : lower) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    for (const std::string& spelling : {name, upper, lower}) {
        FILE* f = OrvoOpenInFolder(spelling.c_str(), "rb");
        if (!f) continue;
        // Room for one byte more than the limit: a file that fills it is too large and is refused
        // below, without a second read to learn its size.
        data->resize(kMaxFileSize + 1);
        data->resize(std::fread(data->data(), 1, data->size(), f));
        std::fclose(f);
        // The first spelling that opens decides; the others are not tried even when this file is
        // too large.
        return data->size() <= static_cast<size_t>(kMaxFileSize);
    }
    return false;
}

// The default style of a song that names none, by its extension's last character.
std::string DefaultStyleName(const char* songName) {
    const size_t length = std::strlen(songName);
    const int c = length ? std::toupper(static_cast<unsigned char>(songName[length - 1])) : 0;
    // '1' to '9' give strings 1 to 9 and 'A' to 'Z' give 10 to 35, so a song ending in .SGU takes
    // string 30. Other characters, '0' included, give no style.
    const int n = c >= '1' && c <= '9' ? c - 48 : c >= 'A' && c <= 'Z' ? c - 55 : 0;
    return n ? GetStrListText(kDefaultStyles, static_cast<int16_t>(n)) : "";
}

// The style in the song's folder, else in the program's, else where the user points at it; the
// folder current before is current again.
bool FindStyle(std::string* name, std::vector<uint8_t>* data) {
    int16_t vRefNum = 0, dirID = 0;
    // ReadStyleFile looks in the current folder, so the search works by changing folder and has to
    // put this one back on each way out.
    GetCurrentFolder(&vRefNum, nullptr, &dirID);
    bool found = !name->empty() && ReadStyleFile(*name, data);
    if (!found && !name->empty() && GetAppFolder().dirID != 0 && GoToAppFolder() == noErr) found = ReadStyleFile(*name, data);
    SetCurrentFolder(vRefNum, dirID);
    if (found) return true;
    AlertMessage("Impossible de trouver '%s', aidez-moi a le localiser", name->c_str());
    std::string title = GetStrText(kChooseStyleText);
    for (size_t at = title.find("%s"); at != std::string::npos; at = title.find("%s", at)) title.replace(at, 2, "STY");
    SFReply reply{};
    OrvoSFGetFileWindows(title.c_str(), "STY|*.STY", &reply);
    if (reply.good) {
        *name = reply.fName;
        // Read before the folder is restored below, while the current folder is still the one the
        // dialog left.
        found = ReadStyleFile(*name, data);
    }
    SetCurrentFolder(vRefNum, dirID);
    return found;
}

// Merges the song's lead line into staff, then quantizes the staff once all the notes are in. Bad
// or missing data ends the reading and is logged, but does not fail the import.
void LoadChorus(PartHandle part, PorteeHandle staff) {
    PrintLogLine("Je cree le chorus.");
    // Zero runs are expanded up to 9499 bytes, so from here on the bytes are as the file holds
    // them. The records follow the marker A0 B0 C0; without it, at ends past the data and the loop
    // below reads none.
    size_t at = 9500;
    while (at + 3 <= gSong.size() && !(gSong[at] == 0xA0 && gSong[at + 1] == 0xB0 && gSong[at + 2] == 0xC0)) at++;
    at += 3;
    // Byte 2362 is a number of measures by which the whole line is moved later. The length is
    // taken as at least 1, so that neither product is zero for want of a measure length.
    const int64_t start = int64_t{std::max<int16_t>((**part).measureLength, 1)} * Byte(2362);
    const int64_t last = int64_t{kMaxMeasures} * std::max<int16_t>((**part).measureLength, 1);
    int32_t notes = 0;
    bool ended = false;
    for (; at + 12 <= gSong.size() && notes < kMaxChorusNotes; at += 12) {
        const uint8_t* r = gSong.data() + at;
        // Times are four bytes, lowest first. One value, 0xFFFFF, closes the list instead of
        // placing a note.
        const uint32_t time = r[0] | r[1] << 8 | r[2] << 16 | uint32_t{r[3]} << 24;
        if (time == 0xFFFFF) {
            ended = true;
            break;
        }
        // A record must hold a MIDI note-on status, on whichever channel. Otherwise the records
        // are out of step and reading stops, keeping the notes already merged.
        if ((r[4] & 0xF0) != 0x90) {
            PrintLogLine("Erreur debut de note : %2x", r[4]);
            ended = true;
            break;
        }
        const uint32_t duration = r[8] | r[9] << 8 | r[10] << 16 | uint32_t{r[11]} << 24;
        // Widened to 64 bits before multiplying, as a 32-bit time could overflow. A time of 480
        // becomes 384 ticks.
        const int64_t t = start + int64_t{time} * 384 / 480;
        // The cap lets the length fit the 16 bits InitNoteEvent is given. A duration of 1 scales
        // to 0 ticks, and the note is then skipped.
        const int64_t length = std::min<int64_t>(int64_t{duration} * 384 / 480, 65000);
        if (t >= last || length <= 0 || r[5] > 127) continue;
        NoteEvent ev;
        InitNoteEvent(&ev, r[5], static_cast<uint16_t>(length));
        ev.velocity = std::min<uint8_t>(r[6], 127);
        MergeNoteAtTime(staff, &ev, static_cast<int32_t>(t));
        notes++;
    }
    // Also logged when the data runs out or the note cap is reached before the end mark.
    if (!ended) PrintLogLine("Mauvaise fin de chorus");
    QuantizeStaff(part, staff);
    PrintLogLine("Chorus ok : %d notes.", notes);
}

// The song's title into title (64 bytes), which the document takes once the import succeeded.
bool LoadSong(PartHandle part, Document* doc, const uint8_t* data, size_t size, char* title) {
    PrintLogLine("Chargement du song '%s'.", doc->fileName);
    // Bytes up to 2363, the bar count, must exist. The style name and the lead line lie further
    // on, and their readers cope with a shorter song.
    if (!ExpandZeroRuns(data, size, kBiabSongLimit, kMaxSongSize, &gSong) || gSong.size() < 2364) {
        PrintLogLine("%s", "Erreur au chargement du song.");
        return false;
    }
    const size_t length = std::min<size_t>(Byte(1), 63);
    for (size_t i = 0; i < length; i++) title[i] = static_cast<char>(Byte(2 + i));
    title[length] = 0;
    (**part).tempo = static_cast<int16_t>(std::clamp<int32_t>(Byte(64) | Byte(65) << 8, 10, 400));
    SetPartKey(part, kRootKeys[SongKey()]);
    ReadSongChords(part);
    return true;
}

// The fitting rule of a condition kind at bar.
bool Fits(uint8_t kind, int16_t bar) {
    // The bar must lie within BiabBars; SelectBiabPattern checks it before calling.
    const std::vector<BiabBar>& bars = BiabBars();
    const BiabBar& b = bars[static_cast<size_t>(bar)];
    // True when the section starts two bars on: the next bar is itself the last before a mark.
    const bool nextNext = static_cast<size_t>(bar) + 1 < bars.size() && bars[static_cast<size_t>(bar) + 1].nextStarts;
    switch (kind) {
        // Kinds 1 to 8 name a place in a cycle counted from the section's start. Bar number 5 fits
        // kind 2 (5 % 2 + 1) and kind 6 (5 % 8 + 1), but not 3 or 4, since 5 % 4 + 1 is 2.
        case 1: case 2: return b.number % 2 + 1 == kind;
        case 3: case 4: return b.number % 4 + 1 == kind;
        case 5: case 6: case 7: case 8: return b.number % 8 + 1 == kind;
        case 9: return nextNext;
        case 10: return b.nextStarts;
        case 11: return b.section != 0;
        default: return true;
    }
}

// A bar without a section mark stays in the section before it; both callers start in section 1.
int16_t Section(int16_t current, const BiabBar& bar) { return bar.section == 1 || bar.section == 2 ? bar.section : current; }

// Events with a negative pitch do not count as notes, so a track made up of them alone is dropped
// by KeepBiabAccompaniments.
bool HasNotes(const AccompTrack& t) {
    if (!t.pattern || !t.pattern->events) return false;
    const auto* events = reinterpret_cast<const NoteEvent*>(*t.pattern->events);
    for (int16_t i = 0; i < t.pattern->eventCount; i++)
        if (events[i].pitch >= 0) return true;
    return false;
}

// The bars as [first, last] pairs of runs.
bool SetTrackRanges(AccompTrack& t, const std::vector<uint8_t>& plays) {
    // A bar right after the open run moves that run's end; otherwise it opens a new pair. Bars 0,
    // 1, 2 and 5 give 0, 2, 5, 5 and a rangeCount of 2.
    std::vector<int16_t> ranges;
    for (size_t b = 0; b < plays.size(); b++) {
        if (!plays[b]) continue;
        if (!ranges.empty() && ranges.back() == static_cast<int16_t>(b) - 1) {
            ranges.back() = static_cast<int16_t>(b);
        } else {
            ranges.push_back(static_cast<int16_t>(b));
            ranges.push_back(static_cast<int16_t>(b));
        }
    }
    // Allocated before the old ranges are freed, so a failure leaves the track with what it had.
    // There is room for one pair even when no bar plays.
    Handle handle = NewClearedHandle(static_cast<Size>(std::max<size_t>(ranges.size(), 2) * sizeof(int16_t)));
    if (!handle) return false;
    if (!ranges.empty()) std::memcpy(*handle, ranges.data(), ranges.size() * sizeof(int16_t));
    if (t.ranges) DisposeHandle(t.ranges);
    t.ranges = handle;
    t.rangeCount = static_cast<int16_t>(ranges.size() / 2);
    return true;
}

// Frees what the track owns and closes the gap, handing each later track's handles down one place.
// Later tracks change index, so the made numbers held in the pattern table no longer match them.
void RemoveTrack(PartHandle part, int16_t n) {
    AccompTrack* list = RecordAt<AccompTrack>((**part).tracks, (**part).trackCount, 0);
    DisposeTrackPattern(list[n].pattern);
    if (list[n].ranges) DisposeHandle(list[n].ranges);
    for (int16_t i = n; i + 1 < (**part).trackCount; i++) list[i] = list[i + 1];
    if (--(**part).trackCount == 0) {
        DisposeHandle((**part).tracks);
        (**part).tracks = nullptr;
    }
}

}  // namespace

void BiabChordName(uint8_t type, uint8_t root, char* text, size_t capacity) {
    text[0] = 0;
    if (root == 0) return;
    // The root byte holds two values: (byte - 1) % 18 is the root and (byte - 1) / 18 the bass, in
    // semitones above it. Byte 73 gives root 0 and bass 4, a C chord over E.
    const int16_t r = static_cast<int16_t>((root - 1) % 18), bass = static_cast<int16_t>((root - 1) / 18);
    // Remainder 17 has no entry in the root tables.
    if (r >= 17) return;
    std::string name = RootName(r);
    for (const ChordType& t : kChordTypes)
        if (t.type == type) name += t.text;
    if (bass) name += "/" + RootName(static_cast<int16_t>((kRootSemitones[r] + bass) % 12));
    CopyBoundedText(text, capacity, name.c_str());
}

// Each row owns nine groups, after the drums' groups 0 to 3. Row 18 has 4 and 5 for section 1
// (lengths 8 and 4), 8 and 9 for section 2, and 12 for the ending, whatever the length; row 21
// ends at 39, the last group.
int16_t BiabTrackGroup(bool ending, int16_t row, int16_t length, int16_t section) {
    return static_cast<int16_t>((ending ? 2 : section - 1) * 4 + 9 * row - 155 - (ending || length == 8 ? 3 : 2));
}

int16_t SelectBiabPattern(int16_t bar, int16_t group, int16_t heaviest) {
    if (bar < 0 || static_cast<size_t>(bar) >= BiabBars().size() || group < 0 || group >= kBiabGroups) return -1;
    int16_t weights[kBiabVariations] = {};
    for (int16_t v = 0; v < kBiabVariations; v++) {
        const BiabPattern& p = *BiabPatternAt(group, v);
        if (!p.weight || p.made < 0 || !Fits(p.kind, bar)) continue;
        // The lowest such variation wins outright, whatever weights were gathered before it.
        if (p.atOnce) return v;
        weights[v] = p.weight;
    }
    // Drops the lightest until at most heaviest are left; among equals the later one goes first.
    // Weights 5, 3, 3 and 8 with a limit of 2 leave 5 and 8.
    for (;;) {
        int kept = 0, lightest = -1;
        for (int v = 0; v < kBiabVariations; v++) {
            if (!weights[v]) continue;
            kept++;
            if (lightest < 0 || weights[v] <= weights[lightest]) lightest = v;
        }
        if (kept <= heaviest) break;
        weights[lightest] = 0;
    }
    int32_t total = 0;
    for (int16_t w : weights) total += w;
    if (total == 0) return -1;
    // At least 1, so that the walk always reaches a variation with a weight.
    int32_t r = std::max<int32_t>(1, (static_cast<int32_t>(Random()) + 32768) * total / 65536);
    // Each variation takes a share of the range equal to its weight: with 5 and 8 left, r from 1
    // to 5 picks the first and a larger r the second.
    for (int16_t v = 0; v < kBiabVariations; v++) {
        r -= weights[v];
        if (weights[v] && r <= 0) return v;
    }
    return -1;
}

// Works in two passes: it first marks the bars each track plays, then removes unused tracks and
// stores the others' bars as ranges. It needs BiabBars filled and the style loaded.
bool KeepBiabAccompaniments(PartHandle part) {
    PrintLogLine("Choix des accompagnements a garder");
    const std::vector<BiabBar>& bars = BiabBars();
    const int16_t tracks = (**part).trackCount;
    std::vector<std::vector<uint8_t>> plays(static_cast<size_t>(std::max<int16_t>(tracks, 0)), std::vector<uint8_t>(bars.size()));
    int16_t section = 1;
    for (size_t b = 0; b < bars.size();) {
        section = Section(section, bars[b]);
        // Two bars are taken together unless the next one is missing, brings a chord or starts a
        // section. Hence b + 1 is a valid bar wherever one is false.
        const bool one = b + 1 >= bars.size() || bars[b + 1].chordChange || bars[b + 1].section;
        const int16_t length = one ? 4 : 8, other = one ? 8 : 4, otherSection = section == 1 ? 2 : 1;
        // A pattern of the other length is preferred to one of the other section. In an ending bar
        // the group ignores both, so the four tries ask for the same one.
        const std::pair<int16_t, int16_t> tries[] = {{length, section}, {other, section}, {length, otherSection}, {other, otherSection}};
        for (int16_t row = 18; row <= 21; row++) {
            int16_t track = -1;
            for (auto [len, sec] : tries) {
                const int16_t group = BiabTrackGroup(bars[b].ending, row, len, sec);
                const int16_t v = SelectBiabPattern(static_cast<int16_t>(b), group, 2);
                if (v >= 0) track = BiabPatternAt(group, v)->made;
                if (track >= 0) break;
            }
            if (track < 0 || track >= tracks) continue;
            plays[static_cast<size_t>(track)][b] = 1;
            if (!one) plays[static_cast<size_t>(track)][b + 1] = 1;
        }
        b += one ? 1 : 2;
    }
    PrintLogLine("Suppression des accompagnements inutilises");
    // Runs from the last track down: RemoveTrack shifts the tracks after t, and those still to be
    // visited keep the index that plays uses.
    for (int16_t t = tracks - 1; t >= 0; t--) {
        AccompTrack& track = *RecordAt<AccompTrack>((**part).tracks, (**part).trackCount, t);
        const bool used = std::find(plays[static_cast<size_t>(t)].begin(), plays[static_cast<size_t>(t)].end(), 1) !=
                          plays[static_cast<size_t>(t)].end();
        if (!used || !HasNotes(track)) {
            RemoveTrack(part, t);
        } else if (!SetTrackRanges(track, plays[static_cast<size_t>(t)])) {
            return false;
        }
    }
    return true;
}

// Gives each bar a placement of its own, using groups 0 to 3. The made numbers here are rhythm
// patterns, so tracks removed earlier do not disturb them.
void PlaceBiabPatterns(PartHandle part) {
    PrintLogLine("Choix des rythmes");
    const std::vector<BiabBar>& bars = BiabBars();
    int16_t section = 1;
    for (size_t b = 0; b < bars.size(); b++) {
        section = Section(section, bars[b]);
        const int16_t bar = static_cast<int16_t>(b);
        // The bar before a section takes group 2 even if it belongs to the ending; then come the
        // ending's group 3 and the section's own, 0 or 1.
        const int16_t group = bars[b].nextStarts ? 2 : bars[b].ending ? 3 : static_cast<int16_t>(section - 1);
        int16_t v = -1;
        if (group == 3) {
            // The first ending bar wants variation 0 and the second variation 1; a weighted choice
            // within the group replaces one that is absent.
            const int16_t fixed = b > 0 && bars[b - 1].ending ? 1 : 0;
            v = BiabPatternAt(3, fixed)->weight && BiabPatternAt(3, fixed)->made >= 0 ? fixed : SelectBiabPattern(bar, 3, 4);
        } else {
            v = SelectBiabPattern(bar, group, 4);
        }
        // A variation number means something within its group alone, so g has to follow each
        // fallback: the section's own group, then section 1's, then section 2's.
        int16_t g = group;
        for (int16_t fallback : {static_cast<int16_t>(section - 1), int16_t{0}, int16_t{1}}) {
            if (v >= 0) break;
            g = fallback;
            v = SelectBiabPattern(bar, g, 4);
        }
        if (v < 0) {
            PrintLogLine("Pas de rythme ici.");
            continue;
        }
        const int16_t n = AppendCountedRecord(&(**part).placements, &(**part).placementCount, sizeof(PatternPlacement));
        if (PatternPlacement* p = RecordAt<PatternPlacement>((**part).placements, (**part).placementCount, n))
            *p = PatternPlacement{bar, bar, BiabPatternAt(g, v)->made};
    }
}

bool IsBandInABoxFile(const char* name) {
    const char* dot = name ? std::strrchr(name, '.') : nullptr;
    if (!dot || std::strlen(dot + 1) != 3) return false;
    const char* e = dot + 1;
    const auto up = [](char c) { return static_cast<char>(std::toupper(static_cast<unsigned char>(c))); };
    if (up(e[0]) == 'S' && up(e[1]) == 'T' && up(e[2]) == 'Y') return true;
    // The third character is left free: it is what DefaultStyleName chooses by.
    return up(e[1]) == 'G' && (up(e[0]) == 'S' || up(e[0]) == 'M');
}

bool ReadBandInABoxFile(Document* doc) {
    if (!doc) return false;
    const int32_t length = GetFileLength();
    // Size and reading are settled before NewImportPart is called, so a refusal up to there has
    // not touched the document.
    if (length <= 0 || length > kMaxFileSize || !SeekFile(0)) return false;
    std::vector<uint8_t> file(static_cast<size_t>(length));
    if (!ReadFileBlock(file.data(), length)) return false;
    SetLogStatus("Chargement fichier Band In A Box en cours V1.0 ...");
    PartHandle former = doc->currentPart;
    PartHandle part = NewImportPart(doc);
    if (!part) return false;
    DisposeInstrumentTable(part);
    PrintLogLine("Ouverture du fichier.");
    const char* dot = std::strrchr(doc->fileName, '.');
    const char kind = dot ? static_cast<char>(std::toupper(static_cast<unsigned char>(dot[1]))) : 'S';
    // The second letter tells a style from a song: T in STY, G in SGx and MGx.
    const bool style = dot && dot[1] && std::toupper(static_cast<unsigned char>(dot[2])) == 'T';
    bool ok = false;
    char title[64] = "";
    if (style) {
        ok = LoadBiabStyle(part, file.data(), file.size(), doc->fileName);
        if (ok) {
            MakeBiabDemoGrid(part);
            if (KeepBiabAccompaniments(part)) PlaceBiabPatterns(part);
        }
    } else if (LoadSong(part, doc, file.data(), file.size(), title)) {
        // The song is read before its style because it holds the style's name, and its bars are
        // what the two choices below walk.
        std::string name = StyleName();
        if (name.empty()) name = DefaultStyleName(doc->fileName);
        PrintLogLine("Style associe au document 'song' :");
        PrintLogLine("%s", name.c_str());
        std::vector<uint8_t> styleData;
        if (!FindStyle(&name, &styleData)) {
            // Not found and not located: the import ends.
        } else if (LoadBiabStyle(part, styleData.data(), styleData.size(), name.c_str())) {
            ok = true;
            if (KeepBiabAccompaniments(part)) PlaceBiabPatterns(part);
        }
    }
    // A style opened alone gets this staff too. Without it the import fails, even with everything
    // else loaded.
    PorteeHandle lead = ok ? NewPorteeOfKind(part, kPorteeTreble) : nullptr;
    if (lead) {
        (**lead).instrument = BiabRowInstrument(23);
        if (kind == 'M') LoadChorus(part, lead);
    }
    ok = ok && lead;
    EndImportPart(doc, former, part, ok);
    if (ok) {
        // The document's own fields change after EndImportPart and on success alone, which is why
        // LoadSong wrote the title into a local buffer.
        if (!style) CopyBoundedText(doc->title, sizeof doc->title, title);
        doc->fileKind = 1;
        (**part).tracksOn = 1;
        (**part).patternsOn = 1;
        // The song plays to its last bar, whether or not the lead line reaches it.
        (**part).usedMeasures = std::max<int16_t>((**part).usedMeasures, static_cast<int16_t>(BiabBars().size()));
        ComputeLeftMargin(part);
    }
    // Done on success and failure alike, and after the last use of BiabBars above.
    FreeBiabStyle();
    gSong.clear();
    // Clearing alone would keep the song's memory reserved until the next import.
    gSong.shrink_to_fit();
    return ok;
}
