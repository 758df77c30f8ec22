// Playback control: preparing a part, starting and stopping, the edit bracket and the read-out.
#include "sdomuse.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <iterator>

#include "bricvt.h"
#include "bridial.h"
#include "brigrill.h"
#include "bripobj.h"
#include "measures.h"
#include "midiout.h"
#include "playbackhooks.h"
#include "preferences.h"
#include "previews.h"
#include "scoda.h"
#include "score.h"
#include "sequencer.h"
#include "services.h"
#include "sinstrum.h"
#include "toolbox/memory/Memory.h"

namespace {

constexpr const char* kModule = "sdomuse";
enum : int16_t {
    kErrNoScoreWindow = 1,
    kErrUnmatchedResume = 2,
};
constexpr int32_t kShortestRange = 12;

// Open edit brackets around the playing document; 0 means none. ResumePlayback also holds it at 1
// while it rebuilds.
int16_t gSuspendDepth = 0;
// Whether a staff of the playing part plays through the digital output.
bool gDigitalInUse = false;

// Gives 0 for a null part, a missing staff table or a negative count, so loops bounded by it never
// reach StaffAt without a table.
int16_t StaffCount(PartHandle part) { return part && (**part).staves ? std::max<int16_t>((**part).staffCount, 0) : 0; }
PorteeHandle StaffAt(PartHandle part, int16_t i) { return (**part).staves[i]; }

// An alert text from the resources names the staff at its first "%s"; nothing else in it is taken
// as a format, so a text from outside can never read arguments that are not there.
void AlertWithStaffName(int16_t item, PorteeHandle staff) {
    char text[512];
    FormatResourceText(text, sizeof text, GetStrText(item), (**staff).name, nullptr, 0);
    AlertMessage("%s", text);
}

// One walk for both locking and unlocking, so that the two always cover the same handles. Each
// staff's events go before the staff, and the part goes last, because the inner handles are read
// through the outer ones. apply must not move memory, since p refers into the part.
void ForEachLockedHandle(PartHandle part, void (*apply)(Handle)) {
    Part& p = **part;
    for (Handle h : {p.signatures, p.measures, p.repeatMarks, p.playOrder, p.measureCache, p.tracks, p.grid,
                     p.patterns, p.placements}) {
        if (h) apply(h);
    }
    for (int16_t i = 0; i < StaffCount(part); i++) {
        PorteeHandle staff = StaffAt(part, i);
        if (!staff) continue;
        if ((**staff).events) apply((**staff).events);
        apply(reinterpret_cast<Handle>(staff));
    }
    apply(reinterpret_cast<Handle>(part));
}

// Everything PreparePartPlayback did to a part, undone.
void UnpreparePart(PartHandle part) {
    // The pending note-offs go out while the staves still have their drivers. The generated staves
    // are removed after the drivers are released and the handles unlocked.
    FlushPartNoteOffs(part);
    ReleaseStaffDrivers(part);
    UnlockPartForPlayback(part);
    RemoveGeneratedStaves(part);
    ClearMeasureTimeCache(part);
}

// For a failure before the part is locked. BindPartStaves has by then released what it bound, so
// only the play state and the generated staves are left to undo.
void FailPreparation(PartHandle part) {
    SetPlayState(kPlayStateStopped);
    SetPlayingPart(nullptr);
    RemoveGeneratedStaves(part);
}

// A cache entry is the measure number followed by a note index and a tick for each staff: with 3
// staves it has 7 longs.
int32_t CacheEntryLongs(int16_t staves) { return 1 + 2 * static_cast<int32_t>(staves); }

// Returns a pointer into the cache's block, valid only until that handle is resized or moved. The
// search is bounded by the recorded count and by what the block can hold, whichever is smaller.
int32_t* CacheEntry(PartHandle part, int16_t measure) {
    const Part& p = **part;
    if (!p.measureCache || p.measureCacheStaves <= 0) return nullptr;
    const int32_t longs = CacheEntryLongs(p.measureCacheStaves);
    const int32_t entries =
        std::min<int32_t>(p.measureCacheCount, GetHandleSize(p.measureCache) / (longs * sizeof(int32_t)));
    int32_t* table = reinterpret_cast<int32_t*>(*p.measureCache);
    for (int32_t e = 0; e < entries; e++)
        if (table[e * longs] == measure) return table + e * longs;
    return nullptr;
}

// The task is installed before the seek and primed after it, so that priming sees the new
// position. In any other play state only the position is set.
void SeekToNowAndRun() {
    if (GetPlayState() == kPlayStatePlaying) InstallSequencerTask();
    SeekPlayback(GetSequencerNow());
    if (GetPlayState() == kPlayStatePlaying) PrimeSequencerTask();
}

}  // namespace

