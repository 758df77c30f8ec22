/*
 * Moves scores between disk files and their windows: opening, starting from a model, saving,
 * reverting, closing, and bringing in another score's instruments. Opening goes from a name or the
 * file dialog to an open data file, whose reader is looked up and fills the document; saving goes
 * the other way, the document's fileKind choosing the writer and the extension. Bare file names
 * are resolved in the current folder, a state shared by the whole program, so saving and reverting
 * enter the document's folder and afterwards return to the former one. The commands near the end
 * create or dispose of the window around these steps, and a document whose loading failed is
 * disposed of by the function that created it.
 */
#include "docfiles.h"

#include <sys/stat.h>

#include <cstring>
#include <string>

#include "album.h"
#include "application.h"
#include "bridial.h"
#include "editops.h"
#include "measures.h"
#include "preferences.h"
#include "briiocmf.h"
#include "briiomid.h"
#include "briioelt.h"
#include "bripobj.h"
#include "floatwin.h"
#include "readers.h"
#include "scoda.h"
#include "score.h"
#include "scorefile.h"
#include "scorewindow.h"
#include "services.h"
#include "sdomuse.h"
#include "sinstrum.h"
#include "digitaldrv.h"
#include "sselinst.h"
#include "undo.h"
#include "toolbox/events/Cursors.h"
#include "toolbox/dialogs/Dialogs.h"
#include "staffdialogs.h"
#include "toolbox/files/Files.h"
#include "toolbox/standardfile/StandardFile.h"
#include "toolbox/text/Stricmp.h"
#include "toolbox/windows/Windows.h"
#include "toolbox/quickdraw/GrafPort.h"

namespace {

constexpr uint32_t kUnixToMacEpoch = 2082844800u;  // seconds from 1904 to 1970
constexpr int16_t kWatchCursor = 4;
// The name the last save dialog gave.
std::string gChosenName;

// The model's modification date in seconds since 1904, from the current folder; 0 when unknown.
uint32_t ModelDate(const char* name) {
    std::string path;
    struct stat info {};
    if (!OrvoHostPathInFolder(name, &path) || stat(path.c_str(), &info) != 0 || info.st_mtime < 0) return 0;
    // The sum is made in 64 bits because it can pass 32: a st_mtime of 0 gives 2082844800, and
    // anything above 2212122495 no longer fits and gives 0, unknown.
    const auto seconds = static_cast<uint64_t>(info.st_mtime) + kUnixToMacEpoch;
    return seconds > UINT32_MAX ? 0 : static_cast<uint32_t>(seconds);
}

// The open dialog's kinds, all files last; the chosen pair is remembered between dialogs.
constexpr char kOpenFilters[] =
    "Partitions (*.mus)|*.mus|Export (*.mux)|*.mux|Midi (*.mid, *.kar, *.rmi)|*.mid;*.kar;*.rmi|"
    "Creative Music File (*.cmf)|*.cmf|Band-in-a-Box|*.sty;*.mg?;*.sg?|Modules (*.mod)|*.mod|"
    "Sauvegardes (*.bak)|*.bak|*.*|*.*";
// The six pairs stand in the order of kSaveKinds below, and the dialog's choice counts from 1: the
// third pair, Midi 1, is kSaveKinds[2]. A format added to one must be added at the same place in
// the other, and to the bound in ChooseSaveFile.
constexpr char kSaveFilters[] =
    "Standard (*.mus)|*.mus|Export (*.mux)|*.mux| Midi 1 (*.mid)|*.mid|Midi 0 (*.mid)|*.mid|"
    "Karaoke (*.kar)|*.kar|Creative Music File (*.cmf)|*.cmf";
// The kind each entry of the save format list gives.
constexpr int16_t kSaveKinds[] = {kDocumentScore, kDocumentExportScore, kDocumentMidi1,
                                  kDocumentMidi0, kDocumentKaraoke, kDocumentCmf};

// Null for a kind without a writer; SaveDocument then leaves the file name as it is.
const char* ExtensionOfKind(int16_t kind) {
    switch (kind) {
        case kDocumentScore: return "MUS";
        case kDocumentExportScore: return "MUX";
        case kDocumentMidi0:
        case kDocumentMidi1: return "MID";
        case kDocumentKaraoke: return "KAR";
        case kDocumentCmf: return "CMF";
        default: return nullptr;
    }
}

// A text of 'STR#' 1000 with each "%s" given value: a text from a resource is never a format.
std::string TextWith(int16_t n, const char* value) {
    std::string text = GetStrText(n);
    // The search resumes after the inserted value, so a "%s" inside the value is left alone and
    // the loop ends: "Open %s?" with "a%sb" gives "Open a%sb?".
    for (size_t at = text.find("%s"); at != std::string::npos; at = text.find("%s", at + std::strlen(value)))
        text.replace(at, 2, value);
    return text;
}

// The finished text goes through "%s" because a file name may itself contain a percent sign.
void AlertTextWithName(int16_t n, const char* name) { AlertMessage("%s", TextWith(n, name ? name : "").c_str()); }

bool WriteOfKind(Document* doc) {
    switch (doc->fileKind) {
        case kDocumentScore: return WriteScoreFile(doc, false);
        case kDocumentExportScore: return WriteScoreFile(doc, true);
        case kDocumentMidi0: return WriteMidiFile(doc, 0);
        case kDocumentMidi1: return WriteMidiFile(doc, 1);
        case kDocumentKaraoke: return WriteMidiFile(doc, 3);
        case kDocumentCmf: return WriteCmfFile(doc);
        default:
            // The score format, as for any kind without a writer.
            AlertStrMessage(kUnwritableKindText);
            // This attempt still fails, but the next save goes to the score writer.
            doc->fileKind = kDocumentScore;
            return false;
    }
}

// The folder number is resolved first; the path kept in the document serves when the number gives
// none.
std::string DocumentFolder(const Document* doc) {
    const char* path = OrvoVolumePath(static_cast<int16_t>(doc->dirID));
    return path ? path : doc->folderName;
}

// The folder number may be of an earlier run; the path the document keeps is the fallback.
void EnterDocumentFolder(const Document* doc) {
    const char* path = OrvoVolumePath(static_cast<int16_t>(doc->dirID));
    if (!path || !OrvoEnterFolder(path)) OrvoEnterFolder(doc->folderName);
}

// Gives SaveDocument the untyped signature that AskSaveChanges calls back in DoCloseCommand.
bool SaveDocumentForClose(void* doc) { return SaveDocument(static_cast<Document*>(doc)); }

}  // namespace

