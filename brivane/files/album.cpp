/*
 * Keeps a small keyed store in memory as the same packed bytes the file holds, so a lookup walks
 * the entries from the start and saving writes the buffer out whole. The first get or set loads
 * the file and registers the exit routine that saves it; a change only marks the album dirty.
 * Loading cuts the buffer down to entries that hold together, and the later walks rely on that and
 * on the count matching the buffer. An offset found for an entry holds only until the next change.
 */
#include "album.h"

#include <algorithm>
#include <cstring>
#include <vector>

#include "bridial.h"
#include "briioelt.h"
#include "logwindow.h"
#include "services.h"
#include "toolbox/startup/Startup.h"

namespace {

constexpr int32_t kEntryHead = 8;

// The entries exactly as stored in the file, so that saving writes them back as they are.
std::vector<uint8_t> gEntries;
int16_t gCount = 0;
bool gLoaded = false;
// Set by a change, or by a file that has to be replaced; an untouched album is not rewritten.
bool gDirty = false;
// ForgetAlbum leaves this set, so that a reload does not register the routine a second time.
bool gExitRoutine = false;

uint32_t GetLE32(const uint8_t* p) {
    return static_cast<uint32_t>(p[0]) | static_cast<uint32_t>(p[1]) << 8 | static_cast<uint32_t>(p[2]) << 16 |
           static_cast<uint32_t>(p[3]) << 24;
}

void PutLE32(uint8_t* p, uint32_t v) {
    for (int i = 0; i < 4; i++) p[i] = static_cast<uint8_t>(v >> (8 * i));
}

void SaveAtExit() { SaveAlbum(); }

void EnsureLoaded() {
    if (gLoaded) return;
    LoadAlbum();
    if (!gExitRoutine) gExitRoutine = OrvoAddExitRoutine(SaveAtExit, "album");
}

// The length of the entries that hold together, and their number, at most count of them.
int32_t WholeEntries(int16_t* count) {
    int32_t offset = 0;
    int16_t n = 0;
    const int32_t size = static_cast<int32_t>(gEntries.size());
    while (n < *count && size - offset >= kEntryHead) {
        const uint32_t length = GetLE32(&gEntries[static_cast<size_t>(offset) + 4]);
        // Compared unsigned, so a length of 0xFFFFFFFF fails instead of turning negative; the loop
        // condition keeps the right side from going below zero. With 20 bytes stored, a first
        // entry of length 4 takes 12; a second one claiming 1 byte has 0 left after its head, so
        // the result is 12 bytes and one entry.
        if (length > static_cast<uint32_t>(size - offset - kEntryHead)) break;
        offset += kEntryHead + static_cast<int32_t>(length);
        n++;
    }
    *count = n;
    return offset;
}

}  // namespace

// "FM" gives 0x464D2020 and null gives four blanks. Once the NUL is met, ended stays set and
// nothing behind it is read.
uint32_t MakeAlbumKey(const char* text) {
    uint32_t key = 0;
    bool ended = !text;
    for (int i = 0; i < 4; i++) {
        if (!ended && text[i] == 0) ended = true;
        key = key << 8 | (ended ? uint8_t(' ') : static_cast<uint8_t>(text[i]));
    }
    return key;
}

bool ReadAlbum() {
    gEntries.clear();
    gCount = 0;
    gLoaded = true;
    if (static_cast<uint32_t>(ReadFileLongLE()) != kAlbumHeader || IsFileShort()) return false;
    const auto length = static_cast<uint32_t>(ReadFileLongLE());
    const int16_t count = ReadFileShortLE();
    const int32_t fileLength = GetFileLength();
    // A length beyond what the file holds is cut to what is there, and checked entry by entry.
    uint32_t available = fileLength >= 10 ? static_cast<uint32_t>(fileLength - 10) : 0;
    if (IsFileShort() || count < 0) return false;
    const uint32_t take = std::min({length, available, static_cast<uint32_t>(kAlbumMaxBytes)});
    gEntries.resize(take);
    if (take > 0 && !ReadFileBlock(gEntries.data(), static_cast<int32_t>(take))) {
        gEntries.clear();
        return false;
    }
    int16_t whole = count;
    gEntries.resize(static_cast<size_t>(WholeEntries(&whole)));
    gCount = whole;
    return true;
}

bool WriteAlbum() {
    return WriteFileLongLE(static_cast<int32_t>(kAlbumHeader)) && WriteFileLongLE(static_cast<int32_t>(gEntries.size())) &&
           WriteFileShortLE(gCount) &&
           (gEntries.empty() || WriteFileBlock(gEntries.data(), static_cast<int32_t>(gEntries.size())));
}