// --- Starting and stopping ---

bool StartPlayback(Document* doc) {
    if (!doc) return false;
    PartHandle part = doc->currentPart;
    ShowWatchCursor();
    StopPlayback();
    if (!StartDocumentPlayback(doc)) {
        ShowArrowCursor();
        return false;
    }
    ShowArrowCursor();
    // A front end that could not run leaves the choice to the next one.
    if (gPreferences.karaoke && RunKaraokeFrontEnd(doc, part)) return true;
    if (gPreferences.livePanel && RunLivePanelFrontEnd(doc)) return true;
    if (gPreferences.pageFollow) PlayWithPageFollow();
    return true;
}

// Clears a bracket left open by earlier playback, which would otherwise make RestartPlaybackAt do
// nothing. Priming comes last, because StartPartPlayback installs the task and sets the position.
bool StartDocumentPlayback(Document* doc) {
    gSuspendDepth = 0;
    if (!doc || !doc->currentPart || !StartPartPlayback(doc->currentPart, kPlayStatePlaying)) return false;
    PrimeSequencerTask();
    return true;
}

bool StartFrontWindowPlayback() {
    Document* doc = GetFrontScoreDocument();
    if (!doc) {
        ReportInternalError(kModule, kErrNoScoreWindow);
        return false;
    }
    // A document that already plays is left running and counts as started; playback of another one
    // is stopped first.
    if (IsPlayingDocument(doc)) return true;
    StopPlayback();
    ShowWatchCursor();
    const bool started = StartDocumentPlayback(doc);
    ShowArrowCursor();
    return started;
}

bool StartPartPlayback(PartHandle part, int16_t mode) {
    if (!part) return false;
    StopHeldNote();
    SetPlaybackEnded(false);
    SetPlayState(mode);
    SetSequencerPlayMode((**part).playMode);
    SetSequencerLoop((**part).loop != 0);
    Document* doc = (**part).document;
    // In this mode every part of the document is prepared before the first one plays, and the
    // position starts at part 0, whichever part was passed in.
    if ((**part).playMode == kPlayModeAllParts && doc && doc->parts && doc->partCount > 0) {
        SetPlayingPartIndex(0);
        for (int16_t i = 0; i < doc->partCount; i++) {
            if (PreparePartPlayback(doc->parts[i], kPlayStatePlaying)) continue;
            // The parts prepared before the one that failed are undone too: nothing of the start
            // may stay behind once the play state says nothing plays.
            for (int16_t k = 0; k < i; k++) UnpreparePart(doc->parts[k]);
            FailPreparation(doc->parts[i]);
            CloseMidiPorts();
            return false;
        }
        part = doc->parts[0];
    } else {
        // Without a document to supply the parts, the sequencer plays just this one; the part's
        // own playMode stays as it is.
        if ((**part).playMode == kPlayModeAllParts) SetSequencerPlayMode(kPlayModeScore);
        if (!PreparePartPlayback(part, mode)) return false;
    }
    InitPlaybackPosition(part, mode);
    if (GetSequencerPlayMode() == kPlayModeSelection) RestartPlayRange();
    // Stepped playback gets no sequencer task.
    if (mode != kPlayStateStepped) InstallSequencerTask();
    return true;
}

