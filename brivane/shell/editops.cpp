/*
 * Copies the selected range of a part's staves to the scrap, pastes it back, and edits the events
 * inside it. A selection is held as x positions and turned, staff by staff, into half-open ranges
 * of event indexes. A copy gathers events as entries numbered from the first selected staff and
 * writes them behind a count; a paste checks that whole record before it inserts anything. Reading
 * goes through one shared reader, so opening the note scrap again ends a read in progress.
 * Deleting, pasting notes, transposing and setting legato run with playback suspended, so each way
 * out after the suspend must reach the resume.
 */
#include "editops.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <vector>

#include "bricvt.h"
#include "bridiagr.h"
#include "bridial.h"
#include "brigrill.h"
#include "briliais.h"
#include "bripobj.h"
#include "bripobjEvents.h"
#include "britext.h"
#include "measures.h"
#include "ruler.h"
#include "sclebat.h"
#include "score.h"
#include "scorewindow.h"
#include "sdomuse.h"
#include "services.h"
#include "sinstrum.h"
#include "toolbox/memory/ByteStream.h"
#include "toolbox/memory/Memory.h"
#include "toolbox/scrap/Scrap.h"

namespace {

// The staff is kept relative to the first selected one. A copy of staves 3 to 5 holds offsets 0 to
// 2; pasted with staves 1 to 3 selected, they land there, and with only staff 1 selected the
// entries of offsets 1 and 2 are passed over.
struct ScrapEntry {
    int16_t staffOffset;
    NoteEvent event;
};

// The staff that offset 0 means in a paste: the upper end of the selection, whichever way it was
// dragged.
int16_t FirstSelectedStaff(PartHandle part) {
    int16_t from = 0, to = 0;
    SelectedStaves(part, &from, &to);
    return from;
}

bool IsRest(const NoteEvent& e) { return e.pitch < 0; }
constexpr uint8_t kStemHint = 0x80;  // in the accidental byte answered by noteToY
// The link joins an event to the next one in the same chord. A linked event does not advance time;
// the chord's last member, without the link, does, so its duration decides where the next chord
// starts.
bool Chains(const NoteEvent& e) { return (e.flags & kEventChordLink) != 0; }

Document* DocumentOf(PartHandle part) { return part ? (**part).document : nullptr; }

// Rests of at most the longest duration an event holds.
void AppendRests(std::vector<ScrapEntry>* out, int16_t offset, int32_t length) {
    // A length of 70000 gives rests of 65535 and 4465. A length of zero or less adds nothing,
    // which CopyDrumRange counts on when its last hit ends past the snapped end.
    while (length > 0) {
        ScrapEntry e{offset, {}};
        auto d = static_cast<uint16_t>(std::min<int32_t>(length, UINT16_MAX));
        InitNoteEvent(&e.event, kRestPitch, d);
        out->push_back(e);
        length -= d;
    }
}

// A drum range is copied on the grid: the events between the snapped start and end, and rests
// from the snapped start to the first of them and from the end of the last to the snapped end, so
// that a paste keeps the hits where they stood in the range.
void CopyDrumRange(PartHandle part, PorteeHandle staff, int16_t first, int16_t end, int16_t offset,
                   std::vector<ScrapEntry>* out) {
    const SelectionRange& r = (**part).selection;
    // Both ends are snapped before any event is chosen, so the leading rest, the events and the
    // closing rest add up to exactly the snapped length, unless the last event runs beyond it.
    int32_t from = SnapToDrumGrid(staff, XToTime(part, std::min(r.startX, r.endX - 1)));
    int32_t to = SnapToDrumGrid(staff, XToTime(part, std::max(r.startX, r.endX - 1)));
    while (end > first && NoteIndexToTime(staff, end - 1) > to) end--;
    while (first < end && NoteIndexToTime(staff, first) < from) first++;
    // A range whose events all fall outside the snapped ends copies nothing, not even rests. Past
    // this point at least one event is pushed, so back() below is that range's last event.
    if (first >= end) return;
    AppendRests(out, offset, NoteIndexToTime(staff, first) - from);
    for (int16_t n = first; n < end; n++) out->push_back({offset, *GetNoteEvent(staff, n)});
    out->back().event.flags &= static_cast<uint8_t>(~kEventTie);
    AppendRests(out, offset, to - NoteIndexToTime(staff, end));
}

// A 4-byte count, then 10 bytes for each entry: three entries take 34 bytes. ReadEntryEvent and
// the two readers of the staff offset depend on this field order, so a change here must be made
// there too. An empty list still writes its zero count, which OpenNoteScrap answers as no notes.
bool PutNoteScrap(const std::vector<ScrapEntry>& entries) {
    OrvoWriter w;
    w.u32le(static_cast<uint32_t>(entries.size()));
    for (const ScrapEntry& e : entries) {
        w.u16le(static_cast<uint16_t>(e.staffOffset));
        w.s8(e.event.pitch);
        w.u8(e.event.velocity);
        w.u8(e.event.colour);
        w.u8(e.event.flags);
        w.u16le(e.event.duration);
        w.u16le(e.event.legato);
    }
    // PutScrap takes a signed 32-bit length, so a larger buffer is refused before the cast could
    // change its value.
    if (!w.ok() || w.bytes().size() > static_cast<size_t>(INT32_MAX)) return false;
    return PutScrap(static_cast<int32_t>(w.bytes().size()), kNoteScrapType, w.bytes().data()) == 0;
}

// Each call reopens the scrap and reads from the first entry, which lets the paste functions call
// it once per staff and pick out their own offset. With no usable note scrap the first read fails
// and the list is empty.
std::vector<ScrapEntry> ReadNoteScrap() {
    std::vector<ScrapEntry> entries;
    int32_t count = OpenNoteScrap();
    entries.reserve(static_cast<size_t>(count));
    ScrapEntry e{};
    while (ReadNoteScrapEntry(&e.event, &e.staffOffset)) entries.push_back(e);
    return entries;
}

// --- The note scrap reader ---

struct NoteScrapReader {
    // Locked and owned by the reader from OpenNoteScrap until CloseNoteScrap; null means that no
    // read is in progress.
    Handle data = nullptr;
    int32_t left = 0;
    // Byte position of the next entry, counted from the start of the data, so it begins just past
    // the count.
    size_t cursor = 0;
} gNoteScrap;

// May be called with nothing open: OpenNoteScrap begins with it, which drops a read that was left
// half done and keeps at most one copy of the scrap alive.
void CloseNoteScrap() {
    if (gNoteScrap.data) HUnlock(gNoteScrap.data);
    DisposeHandleAndClear(&gNoteScrap.data);
    gNoteScrap.left = 0;
    gNoteScrap.cursor = 0;
}

// Takes the event's 8 bytes only; the caller has already read or skipped the staff offset in front
// of them. Short data shows in r.ok(), which callers test before using the event.
NoteEvent ReadEntryEvent(OrvoReader& r) {
    NoteEvent e{};
    e.pitch = r.s8();
    e.velocity = r.u8();
    e.colour = r.u8();
    e.flags = r.u8();
    e.duration = r.u16le();
    e.legato = r.u16le();
    return e;
}

// The count must fit the data and every entry must be an event the staves can hold.
bool NoteScrapIsSound(const uint8_t* data, size_t size, uint32_t* count) {
    OrvoReader r(data, size);
    *count = r.u32le();
    // The r.ok() test stands first because with fewer bytes than the count takes, the subtraction
    // would wrap. Dividing the size avoids multiplying a huge count: 34 bytes leave 30 after the
    // count, room for 3 entries, so a count of 4 is refused.
    if (!r.ok() || *count > (size - kNoteScrapHeader) / kNoteScrapEntry) return false;
    for (uint32_t k = 0; k < *count; k++) {
        r.skip(2);
        NoteEvent e = ReadEntryEvent(r);
        // An event of no duration would hold no time on the staff, and pitches below the filler
        // rest's stand for nothing. One bad entry refuses the whole scrap, so a paste never starts
        // on data that fails later.
        if (!r.ok() || e.pitch < kFillerRestPitch || e.duration == 0) return false;
    }
    return true;
}

// --- Instrument records in the scrap ---
// The table's records as the program laid them out: fields in order on 2-byte boundaries,
// little-endian, the twelve sample handles as zero words (samples never travel), two spare bytes.

constexpr size_t kInstrumentNameBytes = sizeof(Instrument::name);
// Both record functions copy these arrays by sizeof, so resizing one would shift the fields after
// it on both sides and change the record's length with no other compile error.
static_assert(kInstrumentNameBytes == 80 && sizeof(Instrument::adlibPatch) == 18 && sizeof(Instrument::waveTable) == 512,
              "the scrap record holds these fields whole");

void WriteInstrumentRecord(OrvoWriter& w, const Instrument& in) {
    auto s16 = [&w](int16_t v) { w.u16le(static_cast<uint16_t>(v)); };
    s16(in.slotIndex);
    w.u32le(static_cast<uint32_t>(in.useCount));
    w.u8(in.allocated);
    w.u8(in.soundIdFlag);
    w.u8(in.drum);
    // Keeps the next field on an even offset: the slot and use count end at 6, the three flags at
    // 9, and this byte brings soundId to 10. The reader skips one byte at each such place.
    w.zeros(1);
    w.u32le(static_cast<uint32_t>(in.soundId));
    w.raw(in.name, kInstrumentNameBytes);
    w.u8(in.outputKind);
    w.zeros(1);
    for (int16_t v : {in.transpose, in.velocityOffset, in.velocityScale, in.channel}) s16(v);
    const uint8_t switches[] = {in.volumeOn, in.panOn, in.reverbOn, in.chorusOn};
    const int16_t values[] = {in.volume, in.pan, in.reverb, in.chorus};
    for (int k = 0; k < 4; k++) {
        w.u8(switches[k]);
        w.zeros(1);
        s16(values[k]);
    }
    s16(in.hpValue);
    s16(in.program);
    w.u8(in.bankFlag);
    w.zeros(1);
    s16(in.bank);
    s16(in.drumNote);
    w.raw(in.adlibPatch, sizeof in.adlibPatch);
    w.raw(in.waveTable, sizeof in.waveTable);
    w.u8(in.ownSamples);
    w.u8(in.samplesLoaded);
    for (int16_t v : {in.fixedDrumPitch, in.exclusiveGroup, in.loopAfterRelease, in.decayRate, in.releaseRate}) s16(v);
    for (int16_t id : in.sampleIds) s16(id);
    w.zeros(2 * kInstrumentSamples * 4 + 2);
}

// Into a record with the defaults; what only made sense in the copying program (uses, samples
// loaded, handles) is not taken.
bool ReadInstrumentRecord(OrvoReader& r, Instrument* in, int16_t slot) {
    // The defaults come first, so the fields that are skipped below keep usable values. The slot
    // is the caller's position in the table; the index stored in the record is passed over.
    SetInstrumentDefaults(in, slot);
    r.skip(2 + 4);
    // Flags are brought to 0 or 1. GetInstrumentsScrap adds up allocated to get the instrument
    // count, so a stored 5 taken as it is would count as five instruments.
    in->allocated = r.u8() ? 1 : 0;
    in->soundIdFlag = r.u8() ? 1 : 0;
    in->drum = r.u8() ? 1 : 0;
    r.skip(1);
    in->soundId = r.s32le();
    r.bytes(in->name, kInstrumentNameBytes);
    // The name arrives as raw bytes, so its last one is forced to zero to make the string end
    // inside the field whatever the scrap held.
    in->name[kInstrumentNameBytes - 1] = 0;
    in->outputKind = r.u8();
    r.skip(1);
    for (int16_t* v : {&in->transpose, &in->velocityOffset, &in->velocityScale, &in->channel}) *v = r.s16le();
    uint8_t* switches[] = {&in->volumeOn, &in->panOn, &in->reverbOn, &in->chorusOn};
    int16_t* values[] = {&in->volume, &in->pan, &in->reverb, &in->chorus};
    for (int k = 0; k < 4; k++) {
        *switches[k] = r.u8() ? 1 : 0;
        r.skip(1);
        *values[k] = r.s16le();
    }
    in->hpValue = r.s16le();
    in->program = r.s16le();
    in->bankFlag = r.u8() ? 1 : 0;
    r.skip(1);
    in->bank = r.s16le();
    in->drumNote = r.s16le();
    r.bytes(in->adlibPatch, sizeof in->adlibPatch);
    r.bytes(in->waveTable, sizeof in->waveTable);
    r.skip(2);  // own samples and samples loaded: the samples stayed behind
    for (int16_t* v : {&in->fixedDrumPitch, &in->exclusiveGroup, &in->loopAfterRelease, &in->decayRate, &in->releaseRate})
        *v = r.s16le();
    for (int16_t& id : in->sampleIds) id = r.s16le();
    r.skip(2 * kInstrumentSamples * 4 + 2);
    // Done once all fields are in, since the values come from outside the program. A record cut
    // short is clamped as well, but the false answer makes the caller drop it.
    ClampInstrumentFields(in);
    return r.ok();
}

// The 'INST' entry's length when it is whole records of a table a part can hold, else 0.
int32_t InstrumentScrapLength() {
    // The null handle asks for the length alone, so HasInstrumentScrap can test for instruments
    // without copying them.
    int32_t offset = 0;
    int32_t length = GetScrap(nullptr, kInstrumentScrapType, &offset);
    // A remainder would mean a record cut in two, and slots are numbered in int16_t, so more than
    // 32767 records cannot become a table.
    if (length <= 0 || length % kInstrumentScrapRecord != 0 || length / kInstrumentScrapRecord > INT16_MAX) return 0;
    return length;
}

// --- Joining repeated notes, on a copy of the events ---

int32_t ChordLast(const std::vector<NoteEvent>& ev, int32_t i) {
    // With links on events 4 and 5 and none on 6, the answer from 4 or from 5 is 6; an event
    // without a link answers itself. The bound stops the walk even when the very last event
    // carries a link.
    auto n = static_cast<int32_t>(ev.size());
    while (i + 1 < n && Chains(ev[static_cast<size_t>(i)])) i++;
    return i;
}

// Longest first, then highest pitch (rests, below every note, last); the link moves with the order.
void SortChord(std::vector<NoteEvent>& ev, int32_t first) {
    int32_t last = ChordLast(ev, first);
    auto begin = ev.begin() + first, stop = ev.begin() + last + 1;
    // The shortest member must end up last, since the unlinked closing member sets when the next
    // chord starts. Written as duration and pitch, 48/60, 96/55, 48/64 becomes 96/55, 48/64,
    // 48/60, and time moves on by 48.
    std::stable_sort(begin, stop, [](const NoteEvent& a, const NoteEvent& b) {
        return a.duration != b.duration ? a.duration > b.duration : a.pitch > b.pitch;
    });
    // The link belongs to a place in the chord, not to a note, so after the reordering it is set
    // on all members and then taken off the last.
    for (auto it = begin; it != stop; ++it) it->flags |= kEventChordLink;
    (stop - 1)->flags &= static_cast<uint8_t>(~kEventChordLink);
}

// A rest that closes the chord at first takes in the rests after it up to the length of the
// member before it; at that length it goes, and the chord ends on that member.
void CompactChordRests(std::vector<NoteEvent>& ev, int32_t first, int32_t* end) {
    int32_t last = ChordLast(ev, first);
    // A lone event has no member before it to measure against, and a chord closed by a note has no
    // rest to lengthen.
    if (last == first || ev[static_cast<size_t>(last)].pitch != kRestPitch) return;
    const int32_t target = ev[static_cast<size_t>(last - 1)].duration;
    int32_t length = ev[static_cast<size_t>(last)].duration;
    int32_t k = last + 1;
    // Say the member before lasts 96, the closing rest 48, and a rest of 96 follows. 48 is taken
    // from that rest, which keeps 48; the closing rest has reached 96 and goes. The chord now
    // advances 96 and the rest 48, the same 144 as before.
    while (length < target && k < *end && ev[static_cast<size_t>(k)].pitch == kRestPitch &&
           !Chains(ev[static_cast<size_t>(k)])) {
        NoteEvent& next = ev[static_cast<size_t>(k)];
        int32_t taken = std::min<int32_t>(next.duration, target - length);
        length += taken;
        if (taken < next.duration) {
            next.duration = static_cast<uint16_t>(next.duration - taken);
            break;
        }
        ev.erase(ev.begin() + k);
        (*end)--;
    }
    if (length >= target) {
        // The note before becomes the closing member, so its link must go too; left on, it would
        // tie the chord to whatever follows. That note exists because last is greater than first
        // here.
        ev.erase(ev.begin() + last);
        (*end)--;
        ev[static_cast<size_t>(last - 1)].flags &= static_cast<uint8_t>(~kEventChordLink);
    } else {
        ev[static_cast<size_t>(last)].duration = static_cast<uint16_t>(length);
    }
}

// Member j of the chord at first absorbs the later events of its pitch while they lie within its
// reach; the index after what j became.
int32_t JoinMember(std::vector<NoteEvent>& ev, int32_t first, int32_t j, int32_t* end) {
    int32_t last = ChordLast(ev, first);
    NoteEvent member = ev[static_cast<size_t>(j)];
    // Both are measured from the chord's start: b is where the member's sound ends, d where the
    // event at k begins. While b >= d the event touches or overlaps the member, so the same pitch
    // there can be absorbed; a gap ends the search.
    int32_t b = member.duration;
    int32_t d = ev[static_cast<size_t>(last)].duration;
    int32_t k = last + 1;
    while (!IsRest(member) && b >= d && k < *end) {
        NoteEvent& e = ev[static_cast<size_t>(k)];
        if (e.pitch == member.pitch) {
            b += e.duration;
            if (Chains(e)) {
                // A member that does not advance time goes without changing any time.
                ev.erase(ev.begin() + k);
                (*end)--;
                // The erase moved the next event to index k, so k must not advance.
                continue;
            }
            // An absorbed event that advances time stays behind as a rest of the same duration, so
            // everything after it keeps its start.
            e.pitch = kRestPitch;
            e.flags &= static_cast<uint8_t>(~(kEventTie | kEventAccidentalMask));
            d += e.duration;
        } else if (!Chains(e)) {
            d += e.duration;
        }
        k++;
    }
    // The sum is kept in 32 bits and cut to what an event's duration holds. If it is no longer
    // than before, nothing was gained and the chord is left as it was.
    b = std::min<int32_t>(b, UINT16_MAX);
    if (b <= member.duration) return j + 1;
    // A member that does not advance time may grow in place; so may the closing member when one
    // as long stands before it, which then closes the chord. Anything else would move the music
    // after it, so it leaves a rest behind and the longer copy joins the chord.
    bool inPlace = Chains(member) || (j > first && member.duration >= ev[static_cast<size_t>(j - 1)].duration);
    if (inPlace) {
        ev[static_cast<size_t>(j)].duration = static_cast<uint16_t>(b);
        SortChord(ev, first);
        return j + 1;
    }
    // Two touching notes of one pitch, 48 and 48: the second is already a rest, the first becomes
    // one too, and a linked copy of 96 goes in front. CompactChordRests then folds both rests into
    // the copy's length and drops them, leaving a single note of 96.
    NoteEvent copy = member;
    copy.duration = static_cast<uint16_t>(b);
    copy.flags |= kEventChordLink;
    ev[static_cast<size_t>(j)].pitch = kRestPitch;
    ev[static_cast<size_t>(j)].flags &= static_cast<uint8_t>(~(kEventTie | kEventAccidentalMask));
    ev.insert(ev.begin() + first, copy);
    (*end)++;
    SortChord(ev, first);
    return j + 2;
}

// Worked out on a copy by plain array steps and written back at once, so neither the fill-rest
// entry rules nor a part-way failure can come between the joins.
void JoinStaffTies(PorteeHandle staff, int16_t first, int16_t end) {
    std::vector<NoteEvent> ev(GetEvents(staff), GetEvents(staff) + GetEventCount(staff));
    // Events are erased and inserted during the joins, so the range's end is carried along by
    // pointer; with the old end the loop would run into events outside the range or miss some
    // inside it.
    int32_t stop = end;
    for (int32_t i = first; i < stop;) {
        // The chord's end is worked out anew on each turn because a join can lengthen the chord by
        // one. Joining goes by equal pitch and touching times; the tie flag is not consulted.
        for (int32_t j = i; j <= ChordLast(ev, i) && j < stop;) j = JoinMember(ev, i, j, &stop);
        CompactChordRests(ev, i, &stop);
        i = ChordLast(ev, i) + 1;
    }
    // Joins can add events as well as remove them. A result over the limit is dropped, and the
    // staff keeps its events as they were.
    if (ev.size() <= static_cast<size_t>(kMaxEvents)) SetNoteEvents(staff, ev.data(), static_cast<int32_t>(ev.size()));
}

bool RefuseColours(uint8_t, uint8_t*, uint8_t*) { return false; }
ColourDialogProc gColourDialog = RefuseColours;

}  // namespace

