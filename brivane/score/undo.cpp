#include "undo.h"

#include "accomp.h"
#include "bridial.h"
#include "bripobj.h"
#include "measures.h"
#include "score.h"
#include "scorehooks.h"
#include "services.h"

namespace {


// The staff a staff copy was taken from: at its former place when it is still there, else wherever
// it went. -1 when it is gone, since another staff may have taken its place or its index.
int16_t FindUndoStaff(PartHandle part, const UndoState& u) {
    int16_t at = (**u.staffCopy).index;
    if (at >= 0 && at < (**part).staffCount && (**(**part).staves[at]).serial == u.staffSerial) return at;
    return FindPorteeBySerial(part, u.staffSerial);
}

// A track that generated a staff no longer in the part (it went to the copy) forgets it, as it
// would had the staff been deleted.
void ForgetGeneratedStavesGone(PartHandle part) {
    RecordList<AccompTrack> tracks = RecordsOf<AccompTrack>((**part).tracks, (**part).trackCount);
    for (int32_t i = 0; i < tracks.count; i++) {
        PorteeHandle generated = tracks.list[i].generatedStaff;
        if (generated && FindPorteeBySerial(part, (**generated).serial) < 0) tracks.list[i].generatedStaff = nullptr;
    }
}

// The saved and the live data change places: the saved copy then holds what undoing again restores.
void UndoPartCopy(Document* doc, PartHandle part) {
    UndoState& u = doc->undo;
    SwapPartComponents(part, u.partCopy, u.flags);
    if (u.flags & kPartStaves) ForgetGeneratedStavesGone(part);
    (**part).document = doc;
    u.action = kUndoRedo;
    ComputeLeftMargin(part);
    // The measures follow the restored time, zoom and signatures even when they were not saved.
    UpdateMeasureCount(part, true);
    bool playing = ScoreSound().isPlayingDocument(doc);
    if (u.wasPlaying && !playing) {
        ScoreSound().releaseStaffDrivers(part);
        RemoveGeneratedStaves(part);
        ScoreSound().clearMeasureTimeCache(part);
    }
    u.wasPlaying = playing;  // what the copy now holds was live at this moment
    ScoreShell().invalContent(doc);
}

// The live staff keeps its handle, place and sound driver, so whatever refers to it (tracks,
// playback) still does; only what an edit changes comes from the copy.
void UndoStaffCopy(Document* doc, PartHandle part) {
    UndoState& u = doc->undo;
    int16_t n = FindUndoStaff(part, u);
    if (n < 0) {
        ClearUndo(doc);
        return;
    }
    PorteeHandle live = (**part).staves[n];
    PorteeHandle saved = u.staffCopy;
    Portee was = **live;
    Portee copy = **saved;
    **live = copy;
    **saved = was;
    Portee& s = **live;
    s.index = n;
    s.part = part;
    s.serial = was.serial;
    s.driver = was.driver;
    s.driverBound = was.driverBound;
    s.sounding = was.sounding;
    Portee& redo = **saved;
    redo.serial = copy.serial;
    redo.driver = copy.driver;
    redo.driverBound = copy.driverBound;
    redo.sounding = copy.sounding;
    RelinkStaffInstruments(part);
    u.action = kUndoRedo;
    UpdateMeasureCount(part, true);
    ScoreSound().refreshAccompaniment(part);
    ScoreShell().invalPortee(doc, live);
    ComputeLeftMargin(part);
}

}  // namespace

bool PreserveDocument(Document* doc, int32_t flags, int16_t action) {
    if (!doc) return false;
    ClearUndo(doc);
    PartHandle part = doc->currentPart;
    if (!part) return false;
    UndoState& u = doc->undo;
    u.wasPlaying = ScoreSound().isPlayingDocument(doc);
    PartHandle copy = DuplicatePart(part, flags);
    if (!copy) {
        u.wasPlaying = 0;
        AlertMessage("Impossible de preserver le document");
        return false;
    }
    (**copy).document = doc;
    u.partCopy = copy;
    u.part = part;
    u.flags = static_cast<int16_t>(flags);
    u.action = action;
    u.pending = 1;
    return true;
}

bool PreservePortee(Document* doc, PorteeHandle staff, int16_t action) {
    if (!doc) return false;
    ClearUndo(doc);
    PartHandle part = doc->currentPart;
    PorteeHandle copy = nullptr;
    if (part && staff && FindPorteeBySerial(part, (**staff).serial) >= 0) copy = DuplicatePortee(part, staff);
    if (!copy) {
        AlertMessage("Impossible de preserver la portee pour annulation");
        return false;
    }
    UndoState& u = doc->undo;
    u.wasPlaying = ScoreSound().isPlayingDocument(doc);
    u.staffCopy = copy;
    u.part = part;
    u.staffSerial = (**staff).serial;
    u.action = action;
    u.pending = 1;
    return true;
}

void ClearUndo(Document* doc) {
    if (!doc) return;
    ScoreSound().stopHeldNote();
    UndoState& u = doc->undo;
    if (u.partCopy) {
        (**u.partCopy).document = nullptr;  // freeing it must never touch the document's playback
        DisposePart(u.partCopy);
    }
    if (u.staffCopy) DisposePortee(u.staffCopy);
    u = UndoState{};
    u.action = kUndoNothing;
}

int16_t GetUndoAction(const Document* doc) { return doc ? doc->undo.action : int16_t{kUndoNothing}; }

bool GetUndoMenuText(const Document* doc, char* buf, size_t size) {
    if (!doc) return false;
    CopyBoundedText(buf, size, GetStrListText(kUndoTextList, doc->undo.action));
    return doc->undo.pending != 0;
}

void DoUndo(Document* doc) {
    if (!doc || !doc->undo.pending) return;
    UndoState& u = doc->undo;
    PartHandle part = doc->currentPart;
    // A copy of another part than the one shown (or of one since removed) must not land here.
    if (!part || part != u.part) {
        ClearUndo(doc);
        return;
    }
    ScoreSound().stopHeldNote();
    ScoreSound().suspendPlayback(part);
    if (ScoreSound().isPlayingDocument(doc) && !u.wasPlaying) ScoreSound().stopPlayback();
    if (u.partCopy)
        UndoPartCopy(doc, part);
    else if (u.staffCopy)
        UndoStaffCopy(doc, part);
    ScoreSound().resumePlayback(part);
}
