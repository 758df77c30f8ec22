// The records a score file's sections are made of, each with its writer and reader, on the open
// data file (briioelt.h). Numbers are big-endian, 16-bit values signed; a PString is a length byte
// and the characters, 255 meaning that no string follows.
//
// Fields the file names only by position, pinned here once:
// - Tablature: the 16-bit field after the fingering is `spare`; the five settings are handSpan,
//   moveCost, openStringCost, stringCost, window; the string spacing and the value after it are
//   textSize and face; the flag byte is letRing; the two bytes of version 515 are lineColour and
//   numberColour; the one byte is option; the three closing i16 are kind, top and height.
// - ChordDiagram: the setting after the transposition is `spare`.
// - AccompTrack: the three slot settings are `settings`, the two settings `setting` and
//   `instrument`, the four settings `moreSettings`. TrackPattern: the value after the signature is
//   `key`.
//
// Writers return false once the data-file layer reports a write error. Readers return false on a
// failure that stops the file: the file ended early, a value was refused (the file is damaged: see
// IsScoreFileRefused), or memory ran out (reported where it happened).
#pragma once

#include <cstddef>
#include <cstdint>

#include "scorefwd.h"
#include "toolbox/MacTypes.h"

struct AccompTrack;
struct Chord;
struct GuitarChord;
struct Instrument;
struct RepeatMark;
struct TextStyle;
struct TrackPattern;

enum : int16_t {
    kScoreFileVersion = 515,  // written
    kOldStaffLayoutVersion = 513,  // and below: no graphic objects in a staff
    kInstrumentPresenceVersion = 512,  // and above: each instrument slot starts with a presence word
};

enum : int32_t {
    kNoteEventFileSize = 12,
    kTextStyleFileSize = 12,
    kRepeatMarkFileSize = 10,
};

// --- Reading state ---

// Starts reading records of a file of that version; an export file carries every instrument's
// samples. Clears the refused state.
void BeginScoreRecordsRead(int16_t version, bool exportFile);
int16_t GetScoreFileVersion();
bool IsReadingExportFile();
// Marks the file damaged; always false, for `return RefuseScoreFile();`.
bool RefuseScoreFile();
bool IsScoreFileRefused();
// Nothing refused and no read past the end of the file.
bool ScoreReadOk();
// Bytes between the read position and the end of the file.
int32_t ScoreBytesLeft();
// An i16 count of records that must lie in 0..max and whose records, at least minBytes each on
// file, fit in what is left of it; false (refused, or the file ended) otherwise.
bool ReadScoreCount(int16_t* count, int32_t max, int32_t minBytes);

// A byte, 0xFF past the end of the file as the longer reads give; bytes stepped over.
uint8_t ReadScoreByte();
void SkipScoreBytes(int32_t n);

// --- Texts ---

// At most 254 characters: a length byte of 255 would read as no string.
bool WriteScorePString(const char* s);
// Into dst of capacity bytes, cut to fit; dst is left as it was when no string follows.
void ReadScorePString(char* dst, size_t capacity);

// --- Records ---

bool WriteNoteEvent(const NoteEvent& event);
bool ReadNoteEvent(NoteEvent* event);
// count events, read into *events (made when missing, sized to count events).
bool WriteNoteEvents(const NoteEvent* events, int16_t count);
bool ReadNoteEvents(Handle* events, int16_t count);

bool WriteChord(const Chord& chord);
bool ReadChord(Chord* chord);
bool WriteTextStyle(const TextStyle& style);
bool ReadTextStyle(TextStyle* style);
bool WriteRepeatMark(const RepeatMark& mark);
bool ReadRepeatMark(RepeatMark* mark);

bool WriteTextObject(PorteeHandle staff, int16_t n);
bool ReadTextObject(PorteeHandle staff);
bool WriteLiaison(PorteeHandle staff, int16_t n);
bool ReadLiaison(PorteeHandle staff);
bool WriteChordDiagram(PorteeHandle staff, int16_t n);
bool ReadChordDiagram(PorteeHandle staff);
bool WriteTablature(PorteeHandle staff);
bool ReadTablature(PorteeHandle staff);

// A staff is saved unless it was made for playback; the tempo staff always is.
bool IsPorteeSaved(PorteeHandle staff);
// Where staff n of the part stands among the saved staves; -1 when it is not saved.
int16_t GetSavedPorteeIndex(PartHandle part, int16_t n);
bool WritePortee(PorteeHandle staff);
// Appends the staff to the part (NewPorteeOfKind). The new layout has graphic objects.
bool ReadPortee(PartHandle part, bool newLayout);

// Track n of the part's tracks; its source staff is written as the index among the saved staves.
bool WriteAccompTrack(PartHandle part, int16_t n);
// Into track n (made by AddAccompTrack); the source staff must name a staff already read.
bool ReadAccompTrack(PartHandle part, int16_t n);
bool WriteTrackSlot(const AccompTrack& track);
bool ReadTrackSlot(AccompTrack* track);
bool WriteTrackPattern(const TrackPattern& pattern);
bool ReadTrackPattern(TrackPattern* pattern);

// A free slot (or none) is one 0 word. The export variant carries the samples, taken from the sample
// base for an instrument that has none in memory, without changing the instrument.
bool WriteInstrument(const Instrument* instrument, bool exportVariant);
// Into a slot with the defaults; a present slot becomes allocated, its fields clamped to their ranges.
bool ReadInstrument(Instrument* instrument);

bool WriteGuitarChord(const GuitarChord& entry);
// The entry's dots handle is made here; it is the caller's after a success.
bool ReadGuitarChord(GuitarChord* entry);
