// What the preferences reach above the shared services: the quantiser's settings in their file, the
// score windows to re-lay out once the dialog's OK changed them, and the help line window.
#include "apphooks.h"
#include "briconv.h"
#include "measures.h"
#include "palettes.h"
#include "preferences.h"
#include "quantize.h"
#include "score.h"
#include "scorewindow.h"

namespace {

// The floating windows at the front carry no score tag, so the walk may start at the front window.
void RelayoutScoreWindows() {
    for (WindowPtr w = FrontWindow(); w; w = reinterpret_cast<WindowPtr>(reinterpret_cast<WindowPeek>(w)->nextWindow)) {
        Document* doc = ScoreDocumentOfWindow(w);
        if (!doc) continue;
        if (doc->currentPart) ComputeMeasurePositions(doc->currentPart);
        RelayoutWholeWindow(doc);
    }
}

}  // namespace

void InstallPreferencesHooks() {
    // The guitar chord dictionary is not built yet: its slots stay empty.
    static constexpr PreferencesHooks kHooks = {
        ReadQuantizeSettings, WriteQuantizeSettings, LoadChordNoteNames, nullptr, RelayoutScoreWindows, nullptr,
        ShowHelpLineWindow,
    };
    SetPreferencesHooks(&kHooks);
}
