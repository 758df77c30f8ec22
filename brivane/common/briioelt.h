// The program's folders, the data-file layer every binary file of the program goes through, the
// name helpers, and the opening of the application's resource files at start-up.
#pragma once

#include <cstddef>
#include <cstdint>

#include "toolbox/MacTypes.h"
#include "toolbox/resources/ResourceContract.h"

// --- Folders ---

// The volume number reported for every folder; folders differ by their directory ids.
constexpr int16_t kAppVolume = 1562;

struct ProgramFolder {
    int16_t vRefNum;
    int16_t dirID;
};

// Records the application folder (the current one) and its Data, Rsrc, GMDigit, Models and Docs
// folders, then the preferences folder; ends in the application folder.
void InitFolders();
// The "PelrPref" folder of the system preferences folder, made when missing.
void InitPrefsFolder();
OSErr EnterSubfolder(int16_t dirID, const char* name);
OSErr SetCurrentFolder(int16_t vRefNum, int16_t dirID);
// path: nullptr or a buffer of kOrvoPathMax bytes.
bool GetCurrentFolder(int16_t* vRefNum, char* path, int16_t* dirID);
OSErr GoToAppFolder();
OSErr GoToDataFolder();
OSErr GoToRsrcFolder();
OSErr GoToGMDigitFolder();
OSErr GoToModelsFolder();
OSErr GoToDocsFolder();
OSErr GoToPrefsFolder();
ProgramFolder GetAppFolder();
ProgramFolder GetPrefsFolder();
// One bracket at a time: save, work elsewhere, restore.
void SaveCurrentFolder();
void RestoreCurrentFolder();

// --- Names ---

// True when name has a dot and what follows its first dot equals ext, ignoring case.
bool HasExtension(const char* name, const char* ext);
// From the first dot (or the end) on, name becomes a dot and the first three characters of ext;
// name holds capacity bytes (the result is cut to fit).
void ForceExtension(char* name, size_t capacity, const char* ext);
void SwapShorts(int16_t* a, int16_t* b);
void SwapLongs(int32_t* a, int32_t* b);

// --- Data files ---
// One file at a time, in the current folder, or one memory block read the same way; all of it goes
// through the toolbox's byte source (OrvoReader, OrvoWriter). Numbers are big-endian (a 32-bit
// number as two 16-bit halves, high half first) except the little-endian 16-bit pair. A file written
// is written under a temporary name and takes its own name only when it was closed without error,
// in one atomic rename after the data reached the disk; the file it replaces is kept as name.bak.
// A file that cannot be written completely, or a save cut off at any instant, leaves the former
// file whole under its name.

// mode as for fopen: "rb" reads; a mode beginning with 'w' or 'a', or "r+", writes.
bool OpenDataFile(const char* name, const char* mode);
// Reads size bytes at data as the open data file (the block must last until CloseDataFile).
bool OpenDataMemory(const uint8_t* data, size_t size);
// Flushes and closes; false when the flush or the close failed (the error flag is then set).
bool CloseDataFile();
// For the file open for writing, names in the current folder: the former file is kept as
// backupName instead of name.bak, and new contents that cannot take their name take rescueName
// (CloseDataFile is then false and DataFileRescued true); nullptr keeps the default. Opening a
// file resets both; false when nothing is being written or a name is the file's own.
bool SetDataFileSaveNames(const char* backupName, const char* rescueName);
bool DataFileRescued();
bool FileExists(const char* name);
bool AllocFileBuffer();
bool FlushFileBuffer();
bool WriteFileByte(uint8_t b);
bool WriteFileShort(int16_t v);
bool WriteFileLong(int32_t v);
bool WriteFileShortLE(int16_t v);
bool WriteFileLongLE(int32_t v);
bool WriteFileCString(const char* s);
// At most 255 characters, after a length byte.
bool WriteFilePString(const char* s);
bool WriteFileBlock(const void* p, int32_t n);
int32_t GetFileWriteOffset();
bool SeekFileWrite(int32_t offset);

