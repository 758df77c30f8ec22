#include "metronomedialog.h"

#include "application.h"
#include "bridial.h"
#include "score.h"
#include "staffdialogsLoop.h"
#include "toolbox/system/SysError.h"

namespace {

enum : int16_t {
    kOnItem = 3,
    kBellAloneItem = 4,
    kBellInstrumentItem = 5,
    kBellPitchItem = 6,
    kClicksItem = 7,
    kClickInstrumentItem = 8,
    kClickPitchItem = 9,
};

void ShowClicks(DialogPtr d, bool clicks) {
    SetItemCheck(d, kBellAloneItem, clicks ? 0 : 1);
    SetItemCheck(d, kClicksItem, clicks ? 1 : 0);
}

}  // namespace

bool DoMetronomeDialog(Document* doc) {
    PartHandle part = doc ? doc->currentPart : nullptr;
    if (!part) return false;
    DialogContext ctx;
    DialogPtr d = OpenModalDialog(kMetronomeDialog, false, false, &ctx);
    if (!d) return false;
    ctx.keyFilter = EscapeCancels;
    const Part& p = **part;
    SetItemCheck(d, kOnItem, p.metronomeOn ? 1 : 0);
    ShowClicks(d, p.clickOn != 0);
    SetItemNumber(d, kBellPitchItem, p.bellPitch);
    SetItemNumber(d, kClickPitchItem, p.clickPitch);
    SelectItemText(d, kBellPitchItem);
    // The choices stay in the dialog until OK, so Cancel leaves the part as it was.
    int16_t bellPitch = p.bellPitch, clickPitch = p.clickPitch;
    const bool ok = RunDialogLoop(&ctx, kMetronomeHelp, [&](int16_t item) {
        switch (item) {
            case 1: {
                int16_t bad = 0;
                if (CheckItemNumberRange(d, kBellPitchItem, &bellPitch, &bad, 0, 127) &&
                    CheckItemNumberRange(d, kClickPitchItem, &clickPitch, &bad, 0, 127))
                    return true;
                SysBeep(1);
                SelectItemText(d, bad);
                return false;
            }
            case kOnItem: ToggleItemCheck(d, item); break;
            case kBellAloneItem:
            case kClicksItem: ShowClicks(d, item == kClicksItem); break;
            // The staff instrument editor is not built yet: the instruments stay as they are.
            case kBellInstrumentItem:
            case kClickInstrumentItem: break;
            default: break;
        }
        return true;
    });
    if (ok) {
        Part& q = **part;
        q.metronomeOn = GetItemCheck(d, kOnItem) == 1 ? 1 : 0;
        q.clickOn = GetItemCheck(d, kClicksItem) == 1 ? 1 : 0;
        q.bellPitch = bellPitch;
        q.clickPitch = clickPitch;
        SetDocumentModified(doc);
    }
    CloseModalDialog(&ctx);
    return ok;
}