int16_t GetFileKind(const char* name) {
    const OutsideReader* reader = FindReaderOfOpenFile(name);
    return reader ? reader->kind : static_cast<int16_t>(kDocumentUnknown);
}

bool ChooseScoreFile(SFReply* reply) {
    if (!reply) return false;
    const bool floating = FloatingWindowsActive();
    SetFloatingWindowsActive(false);
    // Prompt and file kinds travel in one string, separated by "|": the prompt comes first, then
    // pairs of a label and its patterns.
    std::string prompt = GetStrText(kOpenPromptText);
    prompt += "|";
    prompt += kOpenFilters;
    SFPGetFile(Point{0, 0}, prompt.c_str(), nullptr, -1, nullptr, nullptr, reply, kSFGetDialog, nullptr);
    SetFloatingWindowsActive(floating);
    FlushUpdateEvents();
    return reply->good;
}

bool ChooseFile(SFReply* reply, const char* ext) {
    if (!reply) return false;
    const bool floating = FloatingWindowsActive();
    SetFloatingWindowsActive(false);
    // With an extension the dialog offers that kind alone: "mid" gives the filter "mid|*.mid".
    // Without one, title and filter are left empty.
    if (ext && ext[0]) {
        const std::string title = TextWith(kChooseKindText, ext);
        const std::string filters = std::string(ext) + "|*." + ext;
        OrvoSFGetFileWindows(title.c_str(), filters.c_str(), reply);
    } else {
        OrvoSFGetFileWindows("", nullptr, reply);
    }
    SetFloatingWindowsActive(floating);
    FlushUpdateEvents();
    return reply->good;
}