// Makes a part ready in an order that matters: the generated staves come first because they change
// the staff count, then the repeat marks are linked and the drivers bound, and the handles are
// locked last.
bool PreparePartPlayback(PartHandle part, int16_t mode) {
    SetPlaybackClock(0);
    SetSequencerNow(0);
    if (mode != kPlayStateStepped) {
        ResetInstrumentUses(part);
        SetTickTimeConverters(TicksToTime, TimeToTicks);
        bool built = true;
        // Each kind of generated staff is built only if the one before succeeded. After a failure,
        // RemoveGeneratedStaves clears away those already made.
        if ((**part).tracksOn) built = RebuildAccompTrackStaves(part);
        if (built && (**part).patternsOn) built = BuildAccompanimentStaves(part);
        if (built) built = BuildMetronomeStaves(part);
        if (!built) {
            SetPlayState(kPlayStateStopped);
            RemoveGeneratedStaves(part);
            return false;
        }
    }
    SetSequencerStaffCount((**part).staffCount);
    SetPlaybackTempo((**part).tempo);
    if (!LinkRepeatMarks(part, true)) {
        FailPreparation(part);
        return false;
    }
    SetPlayingPart(part);
    for (int16_t i = 0; i < StaffCount(part); i++) (**StaffAt(part, i)).sounding = (**StaffAt(part, i)).playOn;
    if (!BindPartStaves(part)) {
        FailPreparation(part);
        return false;
    }
    // Must come before the lock: building the cache resizes its handle, and that handle is among
    // those locked next.
    BuildMeasureTimeCache(part);
    LockPartForPlayback(part);
    return true;
}

// Sets the state first, so a second call returns at once, and removes the task before anything it
// could use is released. The document and the part are fetched early because the steps below clear
// them.
void StopPlayback() {
    if (GetPlayState() == kPlayStateStopped) return;
    SetPlayState(kPlayStateStopped);
    RemoveSequencerTask();
    SetSequencerNow(-1);
    PartHandle part = GetPlayingPart();
    if (!part) return;
    Document* doc = GetSequencerDocument();
    // Erases the read-out while there is still a playing part; ShowPositionReadout does nothing
    // without one.
    ShowPositionReadout(-1);
    SetPlayingPart(nullptr);
    SetPlaybackEnded(false);
    SetSequencerPlayMode(kPlayModeScore);
    // Note-offs first, while the output is open and the drivers are bound.
    FlushPartNoteOffs(part);
    CloseDigitalOutput();
    ReleaseStaffDrivers(part);
    auto finish = [](PartHandle p) {
        UnlockPartForPlayback(p);
        RemoveGeneratedStaves(p);
        ClearMeasureTimeCache(p);
    };
    // Playing all parts prepares each of them, so the clean-up runs over the whole document and
    // not just the part that was playing.
    if (doc && doc->parts) {
        for (int16_t i = 0; i < doc->partCount; i++) finish(doc->parts[i]);
    } else {
        finish(part);
    }
    gSuspendDepth = 0;
    CloseMidiPorts();
}

// With a document known, any of its parts counts, not only the one now sounding; without one, only
// the playing part itself.
bool IsPlayingDocumentPart(PartHandle part) {
    PartHandle playing = GetPlayingPart();
    if (!part || !playing) return false;
    Document* doc = GetSequencerDocument();
    return doc ? (**part).document == doc : part == playing;
}

Document* GetPlayingDocument() { return GetPlayingPart() ? GetSequencerDocument() : nullptr; }

bool IsPlayingDocument(const Document* doc) { return doc && GetPlayingDocument() == doc; }

// --- The edit bracket ---

void SuspendPlayback(PartHandle part) {
    if (!IsPlayingDocumentPart(part)) return;
    // Only the outermost bracket stops the task, unlocks the part and ends the sounding notes;
    // inner ones just count. Each call needs its ResumePlayback.
    if (gSuspendDepth == 0) {
        RemoveSequencerTask();
        UnlockPartForPlayback(part);
        FlushPartNoteOffs(GetPlayingPart());
    }
    gSuspendDepth++;
}

