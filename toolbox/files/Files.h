// Volumes, folders and paths: the Macintosh vRefNum/dirID model over drive-letter paths.
// Every folder the program makes current gets a small number, its place (from 1) in a table of full
// paths ("C:\dir\sub\"), used as vRefNum and as dirID alike. Drive letters stand for configured
// host folders (host/files.h); each component of a path is matched on disk without regard to case,
// and the table keeps the spelling found on disk. Main thread only: the current folder is the
// toolbox's own, not the process's working folder.
#pragma once

#include <cstdio>
#include <string>

#include "toolbox/MacTypes.h"

enum : OSErr {
    fnfErr = -43,      // the folder cannot be entered (or the file is not there)
    paramErr = -50,    // a folder type not in the table
    dirNFErr = -120,   // the folder cannot be created
};

// The longest path, with its NUL, that the table holds and that PBHGetVol copies out.
constexpr size_t kOrvoPathMax = 1024;

struct HParamBlockRec {
    int16_t ioVRefNum;
    int16_t ioDirID;   // read when ioVRefNum is 0
    char* ioNamePtr;   // a NUL-terminated path, or nullptr; PBHGetVol's buffer holds kOrvoPathMax bytes
};

OSErr PBHGetVol(HParamBlockRec* pb, Boolean async);
OSErr PBHSetVol(HParamBlockRec* pb, Boolean async);
// name: nullptr or a buffer of kOrvoPathMax bytes.
OSErr GetVol(char* name, int16_t* vRefNum);
OSErr SetVol(const char* name, int16_t vRefNum);

// The path of folder n, or nullptr when n is no folder of the table.
const char* OrvoVolumePath(int16_t n);
int16_t OrvoVolumeCount();

OSErr DirCreate(int16_t vRefNum, int16_t parentDirID, const char* name, int32_t* createdDirID);
OSErr DIBadMount();

// Folder types of FindFolder.
enum : OSType {
    kOrvoSystemFolderType = 1,
    kOrvoDesktopFolderType = 2,
    kOrvoSystemFolderType2 = 3,
    kOrvoPreferencesFolderType = 4,
    kOrvoWindowsFolderType = 9,
    kOrvoTemporaryFolderType = 10,
    kOrvoFontsFolderType = 11,
};
OSErr FindFolder(int16_t vRefNum, OSType folderType, Boolean createFolder, int16_t* foundVRefNum,
                 int16_t* foundDirID);

// Drives: 0 is A:.
int OrvoGetDrive();
void OrvoSetDrive(int drive);
int OrvoCountDrives();
bool OrvoIsDriveUsable(int drive);
int OrvoNextUsableDrive();
// The current folder without its drive prefix ("dir\sub"); path holds kOrvoPathMax bytes.
void OrvoGetCurDir(char* path);
// Enters path under the root of the current drive; true when entered.
bool OrvoSetCurDir(const char* path);
// Appends a backslash when missing, name, and a final backslash; false (path unchanged) when the
// result would not fit in capacity bytes.
bool OrvoAppendFolderName(char* path, size_t capacity, const char* name);
// Makes every missing folder of a drive-letter path; false when the drive is not there or a level
// cannot be made.
bool OrvoCreatePath(const char* path);

// The user's shell folders ("Desktop", "Fonts") under the one key the program reads; buffer holds
// 255 bytes.
constexpr uint32_t kOrvoRegistryCurrentUser = 1;
bool OrvoReadRegistryValue(uint32_t rootKey, const char* keyPath, const char* valueName, char* buffer);

// Opens a document (a name in the current folder, or a full path) with the program the desktop
// associates with it. True when that succeeded.
bool OrvoOpenWithShell(const char* file);

// --- For the toolbox's other managers ---

// The current folder, drive-letter form with a final backslash.
std::string OrvoCurrentFolder();
// Makes a folder current by its full drive-letter path (any letter case); false, nothing changed,
// when it cannot be entered.
bool OrvoEnterFolder(const char* path);
// The host path of a name inside the current folder. The name may name subfolders downwards but can
// never leave the folder: absolute names, drives and ".." are refused (false).
bool OrvoHostPathInFolder(const char* name, std::string* hostPath);
// fopen of a name inside the current folder, under the same rule; nullptr when refused or absent.
FILE* OrvoOpenInFolder(const char* name, const char* mode);
// Drive-letter form of a host path, and back (with each component matched on disk).
// Names and paths are spelled in the Macintosh character set; the disk spells them in UTF-8. A
// component without a Macintosh spelling has no drive-letter form (false).
bool OrvoFromHostPath(const std::string& hostPath, std::string* path);
bool OrvoToHostPath(const char* path, std::string* hostPath);
// One name of the disk in the Macintosh set; false when it has no such spelling.
bool OrvoNameFromHost(const std::string& hostName, std::string* name);
// A drive-letter path as the desktop writes it (UTF-8), for what the program shows outside.
std::string OrvoPathForDesktop(const char* path);

// Forgets every folder number and makes the folder the process started in current (tests).
void OrvoResetFolders();
