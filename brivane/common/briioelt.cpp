#include "briioelt.h"

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <string>
#include <sys/stat.h>

#include "bridial.h"
#include "services.h"
#include "toolbox/files/Files.h"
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

struct DataFile {
    FILE* stream = nullptr;
    std::string path;       // for messages: the folder's path and the name
    std::string target;     // host path the file takes when written without error
    std::string temporary;  // host path written meanwhile
    bool writing = false;
    Ptr buffer = nullptr;
    Size capacity = 0;
    Size buffered = 0;
    int32_t writeOffset = 0;
    int16_t error = 0;
    bool shortRead = false;
};
DataFile gFile;

int16_t ErrnoFlag() { return errno > 0 && errno < INT16_MAX ? static_cast<int16_t>(errno) : 1; }

void FreeBuffer() {
    DisposePtr(gFile.buffer);
    gFile.buffer = nullptr;
    gFile.capacity = 0;
    gFile.buffered = 0;
}

// The first failure of a file being written: the error is shown once and the file given up, so the
// file it would have replaced stays as it was.
void WriteFailed(int16_t code) {
    bool first = gFile.error == 0;
    if (first) gFile.error = code;
    if (gFile.stream) {
        std::fclose(gFile.stream);
        gFile.stream = nullptr;
    }
    if (!gFile.temporary.empty()) std::remove(gFile.temporary.c_str());
    gFile.temporary.clear();
    if (first) AlertMessage("Write error %d on '%s'", gFile.error, gFile.path.c_str());
}

bool CopyFile(const std::string& from, const std::string& to) {
    FILE* in = std::fopen(from.c_str(), "rb");
    if (!in) return false;
    FILE* out = std::fopen(to.c_str(), "wb");
    bool ok = out != nullptr;
    char chunk[8192];
    while (ok) {
        size_t n = std::fread(chunk, 1, sizeof chunk, in);
        if (n && std::fwrite(chunk, 1, n, out) != n) ok = false;
        if (n < sizeof chunk) {
            ok = ok && !std::ferror(in);
            break;
        }
    }
    std::fclose(in);
    if (out && std::fclose(out) != 0) ok = false;
    return ok;
}

// Closes the open file; a file being written takes its name (the former one kept as .bak) when
// commit is set and nothing failed, else it is given up.
bool Finish(bool commit) {
    bool ok = true;
    if (gFile.writing) {
        if (gFile.stream && commit && !FlushFileBuffer()) ok = false;
        if (gFile.stream) {
            bool flushed = std::fflush(gFile.stream) == 0;
            bool closed = std::fclose(gFile.stream) == 0;
            gFile.stream = nullptr;
            if (commit && (!flushed || !closed)) WriteFailed(ErrnoFlag());
        }
        if (gFile.error) ok = false;
        if (commit && ok && !gFile.temporary.empty()) {
            std::string backup = gFile.target + ".bak";
            FILE* existing = std::fopen(gFile.target.c_str(), "rb");
            if (existing) {
                std::fclose(existing);
                std::remove(backup.c_str());
                if (std::rename(gFile.target.c_str(), backup.c_str()) != 0) WriteFailed(ErrnoFlag());
            }
            if (!gFile.error && std::rename(gFile.temporary.c_str(), gFile.target.c_str()) != 0) {
                int16_t code = ErrnoFlag();
                std::rename(backup.c_str(), gFile.target.c_str());
                WriteFailed(code);
            }
            ok = gFile.error == 0;
        } else if (!gFile.temporary.empty()) {
            std::remove(gFile.temporary.c_str());
        }
        gFile.temporary.clear();
        FreeBuffer();
    } else if (gFile.stream) {
        std::fclose(gFile.stream);
        gFile.stream = nullptr;
    }
    gFile.writing = false;
    return ok;
}

// Whether n bytes go into the write buffer without filling it, so that they need no flush.
bool Room(Size n) { return !gFile.error && gFile.buffer && gFile.stream && gFile.buffered + n < gFile.capacity; }
// One byte into the buffer after Room said there is space.
void Put(uint8_t b) { gFile.buffer[gFile.buffered++] = static_cast<char>(b); }

// A read of n bytes into out; missing ones are 0xFF and mark the file short.
void ReadBytes(uint8_t* out, int n) {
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
    if (gFile.stream || gFile.writing) {
        // A file still open here is unfinished work: given up, never committed half-written.
        Finish(false);
        ReportInternalError(kModule, 4);
    }
    gFile.error = 0;
    gFile.shortRead = false;
    if (!name || !mode) return false;
    gFile.path = OrvoCurrentFolder() + name;
    bool writing = mode[0] == 'w' || mode[0] == 'a' || (mode[0] == 'r' && std::strchr(mode, '+'));
    std::string host;
    if (!OrvoHostPathInFolder(name, &host)) return false;
    if (!writing) {
        gFile.stream = OrvoOpenInFolder(name, mode);
        return gFile.stream != nullptr;
    }
    if (!AllocFileBuffer()) return false;
    gFile.writing = true;
    gFile.target = host;
    gFile.temporary = host + ".tmp~";
    // Modes that keep the former contents start from a copy of them.
    if (mode[0] != 'w' && !CopyFile(host, gFile.temporary)) {
        if (mode[0] == 'r') {
            Finish(false);
            return false;
        }
    }
    gFile.stream = std::fopen(gFile.temporary.c_str(), mode);
    if (!gFile.stream) {
        Finish(false);
        return false;
    }
    if (mode[0] == 'a' && std::fseek(gFile.stream, 0, SEEK_END) == 0) gFile.writeOffset = static_cast<int32_t>(std::ftell(gFile.stream));
    return true;
}