void ResumePlayback(PartHandle part) {
    if (!IsPlayingDocumentPart(part)) return;
    if (gSuspendDepth == 0) {
        ReportInternalError(kModule, kErrUnmatchedResume);
        return;
    }
    if (--gSuspendDepth > 0) return;
    // Held at 1 during the rebuild. A suspend and resume made by a call below then only counts to
    // 2 and back to 1 and returns above, and RestartPlaybackAt refuses to run.
    gSuspendDepth = 1;
    Part& p = **part;
    // A chord typed into the grid changes no automatic slot, so a stale grid is enough to realise
    // the tracks again; only their staves are made again, the metronome's and the patterns' play on.
    if (!p.gridNamesValid && p.trackCount > 0 && p.tracksOn) RebuildAccompTrackStaves(part);
    // From here the part is read through its handle again and not through p, since building staves
    // may have moved it.
    SetSequencerStaffCount((**part).staffCount);
    for (int16_t i = 0; i < StaffCount(part); i++) {
        PorteeHandle staff = StaffAt(part, i);
        // Staves that were bound before the edit keep their driver; only those without one are
        // bound now.
        if ((**staff).driverBound) continue;
        BindStaffDriver(part, staff);
        (**staff).sounding = (**staff).playOn;
    }
    gDigitalInUse = PartUsesDigitalDriver(part);
    // The sequencer's times were worked out at the old tempo and must be rescaled before the seek
    // uses them.
    if ((**part).tempo != GetPlaybackTempo()) {
        SetPlaybackTempo((**part).tempo);
        RescaleTimesForTempo();
    }
    // The edit may have moved the events the cache points at.
    BuildMeasureTimeCache(part);
    LockPartForPlayback(part);
    SeekToNowAndRun();
    gSuspendDepth = 0;
}

int16_t GetSuspendDepth() { return gSuspendDepth; }

// --- Refreshing after a change ---

void RefreshPlayback(PartHandle part) {
    if (!IsPlayingDocumentPart(part)) return;
    SuspendPlayback(part);
    ResumePlayback(part);
}

void RefreshPlaybackAfterInstruments(PartHandle part) { RefreshPlayback(part); }

void RefreshAccompaniment(PartHandle part) {
    RefreshGridRow(part);
    if (IsPlayingDocumentPart(part) && (**part).trackCount > 0 && (**part).tracksOn) RefreshPlayback(part);
}

void RebindStaffInstrument(PartHandle part, PorteeHandle staff) {
    if (!staff) return;
    SuspendPlayback(part);
    // Ends the staff's notes through the old driver before that driver is released.
    FlushStaffNoteOffs(staff);
    ReleaseStaffDriver(part, staff);
    BindStaffDriver(part, staff);
    ResumePlayback(part);
}

void RebuildMetronomeStaves(PartHandle part) {
    SuspendPlayback(part);
    // The staves are remade inside the bracket, where the part is unlocked and the task is not
    // running. ResumePlayback then binds any staff that has no driver.
    BuildMetronomeStaves(part);
    ResumePlayback(part);
}

void ApplyLoopMode(PartHandle part) {
    if (part) SetSequencerLoop((**part).loop != 0);
}

void ApplyPlayMode(PartHandle part) {
    if (IsPlayingDocumentPart(part)) {
        // A different mode can call for other parts to be prepared, so playback stops and starts
        // afresh. When the selection mode stays the same, only its range is read again.
        if ((**part).playMode != GetSequencerPlayMode()) {
            ShowWatchCursor();
            StopPlayback();
            if (StartPartPlayback(part, kPlayStatePlaying)) PrimeSequencerTask();
            ShowArrowCursor();
        } else if (GetSequencerPlayMode() == kPlayModeSelection) {
            SuspendPlayback(part);
            SetPlayRange(GetPlayingPart());
            const int32_t t = TimeToTicks(GetSequencerNow());
            // A position outside the new range goes back to its start; one inside plays on and
            // only the end moves. For a range of 480 to 959, tick 600 carries on while 959 and
            // 1000 restart.
            if (t < GetRangeStartTick() || t >= GetRangeEndTick()) {
                RestartPlayRange();
            } else {
                SetRangeEndTime(TicksToTime(GetRangeEndTick()));
            }
            ResumePlayback(part);
        }
    }
    PlaybackUpdateFloatingWindows();
}

