#include "apphooks.h"

#include "application.h"
#include "editops.h"
#include "ruler.h"
#include "scorehooks.h"
#include "scoreselection.h"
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
    InstallPlaybackWindowHooks();
}
