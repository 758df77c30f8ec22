// The document file commands: New, Open, Close, Save, Save As and Revert, the kinds of file found
// by content (the table of readers), the open and save dialogs, new scores from a model.
// A save writes through the data-file layer: a temporary file flushed to the disk, then renamed
// over the name, the former file kept as its backup; a save that fails leaves the former file whole.
#pragma once

#include <cstdint>

#include "scorefwd.h"
#include "toolbox/resources/ResourceContract.h"

struct SFReply;

// The model the program starts with, and the one the New command copies.
inline constexpr const char* kStartupModelName = "TAVREL.MUS";
inline constexpr const char* kNewModelName = "tavrel.mus";
// A save keeps the former file under the score's name with this extension; new contents that
// cannot take the score's name are left under the rescue name, in the same folder.
inline constexpr const char* kBackupExtension = "BAK";
inline constexpr const char* kRescueFileName = "SOS_SAVE.MUS";

// Texts of 'STR#' 1000.
enum : int16_t {
    kCannotOpenText = 3,
    kSaveAsPromptText = 48,
    kAlreadyOpenText = 92,
    kUnwritableKindText = 93,
    kSaveFailedText = 94,
    kRescuedText = 211,
    kUnknownKindText = 275,
    kOpenPromptText = 287,
    kChooseKindText = 288,
};

// The question when an imported instrument's name is taken: 1 cancel, 2 replace, 3 skip, 4 skip all,
// 5 replace all.
enum : int16_t { kImportClashAlert = 1043, kImportClashHelp = 108 };
inline constexpr OrvoResourceNeed kInstrumentImportNeeds[] = {
    {FourCC("ALRT"), kImportClashAlert, 12, nullptr, 0},
    {FourCC("DITL"), kImportClashAlert, 0, "bbbbbs", 0},
};

inline constexpr OrvoStringNeed kDocFilesStrings[] = {
    {1000, kCannotOpenText, kCannotOpenText}, {1000, kSaveAsPromptText, kSaveAsPromptText},
    {1000, kAlreadyOpenText, kSaveFailedText}, {1000, kRescuedText, kRescuedText},
    {1000, kUnknownKindText, kUnknownKindText}, {1000, kOpenPromptText, kChooseKindText},
};

// The kind of the open data file (readers.h), by its content and name.
int16_t GetFileKind(const char* name);
// The open dialog over the score kinds; on OK the chosen file's folder is current.
bool ChooseScoreFile(SFReply* reply);
// The open dialog over the files whose extension is ext (every file for an empty one).
bool ChooseFile(SFReply* reply, const char* ext);
// The save dialog with the format list when kind is not 0; the kind chosen, 0 for Cancel.
int16_t ChooseSaveFile(const char* prompt, const char* name, int16_t kind);

// Whether a score window holds the file name of the folder path (drive-letter form), ignoring case.
bool IsDocumentOpen(const char* folder, const char* name);
// Reads the file name of the current folder (the open dialog when name is empty) into the document.
bool OpenDocumentFile(Document* doc, const char* name, bool askIfOpen);
bool OpenDocumentInWindow(Document* doc, const char* name);
// The instruments of a score chosen in the open dialog brought into part, read in a hidden window:
// a new instrument for each name the part lacks, the question for a name it has. False when nothing
// was chosen, the file was refused or the user cancelled at a question.
bool ImportInstrumentsFromScore(PartHandle part);
// Reads the model into the document of a new score window; false (after the message) when the
// model is missing, or when the reader refused it.
bool NewDocumentFromModel(Document* doc, const char* model);
// Sizes the window to the largest free part of the screen and lays it out.
void PlaceDocumentWindow(Document* doc);
// Saves under the document's name, asking one first for an untitled score.
bool SaveDocument(Document* doc);

// --- The File menu's commands ---
// A new window on the model; the new document, or null.
Document* DoNewCommand();
// A score of the current folder in a new window (the open dialog for an empty name); null when
// nothing was opened.
Document* OpenStdFile(const char* name);
Document* DoOpenCommand();
// False when the user kept the window at the save question.
bool DoCloseCommand(Document* doc);
bool DoSaveCommand(Document* doc);
// A new name, folder and format; cancelled or failed, the document keeps its name and password.
bool DoSaveAsCommand(Document* doc);
// Reads the saved file again in place of the changes.
bool DoRevertCommand(Document* doc);
// Closes every score window, front first; false when one stayed.
bool CloseAllDocuments();