// The next byte 0-255, or -1 at the end of the file.
int16_t ReadFileByte();
// Missing bytes read as 0xFF (so -1 at the end of the file) and mark the file short.
int16_t ReadFileShort();
int32_t ReadFileLong();
int16_t ReadFileShortLE();
int32_t ReadFileLongLE();
// Bytes up to and including a zero, stored while they fit in capacity (always terminated); false
// when the text was cut or the file ended first.
bool ReadFileCString(char* buf, size_t capacity);
// A length-prefixed text into buf (256 bytes); false, buf untouched, for the length byte 255 (no
// text); false also when the file ends first.
bool ReadFilePString(char* buf);
// n bytes; false when the file ends first.
bool ReadFileBlock(void* p, int32_t n);
void UngetFileByte(int16_t b);
bool SeekFile(int32_t offset);
int32_t TellFile();
bool IsFileEnd();
// The size in bytes of the file open for reading; -1 when none is open for reading.
int32_t GetFileLength();
// True once a read of the open file ran past its end (cleared by the next open).
bool IsFileShort();
// Reads the version word a settings file begins with: true when it is version.
bool CheckFileVersion(int16_t version);
// The sticky write-error flag (an errno value, or 1); writers test it once at the end.
int16_t GetFileError();
void SetFileError(int16_t v);

// --- Resource files and start-up ---

int16_t OpenResourceFile(const char* name);
// From the Rsrc folder, the file of the current language (English when it is 1).
int16_t OpenAppResFile(const char* frenchName, const char* englishName);
void UseLanguageResFile();
int16_t GetLanguageResFile();
// The short version string of 'vers' 1 of the language file, into buf of capacity bytes.
bool GetVersionText(char* buf, size_t capacity);
// -1 while not chosen, 0 French, 1 English.
int16_t GetLanguage();
void SetLanguage(int16_t language);
// Alert 1: item 1 French, item 2 English, anything else keeps the language.
void AskLanguage();
// The first start-up stage as far as the toolbox is built: the folders, the application's resource
// files in order, the music font. False when a required file is missing: the program must end.
bool OpenStartupResources();
// The number of the music font "Fermina" found at start-up.
int16_t GetMusicFontNumber();
// The refNum of the graphics bank, or a negative number when it is absent.
int16_t GetGraphicsBankResFile();

// What the start-up stage fetches.
inline constexpr OrvoResourceNeed kBriioeltNeeds[] = {
    {FourCC("ALRT"), 1, 12, nullptr, 0},
    {FourCC("DITL"), 1, 0, "bb", 2},
    {FourCC("DLOG"), 128, 21, nullptr, 0},
    {FourCC("DITL"), 128, 0, "bs", 2},
    {FourCC("vers"), 1, 8, nullptr, 0},
    {FourCC("pltt"), 128, 16, nullptr, 0},
    // The music font "Fermina" (family 128): its family resource and the strike of every staff size,
    // with at least the glyphs the notation draws.
    {FourCC("FONT"), 128 * 128, 0, nullptr, 0},
    {FourCC("FONT"), 128 * 128 + 14, 26, nullptr, 52},
    {FourCC("FONT"), 128 * 128 + 18, 26, nullptr, 52},
    {FourCC("FONT"), 128 * 128 + 24, 26, nullptr, 52},
    {FourCC("FONT"), 128 * 128 + 36, 26, nullptr, 52},
    {FourCC("FONT"), 128 * 128 + 48, 26, nullptr, 52},
    // The application font's sizes beyond the toolbox's 9.
    {FourCC("FONT"), 3 * 128 + 8, 26, nullptr, 90},
    {FourCC("FONT"), 3 * 128 + 10, 26, nullptr, 90},
    {FourCC("FONT"), 3 * 128 + 12, 26, nullptr, 90},
    {FourCC("FONT"), 3 * 128 + 14, 26, nullptr, 90},
};