void RestartPlaybackHere(PartHandle part) {
    if (IsPlayingDocumentPart(part)) RestartPlaybackAt(part);
}

void RestartAccompanimentPlayback(PartHandle part) {
    PartHandle playing = GetPlayingPart();
    // It is the playing part's tracksOn that decides, not that of the part passed in.
    if (IsPlayingDocumentPart(part) && playing && (**playing).tracksOn) RestartPlaybackAt(part);
}

void RestartPlaybackAt(PartHandle) {
    // StopPlayback clears the suspend depth, so a restart inside an edit bracket would leave the
    // closing ResumePlayback unmatched.
    if (gSuspendDepth != 0) return;
    PartHandle playing = GetPlayingPart();
    if (!playing) return;
    // Read before the stop, because StopPlayback sets the sequencer's time to -1.
    const int32_t t = GetSequencerNow();
    ShowWatchCursor();
    StopPlayback();
    if (StartPartPlayback(playing, kPlayStatePlaying)) {
        SeekPlayback(t);
        PrimeSequencerTask();
    }
    ShowArrowCursor();
}

void RelinkRepeatMarksQuiet(PartHandle part) { LinkRepeatMarks(part, false); }

// --- Idle and display ---

void PlaybackIdle() {
    // The end of playback is only flagged; the actual stop, with its release of drivers and
    // handles, happens here at idle time.
    if (IsPlaybackEnded()) {
        if (PartHandle part = GetPlayingPart()) SetSequencerStaffCount((**part).staffCount);
        SetPlaybackEnded(false);
        StopPlayback();
    } else {
        UpdatePositionReadout();
    }
    ServiceMidiPorts();
    PlaybackIdleFloatingWindows();
    NotePreviewIdle();
}

void UpdatePositionReadout() {
    if (GetPlayState() == kPlayStateStopped || !GetPlayingPart() || !GetSequencerDocument()) return;
    const int16_t m = GetAudibleMeasure();
    // Idle runs far more often than the measure changes, so the read-out is drawn only for a new
    // one.
    if (m != GetLastShownMeasure()) ShowPositionReadout(m);
}

// Measure and part are counted from 0 and shown from 1: measure 4 of 32 in part 1 reads "<5/32>-2"
// with all parts playing, and "5/32" otherwise.
void FormatPositionReadout(int16_t measure, int16_t usedMeasures, int16_t partIndex, bool allParts, char* text,
                           size_t size) {
    if (allParts) {
        std::snprintf(text, size, "<%d/%d>-%d", measure + 1, usedMeasures, partIndex + 1);
    } else {
        std::snprintf(text, size, "%d/%d", measure + 1, usedMeasures);
    }
}

void ShowPositionReadout(int16_t measure) {
    PartHandle part = GetPlayingPart();
    Document* doc = GetSequencerDocument();
    if (!part || !doc || !PositionReadoutShown(doc)) return;
    SetLastShownMeasure(measure);
    Rect rect;
    rect.left = 12;
    rect.top = 0;
    rect.bottom = 12;
    rect.right = static_cast<int16_t>((**part).leftMargin + (gPreferences.headerIcons ? 12 : 8));
    // A negative measure clears the read-out. It has also been stored as the last one shown, so
    // the next real measure is drawn again.
    if (measure < 0) {
        DrawPositionReadout(doc, rect, nullptr);
        return;
    }
    char text[64];
    FormatPositionReadout(measure, (**part).usedMeasures, GetPlayingPartIndex(),
                          GetSequencerPlayMode() == kPlayModeAllParts && doc->partCount > 1, text, sizeof text);
    DrawPositionReadout(doc, rect, text);
}

// --- Binding ---