// Returns the kind to save as, or 0 when cancelled. A kind of 0 on entry shows no format list and
// gives the score format, as does a choice outside the list. The typed name is left in
// gChosenName, which the next accepted save dialog overwrites.
int16_t ChooseSaveFile(const char* prompt, const char* name, int16_t kind) {
    const bool floating = FloatingWindowsActive();
    SetFloatingWindowsActive(false);
    SFReply reply{};
    const int32_t chosen = SFPutFile(prompt, name, kind ? kSaveFilters : nullptr, &reply);
    SetFloatingWindowsActive(floating);
    FlushUpdateEvents();
    if (!reply.good) return 0;
    gChosenName = reply.fName;
    if (!kind) return kDocumentScore;
    return chosen >= 1 && chosen <= 6 ? kSaveKinds[chosen - 1] : static_cast<int16_t>(kDocumentScore);
}

// Folder and name must both match, without regard to case, so a file of the same name in another
// folder does not count. Documents never saved have an empty name and are passed over.
bool IsDocumentOpen(const char* folder, const char* name) {
    if (!folder || !name || !name[0]) return false;
    for (WindowPeek w = WindowList; w; w = w->nextWindow) {
        const Document* doc = ScoreDocumentOfWindow(reinterpret_cast<WindowPtr>(w));
        if (!doc || !doc->fileName[0] || stricmp(doc->fileName, name) != 0) continue;
        if (stricmp(DocumentFolder(doc).c_str(), folder) == 0) return true;
    }
    return false;
}

// Loads a file into an existing document, asking for one when name is null or empty. The loading
// flag is raised for the whole of it, so each way out has to clear it. On failure the document
// stays the caller's to dispose of, possibly with its file name and folder already changed.
bool OpenDocumentFile(Document* doc, const char* name, bool askIfOpen) {
    if (!doc) return false;
    doc->loading = 1;
    std::string file = name ? name : "";
    if (file.empty()) {
        SFReply reply{};
        if (!ChooseScoreFile(&reply)) {
            doc->loading = 0;
            return false;
        }
        file = reply.fName;
    }
    if (askIfOpen && IsDocumentOpen(OrvoCurrentFolder().c_str(), file.c_str()) &&
        !AlertYesNo(GetStrText(kAlreadyOpenText), 0)) {
        doc->loading = 0;
        return false;
    }
    if (CursHandle watch = GetCursor(kWatchCursor)) SetCursor(*watch);
    // A file that cannot be opened also leaves the recent scores, so the list does not keep
    // offering it.
    if (!OpenDataFile(file.c_str(), "rb")) {
        InitCursor();
        RemoveRecentScore(kRecentScoresKey, file.c_str());
        AlertTextWithName(kCannotOpenText, file.c_str());
        doc->loading = 0;
        return false;
    }
    int16_t vRefNum = 0, dirID = 0;
    char folder[kOrvoPathMax];
    GetCurrentFolder(&vRefNum, folder, &dirID);
    doc->vRefNum = vRefNum;
    doc->dirID = dirID;
    SetDocumentFolderName(doc, folder);
    SetDocumentFileName(doc, file.c_str());
    GrafPtr saved;
    GetPort(&saved);
    // The reader runs with the document's window as the current port; the former port comes back
    // once loading is done.
    SetPort(reinterpret_cast<WindowPtr>(&doc->dialog));
    // Bar-filling rests are not entered while the file's notes go in.
    SaveFillRestMode();
    // The reader is looked up on the file just opened, so this must come after OpenDataFile and
    // before CloseDataFile.
    const OutsideReader* reader = FindReaderOfOpenFile(file.c_str());
    bool ok = false;
    if (!reader) {
        AlertStrMessage(kUnknownKindText);
    } else {
        doc->fileKind = reader->kind;
        ok = reader->load(doc);
    }
    // Fetched only after the load, since a reader replaces the current part.
    PartHandle part = doc->currentPart;
    if (ok && part) {
        UpdateMeasureCount(part, true);
        // The reader linked the repeat marks against the measures it knew; the count may have grown.
        LinkRepeatMarks(part, false);
        // Only the score format keeps bar-filling rests; the others' become ordinary rests.
        if (doc->fileKind != kDocumentScore) ClearPartFillRests(part);
    }
    if (part) (**part).document = doc;
    // The outputs this machine lacks are replaced, the user agreeing.
    CheckInstrumentOutputs(doc, false);
    RestoreFillRestMode();
    SetPort(saved);
    doc->loading = 0;
    // Reached after an unknown kind or a failed load too, so the file does not stay open. A failed
    // close makes the whole opening fail.
    const bool closed = CloseDataFile();
    InitCursor();
    return ok && closed;
}