bool CloseDataFile() { return Finish(true); }

bool FileExists(const char* name) {
    bool exists = OpenDataFile(name, "rb");
    CloseDataFile();
    return exists;
}

bool AllocFileBuffer() {
    gFile.error = 0;
    FreeBuffer();
    gFile.writeOffset = 0;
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
    return true;
}

bool FlushFileBuffer() {
    if (gFile.buffered == 0) return gFile.error == 0;
    if (!gFile.stream) {
        gFile.buffered = 0;
        return false;
    }
    size_t n = static_cast<size_t>(gFile.buffered);
    size_t written = std::fwrite(gFile.buffer, 1, n, gFile.stream);
    gFile.writeOffset += static_cast<int32_t>(gFile.buffered);
    gFile.buffered = 0;
    if (written != n) {
        WriteFailed(ErrnoFlag());
        return false;
    }
    return true;
}

bool WriteFileByte(uint8_t b) {
    if (gFile.error || !gFile.buffer || !gFile.stream) return false;
    gFile.buffer[gFile.buffered++] = static_cast<char>(b);
    if (gFile.buffered == gFile.capacity) return FlushFileBuffer();
    return true;
}

bool WriteFileShort(int16_t v) {
    auto u = static_cast<uint16_t>(v);
    if (Room(2)) {
        Put(static_cast<uint8_t>(u >> 8));
        Put(static_cast<uint8_t>(u));
        return true;
    }
    return WriteFileByte(static_cast<uint8_t>(u >> 8)) && WriteFileByte(static_cast<uint8_t>(u));
}

bool WriteFileLong(int32_t v) {
    auto u = static_cast<uint32_t>(v);
    if (Room(4)) {
        for (int shift = 24; shift >= 0; shift -= 8) Put(static_cast<uint8_t>(u >> shift));
        return true;
    }
    return WriteFileShort(static_cast<int16_t>(u >> 16)) && WriteFileShort(static_cast<int16_t>(u & 0xFFFF));
}

bool WriteFileShortLE(int16_t v) {
    auto u = static_cast<uint16_t>(v);
    return WriteFileByte(static_cast<uint8_t>(u)) && WriteFileByte(static_cast<uint8_t>(u >> 8));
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
    const auto* bytes = static_cast<const uint8_t*>(p);
    while (n > 0) {
        if (gFile.error || !gFile.buffer || !gFile.stream) return false;
        Size part = std::min<Size>(gFile.capacity - gFile.buffered, n);
        std::memcpy(gFile.buffer + gFile.buffered, bytes, static_cast<size_t>(part));
        gFile.buffered += part;
        bytes += part;
        n -= static_cast<int32_t>(part);
        if (gFile.buffered == gFile.capacity && !FlushFileBuffer()) return false;
    }
    return true;
}

int32_t GetFileWriteOffset() { return gFile.writeOffset + static_cast<int32_t>(gFile.buffered); }

bool SeekFileWrite(int32_t offset) {
    if (!FlushFileBuffer() || !gFile.stream || offset < 0) return false;
    if (std::fseek(gFile.stream, offset, SEEK_SET) != 0) {
        WriteFailed(ErrnoFlag());
        return false;
    }
    gFile.writeOffset = offset;
    return true;
}

int16_t ReadFileByte() {
    int c = gFile.stream ? std::fgetc(gFile.stream) : EOF;
    if (c == EOF) {
        gFile.shortRead = true;
        return -1;
    }
    return static_cast<int16_t>(c);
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
    if (!gFile.stream || n < 0) return false;
    size_t got = std::fread(p, 1, static_cast<size_t>(n), gFile.stream);
    if (got != static_cast<size_t>(n)) {
        gFile.shortRead = true;
        return false;
    }
    return true;
}

void UngetFileByte(int16_t b) {
    if (gFile.stream && b >= 0) std::ungetc(b, gFile.stream);
}

bool SeekFile(int32_t offset) { return gFile.stream && offset >= 0 && std::fseek(gFile.stream, offset, SEEK_SET) == 0; }

int32_t TellFile() { return gFile.stream ? static_cast<int32_t>(std::ftell(gFile.stream)) : -1; }

int32_t GetFileLength() {
    struct stat st;
    if (!gFile.stream || fstat(fileno(gFile.stream), &st) != 0) return -1;
    return static_cast<int32_t>(std::min<off_t>(st.st_size, INT32_MAX));
}

bool IsFileEnd() { return !gFile.stream || std::feof(gFile.stream); }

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
    GetFNum("Fermina", &gMusicFont);
    if (languageFiles) UseLanguageResFile();
    gStartTicks = TickCount();
    GoToAppFolder();
    return true;
}

int16_t GetMusicFontNumber() { return gMusicFont; }

int16_t GetGraphicsBankResFile() { return gGraphicsBank; }