void LoadAlbum() {
    gEntries.clear();
    gCount = 0;
    // Set even when no file opens, so that a missing album is not looked for again at each access.
    gLoaded = true;
    SaveCurrentFolder();
    GoToPrefsFolder();
    const bool opened = OpenDataFile(kAlbumFileName, "rb");
    RestoreCurrentFolder();
    gDirty = false;
    if (!opened) return;
    const int32_t fileLength = GetFileLength();
    const bool read = ReadAlbum();
    // A foreign or damaged file is replaced at exit by what is left of it.
    gDirty = !read || fileLength != 10 + static_cast<int32_t>(gEntries.size());
    CloseDataFile();
}

bool SaveAlbum() {
    // An album that was never loaded must not be written: the empty buffer would replace the
    // user's file.
    if (!gLoaded || !gDirty) return true;
    PrintLogLine("%s", GetStrText(kAlbumSaveLogText));
    SaveCurrentFolder();
    GoToPrefsFolder();
    const bool opened = OpenDataFile(kAlbumFileName, "wb");
    RestoreCurrentFolder();
    bool ok = opened && WriteAlbum();
    // The data-file layer reports the write errors it meets; a file it could not create is reported here.
    if (opened) ok = CloseDataFile() && ok;
    if (!opened) {
        AlertMessage("%s", GetStrListText(kAlbumTextsId, kTextAlbumNotSaved));
    }
    // After a failure the album stays dirty, and a later call tries again.
    if (ok) gDirty = false;
    return ok;
}

void ForgetAlbum() {
    gEntries.clear();
    gCount = 0;
    gLoaded = false;
    gDirty = false;
}

// Steps from head to head without bounds checks, which is sound only while gCount and the stored
// lengths agree with gEntries. Of duplicate keys the first is found; for an absent key *offset is
// left alone.
bool FindAlbumKey(uint32_t key, int32_t* offset) {
    int32_t at = 0;
    for (int16_t i = 0; i < gCount; i++) {
        const uint8_t* entry = &gEntries[static_cast<size_t>(at)];
        if (GetLE32(entry) == key) {
            if (offset) *offset = at;
            return true;
        }
        at += kEntryHead + static_cast<int32_t>(GetLE32(entry + 4));
    }
    return false;
}

bool GetAlbumValue(const char* key, void* buffer, int32_t capacity, int32_t* length) {
    EnsureLoaded();
    int32_t at = 0;
    if (!FindAlbumKey(MakeAlbumKey(key), &at)) return false;
    const int32_t stored = static_cast<int32_t>(GetLE32(&gEntries[static_cast<size_t>(at) + 4]));
    if (length) *length = stored;
    // A value longer than the buffer is cut and the call still succeeds; the caller can tell by
    // comparing *length with its capacity.
    const int32_t n = std::min(stored, std::max(capacity, 0));
    if (buffer && n > 0) std::memcpy(buffer, &gEntries[static_cast<size_t>(at + kEntryHead)], static_cast<size_t>(n));
    return true;
}

bool SetAlbumValue(const char* key, const void* data, int32_t n) {
    if (n < 0 || n > kAlbumMaxBytes || (n > 0 && !data)) return false;
    EnsureLoaded();
    const uint32_t k = MakeAlbumKey(key);
    const auto* bytes = static_cast<const uint8_t*>(data);
    int32_t at = 0;
    const bool present = FindAlbumKey(k, &at);
    const int32_t stored = present ? static_cast<int32_t>(GetLE32(&gEntries[static_cast<size_t>(at) + 4])) : 0;
    // A value of unchanged length is overwritten where it lies; one of another length is removed
    // and appended, so it moves to the end.
    if (present && stored == n) {
        if (n > 0) std::copy(bytes, bytes + n, gEntries.begin() + at + kEntryHead);
        gDirty = true;
        return true;
    }
    // The size after the change, tested before anything is erased so that a refusal keeps the old
    // value. In an album of 100 bytes, replacing a 10-byte value by one of 20 gives 100 - 18 + 28
    // = 110.
    const int64_t size = static_cast<int64_t>(gEntries.size()) - (present ? kEntryHead + stored : 0) + kEntryHead + n;
    if ((!present && gCount == INT16_MAX) || size > kAlbumMaxBytes) return false;
    if (present) {
        gEntries.erase(gEntries.begin() + at, gEntries.begin() + at + kEntryHead + stored);
        gCount--;
    }
    const size_t end = gEntries.size();
    gEntries.resize(end + kEntryHead + static_cast<size_t>(n));
    PutLE32(&gEntries[end], k);
    PutLE32(&gEntries[end + 4], static_cast<uint32_t>(n));
    if (n > 0) std::copy(bytes, bytes + n, gEntries.begin() + static_cast<std::ptrdiff_t>(end + kEntryHead));
    gCount++;
    gDirty = true;
    return true;
}

// Neither getter loads the album: both give 0 until something else has loaded it.
int16_t GetAlbumCount() { return gCount; }
int32_t GetAlbumLength() { return static_cast<int32_t>(gEntries.size()); }
