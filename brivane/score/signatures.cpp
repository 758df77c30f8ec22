/*
 * Keeps a part's key and time changes, answers which key and time hold at a measure, and carries
 * out the key and time command. Lookups start from the part's own initial signature and lay the
 * changes over it in list order, so the list has to stay sorted by measure. SetSignatureChange
 * writes a record and then has UpdateSignatureChanges sort the list and derive each length and key
 * width. ApplyKeyTimeChange runs the whole command: it transposes while the old key can still be
 * read from the list, stores the change, then rebuilds measure positions, drum grids and bar
 * rests.
 */
#include "signatures.h"

#include <algorithm>

#include "bricvt.h"
#include "bridial.h"
#include "brigrill.h"
#include "bripobj.h"
#include "chordline.h"
#include "measures.h"
#include "sclebat.h"
#include "sclesol.h"
#include "score.h"
#include "scorehooks.h"
#include "services.h"
#include "undo.h"

namespace {

// In ticks: a quarter note is 96, and a 3/4 measure is 3 * 384 / 4 = 288.
constexpr int32_t kWholeNote = 384;
constexpr int16_t kKeyWidthBase = 35;

// Major tonic of each key, as a pitch class (C = 0).
constexpr int16_t kKeyTonic[kKeyCount] = {0, 7, 2, 9, 4, 11, 6, 1, 5, 10, 3, 8, 1, 6, 11};

using Changes = RecordList<SignatureChange>;

// A null part gives an empty list, so the walks below need no check of their own. The list points
// into the handle's block and must be fetched again after an insertion.
Changes ChangesOf(PartHandle part) {
    return part ? RecordsOf<SignatureChange>((**part).signatures, (**part).signatureCount) : Changes{};
}

bool IsKey(int16_t key) { return key >= 0 && key < kKeyCount; }

// The room a change of key needs at a measure's start, over the part's shown staves.
int16_t KeyWidth(PartHandle part, int16_t key) {
    int32_t widest = 0;
    bool shown = false;
    for (int16_t i = 0; i < (**part).staffCount; i++) {
        PorteeHandle staff = (**part).staves[i];
        if (!(**staff).shown) continue;
        // A change that sets no key is measured as key 0. The base is taken off the header's full
        // width, so a header of 59 leaves 24; the clamp below turns a negative rest into 0.
        int32_t width = GetKeyHeaderWidth(staff, IsKey(key) ? key : 0) - kKeyWidthBase;
        widest = shown ? std::max(widest, width) : width;
        shown = true;
    }
    return static_cast<int16_t>(std::clamp<int32_t>(widest, 0, INT16_MAX));
}

// Staves of other kinds, drum staves among them, are left alone by TransposeNotes.
bool IsClefStaff(const Portee& s) {
    return s.kind == kPorteeTreble || s.kind == kPorteeBass || s.kind == kPorteeAlto || s.kind == kPorteeTenor;
}

// A pitch moved by n semitones and brought back by octaves into 0-127, where an 8-bit pitch would
// otherwise wrap into a rest.
int8_t TransposedPitch(int8_t pitch, int16_t n) {
    // Added in 32 bits before narrowing: pitch 125 up 5 is 130, which comes back as 118, the same
    // note name an octave lower.
    int32_t p = pitch + n;
    while (p > 127) p -= 12;
    while (p < 0) p += 12;
    return static_cast<int8_t>(p);
}

// The notes (not the rests) of the clef staves that start in [from, to) move by n semitones.
void TransposeNotes(PartHandle part, int32_t from, int32_t to, int16_t n) {
    for (int16_t i = 0; i < (**part).staffCount; i++) {
        Portee& s = **(**part).staves[i];
        if (!IsClefStaff(s)) continue;
        RecordList<NoteEvent> events = RecordsOf<NoteEvent>(s.events, s.eventCount);
        int64_t start = 0;
        for (int32_t e = 0; e < events.count; e++) {
            NoteEvent& ev = events.list[e];
            // Only the start counts: a note that begins before the range and sounds into it stays,
            // and one that begins inside moves whole even if it ends beyond.
            if (ev.pitch >= 0 && start >= from && start < to) ev.pitch = TransposedPitch(ev.pitch, n);
            // A linked event does not advance the time, so the event after it starts at the same
            // moment and a chord moves together.
            if (!(ev.flags & kEventChordLink)) start += ev.duration;
        }
        // Both were worked out from the old pitches, so they are marked stale.
        s.fingeringValid = 0;
        s.chordNamesValid = 0;
    }
}

}  // namespace

