// The records that hold a score in memory. A Document is the storage of one score window and holds
// one or more Parts, each an independent score; a Part holds its staves (Portees) and its other
// lists. All three are zero-filled when created. A Document is a plain pointer block; Parts and
// Portees are handles, locked while a pointer into them is held across calls that may allocate.
#pragma once

#include <cstdint>

#include "britext.h"
#include "printsetup.h"
#include "sclesol.h"
#include "scorefwd.h"
#include "selection.h"
#include "staffdriver.h"
#include "toolbox/MacTypes.h"
#include "toolbox/dialogs/Dialogs.h"
#include "undo.h"

struct ControlRecord;
struct Instrument;

// One event of a staff's music. Start times are never stored: an event starts where the events
// before it end, chord members excepted.
struct NoteEvent {
    int8_t pitch;       // 0-127; kRestPitch; kFillerRestPitch
    uint8_t velocity;
    uint8_t colour;
    uint8_t flags;      // kEventChordLink, kEventTie, kEventSelected, kEventStemDown; accidental in bits 4-7
    uint16_t duration;  // score ticks (384 a whole note)
    uint16_t legato;    // sounding length in per cent of the duration
};
static_assert(sizeof(NoteEvent) == 8, "a note event is 8 bytes");

// A staff's events, as its 16-bit count and the score file's allow.
inline constexpr int16_t kMaxEvents = INT16_MAX;

enum : int8_t {
    kRestPitch = -1,
    kFillerRestPitch = -2,  // pads a measure where nothing was written
};

enum : uint8_t {
    kEventChordLink = 0x01,  // the next event belongs to the same chord
    kEventTie = 0x02,        // joined to the next event (one beam group, no tie arc)
    kEventSelected = 0x04,
    kEventStemDown = 0x08,
    kEventAccidentalShift = 4,
    kEventAccidentalMask = 0xF0,
};

// The accidental a pitch is spelled and shown with (flags bits 4-7).
enum : uint8_t {
    kAccidentalNatural = 0,
    kAccidentalSharp = 1,
    kAccidentalByKey = 2,
    kAccidentalFlat = 3,
};

// The storage of a score window. It begins with the dialog record, so the window, its items and the
// Document are one block.
struct Document {
    DialogRecord dialog;
    uint8_t loading;        // a file is being read into the window
    int16_t dialogId;       // 1003 for a score window
    int16_t fileKind;       // 1 for a new window
    char fileName[128];     // empty for an untitled score; set through SetDocumentFileName
    int16_t vRefNum;
    int32_t dirID;
    int16_t windowNumber;   // '0' to '9'; -1 when all ten are used
    char folderName[128];   // set through SetDocumentFolderName
    uint8_t modified;
    char title[201];
    TextStyle titleStyle;
    char subtitle[200];
    TextStyle subtitleStyle;
    char author[200];
    TextStyle authorStyle;
    uint8_t showInfoOnOpen;
    uint32_t created;       // seconds since 1904
    uint32_t changed;
    int16_t saveCount;
    uint32_t editSeconds;
    uint32_t editStart;     // start of the current editing period
    ControlRecord** hScroll;
    ControlRecord** vScroll;
    Rect viewRect;          // the music area
    Rect selectionRect;     // the selection as last shown
    uint8_t tempoShown;
    int16_t carried1;       // kept for the score file
    uint8_t rulerShown;
    uint8_t gridShown;
    uint8_t carried2;
    uint8_t carried3;
    int16_t gridRowHeight;  // 16 or 64
    uint32_t firstChangeTicks;  // 0 when nothing is unsaved
    PrintOptions printOptions;
    uint8_t isProtected;    // opening needs the password
    uint32_t passwordHash;  // kept for the score file only; never shown or logged
    PartHandle currentPart;
    int16_t partCount;
    int16_t currentIndex;
    PartHandle* parts;      // partCount handles; null when there is none
    UndoState undo;
};

// Component flags: the lists of a part, for moving, copying and freeing.
enum : int32_t {
    kPartRepeatMarks = 0x01,    // with repeatCount and lastMarkedBar
    kPartAccompTracks = 0x02,
    kPartInstruments = 0x04,    // with capacity and count
    kPartGrid = 0x08,           // with gridCount, gridNamesValid and gridRowFlag
    kPartRhythmPatterns = 0x10,
    kPartPlacements = 0x20,
    kPartSignatures = 0x40,
    kPartPlayOrder = 0x80,
    kPartStaves = 0x100,
    kPartMeasures = 0x200,
    kPartAllComponents = -1,
    kPartAllButInstruments = -5,
};

