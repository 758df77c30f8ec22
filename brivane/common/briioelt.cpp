#include "briioelt.h"

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <string>

#include "bridial.h"
#include "drawhelpers.h"
#include "host/files.h"
#include "services.h"
#include "toolbox/files/Files.h"
#include "toolbox/memory/ByteStream.h"
#include "toolbox/memory/ByteUtils.h"
#include "toolbox/memory/Memory.h"
#include "toolbox/resources/Resources.h"
#include "toolbox/resources/SystemFiles.h"
#include "toolbox/time/Time.h"

namespace {

constexpr const char* kModule = "briioelt";

// --- Folders ---

ProgramFolder gApp, gData, gRsrc, gGMDigit, gModels, gDocs, gPrefs;
ProgramFolder gSaved = {0, 0};

ProgramFolder Current() {
    ProgramFolder f{0, 0};
    GetCurrentFolder(&f.vRefNum, nullptr, &f.dirID);
    return f;
}

ProgramFolder Subfolder(const char* name) {
    SetCurrentFolder(gApp.vRefNum, gApp.dirID);
    EnterSubfolder(gApp.dirID, name);
    return Current();
}

// --- Data files ---

constexpr Size kBufferSize = 16384;
constexpr Size kSmallBufferSize = 4;

// The one data file: a reader over a file or a memory block, or a writer into a temporary file.
struct DataFile {
    OrvoReader reader;
    OrvoWriter writer;
    bool reading = false;
    bool writing = false;
    std::string path;       // for messages: the folder's path and the name
    std::string target;     // host path the file takes when written without error
    std::string temporary;  // host path written meanwhile
    std::string backup;     // host path the former file is kept at; empty: target + ".bak"
    std::string rescue;     // host path the new file takes when it cannot take target's
    bool rescued = false;
    Ptr buffer = nullptr;
    Size capacity = 0;
    int32_t closedOffset = 0;  // where the writer stood when it closed or failed
    int16_t error = 0;
    bool shortRead = false;
    bool atEnd = false;    // a read ran past the end since the last open or seek
    int16_t pushed = -1;   // the byte UngetFileByte gave back
    int32_t past = 0;      // how far a seek went beyond the end
};
DataFile gFile;

int16_t ErrorFlag(int e) { return e > 0 && e < INT16_MAX ? static_cast<int16_t>(e) : 1; }
int16_t ErrnoFlag() { return ErrorFlag(errno); }

void FreeBuffer() {
    DisposePtr(gFile.buffer);
    gFile.buffer = nullptr;
    gFile.capacity = 0;
}

// The first failure of a file being written: the error is shown once and the file given up, so the
// file it would have replaced stays as it was.
void WriteFailed(int16_t code) {
    bool first = gFile.error == 0;
    if (first) gFile.error = code;
    if (gFile.writer.isFile()) {
        gFile.closedOffset = GetFileWriteOffset();
        gFile.writer.discard();
    }
    if (!gFile.temporary.empty()) std::remove(gFile.temporary.c_str());
    gFile.temporary.clear();
    if (first) AlertMessage("Write error %d on '%s'", gFile.error, gFile.path.c_str());
}

bool Writable() { return !gFile.error && gFile.buffer && gFile.writer.isFile(); }

// After a write: true while the writer has not failed; its first failure gives the file up.
bool Written() {
    if (gFile.writer.ok()) return true;
    WriteFailed(ErrorFlag(gFile.writer.error()));
    return false;
}

// The temporary file takes the name in one step: the former file keeps its name until the rename
// replaces it, so a crash at any instant leaves the old file or the new one, whole.
void Commit() {
    const std::string backup = gFile.backup.empty() ? gFile.target + ".bak" : gFile.backup;
    if (host::IsFile(gFile.target) && !host::LinkOrCopy(gFile.target, backup)) WriteFailed(ErrnoFlag());
    if (!gFile.error && std::rename(gFile.temporary.c_str(), gFile.target.c_str()) != 0) {
        // The new contents are whole: they stay on the disk under the rescue name rather than
        // being thrown away with the temporary file.
        const int16_t code = ErrnoFlag();
        if (!gFile.rescue.empty() && std::rename(gFile.temporary.c_str(), gFile.rescue.c_str()) == 0) {
            gFile.rescued = true;
            gFile.error = code;
            gFile.temporary.clear();
            host::SyncFolderOf(gFile.rescue);
            return;
        }
        WriteFailed(code);
    }
    // The rename is on the device only once the folder is.
    if (!gFile.error) host::SyncFolderOf(gFile.target);
}

// Closes the open file; a file being written takes its name (the former one kept as .bak) when
// commit is set and nothing failed, else it is given up.
bool Finish(bool commit) {
    bool ok = true;
    if (gFile.writing) {
        if (gFile.writer.isFile() && commit && !FlushFileBuffer()) ok = false;
        if (gFile.writer.isFile()) {
            if (commit) {
                bool synced = host::SyncFile(gFile.writer.file());
                int16_t code = ErrnoFlag();
                gFile.closedOffset = GetFileWriteOffset();
                bool closed = gFile.writer.close();
                if (!closed) code = ErrorFlag(gFile.writer.error());
                if (!synced || !closed) WriteFailed(code);
            } else {
                gFile.writer.discard();
            }
        }
        if (gFile.error) ok = false;
        if (commit && ok && !gFile.temporary.empty()) {
            Commit();
            ok = gFile.error == 0;
        } else if (!gFile.temporary.empty()) {
            std::remove(gFile.temporary.c_str());
        }
        gFile.temporary.clear();
        FreeBuffer();
    }
    gFile.reader.close();
    gFile.reading = false;
    gFile.writing = false;
    return ok;
}

// A fresh start for the next file; a file still open is unfinished work, given up.
void BeginOpen() {
    if (gFile.reading || gFile.writing) {
        Finish(false);
        ReportInternalError(kModule, 4);
    }
    gFile.error = 0;
    gFile.shortRead = false;
    gFile.atEnd = false;
    gFile.pushed = -1;
    gFile.past = 0;
    gFile.closedOffset = 0;
    gFile.backup.clear();
    gFile.rescue.clear();
    gFile.rescued = false;
}

// A read of n bytes into out; missing ones are 0xFF and mark the file short.
void ReadBytes(uint8_t* out, int n) {
    if (gFile.pushed < 0 && gFile.reader.has(static_cast<size_t>(n)) && gFile.reader.bytes(out, static_cast<size_t>(n)))
        return;
    for (int i = 0; i < n; i++) {
        int16_t b = ReadFileByte();
        out[i] = static_cast<uint8_t>(b < 0 ? 0xFF : b);
    }
}

// --- Start-up ---

int16_t gLanguage = -1;
int16_t gLanguageFile = -1;
int16_t gGraphicsBank = -1;
int16_t gMusicFont = 0;
int32_t gStartTicks = 0;

}  // namespace

