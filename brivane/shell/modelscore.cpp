/*
 * Fills a new document from a score file in the Models folder and gives its window a place on the
 * screen. The model is opened and dated while its folder is current, read after the former folder
 * is back, then stripped of its name and counters.
 */
#include "modelscore.h"

#include <sys/stat.h>

#include <string>

#include "bridial.h"
#include "briioelt.h"
#include "bripobj.h"
#include "floatwin.h"
#include "readers.h"
#include "score.h"
#include "scorefile.h"
#include "scorewindow.h"
#include "toolbox/events/Cursors.h"
#include "toolbox/files/Files.h"
#include "toolbox/quickdraw/GrafPort.h"

namespace {

constexpr uint32_t kUnixToMacEpoch = 2082844800u;  // seconds from 1904 to 1970
constexpr int16_t kWatchCursor = 4;

// The model's modification date in seconds since 1904, from the current folder; 0 when unknown.
uint32_t ModelDate(const char* name) {
    std::string path;
    struct stat info {};
    // Needs the model's folder to be current still. Dates before 1970 count as unknown.
    if (!OrvoHostPathInFolder(name, &path) || stat(path.c_str(), &info) != 0 || info.st_mtime < 0) return 0;
    // Added in 64 bits, so that a date past the 32-bit range gives 0 instead of wrapping round.
    const auto seconds = static_cast<uint64_t>(info.st_mtime) + kUnixToMacEpoch;
    return seconds > UINT32_MAX ? 0 : static_cast<uint32_t>(seconds);
}

}  // namespace

bool NewDocumentFromModel(Document* doc, const char* model) {
    if (!doc || !model) return false;
    if (CursHandle watch = GetCursor(kWatchCursor)) SetCursor(*watch);
    SaveCurrentFolder();
    const bool opened = GoToModelsFolder() == noErr && OpenDataFile(model, "rb");
    const uint32_t date = opened ? ModelDate(model) : 0;
    RestoreCurrentFolder();
    if (!opened) {
        InitCursor();
        AlertMessage("Le modele '%s' est introuvable.", model);
        return false;
    }
    doc->fileKind = kDocumentScore;
    const bool ok = ReadScoreFile(doc);
    // The part must point back to the document it now belongs to, even if reading failed midway.
    if (doc->currentPart) (**doc->currentPart).document = doc;
    SetDocumentFileName(doc, "");
    CloseDataFile();
    InitCursor();
    // An unknown date leaves the creation date as it was after reading.
    if (date) doc->created = date;
    doc->saveCount = 0;
    doc->editSeconds = 0;
    PlaceDocumentWindow(doc);
    return ok;
}

void PlaceDocumentWindow(Document* doc) {
    if (!doc) return;
    Rect free;
    GetFreeScreenRect(&free);
    // The margins take 2 + 4 across and 19 + 4 down, so a smaller area would give an empty
    // rectangle; the window is then laid out where it is.
    if (free.right - free.left > 6 && free.bottom - free.top > 23) {
        const Rect content = {static_cast<int16_t>(free.top + 19), static_cast<int16_t>(free.left + 2),
                              static_cast<int16_t>(free.bottom - 4), static_cast<int16_t>(free.right - 4)};
        PlaceScoreWindowContent(doc, content);
    }
    LayoutScoreWindow(doc);
}
