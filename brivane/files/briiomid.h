// Standard MIDI Files: the writer, which plays a document through the sequencer in stepped mode and
// records what the MIDI driver sends (formats 0 and 1, karaoke texts), and the reader, which turns
// a file of any format into a new part of a document. One file tick is one score tick when
// writing (division 96); the reader scales the file's division to score ticks.
#pragma once

#include <cstddef>
#include <cstdint>

#include "scorefwd.h"
#include "toolbox/resources/ResourceContract.h"

class OrvoReader;

// Log lines ('STR#' 1000): track being read, import finished, progress of the writer every five
// measures, a track written, the drum channel and quantising steps, the import's status line,
// and the end of the file inside a track.
enum : int16_t {
    kStrReadingTrack = 158,
    kStrImportDone = 159,
    kStrWritingMeasure = 160,
    kStrTrackWritten = 161,
    kStrDrumChannel = 165,
    kStrQuantizing = 166,
    kStrImportStatus = 252,
    kStrTrackEnded = 277,
};
inline constexpr OrvoStringNeed kBriiomidStrings[] = {
    {1000, kStrReadingTrack, kStrTrackWritten},
    {1000, kStrDrumChannel, kStrQuantizing},
    {1000, kStrImportStatus, kStrImportStatus},
    {1000, kStrTrackEnded, kStrTrackEnded},
};

// The kinds a caller asks the writer for.
enum : int16_t {
    kMidiExportFormat0 = 0,
    kMidiExportFormat1 = 1,
    kMidiExportFormat2 = 2,  // refused
    kMidiExportKaraoke = 3,  // format 1 with karaoke texts
};

enum : int16_t {
    kMidiDivision = 96,
    // The longest text a meta event of the reader keeps (the rest is skipped).
    kMidiTextMax = 254,
};

// --- Instruments routed for a writer ---

// Each allocated instrument's output kind, kept while a writer plays the part through one driver.
struct SavedKinds {
    uint8_t* kinds = nullptr;
    int16_t count = 0;
};
// Every allocated instrument to kind; the former kinds returned (none kept when memory is short).
SavedKinds RouteInstrumentsTo(PartHandle part, uint8_t kind);
// Puts them back and frees the record.
void RestoreInstrumentKinds(PartHandle part, SavedKinds& saved);

// --- The drum channel dialog ---

enum : int16_t { kDrumChannelDialog = 1052, kDrumChannelHelp = 64 };
// Dialog 1052, asked after an import: the channel (0..15, or outside for none) whose staves become
// drum staves, and whether the part is then quantised (OK; Cancel imports it as played). Button 4
// edits the quantiser's settings. Without the preference to ask, the preferences' drum channel and
// no quantising.
int16_t AskMidiDrumChannel(bool* quantize);
// 1 quantise, 2 as played, 3 the channel (1-16), 4 the quantiser's settings.
inline constexpr OrvoResourceNeed kDrumChannelNeeds[] = {
    {FourCC("DLOG"), kDrumChannelDialog, 20, nullptr, 0},
    {FourCC("DITL"), kDrumChannelDialog, 0, "bbeb", 0},
};

// --- Detection ---

// "MThd" at offset 0, or at 20 behind a RIFF wrapper.
bool IsMidiFileHead(const uint8_t* head, size_t length);
// The same for the open data file, which is left at its start.
bool IsMidiFile();
// A MIDI file named with the extension KAR (after its first dot, any case).
bool IsKaraokeFile(const char* name);

// --- Writing ---

// The variable-length quantity, most significant group first, into buffer (4 bytes at least); the
// byte count. Values above 0x0FFFFFFF, the largest four bytes hold, are written as that; a negative
// value is an internal error and written as 0.
int16_t WriteVarLen(int32_t value, uint8_t* buffer);
// The document into the data file open for writing, as kind 0, 1 or 3. False when a section could
// not be played, a buffer could not grow or the data file reported a write error.
bool WriteMidiFile(Document* doc, int16_t kind);
// WriteMidiFile through a file of that name in the current folder; false also when the file cannot
// be made or closed (the alert says so).
bool ExportMidiFile(Document* doc, const char* name, int16_t kind);
// One part's tracks (raw: without "MTrk" headers and lengths, for the CMF writer) appended to the
// data file open for writing; the number of tracks written, -1 on failure. format is the kind. A raw
// section is timed by the tick converters the caller installed; the others in score ticks.
int32_t WriteMidiSection(PartHandle part, int16_t format, bool raw, bool karaoke);

// --- Reading ---

// Messages other than notes, for the CMF reader, which adjusts what it makes through them.
struct MidiEventHook {
    void (*channelMessage)(PartHandle part, int16_t status, int16_t data1, int16_t data2);
    // After a staff and its instrument were made for a channel.
    void (*instrumentMade)(PartHandle part, PorteeHandle staff, int16_t channel);
};

enum : int16_t {
    kTrackOk = 0,
    kTrackUserAbort = 2,
    kTrackBadMeta = 3,
    kTrackBadStatus = 4,
    kTrackNoteList = 7,
};

// The importer: the data file open for reading becomes the document's new current part (the part it
// had is removed). False when the file is refused or a track failed.
bool ReadMidiFile(Document* doc);
// One track's events from bytes (its whole chunk) into the part, inside ReadMidiFile (or an importer
// that reads tracks the same way); one of the kTrack codes.
int16_t ReadTrack(PartHandle part, OrvoReader& bytes, const MidiEventHook* hook);
// One track of bytes read into part the way ReadMidiFile reads a file's tracks, for a format that
// holds a single MIDI track inside its own: division file ticks a quarter, no lyrics staff, and
// tempo events read and dropped. One of the kTrack codes.
int16_t ImportMidiTrack(Document* doc, PartHandle part, OrvoReader& bytes, int16_t division,
                        const MidiEventHook* hook);
// A variable-length quantity of at most four bytes; false (value 0) when the data end first or a
// fourth byte still asks for more.
bool ReadVarLen(OrvoReader& bytes, uint32_t* value);
// The file's ticks per quarter note, for ToScoreTicks; 0 and SMPTE timings count as 96.
void SetMidiDivision(int16_t division);
int32_t ToScoreTicks(int64_t fileTicks);
// After a MIDI or CMF import: the drum channel split into drum staves and the clefs set from the
// notes' range (the quantising step waits for its dialog).
void FinishMidiImport(Document* doc);
// A treble staff takes the bass clef, or becomes a drum staff, by the range of its notes.
void SetClefFromRange(PorteeHandle staff);