// --- Folders ---

void InitFolders() {
    gApp = Current();
    gData = Subfolder("Data\\");
    gRsrc = Subfolder("Rsrc\\");
    gGMDigit = Subfolder("GMDigit\\");
    gModels = Subfolder("Models\\");
    gDocs = Subfolder("Docs\\");
    SetCurrentFolder(gApp.vRefNum, gApp.dirID);
    InitPrefsFolder();
    SetCurrentFolder(gApp.vRefNum, gApp.dirID);
}

void InitPrefsFolder() {
    int32_t answer = 0;
    int16_t vRefNum = 0, dirID = 0;
    gPrefs = gApp;
    if (Gestalt(1, &answer) != noErr || !(answer & 1)) return;
    if (FindFolder(0, kOrvoPreferencesFolderType, true, &vRefNum, &dirID) != noErr) return;
    if (EnterSubfolder(dirID, "PelrPref\\") != noErr) {
        DirCreate(vRefNum, dirID, "PelrPref", nullptr);
        if (EnterSubfolder(dirID, "PelrPref\\") != noErr) return;
    }
    gPrefs = Current();
}

OSErr EnterSubfolder(int16_t dirID, const char* name) {
    // A name relative to a numbered folder goes with the number as vRefNum.
    HParamBlockRec pb{dirID, dirID, const_cast<char*>(name)};
    return PBHSetVol(&pb, false);
}