// --- The selection ---

bool InRangeMode(PartHandle part) { return part && (**part).selectionMode == 1; }

// The lower bound of -1 for to serves a part with no staves: from is 0 and to is -1, so loops from
// one to the other do not run, and the clamp's bounds stay in order.
void SelectedStaves(PartHandle part, int16_t* from, int16_t* to) {
    const SelectionRange& r = (**part).selection;
    *from = static_cast<int16_t>(std::clamp<int32_t>(std::min(r.firstStaff, r.lastStaff), 0, INT16_MAX));
    *to = static_cast<int16_t>(std::clamp<int32_t>(std::max(r.firstStaff, r.lastStaff), -1, (**part).staffCount - 1));
}

// The range is half-open, first included and end not. For a staff number outside the part the
// answer is null with both set to 0, so a loop over the range does nothing.
PorteeHandle GetSelectionRange(PartHandle part, int16_t i, int16_t* first, int16_t* end) {
    *first = *end = 0;
    if (!part || i < 0 || i >= (**part).staffCount || !(**part).staves) return nullptr;
    PorteeHandle staff = (**part).staves[i];
    const SelectionRange& r = (**part).selection;
    // endX lies one past the range. A caret is stored as endX = startX + 1, so both ends give the
    // same time and the range comes out empty. The swap serves a range dragged from right to left.
    int32_t t0 = XToTime(part, r.startX);
    int32_t t1 = XToTime(part, r.endX - 1);
    if (t1 < t0) std::swap(t0, t1);
    *first = TimeToNoteIndex(staff, t0);
    *end = std::max(*first, TimeToNoteIndex(staff, t1));
    return staff;
}

