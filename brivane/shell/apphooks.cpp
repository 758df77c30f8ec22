/*
 * Ties the lower folders to the higher ones by filling the hook tables the lower ones publish, so
 * that they can redraw windows, open dialogs or service playback without including those headers.
 * InstallApplicationHooks does all of it in one pass. The constexpr tables are static, so their
 * addresses stay valid after it returns. The two helpers above it answer the debug status and
 * render hooks.
 */
#include "apphooks.h"

#include <algorithm>
#include <cstdio>

#include "accomp.h"
#include "application.h"
#include "audiorender.h"
#include "bridial.h"
#include "chordline.h"
#include "britext.h"
#include "diagramclick.h"
#include "docfiles.h"
#include "drawhelpers.h"
#include "editops.h"
#include "floatwin.h"
#include "measuredit.h"
#include "sselinst.h"
#include "liaisonclick.h"
#include "menucommands.h"
#include "playbackhooks.h"
#include "ruler.h"
#include "saffinst.h"
#include "scorehooks.h"
#include "scoreselection.h"
#include "scorewindow.h"
#include "sdomuse.h"
#include "soundhooks.h"
#include "sselgaff.h"
#include "staffdialogs.h"
#include "toolbox/standardfile/StandardFile.h"
#include "transport.h"
#include "toolbox/windows/Windows.h"
#include "waveout.h"

namespace {

void CountBusyVoices(int16_t* busy, int16_t* count) {
    // Held over the whole scan, so the voice count and the states read below belong to the same
    // moment. Clamping the count keeps the index within the voice table, and an index that yields
    // no voice is not counted as busy.
    MixerLock lock;
    *count = std::clamp<int16_t>(VoicesInUse(), 0, kVoiceTableSize);
    *busy = 0;
    for (int16_t i = 0; i < *count; i++)
        if (const Voice* v = GetVoice(i); v && v->state != kVoiceFree) ++*busy;
}

// The Render command's save question: the filter's first pair is AIFF, the second WAV.
bool ChooseRenderFile(const char* prompt, char* name, size_t capacity, int16_t* kind) {
    SFReply reply{};
    const int32_t pair = SFPutFile(prompt, "", "AIFF (*.aif)|*.aif|Wav Windows (*.wav)|*.wav", &reply);
    // On a cancel, or with no room for a name, name and kind are left as they were. A name longer
    // than capacity is cut and still terminated.
    if (!reply.good || capacity == 0) return false;
    std::snprintf(name, capacity, "%s", reply.fName);
    *kind = pair == 2 ? kRenderWav : kRenderAiff;
    return true;
}

}  // namespace

void InstallApplicationHooks() {
    static constexpr ScoreShellHooks kShellHooks = {
        SetDocumentModified,       InvalContent,            InvalPortee,         InvalRuler,
        GetMusicRect,              GetHeaderStripWidth,     GetPartEndTime,      FitBarRests,
        GetScoreWindowContentRect, PlaceScoreWindowContent, RefreshPorteeListDialog,
        DoClefPorteeDialog,        EditLyrics,              AppendPorteeMenuItem, AskValueWithSlider,
        SplitPorteeByPitch,
    };
    SetScoreShellHooks(&kShellHooks);
    // What the notation modules add to each staff the rendering pass draws; each fills its slots.
    PorteeObjectHooks objectHooks{};
    // The table is read before it is written back, so slots other modules have filled survive and
    // only drawTexts changes.
    GetPorteeObjectHooks(&objectHooks);
    objectHooks.drawTexts = DrawStaffTexts;
    SetPorteeObjectHooks(&objectHooks);
    InstallTablatureHooks(GetCurrentFret);
    InstallScoreSoundHooks();
    // Playback is serviced, and ends cleanly, while a modal loop, a drag or a tracking loop runs.
    SetModalIdleHook(PlaybackIdle);
    // InstallToolboxHooks sets this hook and the modal one again during start-up, to the same
    // function.
    DragHook = PlaybackIdle;
    static constexpr DebugStatusHooks kDebugStatus = {.countVoices = CountBusyVoices, .freeMemory = nullptr};
    SetDebugStatusHooks(&kDebugStatus);
    InstallPreferencesHooks();
    InstallChordLineHooks();
    SetRenderFileChooser(ChooseRenderFile);
    InstallPlaybackWindowHooks();
    InstallLiaisonHooks();
    InstallDiagrammeHooks();
    static constexpr FloatingWindowHooks kFloatingHooks = {FloatingWindowsActive, SetFloatingWindowsActive};
    SetFloatingWindowHooks(&kFloatingHooks);
    static constexpr PlaybackFloatingHooks kPlaybackFloating = {UpdateFloatingWindows, IdleFloatingWindows};
    SetPlaybackFloatingHooks(&kPlaybackFloating);
    static constexpr DialogMenuHooks kDialogMenus = {DoMenuCommandInDialog, nullptr, nullptr};
    SetDialogMenuHooks(&kDialogMenus);
    SetColourDialogProc(DoColourDialog);
    SetAccompPlayButtonProbe(IsMouseInPlayButton);
    SetInstrumentImportHook(ImportInstrumentsFromScore);
}