// --- Walks ---

int16_t GetTimeSignatureAt(PartHandle part, int16_t m, int16_t* key, int16_t* numerator, int16_t* denominator) {
    // Without a part the answer is key 0 in 4/4.
    int16_t k = 0, length = kWholeNote, num = 4, den = 4;
    if (part) {
        const Part& p = **part;
        k = p.initialKey;
        length = p.measureLength;
        num = p.numerator;
        den = p.denominator;
    }
    Changes changes = ChangesOf(part);
    for (int32_t i = 0; i < changes.count; i++) {
        const SignatureChange& c = changes.list[i];
        // Later records overwrite earlier ones, so the nearest change at or before m wins only
        // because the list is sorted.
        if (c.measure > m) continue;
        // A length of 0 marks a change of key alone. After 3/4 at measure 4 and a key change at
        // measure 8, measure 10 still gets 288.
        if (c.length != 0) {
            length = c.length;
            num = c.numerator;
            den = c.denominator;
        }
        // The key is inherited separately: a change of time alone keeps the key found so far.
        if (IsKey(c.key)) k = c.key;
    }
    if (key) *key = k;
    if (numerator) *numerator = num;
    if (denominator) *denominator = den;
    return length;
}

int16_t GetKeyAt(PartHandle part, int16_t m) {
    int16_t key = 0;
    GetTimeSignatureAt(part, m, &key, nullptr, nullptr);
    return key;
}

int16_t GetKeyAtStart(PartHandle part) { return GetKeyAt(part, 0); }

int16_t FindSignatureChange(PartHandle part, int16_t m) {
    Changes changes = ChangesOf(part);
    for (int32_t i = 0; i < changes.count; i++)
        if (changes.list[i].measure == m) return static_cast<int16_t>(i);
    return -1;
}

// On the sorted list the first match is the nearest change at or after m.
int16_t FindSignatureChangeFrom(PartHandle part, int16_t m) {
    Changes changes = ChangesOf(part);
    for (int32_t i = 0; i < changes.count; i++)
        if (changes.list[i].measure >= m) return static_cast<int16_t>(i);
    return -1;
}

int16_t GetSignatureHeaderWidth(PartHandle part, int16_t m) {
    int16_t i = FindSignatureChange(part, m);
    return i < 0 ? 0 : ChangesOf(part).list[i].keyWidth;
}

int16_t GetLastSignatureMeasure(PartHandle part) {
    Changes changes = ChangesOf(part);
    int16_t last = 0;
    // Takes the maximum, so it does not depend on the order. The result 0 means either no change
    // or none after measure 0.
    for (int32_t i = 0; i < changes.count; i++) last = std::max(last, changes.list[i].measure);
    return last;
}

int16_t GetMaxKeyWidth(PartHandle part) {
    Changes changes = ChangesOf(part);
    int16_t widest = 0;
    for (int32_t i = 0; i < changes.count; i++) widest = std::max(widest, changes.list[i].keyWidth);
    return widest;
}

// --- Edits ---