bool SelectionHasNotes(PartHandle part) {
    bool found = false;
    ForEachSelectedRange(part, [&found](PorteeHandle, int16_t first, int16_t end) { found = found || end > first; });
    return found;
}

void SelectWholeStaff(PartHandle part, int16_t i) {
    if (!part || i < 0 || i >= (**part).staffCount) return;
    Part& p = **part;
    // With measureSelection off, CopySelection takes the notes but not the instrument table, and
    // PasteScrap leaves a caret after what it pasted.
    p.selectionMode = 1;
    p.measureSelection = 0;
    // A part always shows at least its first measure.
    p.selection = SelectionRange{0, MeasureToX(part, std::max<int16_t>(p.usedMeasures, 1)) - 1, i, i};
}

// --- Scrap ---

bool CopySelection(PartHandle part) {
    if (!part) return false;
    // Emptied once before anything is put, since notes and instruments go in as separate entries
    // of their own types. When either fails the scrap is emptied again, so no half copy can be
    // pasted.
    ZeroScrap();
    if (InRangeMode(part)) {
        std::vector<ScrapEntry> entries;
        int16_t from = 0, to = 0;
        SelectedStaves(part, &from, &to);
        for (int16_t i = from; i <= to; i++) {
            int16_t first = 0, end = 0;
            PorteeHandle staff = GetSelectionRange(part, i, &first, &end);
            if (!staff) continue;
            auto offset = static_cast<int16_t>(i - from);
            if ((**staff).kind == kPorteeDrum) {
                CopyDrumRange(part, staff, first, end, offset, &entries);
                continue;
            }
            for (int16_t n = first; n < end; n++) entries.push_back({offset, *GetNoteEvent(staff, n)});
            // What follows the range stays behind, so the copy's last event joins nothing.
            if (end > first) entries.back().event.flags &= static_cast<uint8_t>(~kEventTie);
        }
        if (!PutNoteScrap(entries)) {
            ZeroScrap();
            return false;
        }
    }
    if ((**part).measureSelection && !PutInstrumentsScrap(part)) {
        ZeroScrap();
        AlertMessage("%s", "Can't copy instruments");
        return false;
    }
    CopyTexts(part);
    CopyDiagrammes(part);
    CopyLiaisons(part);
    return true;
}