bool BindStaffDriver(PartHandle part, PorteeHandle staff) {
    // A text staff has nothing to play; it counts as a success and driverBound is left alone.
    if ((**staff).kind == kPorteeText) return true;
    // The staff stays locked because prepare receives a pointer to the driver inside it. The
    // earlier lock state is put back at the end on success and failure alike.
    const int8_t state = SaveAndLockHandle(reinterpret_cast<Handle>(staff));
    bool bound = BindStaffInstrument(part, staff);
    if (!bound) {
        AlertWithStaffName(kStrBindFailed, staff);
    } else if (Portee& s = **staff; s.driver.instrument || s.kind == kPorteeTempo) {
        const NoteEvent* events = GetEvents(staff);
        const int16_t count = static_cast<int16_t>(GetEventCount(staff));
        if (s.driver.prepare && !s.driver.prepare(s.index, &s.driver, events, count)) {
            AlertWithStaffName(kStrPrepareFailed, staff);
            CloseDigitalOutput();
            ReleaseStaffDriver(part, staff);
            bound = false;
        }
    }
    if (bound) {
        SoundDriver& d = (**staff).driver;
        // Empties the pending note-offs: -1 marks a slot as free, so nothing from an earlier run
        // is sent.
        std::fill(std::begin(d.noteOffTimes), std::end(d.noteOffTimes), -1);
        std::fill(std::begin(d.noteOffEvents), std::end(d.noteOffEvents), static_cast<int16_t>(-1));
        d.pendingCount = 0;
        (**staff).driverBound = 1;
    }
    RestoreHandleLock(reinterpret_cast<Handle>(staff), state);
    return bound;
}

bool BindPartStaves(PartHandle part) {
    for (int16_t i = 0; i < StaffCount(part); i++) {
        if (BindStaffDriver(part, StaffAt(part, i))) continue;
        // All or nothing: when staff i fails, staves 0 to i - 1 are released again, so a caller
        // that gets false has no drivers to give back.
        for (int16_t k = 0; k < i; k++) {
            ReleaseStaffDriver(part, StaffAt(part, k));
            (**StaffAt(part, k)).driverBound = 0;
        }
        return false;
    }
    gDigitalInUse = PartUsesDigitalDriver(part);
    return true;
}

void ReleaseStaffDrivers(PartHandle part) {
    if (!part) return;
    for (int16_t i = 0; i < StaffCount(part); i++) {
        ReleaseStaffDriver(part, StaffAt(part, i));
        (**StaffAt(part, i)).driverBound = 0;
    }
}

bool PartUsesDigitalDriver(PartHandle part) {
    if (!part) return false;
    for (int16_t i = 0; i < StaffCount(part); i++) {
        const Instrument* in = (**StaffAt(part, i)).driver.instrument;
        if (in && in->outputKind == kOutputDigital) return true;
    }
    return false;
}

void LockPartForPlayback(PartHandle part) {
    // The saved lock states are dropped. UnlockPartForPlayback therefore unlocks outright, and
    // does not restore a lock held before playback.
    if (part) ForEachLockedHandle(part, [](Handle h) { SaveAndLockHandle(h); });
}

void UnlockPartForPlayback(PartHandle part) {
    if (part) ForEachLockedHandle(part, HUnlock);
}

void SetPlayRange(PartHandle part) {
    if (!part) return;
    Part& p = **part;
    // A selection may have been dragged either way, so its ends are put in order first.
    const int32_t first = std::min(p.selection.firstStaff, p.selection.lastStaff);
    const int32_t last = std::max(p.selection.firstStaff, p.selection.lastStaff);
    for (int16_t i = 0; i < StaffCount(part); i++) {
        Portee& s = **StaffAt(part, i);
        // Tempo staves and hidden ones sound whatever the selection covers, as long as playOn is
        // set. A shown staff must lie within it: with staves 2 to 4 selected, a shown staff 5 is
        // silent.
        s.sounding = s.playOn && (s.kind == kPorteeTempo || !s.shown || (s.index >= first && s.index <= last));
    }
    int32_t start = 0, end = 0;
    GetSelectionPlayTicks(part, &start, &end);
    SetRangeTicks(start, end);
}

void GetSelectionPlayTicks(PartHandle part, int32_t* start, int32_t* end) {
    const Part& p = **part;
    *start = std::max<int32_t>(0, XToTime(part, std::min(p.selection.startX, p.selection.endX)));
    *end = XToTime(part, std::max(p.selection.startX, p.selection.endX)) - 1;
    // A selection shorter than 12 ticks is taken as a starting point, and playback runs to the end
    // of the last used measure. With a start of 480, an end of 485 is replaced while 492 is kept.
    if (*end < *start + kShortestRange) *end = MeasureToTime(part, p.usedMeasures) - 1;
}