bool OpenDocumentInWindow(Document* doc, const char* name) {
    if (!OpenDocumentFile(doc, name, true)) return false;
    // Changes made while loading, such as converted rests, do not count as the user's edits.
    doc->modified = 0;
    // Opened again from the list or anew, the score comes first in the recent scores.
    AddRecentScore(kRecentScoresKey, doc->fileName, doc->vRefNum, doc->folderName, doc->dirID);
    PlaceDocumentWindow(doc);
    WindowPtr window = reinterpret_cast<WindowPtr>(&doc->dialog);
    ActivateScoreWindow(FrontNonFloatingWindow(), window);
    ShowHide(window, true);
    UpdateWindowTitle(doc);
    if (doc->showInfoOnOpen) DoScoreInfoDialog(doc, false);
    return true;
}

// Fills the document from a score in the models folder and leaves it untitled. It returns false
// when the model is missing or cannot be read, and disposing of the document is then up to the
// caller.
bool NewDocumentFromModel(Document* doc, const char* model) {
    if (!doc || !model) return false;
    if (CursHandle watch = GetCursor(kWatchCursor)) SetCursor(*watch);
    SaveCurrentFolder();
    const bool opened = GoToModelsFolder() == noErr && OpenDataFile(model, "rb");
    // Asked for before the folder is restored, because ModelDate resolves the name in the current
    // folder. The reading further down needs no folder, the file being open already.
    const uint32_t date = opened ? ModelDate(model) : 0;
    RestoreCurrentFolder();
    if (!opened) {
        InitCursor();
        AlertMessage("Le modele '%s' est introuvable.", model);
        return false;
    }
    doc->fileKind = kDocumentScore;
    const bool ok = ReadScoreFile(doc);
    if (doc->currentPart) (**doc->currentPart).document = doc;
    // The empty name makes the first save ask for one, so the model itself is not written over.
    SetDocumentFileName(doc, "");
    CloseDataFile();
    InitCursor();
    // The model's own date stands in until the first save sets the creation date; an unknown date
    // leaves what the model's contents gave.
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
    // The limits are the sums of the margins below, 2 + 4 across and 19 + 4 down, so the content
    // is never empty: a free height of 24 leaves one row. In a smaller space the window keeps its
    // place and is only laid out.
    if (free.right - free.left > 6 && free.bottom - free.top > 23) {
        const Rect content = {static_cast<int16_t>(free.top + 19), static_cast<int16_t>(free.left + 2),
                              static_cast<int16_t>(free.bottom - 4), static_cast<int16_t>(free.right - 4)};
        PlaceScoreWindowContent(doc, content);
    }
    LayoutScoreWindow(doc);
}

// Saves under the document's own name, or asks for name, folder and format when it has none. A
// cancelled dialog leaves the document untouched. The modified mark is cleared only when both
// writing and closing succeed.
bool SaveDocument(Document* doc) {
    if (!doc) return false;
    if (!doc->fileName[0]) {
        // A document without a kind passes 1, since 0 would hide the format list.
        const int16_t kind = ChooseSaveFile(GetStrText(kSaveAsPromptText), "", doc->fileKind ? doc->fileKind : 1);
        if (!kind) return false;
        // The save dialog leaves the chosen folder current.
        int16_t vRefNum = 0, dirID = 0;
        char folder[kOrvoPathMax];
        GetCurrentFolder(&vRefNum, folder, &dirID);
        doc->fileKind = kind;
        doc->vRefNum = vRefNum;
        doc->dirID = dirID;
        SetDocumentFolderName(doc, folder);
        SetDocumentFileName(doc, gChosenName.c_str());
        GetDateTime(&doc->created);
        doc->saveCount = 0;
    }
    // The writers bracket folders of their own (the one-slot bracket cannot nest): the folder to
    // come back to is kept here.
    const std::string before = OrvoCurrentFolder();
    EnterDocumentFolder(doc);
    char name[sizeof doc->fileName];
    std::strcpy(name, doc->fileName);
    if (const char* ext = ExtensionOfKind(doc->fileKind)) ForceExtension(name, sizeof name, ext);
    // The save dialog asked for the name typed; a name the forced extension changed (typed, or
    // loaded from another kind) may be an unrelated file's, and is asked for too.
    if (stricmp(name, doc->fileName) != 0 && FileExists(name)) {
        ParamText(name, nullptr, nullptr, nullptr);
        if (AlertWithHelp(kSFReplaceAlert, 0) != 1) {
            OrvoEnterFolder(before.c_str());
            return false;
        }
    }
    // The document takes the new name only once a replacement has been agreed to.
    SetDocumentFileName(doc, name);
    if (CursHandle watch = GetCursor(kWatchCursor)) SetCursor(*watch);
    if (!OpenDataFile(name, "wb")) {
        OrvoEnterFolder(before.c_str());
        InitCursor();
        AlertMessage("Can't open the file for writting, perhaps your disk is locked.");
        return false;
    }
    char backup[sizeof doc->fileName];
    std::strcpy(backup, name);
    ForceExtension(backup, sizeof backup, kBackupExtension);
    SetDataFileSaveNames(backup, kRescueFileName);
    AddRecentScore(kRecentScoresKey, name, doc->vRefNum, doc->folderName, doc->dirID);
    const bool written = WriteOfKind(doc);
    // CloseDataFile stands first so that it runs even after a failed write; the other way round,
    // the short circuit would leave the file open.
    const bool ok = CloseDataFile() && written;
    if (ok)
        ClearDocumentModified(doc);
    else
        AlertStrMessage(DataFileRescued() ? kRescuedText : kSaveFailedText);
    OrvoEnterFolder(before.c_str());
    InitCursor();
    RelayoutAndRedrawWindow(doc);
    UpdateWindowTitle(doc);
    return ok;
}