bool CutSelection(PartHandle part) {
    // Nothing is deleted unless the copy succeeded. Afterwards the selection shrinks to a caret at
    // startX, ready for a paste there.
    if (!CopySelection(part)) return false;
    DeleteSelection(part);
    SelectionRange& r = (**part).selection;
    r.endX = r.startX + 1;
    return true;
}

void DeleteSelection(PartHandle part) {
    if (!part) return;
    SuspendPlayback(part);
    Document* doc = DocumentOf(part);
    ForEachSelectedRange(part, [doc](PorteeHandle staff, int16_t first, int16_t end) {
        // Only the range goes: a selection bit left from object selection does not count here.
        int32_t count = GetEventCount(staff);
        for (int32_t n = 0; n < count; n++) {
            auto k = static_cast<int16_t>(n);
            if (n >= first && n < end) SelectNoteEvent(staff, k);
            else DeselectNoteEvent(staff, k);
        }
        if (end > first) DeleteSelectedNotes(staff);
        if (end > first || (**staff).kind == kPorteeText) InvalPortee(doc, staff);
    });
    DeleteSelectedTexts(part);
    DeleteSelectedDiagrammes(part);
    DeleteSelectedLiaisons(part);
    ResumePlayback(part);
}

// The two time pointers are running bounds that are only widened, so one pair can serve several
// staves; the caller must set them first, as PasteScrap does.
bool PasteIntoStaff(PartHandle part, int16_t i, int32_t* earliest, int32_t* latest) {
    if (!part || i < 0 || i >= (**part).staffCount) return false;
    PorteeHandle staff = (**part).staves[i];
    const int32_t a = XToTime(part, (**part).selection.startX);
    int16_t b = TimeToNoteIndex(staff, a);
    // Never before the measure of the range's start; the insertions go one tick after d, in front
    // of what starts there, and a chord member goes at d itself.
    int32_t d = std::max(NoteIndexToTime(staff, b), MeasureToTime(part, TimeToMeasure(part, a))) - 2;
    const auto offset = static_cast<int16_t>(i - FirstSelectedStaff(part));
    bool chained = false, ok = true;
    SuspendPlayback(part);
    for (const ScrapEntry& entry : ReadNoteScrap()) {
        // After a failed insertion the remaining entries are passed over without returning, so
        // playback is still resumed.
        if (entry.staffOffset != offset || !ok) continue;
        NoteEvent e = entry.event;
        if (e.pitch == kFillerRestPitch) {
            // A filler rest lasts to the next bar line from where it lands, not for its copied
            // length: landing at 240 with the bar line at 384 it gets 144. The lower bound of 1
            // keeps an event from having no duration.
            int32_t start = NoteIndexToTime(staff, b);
            int32_t bar = MeasureToTime(part, TimeToMeasure(part, start) + 1);
            e.duration = static_cast<uint16_t>(std::clamp<int32_t>(bar - start, 1, UINT16_MAX));
        }
        int16_t placed = InsertNoteEvent(staff, &e, chained ? d : d + 1);
        if (placed < 0) {
            ok = false;
            continue;
        }
        if (!chained) {
            d = NoteIndexToTime(staff, placed);
            // Moves the next insertion to the rest's last tick. A filler rest of 192 placed at 480
            // gives d = 670, so the next event goes in at 671; after any other event it goes in
            // one tick past that event's start.
            if (e.pitch == kFillerRestPitch) d += e.duration - 2;
        }
        *earliest = std::min(*earliest, d);
        *latest = std::max(*latest, d + e.duration);
        b = static_cast<int16_t>(placed + 1);
        // Taken from the scrap entry, because e has been handed to InsertNoteEvent by pointer.
        chained = Chains(entry.event);
    }
    ResumePlayback(part);
    return ok;
}