OSErr SetCurrentFolder(int16_t, int16_t dirID) {
    HParamBlockRec pb{0, dirID, nullptr};
    OSErr err = PBHSetVol(&pb, false);
    if (err != noErr) AlertMessage("Impossible de fixer le chemin");
    return err;
}

bool GetCurrentFolder(int16_t* vRefNum, char* path, int16_t* dirID) {
    HParamBlockRec pb{0, 0, path};
    OSErr err = PBHGetVol(&pb, false);
    if (err != noErr) {
        AlertMessage("PBHGetVol : error# %d", err);
        return false;
    }
    if (vRefNum) *vRefNum = kAppVolume;
    if (dirID) *dirID = pb.ioDirID;
    return true;
}

OSErr GoToAppFolder() { return SetCurrentFolder(gApp.vRefNum, gApp.dirID); }
OSErr GoToDataFolder() { return SetCurrentFolder(gData.vRefNum, gData.dirID); }
OSErr GoToRsrcFolder() { return SetCurrentFolder(gRsrc.vRefNum, gRsrc.dirID); }
OSErr GoToGMDigitFolder() { return SetCurrentFolder(gGMDigit.vRefNum, gGMDigit.dirID); }
OSErr GoToModelsFolder() { return SetCurrentFolder(gModels.vRefNum, gModels.dirID); }
OSErr GoToDocsFolder() { return SetCurrentFolder(gDocs.vRefNum, gDocs.dirID); }
OSErr GoToPrefsFolder() { return SetCurrentFolder(gPrefs.vRefNum, gPrefs.dirID); }
ProgramFolder GetAppFolder() { return gApp; }
ProgramFolder GetPrefsFolder() { return gPrefs; }

void SaveCurrentFolder() {
    if (gSaved.dirID != 0) ReportInternalError(kModule, 1);
    gSaved = Current();
}

void RestoreCurrentFolder() {
    if (gSaved.dirID == 0) {
        ReportInternalError(kModule, 2);
        return;
    }
    SetCurrentFolder(gSaved.vRefNum, gSaved.dirID);
    gSaved = {0, 0};
}

// --- Names ---

bool HasExtension(const char* name, const char* ext) {
    const char* dot = name ? std::strchr(name, '.') : nullptr;
    return dot && ext && stricmp(dot + 1, ext) == 0;
}

void ForceExtension(char* name, size_t capacity, const char* ext) {
    if (!name || !ext || capacity == 0) return;
    char* dot = std::strchr(name, '.');
    size_t at = dot ? static_cast<size_t>(dot - name) : std::strlen(name);
    std::string result = std::string(name, at) + "." + std::string(ext).substr(0, 3);
    CopyBoundedText(name, capacity, result.c_str());
}

void SwapShorts(int16_t* a, int16_t* b) {
    int16_t t = *a;
    *a = *b;
    *b = t;
}

void SwapLongs(int32_t* a, int32_t* b) {
    int32_t t = *a;
    *a = *b;
    *b = t;
}

// --- Data files ---

bool OpenDataFile(const char* name, const char* mode) {
    BeginOpen();
    if (!name || !mode) return false;
    gFile.path = OrvoCurrentFolder() + name;
    bool writing = mode[0] == 'w' || mode[0] == 'a' || (mode[0] == 'r' && std::strchr(mode, '+'));
    std::string host;
    if (!OrvoHostPathInFolder(name, &host)) return false;
    if (!writing) {
        gFile.reading = gFile.reader.openFile(OrvoOpenInFolder(name, mode));
        return gFile.reading;
    }
    if (!AllocFileBuffer()) return false;
    gFile.writing = true;
    gFile.target = host;
    // A temporary file a crash left behind is emptied or replaced here.
    gFile.temporary = host + ".tmp~";
    // Modes that keep the former contents start from a copy of them.
    if (mode[0] != 'w' && !host::CopyFile(host, gFile.temporary)) {
        if (mode[0] == 'r') {
            Finish(false);
            return false;
        }
    }
    FILE* stream = std::fopen(gFile.temporary.c_str(), mode);
    if (!stream) {
        Finish(false);
        return false;
    }
    if (mode[0] == 'a') std::fseek(stream, 0, SEEK_END);
    gFile.writer.openFile(stream, reinterpret_cast<uint8_t*>(gFile.buffer), static_cast<size_t>(gFile.capacity));
    return true;
}