int32_t TimeSignatureLength(int16_t numerator, int16_t denominator) {
    // 0 means no change of time, which SetSignatureChange accepts; -1 means a signature that
    // cannot be used.
    if (denominator == 0) return 0;
    if (numerator <= 0 || denominator < 0) return -1;
    // The division drops any fraction: 4/5 gives 1536 / 5 = 307. A length that would not fit the
    // 16-bit field is refused, as 400/4 with 38400.
    int32_t length = numerator * kWholeNote / denominator;
    return length >= 1 && length <= INT16_MAX ? length : -1;
}

int16_t SetSignatureChange(PartHandle part, int16_t m, int16_t key, int16_t numerator, int16_t denominator) {
    // Everything is checked before the list is touched, so a refused call changes nothing.
    if (!part || m < 0 || m >= kMaxMeasures || (key != kNoKeyChange && !IsKey(key)) ||
        TimeSignatureLength(numerator, denominator) < 0)
        return -1;
    Part& p = **part;
    int16_t i = FindSignatureChange(part, m);
    // A change already at m is overwritten, which keeps one record a measure; otherwise a new one
    // goes in front of the first later change.
    if (i < 0) {
        Changes changes = ChangesOf(part);
        i = 0;
        while (i < changes.count && changes.list[i].measure < m) i++;
        if (!InsertCountedRecord(&p.signatures, &p.signatureCount, sizeof(SignatureChange), i)) return -1;
    }
    // Fetched again, since the insertion may have moved the block.
    SignatureChange* change = ChangesOf(part).at(i);
    if (!change) return -1;
    SignatureChange& c = *change;
    c.measure = m;
    c.key = key;
    c.numerator = numerator;
    c.denominator = denominator;
    UpdateSignatureChanges(part);
    // Looked up anew because the update may have sorted the record to another index.
    return FindSignatureChange(part, m);
}

void RemoveSignatureChange(PartHandle part, int16_t i) {
    if (part) RemoveCountedRecord(&(**part).signatures, &(**part).signatureCount, sizeof(SignatureChange), i);
}

void CleanSignatureChanges(PartHandle part) {
    if (!part) return;
    Changes changes = ChangesOf(part);
    for (int32_t i = 0; i < changes.count; i++) {
        SignatureChange& c = changes.list[i];
        if (c.key != kNoKeyChange && !IsKey(c.key)) c.key = kNoKeyChange;
        // An unusable time, -1, is stored as 0, so GetTimeSignatureAt passes over it and the
        // earlier time goes on.
        c.length = static_cast<int16_t>(std::max<int32_t>(TimeSignatureLength(c.numerator, c.denominator), 0));
    }
}

void UpdateSignatureChanges(PartHandle part) {
    if (!part) return;
    Changes changes = ChangesOf(part);
    if ((**part).signatures) (**part).signatureCount = static_cast<int16_t>(changes.count);
    // Stable, because order decides between records of one measure: FindSignatureChange takes the
    // first, GetTimeSignatureAt lets the last win.
    std::stable_sort(changes.list, changes.list + changes.count,
                     [](const SignatureChange& a, const SignatureChange& b) { return a.measure < b.measure; });
    CleanSignatureChanges(part);
    // Comes after the cleaning, so that the width is measured for the key that was kept.
    for (int32_t i = 0; i < changes.count; i++) changes.list[i].keyWidth = KeyWidth(part, changes.list[i].key);
    ComputeLeftMargin(part);
}

void InsertMeasuresInSignatures(PartHandle part, int16_t m, int16_t n) {
    // The test on n keeps a negative count from turning the insertion into a deletion.
    if (part && n > 0)
        ShiftMeasureRecords<SignatureChange>(&(**part).signatures, &(**part).signatureCount, m, n, m, kMaxMeasures - 1);
}

void DeleteMeasuresInSignatures(PartHandle part, int16_t m, int16_t n) {
    if (part && n > 0)
        ShiftMeasureRecords<SignatureChange>(&(**part).signatures, &(**part).signatureCount, m, -n, m + n,
                                             kMaxMeasures - 1);
}