bool PasteIntoDrumStaff(PartHandle part, int16_t i, int32_t* latest) {
    if (!part || i < 0 || i >= (**part).staffCount) return false;
    PorteeHandle staff = (**part).staves[i];
    // Starts from a grid point, as CopyDrumRange did when it measured its leading rest, so the
    // hits keep their distance from the grid.
    int32_t a = SnapToDrumGrid(staff, XToTime(part, (**part).selection.startX));
    const auto offset = static_cast<int16_t>(i - FirstSelectedStaff(part));
    bool ok = true;
    SuspendPlayback(part);
    for (const ScrapEntry& entry : ReadNoteScrap()) {
        if (entry.staffOffset != offset || !ok) continue;
        NoteEvent e = entry.event;
        // A drum staff sounds its one drum note at every hit; rests only move the time on.
        if (e.pitch > 0) e.pitch = 0;
        if (!IsRest(e) && InsertNoteEvent(staff, &e, a) < 0) {
            ok = false;
            continue;
        }
        a += e.duration;
        *latest = std::max(*latest, a);
    }
    (**staff).drumDivision = GuessDrumGridDivision(staff);
    // Runs after a failed insertion too, since the hits before it are already in the staff.
    RebuildDrumNotes(staff);
    ResumePlayback(part);
    return ok;
}

void PasteScrap(PartHandle part) {
    if (!part) return;
    Document* doc = DocumentOf(part);
    int32_t earliest = INT32_MAX;
    // Starting from the range's own start means that a paste which places nothing leaves the caret
    // where it was.
    int32_t latest = XToTime(part, (**part).selection.startX);
    if (InRangeMode(part)) {
        int16_t from = 0, to = 0;
        SelectedStaves(part, &from, &to);
        for (int16_t i = from; i <= to; i++) {
            PorteeHandle staff = (**part).staves[i];
            if ((**staff).kind == kPorteeText) continue;
            if ((**staff).kind == kPorteeDrum) PasteIntoDrumStaff(part, i, &latest);
            else PasteIntoStaff(part, i, &earliest, &latest);
            InvalPortee(doc, staff);
        }
    }
    PasteTexts(part);
    PasteDiags(part);
    PasteGrafs(part);
    if ((**part).measureSelection) {
        InvalRuler(doc);
        InvalContent(doc);
    } else if (InRangeMode(part)) {
        SelectionRange& r = (**part).selection;
        // The caret moves behind the latest event pasted on any staff, so a second paste carries
        // on from there.
        r.startX = TimeToX(part, latest);
        r.endX = r.startX + 1;
    }
}

