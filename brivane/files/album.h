// The settings album ALBUM.DAT: a keyed store of small values, loaded on first use and written at
// exit, and the recent-scores list it keeps for the File menu.
//
// ALBUM.DAT (preferences folder, little-endian): header 0x43440001 (4), the entries' byte length L
// (4), the entry count (2), then the entries, each a key (4), a value length n (4) and n bytes.
#pragma once

#include <cstddef>
#include <cstdint>

#include "toolbox/MacTypes.h"
#include "toolbox/resources/ResourceContract.h"
#include "toolbox/resources/Resources.h"

inline constexpr const char* kAlbumFileName = "ALBUM.DAT";
inline constexpr uint32_t kAlbumHeader = 0x43440001;
// Larger stored lengths are damage: the album holds a handful of small values.
inline constexpr int32_t kAlbumMaxBytes = 1 << 20;

// Texts of 'STR#' 1000.
enum : int16_t {
    kRecentScorePrefixText = 15,
    kAlbumSaveLogText = 156,
};
// The album's own messages, in 'STR#' kAlbumTextsId.
inline constexpr int16_t kAlbumTextsId = 1029;
enum : int16_t {
    kTextAlbumNotSaved = 1,
};

inline constexpr OrvoStringNeed kAlbumStrings[] = {
    {1000, kRecentScorePrefixText, kRecentScorePrefixText},
    {1000, kAlbumSaveLogText, kAlbumSaveLogText},
    {kAlbumTextsId, kTextAlbumNotSaved, kTextAlbumNotSaved},
};

// Four characters, the first in the high byte; missing characters count as blanks.
uint32_t MakeAlbumKey(const char* text);

// The album from the open data file: false, the album empty, for another header; a damaged tail
// (a length past the stored bytes, a count beyond the entries) is dropped.
bool ReadAlbum();
// The album into the open data file; false on a write error.
bool WriteAlbum();
// Reads ALBUM.DAT from the preferences folder (no file or a foreign one: an empty album).
void LoadAlbum();
// Writes ALBUM.DAT in the preferences folder; false, after the message, when it could not be
// written (the former file is then kept).
bool SaveAlbum();
// Drops what is in memory; the next use loads the file again.
void ForgetAlbum();

// The offset in the album of the entry of key.
bool FindAlbumKey(uint32_t key, int32_t* offset);
// Copies at most capacity bytes of the value into buffer; *length (may be null) the stored length.
// False when the key is absent.
bool GetAlbumValue(const char* key, void* buffer, int32_t capacity, int32_t* length);
// False for a negative or outsized n.
bool SetAlbumValue(const char* key, const void* data, int32_t n);
// The entries as they would be written (for tests and the exit routine).
int16_t GetAlbumCount();
int32_t GetAlbumLength();

// --- Recent scores: the value of key "FM02", 946 bytes (a count, then 8 slots of 118 bytes) ---

inline constexpr const char* kRecentScoresKey = "FM02";
inline constexpr int16_t kMaxRecentScores = 8;
inline constexpr int32_t kRecentSlotSize = 118;
inline constexpr int32_t kRecentListSize = 2 + kMaxRecentScores * kRecentSlotSize;
inline constexpr size_t kRecentPathSize = 80;
inline constexpr size_t kRecentNameSize = 32;

struct RecentScore {
    int16_t vRefNum;
    int32_t dirID;
    char path[kRecentPathSize];
    char name[kRecentNameSize];
};

struct RecentScoreList {
    int16_t count;
    RecentScore entries[kMaxRecentScores];
};

// A file name that stays in its folder: not empty, no path separator, not "." or "..".
bool IsPlainFileName(const char* name);
// The list stored under key; false (an empty list) when the album has none of the right size.
// Entries whose name is not a plain file name are left out.
bool GetRecentScoreList(const char* key, RecentScoreList* list);
bool SetRecentScoreList(const char* key, const RecentScoreList& list);
// The score goes first (an entry of the same name, ignoring case, is swapped with the first one);
// false for a name or path that does not fit its field or is not a plain name.
bool AddRecentScore(const char* key, const char* name, int16_t vRefNum, const char* path, int32_t dirID);
void RemoveRecentScore(const char* key, const char* name);
// item from the File menu: true with the entry when it is one of the list's items (first, ...);
// an item past the list's block is renumbered as if the block were not there. name: 32 bytes,
// path: 80 bytes; any may be null.
bool GetRecentScore(const char* key, int16_t* item, int16_t firstItem, char* name, int16_t* vRefNum, int32_t* dirID,
                    char* path);
// Replaces the items from position up to the last one with the list, then a separator; nothing
// happens when the album holds no list.
void AddRecentScoresToMenu(const char* key, MenuHandle menu, int16_t position);
