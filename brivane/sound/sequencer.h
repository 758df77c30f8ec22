// The sequencer: the one engine that turns the note events of the playing part's staves into calls
// of their sound drivers. Its clock counts 50 microsecond units (20000 a second) and gains `speed`
// units every 5 ms period; all tick and time arithmetic is integer.
//
// Inside the sequencer ticks are elapsed ticks, counted along what is played: in selection mode
// (play mode 1) they equal score ticks, otherwise they count from the start of the first measure of
// the play order, so a repeated measure counts twice.
//
// Threads: a step runs on whichever thread drives time (the timer's, the audio output's or the
// main thread for the file writers); only one drives a given playback. Starting, stopping and the
// edit bracket (sdomuse.h) run on the main thread and keep the timer out by removing the task.
#pragma once

#include <cstdint>

#include "scorefwd.h"

enum : int32_t {
    kClockUnitsPerSecond = 20000,
    kSequencerPeriodMillis = 5,
};

enum : uint8_t {
    kPlayModeScore = 0,
    kPlayModeSelection = 1,
    kPlayModeAllParts = 2,
};

// --- Clock and conversions (at the playing tempo) ---

// ticks x 12500 / T, rounded to nearest, from the precomputed quotient and remainder.
int32_t TicksToTime(int32_t ticks);
// units x T / 12500 to the nearest tick (a half tick goes up).
int32_t TimeToTicks(int32_t units);
// The same with the part's own tempo.
int32_t PartTicksToTime(PartHandle part, int32_t ticks);
int32_t PartTimeToTicks(PartHandle part, int32_t units);
// A tempo below 1 counts as 1.
void SetPlaybackTempo(int16_t tempo);
int16_t GetPlaybackTempo();
typedef int32_t (*TickTimeConverter)(int32_t value);
// The file writers install their own pair; null restores TicksToTime and TimeToTicks.
void SetTickTimeConverters(TickTimeConverter ticksToTime, TickTimeConverter timeToTicks);
// units x previous tempo / tempo.
int32_t RescaleTime(int32_t units);

int32_t GetPlaybackClock();
void SetPlaybackClock(int32_t units);
// The clock at the start of the current step; -1 once playback stopped.
int32_t GetSequencerNow();
void SetSequencerNow(int32_t units);
int32_t GetClockUnitsPerSecond();
int16_t GetPlayOrderIndex();
int16_t GetPlaybackMeasure();
void SetPlaybackMeasure(int16_t measure);
// Clock units gained per 5 ms, in per cent (100 nominal); the tempo staff's driver sets it.
void SetSequencerSpeed(int16_t percent);
int16_t GetSequencerSpeed();
bool IsPlaybackEnded();
void SetPlaybackEnded(bool ended);
// The audio output's 5 ms slice, when it drives the sequencer.
void AdvanceClockOneSlice();
// The part and its document (null for none).
void SetPlayingPart(PartHandle part);
PartHandle GetPlayingPart();
Document* GetSequencerDocument();

uint8_t GetSequencerPlayMode();
void SetSequencerPlayMode(uint8_t mode);
void SetSequencerLoop(bool loop);
int16_t GetPlayingPartIndex();
void SetPlayingPartIndex(int16_t index);
void SetSequencerStaffCount(int16_t count);
void SetRangeTicks(int32_t start, int32_t end);
int32_t GetRangeStartTick();
int32_t GetRangeEndTick();
void SetRangeEndTime(int32_t units);
bool IsSequencerRunning();
// The measure last drawn in the position read-out (-1 forces a redraw).
int16_t GetLastShownMeasure();
void SetLastShownMeasure(int16_t measure);

// --- Stepping ---

void SequencerStep();
// The Time Manager routine, every 5 ms; a period that comes while a step runs is made up after it.
void SequencerTask();
void InstallSequencerTask();
void RemoveSequencerTask();
void PrimeSequencerTask();
// For the MIDI file writer: one step, then the clock moves on by two ticks. False (playback
// stopped) once the step found the end.
bool StepPlaybackForExport();

// --- Positioning ---

// The start of the play order; true.
bool InitPlaybackPosition(PartHandle part, int16_t mode);
// The clock to units and every cursor to that point of the play order; past the end of the play
// order, to its end.
void SeekPlayback(int32_t units);
void SeekPlaybackToTick(int32_t ticks);
void PositionStavesAt(PartHandle part, int32_t tick);
void PositionStaffAt(PartHandle part, PorteeHandle staff, int32_t tick);
void JumpToMeasure(int16_t measure);
// Measure i of selection mode, else step i of the play order (-1 past its end).
int16_t GetPlayOrderMeasure(PartHandle part, int32_t i);
// Selection mode's start and loop: the range taken again from the selection.
void RestartPlayRange();
// After a tempo change while playing: the position stays the same in ticks.
void RescaleTimesForTempo();

// --- Note-offs ---

void SendDueNoteOffs(PorteeHandle staff);
void SendAllDueNoteOffs();
void FlushStaffNoteOffs(PorteeHandle staff);
void FlushPartNoteOffs(PartHandle part);
void ShiftNoteOffTimes(int32_t delta);
// For the live panel: the notes still sounding played again (or silenced); the lists stay as they are.
void ResoundPendingNotes();
void SilencePendingNotes();
bool StaffHasSoundingNotes(PorteeHandle staff);
// 0..255, for the level meters.
int16_t GetStaffSoundLevel(PorteeHandle staff);
// How long an event sounds, in ticks: 24 on a drum staff, else its duration scaled by its legato
// (96 to 104 per cent count as 100); at least 1.
int32_t SoundingLength(const NoteEvent& event, int16_t staffKind);

// --- What is heard ---

// The clock less the digital output's latency when a staff plays through it.
int32_t GetHeardClock();
// What is heard, in score ticks of the playing part (0 without one).
int32_t GetHeardScoreTime();
int16_t GetAudibleMeasure();

// --- For the drivers ---

// pitch += transpose; velocity := scale x velocity / 127 + offset within 0..127, or 0 when the new
// pitch lies outside 0..127. Every note-on of the MIDI and digital drivers goes through it.
void ApplyInstrumentToNote(int16_t* pitch, int16_t* velocity, int16_t transpose, int16_t velocityOffset,
                           int16_t velocityScale);