bool OpenDataMemory(const uint8_t* data, size_t size) {
    BeginOpen();
    if (!data && size > 0) return false;
    gFile.path = "(memory)";
    gFile.reader = OrvoReader(data, size);
    gFile.reading = true;
    return true;
}

bool CloseDataFile() { return Finish(true); }

bool SetDataFileSaveNames(const char* backupName, const char* rescueName) {
    if (!gFile.writing) return false;
    std::string backup, rescue;
    if (backupName && !OrvoHostPathInFolder(backupName, &backup)) return false;
    if (rescueName && !OrvoHostPathInFolder(rescueName, &rescue)) return false;
    // The former file must never be its own backup, nor the rescue overwrite it.
    if (backup == gFile.target || rescue == gFile.target) return false;
    gFile.backup = backup;
    gFile.rescue = rescue;
    return true;
}

bool DataFileRescued() { return gFile.rescued; }

bool FileExists(const char* name) {
    bool exists = OpenDataFile(name, "rb");
    CloseDataFile();
    return exists;
}

bool AllocFileBuffer() {
    gFile.error = 0;
    FreeBuffer();
    gFile.buffer = NewPtr(kBufferSize);
    gFile.capacity = kBufferSize;
    if (!gFile.buffer) {
        gFile.buffer = NewPtr(kSmallBufferSize);
        gFile.capacity = kSmallBufferSize;
    }
    if (!gFile.buffer) {
        gFile.capacity = 0;
        gFile.error = 1;
        return false;
    }
    gFile.writer.setBuffer(reinterpret_cast<uint8_t*>(gFile.buffer), static_cast<size_t>(gFile.capacity));
    return true;
}

bool FlushFileBuffer() {
    if (!gFile.writer.isFile()) return gFile.error == 0;
    gFile.writer.flush();
    return Written();
}

bool WriteFileByte(uint8_t b) {
    if (!Writable()) return false;
    gFile.writer.u8(b);
    return Written();
}

bool WriteFileShort(int16_t v) {
    if (!Writable()) return false;
    gFile.writer.s16(v);
    return Written();
}

bool WriteFileLong(int32_t v) {
    if (!Writable()) return false;
    gFile.writer.s32(v);
    return Written();
}

bool WriteFileShortLE(int16_t v) {
    if (!Writable()) return false;
    gFile.writer.u16le(static_cast<uint16_t>(v));
    return Written();
}

bool WriteFileLongLE(int32_t v) {
    if (!Writable()) return false;
    gFile.writer.u32le(static_cast<uint32_t>(v));
    return Written();
}

bool WriteFileCString(const char* s) {
    if (!s) s = "";
    return WriteFileBlock(s, static_cast<int32_t>(std::strlen(s) + 1));
}

bool WriteFilePString(const char* s) {
    if (!s) s = "";
    size_t n = std::min<size_t>(std::strlen(s), 255);
    return WriteFileByte(static_cast<uint8_t>(n)) && WriteFileBlock(s, static_cast<int32_t>(n));
}

bool WriteFileBlock(const void* p, int32_t n) {
    if (n <= 0) return true;
    if (!Writable()) return false;
    gFile.writer.raw(p, static_cast<size_t>(n));
    return Written();
}

int32_t GetFileWriteOffset() {
    return gFile.writer.isFile() ? static_cast<int32_t>(std::min<size_t>(gFile.writer.size(), INT32_MAX)) : gFile.closedOffset;
}