// One score of a document.
struct Part {
    uint8_t selectionMode;  // 0 objects by their flags, 1 a range
    SelectionRange selection;
    uint8_t measureSelection;
    int16_t initialKey;     // 0 C, 1-7 sharps, 8-14 flats
    int16_t measureLength;  // numerator x 384 / denominator
    int16_t tempo;          // quarter notes a minute
    int16_t numerator;
    int16_t denominator;
    int16_t signatureCount;
    Handle signatures;      // SignatureChanges
    int16_t measureCount;
    Handle measures;        // Measures
    int16_t zoom;           // pixels for 24 score ticks
    int16_t leftMargin;     // width of the name column, at least 16
    int16_t repeatCount;
    int16_t usedMeasures;
    int16_t lastMarkedBar;
    Handle repeatMarks;     // RepeatMarks
    int16_t playOrderCount;
    Handle playOrder;       // 16-bit measure numbers
    uint8_t metronomeOn;
    int16_t clickOn;
    int16_t clickInstrument;
    int16_t clickPitch;
    int16_t bellInstrument;
    int16_t bellPitch;
    uint8_t soloMode;
    int16_t reservedInstrument;  // counts as in use; kept by the score file
    uint8_t tracksOn;
    uint8_t playMode;       // 0 whole score, 1 selection, 2 every part in turn
    uint8_t loop;
    uint8_t patternsOn;
    int16_t trackCount;
    Handle tracks;          // AccompTracks
    int16_t instrumentCapacity;
    int16_t instrumentCount;
    Instrument** instruments;  // plain block of instrumentCapacity records, each a block of its own (sinstrum.h)
    int16_t staffCount;
    PorteeHandle* staves;   // plain block of staffCount handles
    int16_t gridCount;
    uint8_t gridNamesValid;  // automatic chord detection has run since the notes last changed
    Handle grid;            // GridMeasures
    uint8_t gridRowFlag;
    int16_t patternCount;
    Handle patterns;        // RhythmPatterns
    int16_t placementCount;
    Handle placements;      // PatternPlacements
    Document* document;
    // The playback's measure-time cache. Never shared between parts: a copy starts without one.
    Handle measureCache;
    int16_t measureCacheCount;
    int16_t measureCacheStaves;
};

// A staff.
struct Portee {
    char name[64];
    int16_t index;          // position in the part's staff block
    uint32_t serial;        // this staff and no other while it lives, across moves; a copy gets its own
    uint8_t shown;
    uint8_t sounding;       // sounds in the current playback
    uint8_t generated;      // made for playback and deleted after it
    uint8_t driverBound;
    uint8_t velocityMode;
    int16_t kind;           // kPorteeTreble...; kPorteeMetronome on the metronome's staves
    uint8_t playOn;
    uint8_t print;          // 1: taken out of printing
    int16_t instrument;     // index into the part's instrument table; -1 on the tempo staff
    SoundDriver driver;
    uint8_t barNumbers;
    uint8_t pitched;        // takes part in chord recognition
    int16_t headerIcons;
    uint8_t chordNotes;
    uint8_t chordLineFlags;
    int16_t chordSpan;
    uint8_t chordNamesValid;
    Handle chordLine;
    int16_t drumDivision;
    Rect area;              // in part coordinates
    int16_t bottomLine;     // from the area's top to the reference line
    int16_t height;
    int16_t basePitch;
    int16_t fontSize;       // 14, 18, 24 or 36
    uint8_t colours[5];
    int16_t headerWidth;
    int16_t lineGap;
    int16_t headWidth;
    int16_t stemLength;
    int16_t metricA;
    int16_t metricB;
    int16_t headGlyphWidth;
    int16_t eventCount;     // at most kMaxEvents
    Handle events;          // NoteEvents, capacity in steps of 100
    uint8_t fingeringValid;
    Handle tablature;       // a Tablature or null
    uint8_t frameTexts;
    uint8_t objectsShown;
    int16_t textCount;
    Handle texts;           // TextObjects
    int16_t liaisonCount;
    Handle liaisons;        // Liaisons
    int16_t diagramCount;
    Handle diagrams;        // ChordDiagrams
    TextStyle textStyle;    // of new text objects
    PorteeKind kindProcs;
    PartHandle part;
};
