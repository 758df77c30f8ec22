/*
 * Runs the modal dialog that sets a part's metronome: on or off, bell alone or with clicks, and a
 * pitch and instrument for each sound. Pitches and instruments gather in local variables while the
 * check marks stay in the dialog's items, and the part is written only after OK. Choosing an
 * instrument borrows the staff instrument editor, which needs a real staff, so a temporary one is
 * added to the part and deleted afterwards.
 */
#include "metronomedialog.h"

#include "application.h"
#include "bridial.h"
#include "bripobj.h"
#include "score.h"
#include "sclesol.h"
#include "sdomuse.h"
#include "services.h"
#include "sinstrum.h"
#include "sselinst.h"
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

// The two items act as a radio pair: one is checked exactly when the other is not.
void ShowClicks(DialogPtr d, bool clicks) {
    SetItemCheck(d, kBellAloneItem, clicks ? 0 : 1);
    SetItemCheck(d, kClicksItem, clicks ? 1 : 0);
}

// The instrument editor on a hidden, silent staff of the part that stands for the bell or the click;
// on OK the staff's instrument is the new choice. The staff goes again in every case.
void ChooseMetronomeInstrument(Document* doc, bool bell, int16_t* instrument) {
    PartHandle part = doc->currentPart;
    PorteeHandle staff = nullptr;
    SuspendPlayback(part);
    staff = NewPorteeOfKind(part, kPorteeTreble);
    if (staff) {
        Portee& s = **staff;
        s.shown = 0;
        s.sounding = 0;
        s.playOn = 0;
        // An instrument that is not allocated in the part is replaced on the staff only; the
        // caller's choice changes only on OK.
        s.instrument = GetAllocatedInstrument(part, *instrument) ? *instrument : FindOtherInstrument(part, -1);
        CopyBoundedText(s.name, sizeof s.name, GetStrText(bell ? kMetronomeBellText : kMetronomeClickText));
    }
    // Comes before the null check so that playback also resumes when no staff could be made.
    ResumePlayback(part);
    if (!staff) return;
    if (EditStaffInstrument(doc, staff, false)) *instrument = (**staff).instrument;
    SuspendPlayback(part);
    // The instrument has been read by now, and the index is looked up only here, after the editor
    // has run.
    DeletePortee(part, GetPorteeIndex(part, staff));
    ResumePlayback(part);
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
    int16_t bellInstrument = p.bellInstrument, clickInstrument = p.clickInstrument;
    const bool ok = RunDialogLoop(&ctx, kMetronomeHelp, [&](int16_t item) {
        switch (item) {
            case 1: {
                int16_t bad = 0;
                // The bell is checked first: with bell 60 and click 130, the first test passes,
                // the second fails and the dialog stays open.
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
            case kBellInstrumentItem: ChooseMetronomeInstrument(doc, true, &bellInstrument); break;
            case kClickInstrumentItem: ChooseMetronomeInstrument(doc, false, &clickInstrument); break;
            default: break;
        }
        return true;
    });
    if (ok) {
        Part& q = **part;
        // Check marks are read from the items themselves, so this must precede CloseModalDialog.
        q.metronomeOn = GetItemCheck(d, kOnItem) == 1 ? 1 : 0;
        q.clickOn = GetItemCheck(d, kClicksItem) == 1 ? 1 : 0;
        q.bellPitch = bellPitch;
        q.clickPitch = clickPitch;
        q.bellInstrument = bellInstrument;
        q.clickInstrument = clickInstrument;
        SetDocumentModified(doc);
    }
    CloseModalDialog(&ctx);
    return ok;
}