// The window stays hidden until the model is read, so a failure disposes of it without its having
// been shown.
Document* DoNewCommand() {
    Document* doc = NewScoreWindow();
    if (!doc) return nullptr;
    if (!NewDocumentFromModel(doc, kNewModelName)) {
        DisposeScoreWindow(doc);
        return nullptr;
    }
    WindowPtr window = reinterpret_cast<WindowPtr>(&doc->dialog);
    ActivateScoreWindow(FrontNonFloatingWindow(), window);
    ShowHide(window, true);
    UpdateWindowTitle(doc);
    return doc;
}

Document* OpenStdFile(const char* name) {
    Document* doc = NewScoreWindow();
    if (!doc) return nullptr;
    if (!OpenDocumentInWindow(doc, name)) {
        DisposeScoreWindow(doc);
        return nullptr;
    }
    return doc;
}

// The empty name makes OpenDocumentFile put up the file dialog.
Document* DoOpenCommand() { return OpenStdFile(""); }

bool DoCloseCommand(Document* doc) {
    if (!doc) return true;
    // False means the user cancelled or the save failed as far as closing is concerned, and the
    // window stays open.
    if (!AskSaveChanges(doc->modified, doc->fileName, SaveDocumentForClose, nullptr, doc)) return false;
    doc->modified = 0;
    return CloseScoreWindow(doc);
}

bool DoSaveCommand(Document* doc) { return SaveDocument(doc); }

// Works by blanking the file name, which makes SaveDocument ask as for a new score. The fields
// that the dialog or this function overwrites are copied first, to be put back if nothing is
// saved.
bool DoSaveAsCommand(Document* doc) {
    if (!doc) return false;
    char name[sizeof doc->fileName];
    char folder[sizeof doc->folderName];
    std::strcpy(name, doc->fileName);
    std::strcpy(folder, doc->folderName);
    const int16_t kind = doc->fileKind, vRefNum = doc->vRefNum;
    const int32_t dirID = doc->dirID;
    const uint8_t isProtected = doc->isProtected;
    const uint32_t hash = doc->passwordHash;
    SetDocumentFileName(doc, "");
    // The file saved under the new name starts without the former one's protection.
    doc->isProtected = 0;
    if (SaveDocument(doc)) return true;
    // Cancelled or failed: the former file's name goes on with its protection.
    SetDocumentFileName(doc, name);
    SetDocumentFolderName(doc, folder);
    doc->fileKind = kind;
    doc->vRefNum = vRefNum;
    doc->dirID = dirID;
    doc->isProtected = isProtected;
    doc->passwordHash = hash;
    UpdateWindowTitle(doc);
    return false;
}

