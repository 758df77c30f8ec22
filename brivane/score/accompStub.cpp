// Stands in for the accompaniment tracks until they are built: each track owns its pattern and its
// range list, freed and copied with it, and the question asked before a source staff goes. There is
// no shared pattern pool yet.
#include <algorithm>
#include <vector>

#include "accomp.h"
#include "bridial.h"
#include "score.h"
#include "services.h"
#include "toolbox/dialogs/Dialogs.h"
#include "toolbox/memory/Memory.h"

namespace {

// Keeps a part's track records packed in one block, the tracks handle, with trackCount as its
// length, so the two have to change together. Deleting closes the gap, which makes a track's index
// good only until an earlier track goes. ConfirmDeleteStaffTracks therefore collects the user's
// answers first and deletes afterwards, through the same DeleteAccompTrack that
// DeleteAllAccompTracks uses.
constexpr int16_t kDeleteSourceAlert = 134;
constexpr int16_t kDeleteSourceHelp = 111;

RecordList<AccompTrack> TracksOf(PartHandle part) { return RecordsOf<AccompTrack>((**part).tracks, (**part).trackCount); }

int32_t TrackCount(PartHandle part) { return TracksOf(part).count; }

TrackPattern* DuplicateTrackPattern(const TrackPattern* pattern) {
    auto* copy = reinterpret_cast<TrackPattern*>(DuplicatePtr(pattern, sizeof(TrackPattern)));
    if (!copy) return nullptr;
    // Until this line the byte copy still points at the source's events, which it must not keep.
    // When the copy fails, only the pointer block is freed.
    copy->events = DuplicateHandle(pattern->events);
    if (pattern->events && !copy->events) {
        DisposePtr(reinterpret_cast<Ptr>(copy));
        return nullptr;
    }
    return copy;
}

void DeleteAccompTrack(PartHandle part, int32_t n) {
    RecordList<AccompTrack> tracks = TracksOf(part);
    const int32_t count = tracks.count;
    AccompTrack* gone = tracks.at(n);
    if (!gone) return;
    // Freed before the shift below overwrites the record, since nothing else here remembers these
    // two blocks.
    DisposeTrackPattern(gone->pattern);
    DisposeHandleAndClear(&gone->ranges);
    // With three tracks and n = 1, record 2 moves into slot 1, the count becomes 2 and the block
    // shrinks to two records.
    for (int32_t i = n; i + 1 < count; i++) tracks.list[i] = tracks.list[i + 1];
    (**part).trackCount = static_cast<int16_t>(count - 1);
    if (count == 1)
        DisposeHandleAndClear(&(**part).tracks);
    else
        ResizeHandle((**part).tracks, static_cast<Size>((count - 1) * sizeof(AccompTrack)));
}

}  // namespace

int16_t AddAccompTrack(PartHandle part) {
    // Allocated before the record is appended, so a failure here leaves the part's list untouched.
    Handle ranges = NewClearedHandle(2 * sizeof(int16_t));
    if (!ranges) return -1;
    int16_t n = AppendCountedRecord(&(**part).tracks, &(**part).trackCount, sizeof(AccompTrack));
    AccompTrack* added = TracksOf(part).at(n);
    if (!added) {
        DisposeHandle(ranges);
        return -1;
    }
    RecordsOf<int16_t>(ranges, 2).list[1] = 9999;  // the one range: all of it
    AccompTrack& t = *added;
    t.plays = 1;
    t.sourceStaff = -1;
    t.rangeCount = 1;
    t.ranges = ranges;
    return n;
}

int16_t AddTrackPattern(const TrackPattern*) { return -1; }
int32_t GetTrackPatternPoolBytes(int16_t* count) {
    if (count) *count = 0;
    return 0;
}

void DisposeTrackPattern(TrackPattern* pattern) {
    if (!pattern) return;
    DisposeHandleAndClear(&pattern->events);
    DisposePtr(reinterpret_cast<Ptr>(pattern));
}

void DeleteAllAccompTracks(PartHandle part) {
    while (TrackCount(part) > 0) DeleteAccompTrack(part, 0);
    // The last deletion has already cleared the handle; this catches a handle left with a count of
    // zero.
    DisposeHandleAndClear(&(**part).tracks);
    ClearAccompTrackList(part);
}

// Forgets the list without freeing anything, so its records must already be freed or belong to
// someone else.
void ClearAccompTrackList(PartHandle part) {
    (**part).tracks = nullptr;
    (**part).trackCount = 0;
}

Handle DuplicateAccompTrackList(PartHandle part) {
    Handle copy = DuplicateHandle((**part).tracks);
    if (!copy) return nullptr;
    RecordList<const AccompTrack> sources = RecordsOf<const AccompTrack>((**part).tracks, (**part).trackCount);
    const int32_t count = sources.count;
    AccompTrack* tracks = RecordsOf<AccompTrack>(copy, count).list;  // the same records
    // The copied records still hold the source's pointers. They are all cleared first, so that the
    // cleanup after a failed copy can never free the source's patterns or ranges.
    for (int32_t i = 0; i < count; i++) {
        tracks[i].generatedStaff = nullptr;
        tracks[i].pattern = nullptr;
        tracks[i].ranges = nullptr;
    }
    bool ok = true;
    for (int32_t i = 0; ok && i < count; i++) {
        const AccompTrack& source = sources.list[i];
        if (source.pattern) ok = (tracks[i].pattern = DuplicateTrackPattern(source.pattern)) != nullptr;
        if (ok && source.ranges) ok = (tracks[i].ranges = DuplicateHandle(source.ranges)) != nullptr;
    }
    if (ok) return copy;
    // Tracks the loop did not reach hold null here, so only the copies made are freed.
    for (int32_t i = 0; i < count; i++) {
        DisposeTrackPattern(tracks[i].pattern);
        DisposeHandleAndClear(&tracks[i].ranges);
    }
    DisposeHandle(copy);
    return nullptr;
}

bool ConfirmDeleteStaffTracks(PartHandle part, int16_t n) {
    if (n < 0 || n >= (**part).staffCount) return true;
    std::vector<bool> marked(static_cast<size_t>(TrackCount(part)), false);
    for (int32_t i = 0; i < static_cast<int32_t>(marked.size()); i++) {
        const AccompTrack* track = TracksOf(part).at(i);
        if (!track || track->sourceStaff != n) continue;
        ParamText((**(**part).staves[n]).name, "", "", "");
        int16_t item = AlertWithHelp(kDeleteSourceAlert, kDeleteSourceHelp);
        // Nothing has been deleted yet, so keeping the staff also keeps the tracks already marked.
        if (item == 1) return false;
        if (item == 3) marked[static_cast<size_t>(i)] = true;
    }
    // From the highest index down: with 1 and 3 marked, deleting 3 leaves 1 in place, while the
    // other order would shift 3 to 2.
    for (int32_t i = static_cast<int32_t>(marked.size()) - 1; i >= 0; i--)
        if (marked[static_cast<size_t>(i)]) DeleteAccompTrack(part, i);
    return true;
}
