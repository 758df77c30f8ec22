// What the score model asks of the layers above it: the playback's edit bracket and instrument
// table, and the score window, editor and staff dialogs. Those layers install their routines at
// start-up (InstallApplicationHooks); until then nothing plays, a part gets no instrument and there
// is no window or dialog, so each default does nothing, answers empty or refuses.
#pragma once

#include <cstdint>

#include "scorefwd.h"
#include "toolbox/MacTypes.h"

struct Instrument;
struct MenuInfo;

// Playback control (sdomuse.h), the instrument table (sinstrum.h) and the previews (previews.h).
struct ScoreSoundHooks {
    void (*suspendPlayback)(PartHandle part);
    void (*resumePlayback)(PartHandle part);
    bool (*isPlayingDocument)(const Document* doc);
    void (*stopPlayback)();
    void (*releaseStaffDrivers)(PartHandle part);
    void (*clearMeasureTimeCache)(PartHandle part);
    void (*refreshAccompaniment)(PartHandle part);
    void (*stopHeldNote)();
    int16_t (*newInstrument)(PartHandle part);
    void (*setInstrumentName)(PartHandle part, int16_t n, const char* name);
    Instrument** (*duplicateInstrumentTable)(PartHandle part, bool withConverted);
    void (*disposeInstrumentTable)(PartHandle part);
    Instrument* (*instrumentSlot)(const Part& part, int16_t n);
};

// The application (application.h), the score window (scorewindow.h, ruler.h), the edit operations
// (editops.h) and the staff dialogs (staffdialogs.h).
struct ScoreShellHooks {
    void (*setDocumentModified)(Document* doc);
    void (*invalContent)(Document* doc);
    void (*invalPortee)(Document* doc, PorteeHandle staff);
    void (*invalRuler)(Document* doc);
    void (*getMusicRect)(const Document* doc, Rect* rect);
    int16_t (*getHeaderStripWidth)();
    int32_t (*getPartEndTime)(PartHandle part);
    void (*fitBarRests)(PorteeHandle staff);
    // Where a score file puts its window (scorefile.h).
    void (*getScoreWindowContentRect)(const Document* doc, Rect* rect);
    void (*placeScoreWindowContent)(Document* doc, const Rect& rect);
    void (*refreshPorteeListDialog)(PartHandle part);
    bool (*doClefPorteeDialog)(PorteeHandle staff);
    void (*editLyrics)(PorteeHandle staff);
    void (*appendPorteeMenuItem)(MenuInfo** menu, const char* text, bool checked);
    bool (*askValueWithSlider)(int16_t id, int16_t helpTopic, int16_t first, int16_t last, int16_t* value);
    // The MIDI importer's split of a drum staff into one staff per pitch (editops.h).
    bool (*splitPorteeByPitch)(PartHandle part, PorteeHandle staff);
};

// Installs a record with every slot filled; null restores the defaults.
void SetScoreSoundHooks(const ScoreSoundHooks* hooks);
const ScoreSoundHooks& ScoreSound();
void SetScoreShellHooks(const ScoreShellHooks* hooks);
const ScoreShellHooks& ScoreShell();