bool SetPartTimeSignature(PartHandle part, int16_t numerator, int16_t denominator) {
    int32_t length = TimeSignatureLength(numerator, denominator);
    // Refuses 0 as well as -1: the part's own signature has no earlier one to inherit from.
    if (!part || length <= 0) return false;
    Part& p = **part;
    p.numerator = numerator;
    p.denominator = denominator;
    p.measureLength = static_cast<int16_t>(length);
    ComputeLeftMargin(part);
    ComputeMeasurePositions(part);
    return true;
}

bool SetInitialKey(PartHandle part, int16_t key) {
    if (!part || !IsKey(key)) return false;
    int32_t start = 0, end = 0;
    // The selection is held as times while the positions are recomputed, then set again from them.
    GetSelectionTimes(part, &start, &end);
    (**part).initialKey = key;
    ComputeLeftMargin(part);
    ComputeMeasurePositions(part);
    SetSelectionTimes(part, start, end);
    return true;
}

void DisposeSignatureChanges(PartHandle part) { DisposeCountedList(&(**part).signatures, &(**part).signatureCount); }

// Forgets the list without freeing it, for a part whose handle is held elsewhere; on a sole owner
// the list would leak.
void ClearSignatureChanges(PartHandle part) {
    (**part).signatures = nullptr;
    (**part).signatureCount = 0;
}

// The copy carries no count, so signatureCount has to go with it.
Handle DuplicateSignatureChanges(PartHandle part) { return DuplicateHandle((**part).signatures); }

// --- In the score window ---

int16_t FindSignatureChangeAt(const Document* doc, int32_t h) {
    PartHandle part = doc ? doc->currentPart : nullptr;
    if (!part) return -1;
    int32_t m = WindowXToMeasure(doc, h);
    // Checked before m is narrowed to 16 bits.
    if (m < 0 || m >= kMaxMeasures) return -1;
    int16_t i = FindSignatureChange(part, static_cast<int16_t>(m));
    if (i < 0) return -1;
    int32_t notes = MeasureToWindowX(doc, m);
    // The header lies left of the measure's notes. With the notes at 300 and a key width of 24 it
    // starts 24 plus kHeaderExtra before 300, and 300 itself is outside.
    int32_t header = notes - ChangesOf(part).list[i].keyWidth - kHeaderExtra;
    return h >= header && h < notes ? i : -1;
}

int16_t GetKeyAtWindowX(const Document* doc, int32_t h) {
    PartHandle part = doc ? doc->currentPart : nullptr;
    return part ? GetKeyAtTime(part, WindowXToTime(doc, h)) : 0;
}

// --- The key and time command ---

KeyTimeCheck CheckKeyTimeFields(int16_t numerator, int16_t denominator) {
    if (numerator < 2 || numerator > 16) return kKeyTimeBadNumerator;
    if (denominator < 1 || denominator > 16) return kKeyTimeBadDenominator;
    // The denominator's note must be a whole number of ticks: 12 gives 32, while 5 leaves a
    // remainder of 4 and is inexact.
    return kWholeNote % denominator == 0 ? kKeyTimeOk : kKeyTimeInexact;
}

int16_t KeyChangeInterval(int16_t from, int16_t to, int16_t mode) {
    if ((mode != kTransposeUp && mode != kTransposeDown) || !IsKey(from) || !IsKey(to)) return 0;
    // Adding 120 keeps the dividend positive. From key 2 (tonic 2) to key 0 (tonic 0) it is 118 %
    // 12 = 10 up, or 10 - 12 = -2 down.
    int16_t up = static_cast<int16_t>((kKeyTonic[to] - kKeyTonic[from] + 120) % 12);
    // Keys of one tonic (F sharp and G flat, C sharp and D flat, B and C flat) are the same music.
    if (up == 0) return 0;
    return mode == kTransposeDown ? static_cast<int16_t>(up - 12) : up;
}