bool SeekFileWrite(int32_t offset) {
    if (!FlushFileBuffer() || !gFile.writer.isFile() || offset < 0) return false;
    gFile.writer.seek(static_cast<size_t>(offset));
    return Written();
}

int16_t ReadFileByte() {
    if (gFile.pushed >= 0) {
        int16_t b = gFile.pushed;
        gFile.pushed = -1;
        return b;
    }
    if (gFile.reader.has(1)) {
        uint8_t b = gFile.reader.u8();
        if (gFile.reader.ok()) return b;  // else the file failed to read there: it ends there
    }
    gFile.shortRead = true;
    gFile.atEnd = true;
    return -1;
}

int16_t ReadFileShort() {
    uint8_t b[2];
    ReadBytes(b, 2);
    return static_cast<int16_t>((b[0] << 8) | b[1]);
}

int32_t ReadFileLong() {
    uint8_t b[4];
    ReadBytes(b, 4);
    return static_cast<int32_t>((static_cast<uint32_t>(b[0]) << 24) | (static_cast<uint32_t>(b[1]) << 16) |
                                (static_cast<uint32_t>(b[2]) << 8) | b[3]);
}

int16_t ReadFileShortLE() {
    uint8_t b[2];
    ReadBytes(b, 2);
    return static_cast<int16_t>((b[1] << 8) | b[0]);
}

int32_t ReadFileLongLE() {
    uint8_t b[4];
    ReadBytes(b, 4);
    return static_cast<int32_t>(static_cast<uint32_t>(b[3]) << 24 | static_cast<uint32_t>(b[2]) << 16 |
                                static_cast<uint32_t>(b[1]) << 8 | b[0]);
}

bool ReadFileCString(char* buf, size_t capacity) {
    if (!buf || capacity == 0) return false;
    size_t n = 0;
    bool cut = false;
    for (;;) {
        int16_t c = ReadFileByte();
        if (c < 0) {
            buf[std::min(n, capacity - 1)] = 0;
            return false;
        }
        if (c == 0) break;
        if (n + 1 < capacity)
            buf[n++] = static_cast<char>(c);
        else
            cut = true;
    }
    buf[n] = 0;
    return !cut;
}

bool ReadFilePString(char* buf) {
    int16_t len = ReadFileByte();
    if (len < 0 || len == 255 || !buf) return false;
    bool whole = ReadFileBlock(buf, len);
    buf[len] = 0;
    return whole;
}

bool ReadFileBlock(void* p, int32_t n) {
    if (!(gFile.reading || gFile.writing) || n < 0) return false;
    auto* out = static_cast<uint8_t*>(p);
    auto want = static_cast<size_t>(n);
    if (want > 0 && gFile.pushed >= 0) {
        *out++ = static_cast<uint8_t>(ReadFileByte());
        want--;
    }
    // What there is arrives, as a short read of a file would leave it.
    size_t got = std::min(want, gFile.reader.remaining());
    bool read = got == 0 || gFile.reader.bytes(out, got);
    if (read && got == want) return true;
    gFile.shortRead = true;
    gFile.atEnd = true;
    return false;
}

void UngetFileByte(int16_t b) {
    if (!gFile.reading || b < 0) return;
    gFile.pushed = static_cast<int16_t>(b & 0xFF);
    gFile.atEnd = false;
}

bool SeekFile(int32_t offset) {
    if (!gFile.reading || offset < 0) return false;
    // As with a file, a seek may go past the end; reads there find nothing.
    size_t at = std::min<size_t>(static_cast<size_t>(offset), gFile.reader.size());
    if (!gFile.reader.seek(at)) return false;
    gFile.past = offset - static_cast<int32_t>(at);
    gFile.pushed = -1;
    gFile.atEnd = false;
    return true;
}

int32_t TellFile() {
    if (gFile.writing) return GetFileWriteOffset();
    if (!gFile.reading) return -1;
    auto at = static_cast<int32_t>(std::min<size_t>(gFile.reader.pos(), INT32_MAX)) + gFile.past;
    return gFile.pushed >= 0 && at > 0 ? at - 1 : at;
}