void PasteMerge(PartHandle part) {
    if (!InRangeMode(part)) return;
    // Read once for all staves, unlike PasteScrap's helpers, which read the scrap again for each.
    // Having no notes ends the command before playback is touched.
    std::vector<ScrapEntry> entries = ReadNoteScrap();
    if (entries.empty()) return;
    const int16_t base = FirstSelectedStaff(part);
    const int32_t start = XToTime(part, (**part).selection.startX);
    int32_t earliest = INT32_MAX, latest = INT32_MIN;
    SuspendPlayback(part);
    int16_t from = 0, to = 0;
    SelectedStaves(part, &from, &to);
    for (int16_t i = from; i <= to; i++) {
        PorteeHandle staff = (**part).staves[i];
        if ((**staff).kind == kPorteeText) continue;
        // Inside a bar-filling rest the paste begins at the range's start, not at the rest's.
        int32_t t = std::max(start, NoteIndexToTime(staff, TimeToNoteIndex(staff, start)));
        for (const ScrapEntry& entry : entries) {
            if (entry.staffOffset != i - base) continue;
            NoteEvent e = entry.event;
            if ((**staff).kind == kPorteeDrum && e.pitch > 0) e.pitch = 0;
            if (!IsRest(e) && MergeNoteAtTime(staff, &e, t) >= 0) {
                earliest = std::min(earliest, t);
                latest = std::max(latest, t + e.duration);
            }
            // A chord of 96 and 48 puts both notes at t, then moves on by the 48 of its closing
            // member. Rests merge nothing but still count here, which keeps the gaps of the copy.
            if (!Chains(e)) t += e.duration;
        }
    }
    ResumePlayback(part);
    // When nothing was merged the bounds are still crossed, INT32_MAX above INT32_MIN, and the
    // selection stays. Otherwise it now spans the merged events.
    if (earliest <= latest) {
        (**part).selection.startX = TimeToX(part, earliest);
        (**part).selection.endX = TimeToX(part, latest);
    }
}

int32_t OpenNoteScrap() {
    CloseNoteScrap();
    Handle h = NewHandle(0);
    if (!h) return 0;
    int32_t offset = 0;
    int32_t length = GetScrap(h, kNoteScrapType, &offset);
    uint32_t count = 0;
    // The sizes must agree because ReadNoteScrapEntry later bounds its reads by the handle's size.
    // All entries are checked here, before the first is given out.
    if (length < kNoteScrapHeader || GetHandleSize(h) != length ||
        !NoteScrapIsSound(reinterpret_cast<const uint8_t*>(*h), static_cast<size_t>(length), &count) || count == 0) {
        DisposeHandle(h);
        return 0;
    }
    HLock(h);
    gNoteScrap.data = h;
    gNoteScrap.left = static_cast<int32_t>(count);
    gNoteScrap.cursor = kNoteScrapHeader;
    return gNoteScrap.left;
}

// Either pointer may be null, and on false neither is written. The last entry closes the reader,
// so a loop that reads until false needs no call to close it.
bool ReadNoteScrapEntry(NoteEvent* event, int16_t* staffOffset) {
    if (!gNoteScrap.data || gNoteScrap.left <= 0) {
        CloseNoteScrap();
        return false;
    }
    OrvoReader r(*gNoteScrap.data, static_cast<size_t>(GetHandleSize(gNoteScrap.data)));
    r.seek(gNoteScrap.cursor);
    int16_t offset = r.s16le();
    NoteEvent e = ReadEntryEvent(r);
    if (!r.ok()) {
        CloseNoteScrap();
        return false;
    }
    if (event) *event = e;
    if (staffOffset) *staffOffset = offset;
    gNoteScrap.cursor += kNoteScrapEntry;
    if (--gNoteScrap.left == 0) CloseNoteScrap();
    return true;
}

bool HasInstrumentScrap() { return InstrumentScrapLength() > 0; }

bool PutInstrumentsScrap(PartHandle part) {
    if (!part || !(**part).instruments || (**part).instrumentCapacity <= 0) return false;
    OrvoWriter w;
    // Free slots are written too. The reader numbers records by position, so leaving one out would
    // move every later instrument to another slot.
    for (int16_t n = 0; n < (**part).instrumentCapacity; n++) {
        const Instrument* in = InstrumentSlot(**part, n);
        if (!in) return false;
        WriteInstrumentRecord(w, *in);
    }
    // Catches a change in WriteInstrumentRecord that alters its length: InstrumentScrapLength
    // accepts whole records only, and a wrong size would shift each record after the first.
    if (!w.ok() || w.bytes().size() != static_cast<size_t>((**part).instrumentCapacity) * kInstrumentScrapRecord)
        return false;
    return PutScrap(static_cast<int32_t>(w.bytes().size()), kInstrumentScrapType, w.bytes().data()) == 0;
}

bool GetInstrumentsScrap(PartHandle part) {
    const int32_t length = InstrumentScrapLength();
    if (!part || length == 0) return false;
    Handle h = NewHandle(length);
    int32_t offset = 0;
    if (!h || GetScrap(h, kInstrumentScrapType, &offset) != length || GetHandleSize(h) != length) {
        DisposeHandle(h);
        return false;
    }
    auto count = static_cast<int16_t>(length / kInstrumentScrapRecord);
    std::vector<Instrument> records(static_cast<size_t>(count));
    OrvoReader r(*h, static_cast<size_t>(length));
    bool ok = true;
    for (int16_t n = 0; n < count && ok; n++) ok = ReadInstrumentRecord(r, &records[static_cast<size_t>(n)], n);
    DisposeHandle(h);
    // The records are read into a separate list first, so damaged data is refused before the
    // part's own table is touched.
    if (!ok || !AllocInstrumentTable(part, count)) return false;
    int16_t allocated = 0;
    for (int16_t n = 0; n < count; n++) {
        *InstrumentSlot(**part, n) = records[static_cast<size_t>(n)];
        allocated = static_cast<int16_t>(allocated + records[static_cast<size_t>(n)].allocated);
    }
    (**part).instrumentCount = allocated;
    RelinkStaffInstruments(part);
    return true;
}

// --- Changes to the selected events ---

