/*
 * Opens score files into score windows, from a folder path and name or from the recent scores
 * menu. OpenScoreInWindow only fills the document; its caller closes the window on failure and
 * otherwise shows it through ShowOpenedScore.
 */
#include "openscore.h"

#include "album.h"
#include "application.h"
#include "bridial.h"
#include "bripobj.h"
#include "briioelt.h"
#include "docfiles.h"
#include "floatwin.h"
#include "menucommands.h"
#include "readers.h"
#include "score.h"
#include "scorefile.h"
#include "scorewindow.h"
#include "services.h"
#include "toolbox/files/Files.h"
#include "toolbox/windows/Windows.h"

namespace {

WindowPtr WindowOf(Document* doc) { return reinterpret_cast<WindowPtr>(&doc->dialog); }

}  // namespace

bool OpenScoreInWindow(Document* doc, const char* folderPath, const char* name) {
    if (!doc || !folderPath || !IsPlainFileName(name)) return false;
    SaveCurrentFolder();
    // The path decides: volume and directory numbers belong to the run that stored them.
    const bool opened = folderPath[0] && OrvoEnterFolder(folderPath) && OpenDataFile(name, "rb");
    int16_t vRefNum = 0;
    int16_t dirID = 0;
    // Taken while the score's folder is still current; after the restore these would describe the
    // former one.
    if (opened) GetCurrentFolder(&vRefNum, nullptr, &dirID);
    RestoreCurrentFolder();
    if (!opened) return false;
    doc->fileKind = kDocumentScore;
    // The kind of file is tested before the reader touches the document.
    const bool ok = IsScoreFile() && ReadScoreFile(doc);
    if (doc->currentPart) (**doc->currentPart).document = doc;
    CloseDataFile();
    // The name and folder are set only after a full read, so a failed one leaves them alone. The
    // file is closed by now either way.
    if (!ok) return false;
    SetDocumentFileName(doc, name);
    SetDocumentFolderName(doc, folderPath);
    doc->vRefNum = vRefNum;
    doc->dirID = dirID;
    return true;
}

Document* OpenScoreFile(const char* folderPath, const char* name) {
    Document* doc = NewScoreWindow();
    if (!doc) return nullptr;
    if (!OpenScoreInWindow(doc, folderPath, name)) {
        CloseScoreWindow(doc);
        return nullptr;
    }
    ShowOpenedScore(doc);
    UpdateMenus();
    return doc;
}

void ShowOpenedScore(Document* doc) {
    // Laid out while still hidden, so the window appears complete.
    LayoutScoreWindow(doc);
    ActivateScoreWindow(FrontNonFloatingWindow(), WindowOf(doc));
    ShowHide(WindowOf(doc), true);
}

void FillRecentScoresMenu(MenuHandle menu, int16_t position) {
    AddRecentScoresToMenu(kRecentScoresKey, menu, position);
}

bool DoRecentScoresItem(int16_t* item, int16_t position) {
    char name[kRecentNameSize];
    char path[kRecentPathSize];
    // False means the item was not a recent score; a failure further down still returns true, as
    // the choice has been dealt with.
    if (!GetRecentScore(kRecentScoresKey, item, position, name, nullptr, nullptr, path)) return false;
    // The folder entered here stays current, because OpenDocumentInWindow is given the name alone.
    // An entry with no path counts as unreachable and is dropped from the list.
    if (!path[0] || !OrvoEnterFolder(path)) {
        AlertStrMessage(kRecentUnreachableText);
        RemoveRecentScore(kRecentScoresKey, name);
        return true;
    }
    // Every kind the readers know opens here, as through the open dialog.
    if (Document* doc = NewScoreWindow())
        if (!OpenDocumentInWindow(doc, name)) CloseScoreWindow(doc);
    return true;
}
