#include "apphooks.h"

#include "application.h"
#include "bridial.h"
#include "editops.h"
#include "floatwin.h"
#include "playbackhooks.h"
#include "ruler.h"
#include "scorehooks.h"
#include "scorewindow.h"
#include "soundhooks.h"
#include "staffdialogs.h"

void InstallApplicationHooks() {
    static constexpr ScoreShellHooks kShellHooks = {
        SetDocumentModified,       InvalContent,            InvalPortee,         InvalRuler,
        GetMusicRect,              GetHeaderStripWidth,     GetPartEndTime,      FitBarRests,
        GetScoreWindowContentRect, PlaceScoreWindowContent, RefreshPorteeListDialog,
        DoClefPorteeDialog,        EditLyrics,              AppendPorteeMenuItem, AskValueWithSlider,
    };
    SetScoreShellHooks(&kShellHooks);
    InstallScoreSoundHooks();
    static constexpr FloatingWindowHooks kFloatingHooks = {FloatingWindowsActive, SetFloatingWindowsActive};
    SetFloatingWindowHooks(&kFloatingHooks);
    static constexpr PlaybackFloatingHooks kPlaybackFloating = {UpdateFloatingWindows, IdleFloatingWindows};
    SetPlaybackFloatingHooks(&kPlaybackFloating);
}