void SetColourDialogProc(ColourDialogProc proc) { gColourDialog = proc ? proc : RefuseColours; }

bool ColourSelection(PartHandle part) {
    if (!part) return false;
    uint8_t offered = 0;
    if (SelectionHasNotes(part)) offered |= kColourNotes;
    if (AnyTextSelected(part)) offered |= kColourTexts;
    if (AnyDiagrammeSelected(part)) offered |= kColourDiagrammes;
    if (AnyLiaisonSelected(part)) offered |= kColourLiaisons;
    uint8_t kinds = 0, colour = 0;
    if (!gColourDialog(offered, &kinds, &colour)) return false;
    // An answer for a kind that was not offered is dropped, so nothing is recoloured where nothing
    // was selected.
    kinds &= offered;
    if (kinds & kColourNotes) {
        Document* doc = DocumentOf(part);
        ForEachSelectedRange(part, [doc, colour](PorteeHandle staff, int16_t first, int16_t end) {
            for (int16_t n = first; n < end; n++) GetNoteEvent(staff, n)->colour = colour;
            if (end > first) InvalPortee(doc, staff);
        });
    }
    if (kinds & kColourTexts) SetSelectedTextsColour(part, colour);
    if (kinds & kColourDiagrammes) SetSelectedDiagrammesColours(part, colour);
    if (kinds & kColourLiaisons) SetSelectedLiaisonsColour(part, colour);
    return true;
}

bool ToggleTies(PartHandle part) {
    if (!InRangeMode(part)) return false;
    int16_t from = 0, to = 0;
    SelectedStaves(part, &from, &to);
    // One choice holds for all staves: if the first event of the first staff with a range is tied,
    // ties are cleared everywhere, otherwise they are set everywhere.
    int setTies = -1;  // decided by the first event reached
    for (int16_t i = from; i <= to; i++) {
        int16_t first = 0, end = 0;
        PorteeHandle staff = GetSelectionRange(part, i, &first, &end);
        if (!staff || end <= first) continue;
        for (int16_t n = first; n < end; n++) {
            if (IsRest(*GetNoteEvent(staff, n))) {
                AlertStrMessage(kTieOverRestText);
                return false;
            }
        }
        if (setTies < 0) setTies = (GetNoteEvent(staff, first)->flags & kEventTie) ? 0 : 1;
        for (int16_t n = first; n + 1 < end; n++) {
            NoteEvent* e = GetNoteEvent(staff, n);
            e->flags = static_cast<uint8_t>(setTies ? (e->flags | kEventTie) : (e->flags & ~kEventTie));
        }
        // The last chord of the range joins nothing after it.
        int32_t start = end - 1;
        while (start > 0 && Chains(*GetNoteEvent(staff, start - 1))) start--;
        int32_t count = GetEventCount(staff);
        // The range may end inside a chord. With members 5 to 7 and the range ending after 6, the
        // walk back reaches 5 and this loop clears 5, 6 and 7, stopping at the member without a
        // link.
        for (int32_t n = start; n < count; n++) {
            NoteEvent* e = GetNoteEvent(staff, n);
            e->flags &= static_cast<uint8_t>(~kEventTie);
            if (n >= end - 1 && !Chains(*e)) break;
        }
    }
    return true;
}

void JoinTies(PartHandle part) {
    ForEachSelectedRange(part, [](PorteeHandle staff, int16_t first, int16_t end) {
        if ((**staff).kind != kPorteeDrum && end > first) JoinStaffTies(staff, first, end);
    });
}

void TransposeSelection(PartHandle part, int16_t semitones) {
    if (!part) return;
    RefreshGridRow(part);
    SuspendPlayback(part);
    ForEachSelectedRange(part, [semitones](PorteeHandle staff, int16_t first, int16_t end) {
        int16_t kind = (**staff).kind;
        // Staves of other kinds are left alone; a drum staff's hits all have pitch 0, which a
        // transposition would change.
        if (kind != kPorteeTreble && kind != kPorteeBass && kind != kPorteeAlto && kind != kPorteeTenor) return;
        (**staff).fingeringValid = 0;
        (**staff).chordNamesValid = 0;
        for (int16_t n = first; n < end; n++) {
            NoteEvent* e = GetNoteEvent(staff, n);
            // Worked out in 32 bits, so 120 + 12 gives 132 and is seen to be out of range. Each
            // note is judged alone: up 5, a chord of 120 and 125 becomes 125 and 125.
            int32_t pitch = e->pitch + semitones;
            // A pitch is a signed byte whose negative values are rests: a note pushed out of
            // 0..127 would wrap or turn into a rest, so it stays where it is.
            if (!IsRest(*e) && pitch >= 0 && pitch <= 127) e->pitch = static_cast<int8_t>(pitch);
        }
    });
    ResumePlayback(part);
}

void SetSelectionLegato(PartHandle part, int16_t percent) {
    if (!part) return;
    SuspendPlayback(part);
    // A negative percentage becomes 0; cast directly, -1 would turn into 65535.
    auto legato = static_cast<uint16_t>(std::max<int16_t>(percent, 0));
    ForEachSelectedRange(part, [legato](PorteeHandle staff, int16_t first, int16_t end) {
        for (int16_t n = first; n < end; n++) GetNoteEvent(staff, n)->legato = legato;
    });
    ResumePlayback(part);
}

// --- Rests and stems ---

void ClearFillRests(PorteeHandle staff) {
    if (!staff) return;
    int32_t count = GetEventCount(staff);
    for (int32_t n = 0; n < count; n++) {
        NoteEvent* e = GetNoteEvent(staff, n);
        // The duration stays as it is, but from now on FitBarRests no longer resizes this rest.
        if (e->pitch == kFillerRestPitch) e->pitch = kRestPitch;
    }
}

void ClearPartFillRests(PartHandle part) {
    if (!part) return;
    for (int16_t i = 0; i < (**part).staffCount; i++) ClearFillRests((**part).staves[i]);
}