// --- The measure-time cache ---

void BuildMeasureTimeCache(PartHandle part) {
    // The old table cannot be kept or extended: its entry length depends on the staff count, which
    // is set anew just below.
    ClearMeasureTimeCache(part);
    (**part).measureCacheStaves = std::max<int16_t>((**part).staffCount, 0);
    Handle marks = (**part).repeatMarks;
    if (!marks) return;
    const int32_t count = RecordsOf<const RepeatMark>(marks, (**part).repeatCount).count;
    for (int32_t i = 0; i < count; i++) {
        const RepeatMark* held = RecordAt<const RepeatMark>((**part).repeatMarks, (**part).repeatCount, i);
        if (!held) break;
        // Copied out because adding an entry resizes a handle, which may move the block held
        // points into. For the same reason the record is fetched anew on each pass.
        const RepeatMark mark = *held;
        switch (mark.type) {
            case kMarkStart:
            case kMarkRepeatStart:
            case kMarkSign:
            case kMarkVoltaStart:
                AddMeasureTimeCacheEntry(part, mark.measure);
                break;
            case kMarkVoltaEnd:
                // After a volta, playing goes on in the measure that follows it: an end mark in
                // measure 7 caches measure 8.
                AddMeasureTimeCacheEntry(part, static_cast<int16_t>(mark.measure + 1));
                break;
            default:
                break;
        }
    }
}

bool AddMeasureTimeCacheEntry(PartHandle part, int16_t measure) {
    // Several marks may name the same measure; it is stored once.
    if (CacheEntry(part, measure)) return true;
    const int16_t staves = (**part).measureCacheStaves;
    const int32_t longs = CacheEntryLongs(staves);
    if (!(**part).measureCache) {
        Handle h = NewHandle(0);
        if (!h) return false;
        (**part).measureCache = h;
    }
    const int32_t entries = (**part).measureCacheCount + 1;
    SetHandleSize((**part).measureCache, entries * longs * static_cast<int32_t>(sizeof(int32_t)));
    // The count is raised only after the block has grown. A failure leaves the earlier entries
    // usable, and the missing measure is worked out on demand.
    if (MemError() != noErr) return false;
    (**part).measureCacheCount = static_cast<int16_t>(entries);
    int32_t* entry = reinterpret_cast<int32_t*>(*(**part).measureCache) + (entries - 1) * longs;
    entry[0] = measure;
    const int32_t start = MeasureToTime(part, measure);
    for (int16_t i = 0; i < staves && i < StaffCount(part); i++) {
        // GetFoundNoteTime gives the time found by the latest TimeToNoteIndex, so the two calls
        // must stay together and in this order.
        entry[1 + 2 * i] = TimeToNoteIndex(StaffAt(part, i), start);
        entry[2 + 2 * i] = GetFoundNoteTime();
    }
    return true;
}

void ClearMeasureTimeCache(PartHandle part) {
    if (!part) return;
    // With the table gone and the staff count at 0, CacheEntry finds nothing and each lookup is
    // computed directly.
    DisposeHandleAndClear(&(**part).measureCache);
    (**part).measureCacheCount = 0;
    (**part).measureCacheStaves = 0;
}

void LookupMeasureStart(PartHandle part, PorteeHandle staff, int16_t measure, int32_t* index, int32_t* tick) {
    const int16_t i = (**staff).index;
    // A measure without an entry, or a staff whose index lies beyond the cached ones, takes the
    // direct search below, which gives the same pair of values.
    if (const int32_t* entry = CacheEntry(part, measure); entry && i >= 0 && i < (**part).measureCacheStaves) {
        *index = entry[1 + 2 * i];
        *tick = entry[2 + 2 * i];
        return;
    }
    *index = TimeToNoteIndex(staff, MeasureToTime(part, measure));
    *tick = GetFoundNoteTime();
}
