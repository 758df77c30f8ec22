// Standard File: the open and save dialogs, drawn by the toolbox itself over the folder layer.
//
// Two contracts, as callers rely on them: after the open dialog the toolbox draws for a caller's
// file filter (SFGetFile, SFPGetFile without a prompt), the folder current before it is current
// again; after the dialogs that stand for the desktop's own (a prompt with a filter list, and
// SFPutFile), the chosen file's folder stays current, so the bare name of the reply opens there.
// Either way vRefNum numbers the chosen file's folder.
//
// Names on disk are UTF-8; the dialogs show them in the Macintosh character set. An entry whose name
// has no Macintosh spelling is listed with '?' in place of what does not convert, dimmed, and can
// never be chosen, so no file is ever reached under a mangled name.
#pragma once

#include "toolbox/MacTypes.h"
#include "toolbox/dialogs/Dialogs.h"
#include "toolbox/resources/ResourceContract.h"

// The reply's name holds this many characters and its NUL; longer names are listed dimmed.
constexpr size_t kSFNameMax = 63;

struct SFReply {
    Boolean good;  // 1 chosen, 0 cancelled
    Boolean copy;
    OSType fType;
    int16_t vRefNum;  // the chosen file's folder (Files.h)
    int16_t version;
    char fName[kSFNameMax + 1];
};

// What a file filter is handed for each file of the folder.
struct OrvoSFParamBlock {
    const char* ioNamePtr;  // the name in the Macintosh character set
};
// True hides the file.
typedef Boolean (*FileFilterProcPtr)(OrvoSFParamBlock* pb);
// Sees each item the dialog got and answers the item to act on.
typedef int16_t (*DlgHookProcPtr)(int16_t item, DialogPtr dialog);

// Item numbers of the dialogs (DLOG -4000 and kSFPutDialog share the layout of 1, 3, 4, 6, 7, 8, 9).
enum : int16_t {
    kSFGetDialog = -4000,
    kSFPutDialog = -3999,
    kSFReplaceAlert = -3998,
    kSFIconList = -15744,
    kSFDriveLabelList = -9997,
    sfItemOpen = 1,
    sfItemPrompt = 2,
    sfItemCancel = 3,
    sfItemDrive = 4,
    sfItemEject = 5,  // open dialog: always disabled
    sfItemName = 5,   // save dialog: the name field
    sfItemNextDrive = 6,
    sfItemList = 7,
    sfItemFilter = 8,  // the chosen filter pair's description; a click moves to the next pair
    sfItemSeparator = 9,
    sfHookRebuild = 101,
    sfHookPathMenu = 102,
    sfHookKey = 255,  // a key: OrvoSFTypedChar() gives its character
};

// Entry kinds, the number of the small icon each is drawn with.
enum : char {
    kSFKindFile = '0',
    kSFKindFolder = '1',
    kSFKindFloppy = '2',
    kSFKindPathFolder = '3',
    kSFKindProgram = '4',
    kSFKindDrive = '5',
};

// The dialogs, the replace question, the small icons and the drive label.
inline constexpr OrvoResourceNeed kOrvoStandardFileNeeds[] = {
    {FourCC("DLOG"), kSFGetDialog, 21, nullptr, 0},
    {FourCC("DITL"), kSFGetDialog, 0, "bsbubbuuu", 0},
    {FourCC("DLOG"), kSFPutDialog, 21, nullptr, 0},
    {FourCC("DITL"), kSFPutDialog, 0, "bsbuebuuu", 0},
    {FourCC("ALRT"), kSFReplaceAlert, 12, nullptr, 0},
    {FourCC("DITL"), kSFReplaceAlert, 0, "bbs", 0},
    {FourCC("SICN"), kSFIconList, 0, nullptr, 6},
    {FourCC("STR#"), kSFDriveLabelList, 0, nullptr, 1},
};

void SFGetFile(Point where, const char* prompt, FileFilterProcPtr fileFilter, int16_t numTypes, const OSType* typeList,
               DlgHookProcPtr dlgHook, SFReply* reply);
void SFPGetFile(Point where, const char* prompt, FileFilterProcPtr fileFilter, int16_t numTypes,
                const OSType* typeList, DlgHookProcPtr dlgHook, SFReply* reply, int16_t dialogID,
                ModalFilterProcPtr filterProc);
// filters: "description|pattern|..." or nullptr ("*.*"). The 1-based index of the pair chosen.
int32_t SFPutFile(const char* title, const char* defaultName, const char* filters, SFReply* reply);
// The open dialog standing for the desktop's: title, and "description|pattern|..." (nullptr: "*.*").
void OrvoSFGetFileWindows(const char* title, const char* filters, SFReply* reply);

// The character of the last sfHookKey.
char OrvoSFTypedChar();
// The dialog now shown, or nullptr (for hooks and tests).
DialogPtr OrvoSFDialog();
// The names listed, in order, as shown (for hooks and tests).
int16_t OrvoSFCountEntries();
bool OrvoSFGetEntry(int16_t index, char* kind, bool* enabled, char* name, size_t capacity);
int16_t OrvoSFSelectedEntry();  // -1 for none
// The path pop-up's items from the current folder (top) to the drive (bottom), as shown.
int16_t OrvoSFCountPathItems();
// A filter called after the dialogs' own in every modal step, or nullptr (tests end a dialog whose
// script ran dry with it).
void OrvoSetSFExtraFilter(ModalFilterProcPtr filter);
// Tests: the remembered pattern forgotten.
void OrvoResetStandardFile();
