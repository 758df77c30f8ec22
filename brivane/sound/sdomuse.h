// Playback control: starting and stopping the playback of a document, one part at a time, the edit
// bracket, the binding of staves to their sound drivers and the position read-out. Main thread only;
// the sequencer (sequencer.h) is the engine underneath.
#pragma once

#include <cstddef>
#include <cstdint>

#include "scorefwd.h"
#include "toolbox/resources/ResourceContract.h"

// The alerts when a staff's instrument cannot be bound or prepared, with its name at the %s
// ('STR#' 1000).
enum : int16_t {
    kStrBindFailed = 193,
    kStrPrepareFailed = 194,
};
inline constexpr OrvoStringNeed kSdomuseStrings[] = {{1000, kStrBindFailed, kStrPrepareFailed}};

// --- Starting and stopping ---

// The Play command of a score window: whatever plays stops, the document's current part starts.
bool StartPlayback(Document* doc);
bool StartDocumentPlayback(Document* doc);
// The front score window's document, unless it plays already.
bool StartFrontWindowPlayback();
// mode kPlayStatePlaying: in real time on the 5 ms task (which the caller primes); mode
// kPlayStateStepped: a file writer steps it (StepPlaybackForExport).
bool StartPartPlayback(PartHandle part, int16_t mode);
bool PreparePartPlayback(PartHandle part, int16_t mode);
// Stops whatever plays; nothing while nothing plays.
void StopPlayback();
bool IsPlayingDocumentPart(PartHandle part);
Document* GetPlayingDocument();
bool IsPlayingDocument(const Document* doc);

// --- The edit bracket ---

// Every change to a part's data is made between SuspendPlayback and ResumePlayback, so the
// sequencer never reads a half-changed part; brackets nest. Both do nothing unless the part belongs
// to the playing document.
void SuspendPlayback(PartHandle part);
void ResumePlayback(PartHandle part);
int16_t GetSuspendDepth();

// --- Refreshing after a change (only for a part of the playing document) ---

void RefreshPlayback(PartHandle part);
void RefreshPlaybackAfterInstruments(PartHandle part);
// After the chord grid or the tracks' sources changed: the grid row is refreshed and, while the
// part plays with its accompaniment on, the tracks' staves are rebuilt.
void RefreshAccompaniment(PartHandle part);
void RebindStaffInstrument(PartHandle part, PorteeHandle staff);
void RebuildMetronomeStaves(PartHandle part);
void ApplyLoopMode(PartHandle part);
// After the part's play mode or selection changed.
void ApplyPlayMode(PartHandle part);
void RestartPlaybackHere(PartHandle part);
void RestartAccompanimentPlayback(PartHandle part);
void RestartPlaybackAt(PartHandle part);
// Links the part's repeat marks without asking anything, so the play order follows an edit.
void RelinkRepeatMarksQuiet(PartHandle part);

// --- Idle and display ---

// The idle routine of the event loop and of the modal loops: stops a playback that ended.
void PlaybackIdle();
void UpdatePositionReadout();
// A negative measure erases the read-out.
void ShowPositionReadout(int16_t measure);
// The modal loop that keeps the measure heard in view and marks the note heard on each visible
// staff, until the mouse button goes down, the space bar is pressed or playback ends; playback
// goes on afterwards. Starts the front score window's document unless it plays already; false
// when that fails.
bool PlayWithPageFollow();
// "m/count", or "<m/count>-part" when several parts play in turn; measure and part from 0.
void FormatPositionReadout(int16_t measure, int16_t usedMeasures, int16_t partIndex, bool allParts, char* text,
                           size_t size);

// --- Binding ---

bool BindStaffDriver(PartHandle part, PorteeHandle staff);
bool BindPartStaves(PartHandle part);
// Releases the sound drivers of every staff of the part.
void ReleaseStaffDrivers(PartHandle part);
bool PartUsesDigitalDriver(PartHandle part);
void LockPartForPlayback(PartHandle part);
void UnlockPartForPlayback(PartHandle part);
// The staves' playing flags and the range of selection mode, from the part's selection.
void SetPlayRange(PartHandle part);
// The ticks the selection plays; a narrow one plays to the end of the used measures.
void GetSelectionPlayTicks(PartHandle part, int32_t* start, int32_t* end);

// --- The measure-time cache: where each staff stands at the measures jumps land on ---

void BuildMeasureTimeCache(PartHandle part);
bool AddMeasureTimeCacheEntry(PartHandle part, int16_t measure);
// Forgets the part's measure-time cache.
void ClearMeasureTimeCache(PartHandle part);
// The staff's first event at the measure's start and that event's exact start tick.
void LookupMeasureStart(PartHandle part, PorteeHandle staff, int16_t measure, int32_t* index, int32_t* tick);