void TransposeForKeyChange(Document* doc, int16_t newKey, int16_t mode, int16_t m) {
    PartHandle part = doc ? doc->currentPart : nullptr;
    if (!part || m < 0 || m >= kMaxMeasures) return;
    // Read from the list, so this has to run before the new key is stored at m.
    int16_t old = GetKeyAt(part, m);
    int16_t n = KeyChangeInterval(old, newKey, mode);
    if (old == newKey || n == 0) return;
    int32_t used = std::clamp<int32_t>((**part).usedMeasures, 0, kMaxMeasures);
    // The range runs on until another key takes over or the used measures end. From measure 4,
    // with a different key at 8, end is 8 and measures 4 to 7 move.
    int32_t end = m + 1;
    while (end < used && GetKeyAt(part, static_cast<int16_t>(end)) == old) end++;
    ScoreSound().suspendPlayback(part);
    RefreshGridRow(part);
    TransposeNotes(part, MeasureToTime(part, m), MeasureToTime(part, end), n);
    ScoreSound().resumePlayback(part);
    // The grid takes its last measure inclusive, whereas the notes were given an exclusive end
    // time.
    TransposeGrid(part, m, static_cast<int16_t>(end - 1), n);
    RefreshGridRow(part);
    UpdateMeasureCount(part, true);
    InvalidateChordNames(part);
    ScoreShell().setDocumentModified(doc);
}

void RebuildAfterSignatureChange(Document* doc) {
    PartHandle part = doc ? doc->currentPart : nullptr;
    if (!part) return;
    ScoreSound().suspendPlayback(part);
    ComputeMeasurePositions(part);
    ScoreSound().resumePlayback(part);
    bool drumsMoved = false;
    for (int16_t i = 0; i < (**part).staffCount; i++) {
        PorteeHandle staff = (**part).staves[i];
        if ((**staff).kind != kPorteeDrum) continue;
        int16_t division = GuessDrumGridDivision(staff);
        // A staff whose grid already fits is kept: a guess of 8 over a division of 4 leaves 0, a
        // guess of 3 does not. The maximum avoids dividing by 0.
        if (division % std::max<int16_t>((**staff).drumDivision, 1) == 0) continue;
        (**staff).drumDivision = division;
        RebuildDrumNotes(staff);
        drumsMoved = true;
    }
    for (int16_t i = 0; i < (**part).staffCount; i++) ScoreShell().fitBarRests((**part).staves[i]);
    // One alert after the loop, however many staves changed.
    if (drumsMoved) AlertStrMessage(kDrumStavesChangedText);
}

bool ApplyKeyTimeChange(Document* doc, int16_t m, int16_t key, int16_t mode, int16_t numerator, int16_t denominator) {
    PartHandle part = doc ? doc->currentPart : nullptr;
    // Stricter than SetSignatureChange: the command needs a real key and a real time, so neither
    // may be left unchanged by a marker.
    if (!part || m < 0 || m >= kMaxMeasures || !IsKey(key) || TimeSignatureLength(numerator, denominator) <= 0)
        return false;
    PreserveDocument(doc, kPartAllButInstruments, kUndoKeyTimeChange);  // without a copy the change goes on
    // The transposition and the rebuild suspend and resume playback themselves, so their pairs
    // nest inside this one.
    ScoreSound().suspendPlayback(part);
    TransposeForKeyChange(doc, key, mode, m);
    // The result is held to the end, so that playback resumes and the window is redrawn even when
    // the change could not be stored.
    bool stored = SetSignatureChange(part, m, key, numerator, denominator) >= 0;
    RefreshGridRow(part);
    RebuildAfterSignatureChange(doc);
    UpdateMeasureCount(part, true);
    ScoreSound().resumePlayback(part);
    ScoreShell().setDocumentModified(doc);
    ScoreShell().invalContent(doc);
    return stored;
}
