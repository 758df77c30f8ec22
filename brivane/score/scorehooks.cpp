/*
 * Keeps two tables of functions through which score code reaches playback and the window shell.
 * Both start with defaults that mostly do nothing or return an empty answer, so callers can call
 * through ScoreSound and ScoreShell before anything is installed. Setting a table copies it, and
 * passing null brings the defaults back.
 */
#include "scorehooks.h"

#include "score.h"

namespace {

void NoPartCall(PartHandle) {}
void NoCall() {}
bool NotPlaying(const Document*) { return false; }
int16_t NoInstrument(PartHandle) { return -1; }
void NoInstrumentName(PartHandle, int16_t, const char*) {}
Instrument** NoInstrumentTable(PartHandle, bool) { return nullptr; }
Instrument* NoInstrumentSlot(const Part&, int16_t) { return nullptr; }

// Filled by position, so a member added to or moved in ScoreSoundHooks needs the same change here.
constexpr ScoreSoundHooks kDefaultSoundHooks = {
    NoPartCall,   NoPartCall,       NotPlaying,        NoCall,     NoPartCall,       NoPartCall, NoPartCall,
    NoCall,       NoInstrument,     NoInstrumentName,  NoInstrumentTable, NoPartCall, NoInstrumentSlot,
};
ScoreSoundHooks gSoundHooks = kDefaultSoundHooks;

// This default does real work: edits still mark the document when no shell is installed.
void MarkModified(Document* doc) {
    if (doc) doc->modified = 1;
}
void NoDocumentCall(Document*) {}
void NoPorteeInval(Document*, PorteeHandle) {}
void NoRect(const Document*, Rect* rect) {
    if (rect) *rect = Rect{0, 0, 0, 0};
}
int16_t NoHeaderStrip() { return 0; }
int32_t NoEndTime(PartHandle) { return 0; }
void NoPorteeCall(PorteeHandle) {}
void NoPlacing(Document*, const Rect&) {}
bool NoDialog(PorteeHandle) { return true; }
void NoMenuItem(MenuInfo**, const char*, bool) {}
bool NoValue(int16_t, int16_t, int16_t, int16_t, int16_t*) { return false; }
bool NoSplit(PartHandle, PorteeHandle) { return false; }

constexpr ScoreShellHooks kDefaultShellHooks = {
    MarkModified, NoDocumentCall, NoPorteeInval, NoDocumentCall, NoRect,       NoHeaderStrip, NoEndTime, NoPorteeCall,
    NoRect,       NoPlacing,      NoPartCall,    NoDialog,       NoPorteeCall, NoMenuItem,    NoValue,
    NoSplit,
};
ScoreShellHooks gShellHooks = kDefaultShellHooks;

}  // namespace

void SetScoreSoundHooks(const ScoreSoundHooks* hooks) { gSoundHooks = hooks ? *hooks : kDefaultSoundHooks; }
// The reference is to the table itself, so one that is kept sees later changes.
const ScoreSoundHooks& ScoreSound() { return gSoundHooks; }
void SetScoreShellHooks(const ScoreShellHooks* hooks) { gShellHooks = hooks ? *hooks : kDefaultShellHooks; }
const ScoreShellHooks& ScoreShell() { return gShellHooks; }