// Reads the file again over the document, without asking about unsaved changes; a score never
// saved has nothing to go back to.
bool DoRevertCommand(Document* doc) {
    if (!doc || !doc->fileName[0]) return false;
    const std::string before = OrvoCurrentFolder();
    EnterDocumentFolder(doc);
    char name[sizeof doc->fileName];
    std::strcpy(name, doc->fileName);
    // The reader replaces the current part; the others go first.
    while (doc->partCount > 1 && doc->parts) {
        // The last part goes first, or the first part when the last is the current one: with A, B,
        // C and C current, A goes, then B, and C remains. The loop ends because RemovePart lowers
        // partCount.
        PartHandle last = doc->parts[doc->partCount - 1];
        if (last == doc->currentPart) last = doc->parts[0];
        RemovePart(doc, last);
    }
    // The undo steps belong to the score that is being replaced.
    ClearUndo(doc);
    // The question about an open file is switched off here, as this very document would match its
    // own name.
    const bool ok = OpenDocumentFile(doc, name, false);
    OrvoEnterFolder(before.c_str());
    if (ok) ClearDocumentModified(doc);
    // Needed after a failed read too, since parts have already been removed.
    RelayoutAndRedrawWindow(doc);
    UpdateWindowTitle(doc);
    return ok;
}

// The search starts again from the front of the window list each time, because closing takes a
// window out of it. The first refusal stops everything, and documents closed before it stay
// closed.
bool CloseAllDocuments() {
    for (;;) {
        Document* doc = nullptr;
        for (WindowPeek w = WindowList; w && !doc; w = w->nextWindow)
            doc = ScoreDocumentOfWindow(reinterpret_cast<WindowPtr>(w));
        if (!doc) return true;
        if (!DoCloseCommand(doc)) return false;
    }
}

// --- Instruments brought in from another score ---

namespace {

// Each allocated instrument of from into to: new for a name to lacks, replacing or skipped as the
// user says for one it has. False when the user cancelled or memory ran out.
bool BringInstruments(PartHandle from, PartHandle to) {
    int16_t always = 0;  // an answer given for every later clash
    for (int16_t n = 0; n < (**from).instrumentCapacity; n++) {
        const Instrument* in = GetAllocatedInstrument(from, n);
        if (!in) continue;
        int16_t target = FindInstrumentByName(to, in->name, -1);
        if (target >= 0) {
            int16_t answer = always;
            if (!answer) {
                // One byte more than the field, so that a name filling it completely still gets
                // its terminator.
                char name[sizeof in->name + 1];
                CopyBoundedText(name, sizeof name, in->name);
                ParamText(name, "", "", "");
                answer = AlertWithHelp(kImportClashAlert, kImportClashHelp);
            }
            // Answer 1 cancels, 3 skips this instrument, 4 skips this and later clashes, 5
            // replaces this and later ones, and anything else replaces this one only. Instruments
            // already brought in are kept after a cancel.
            if (answer == 1) return false;
            if (answer == 4 || answer == 5) always = answer;
            if (answer == 3 || answer == 4) continue;
        } else if ((target = NewInstrument(to)) < 0) {
            return false;
        }
        // The copy is made before the slot is touched, so that a failed one leaves it as it was;
        // the slot keeps its own place and uses.
        Instrument copy{};
        if (!CopyInstrument(GetAllocatedInstrument(from, n), &copy, false)) return false;
        Instrument* slot = GetAllocatedInstrument(to, target);
        copy.slotIndex = slot->slotIndex;
        copy.useCount = slot->useCount;
        // The slot's old samples are freed before the assignment overwrites the references to
        // them. The copy's samples then belong to the slot, so copy must not be freed afterwards.
        FreeInstrumentSamples(slot);
        *slot = copy;
    }
    return true;
}

}  // namespace

// Loads the chosen score into a window that is not shown, takes its instruments and disposes of
// it. A false result can still leave part with some instruments added or replaced.
bool ImportInstrumentsFromScore(PartHandle part) {
    if (!part) return false;
    Document* source = NewScoreWindow();
    if (!source) return false;
    bool done = OpenDocumentFile(source, "", false) && source->currentPart;
    if (done) {
        // Playback of the receiving part is held while its instruments change, and resumes whether
        // or not the import was completed.
        SuspendPlayback(part);
        done = BringInstruments(source->currentPart, part);
        ResumePlayback(part);
    }
    // The temporary score is not to be saved, so it counts as unmodified before it goes.
    source->modified = 0;
    DisposeScoreWindow(source);
    InitCursor();
    return done;
}