void FitBarRests(PorteeHandle staff) {
    if (!staff || !(**staff).part) return;
    PartHandle part = (**staff).part;
    RecordList<NoteEvent> events = RecordsOf<NoteEvent>((**staff).events, (**staff).eventCount);
    int64_t start = 0;
    bool changed = false;
    for (int32_t i = 0; i < events.count; i++) {
        NoteEvent& e = events.list[i];
        if (e.pitch == kFillerRestPitch) {
            auto t = static_cast<int32_t>(std::min<int64_t>(start, INT32_MAX));
            int32_t bar = MeasureToTime(part, TimeToMeasure(part, t) + 1);
            auto duration = static_cast<uint16_t>(std::clamp<int32_t>(bar - t, 1, UINT16_MAX));
            changed = changed || duration != e.duration;
            e.duration = duration;
        }
        // Adds the duration just fitted, so a rest that changes length moves the start, and
        // perhaps the bar, of the filler rests after it.
        if (!(e.flags & kEventChordLink)) start += e.duration;
    }
    if (changed) {
        (**staff).fingeringValid = 0;
        (**staff).chordNamesValid = 0;
    }
    PadLastMeasure(staff);
}

void TrimTrailingRests(PartHandle part) {
    if (!part) return;
    for (int16_t i = 0; i < (**part).staffCount; i++) {
        PorteeHandle staff = (**part).staves[i];
        int32_t count = GetEventCount(staff);
        if (count < 2) continue;
        int32_t m = NoteIndexToMeasure(staff, static_cast<int16_t>(count - 1));
        int32_t n = count - 1;
        // Walks back one event and one measure together, so a rest counts only if it fills the
        // measure it is matched with. A note, a note and two full-measure rests stop at n = 1, the
        // last event to keep.
        for (; n >= 0; n--, m--) {
            const NoteEvent& e = *GetNoteEvent(staff, n);
            if (!IsRest(e) || e.duration != GetMeasureLength(part, m)) break;
            if (n > 0 && Chains(*GetNoteEvent(staff, n - 1))) break;  // a chord's closing rest stays
        }
        if (n == count - 1) continue;
        // Only the trailing rests go: selection bits before them are set aside and given back.
        std::vector<int32_t> selected;
        for (int32_t k = 0; k < count; k++) {
            auto index = static_cast<int16_t>(k);
            if (k > n) {
                SelectNoteEvent(staff, index);
            } else if (GetNoteEvent(staff, k)->flags & kEventSelected) {
                selected.push_back(k);
                DeselectNoteEvent(staff, index);
            }
        }
        DeleteSelectedNotes(staff);
        // The saved indexes still hold, because only events behind all of them were removed.
        for (int32_t k : selected)
            if (NoteEvent* e = GetNoteEvent(staff, k)) e->flags |= kEventSelected;
    }
}

void RecomputeStems(PorteeHandle staff) {
    if (!staff || !(**staff).kindProcs.noteToY) return;
    int32_t count = GetEventCount(staff);
    int32_t time = 0;
    for (int32_t n = 0; n < count;) {
        NoteEvent copy = *GetNoteEvent(staff, n);
        const int32_t start = time;
        if (IsRest(copy)) {
            if (!Chains(copy)) time += copy.duration;
            n++;
            continue;
        }
        // noteToY works on a copy, so the staff's event keeps its own accidental; only the stem
        // hint is read from what it answers.
        uint8_t shown = 0;
        (**staff).kindProcs.noteToY(staff, start, static_cast<int16_t>(n), &copy, &shown);
        const bool down = (shown & kStemHint) != 0;
        NoteEvent* e = GetNoteEvent(staff, n);
        if (Chains(*e)) {
            // One direction, taken from the first member's hint, serves the whole chord. The loop
            // below then moves n to the closing member, whose duration is the one added to time.
            ComputeChordStems(e, count - n, down);
            while (n + 1 < count && Chains(*GetNoteEvent(staff, n))) n++;
        } else {
            e->flags = static_cast<uint8_t>(down ? (e->flags | kEventStemDown) : (e->flags & ~kEventStemDown));
        }
        time += GetNoteEvent(staff, n)->duration;
        n++;
    }
}

bool SplitPorteeByPitch(PartHandle part, PorteeHandle staff) {
    if (!part || !staff) return false;
    char base[sizeof(Portee::name)];
    std::memcpy(base, (**staff).name, sizeof base);
    base[sizeof base - 1] = 0;
    // Each round takes the first pitch still sounding, moves all its hits to a new staff and turns
    // them into rests here, so the rounds end when only rests are left. Pitches 36, 38, 36 give a
    // staff (1) with two hits and a staff (2) with one.
    for (int16_t counter = 1;; counter++) {
        int32_t count = GetEventCount(staff);
        int32_t n = 0;
        while (n < count && IsRest(*GetNoteEvent(staff, n))) n++;
        if (n == count) break;
        const int8_t pitch = GetNoteEvent(staff, n)->pitch;
        PorteeHandle split = NewPortee(part);
        if (!split) return false;
        // The counter always shows: the staff's name is cut to leave it room.
        char suffix[16];
        int length = std::snprintf(suffix, sizeof suffix, " (%hd)", counter);
        int room = static_cast<int>(sizeof(Portee::name)) - 1 - std::max(length, 0);
        std::snprintf((**split).name, sizeof(Portee::name), "%.*s%s", std::max(room, 0), base, suffix);
        (**split).instrument = NewInstrument(part);
        if ((**split).instrument < 0 || !SetupDrumSoundStaff(split, staff, pitch)) {
            DeletePortee(part, GetPorteeIndex(part, split));
            return false;
        }
        int32_t time = 0;
        for (int32_t k = 0; k < count; k++) {
            NoteEvent* e = GetNoteEvent(staff, k);
            // Replaced notes keep their duration and link as rests, so times counted in later
            // rounds come out the same and hits stay where they were.
            const int32_t start = time;
            if (!Chains(*e)) time += e->duration;
            if (e->pitch != pitch) continue;
            NoteEvent hit = *e;
            hit.pitch = 0;
            hit.duration = 6;
            // A hit stands alone on its new staff: its chord partners of other pitches stay
            // behind, so a link or tie would join it to an unrelated hit.
            hit.flags &= static_cast<uint8_t>(~(kEventChordLink | kEventTie));
            e->pitch = kRestPitch;
            MergeNoteAtTime(split, &hit, start);
        }
        (**split).drumDivision = GuessDrumGridDivision(split);
        RebuildDrumNotes(split);
    }
    DeletePortee(part, GetPorteeIndex(part, staff));
    return true;
}