int32_t GetFileLength() {
    if (!gFile.reading) return -1;
    return static_cast<int32_t>(std::min<size_t>(gFile.reader.size(), INT32_MAX));
}

bool IsFileEnd() { return gFile.writing ? false : !gFile.reading || gFile.atEnd; }

bool IsFileShort() { return gFile.shortRead; }

bool CheckFileVersion(int16_t version) {
    int16_t v = ReadFileShort();
    return !gFile.shortRead && v == version;
}

int16_t GetFileError() { return gFile.error; }

void SetFileError(int16_t v) { gFile.error = v; }

// --- Resource files and start-up ---

int16_t OpenResourceFile(const char* name) {
    char copy[256];
    CopyBoundedText(copy, sizeof copy, name ? name : "");
    return OpenResFile(copy);
}

int16_t OpenAppResFile(const char* frenchName, const char* englishName) {
    GoToRsrcFolder();
    return OpenResourceFile(gLanguage == 1 ? englishName : frenchName);
}

void UseLanguageResFile() { UseResFile(gLanguageFile); }

int16_t GetLanguageResFile() { return gLanguageFile; }

bool GetVersionText(char* buf, size_t capacity) {
    if (!buf || capacity == 0) return false;
    int16_t former = CurResFile();
    UseLanguageResFile();
    Handle h = GetResource(FourCC("vers"), 1);
    bool found = false;
    if (h && *h && GetHandleSize(h) > 6) {
        auto len = static_cast<uint8_t>((*h)[6]);
        if (GetHandleSize(h) >= 7 + len) {
            std::string text(*h + 7, len);
            CopyBoundedText(buf, capacity, text.c_str());
            found = true;
        }
    }
    UseResFile(former);
    return found;
}

int16_t GetLanguage() { return gLanguage; }

void SetLanguage(int16_t language) { gLanguage = (language == 0 || language == 1) ? language : -1; }

void AskLanguage() {
    int16_t item = AlertWithHelp(1, 0);
    if (item == 1) gLanguage = 0;
    if (item == 2) gLanguage = 1;
}

bool OpenStartupResources() {
    gStartTicks = TickCount();
    InitFolders();
    const OrvoSystemResFile* files[16];
    bool languageFiles = false;
    for (int pass = 0; pass < 2; pass++) {
        if (pass == 1) {
            if (gLanguage < 0) AskLanguage();
            if (gLanguage < 0) gLanguage = 0;
        }
        size_t n = OrvoSystemResFilesFor(OrvoResOpener::ApplicationStartup, gLanguage < 0 ? 0 : gLanguage, files, 16);
        for (size_t i = 0; i < n; i++) {
            const OrvoSystemResFile& f = *files[i];
            if ((f.language >= 0) != (pass == 1)) continue;
            GoToRsrcFolder();
            int16_t ref = OpenResourceFile(f.name);
            if (std::strcmp(f.name, "GrafBank.rsr") == 0) gGraphicsBank = ref;
            if (ref > 0) {
                if (f.language >= 0) {
                    gLanguageFile = ref;
                    languageFiles = true;
                }
                continue;
            }
            if (f.ifMissing == OrvoResMissing::Optional) continue;
            if (f.ifMissing == OrvoResMissing::AlertThenExit) {
                AlertMessage("%s", f.message);
            } else {
                std::fprintf(stderr, "brivane: %s cannot be opened\n", f.name);
            }
            return false;
        }
    }
    // Without the program's palette nothing can be drawn in its colours: the start ends (its
    // message shown).
    if (!LoadColorPalette()) return false;
    GetFNum("Fermina", &gMusicFont);
    if (languageFiles) UseLanguageResFile();
    gStartTicks = TickCount();
    GoToAppFolder();
    return true;
}

int16_t GetMusicFontNumber() { return gMusicFont; }

int16_t GetGraphicsBankResFile() { return gGraphicsBank; }
