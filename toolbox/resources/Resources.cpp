/*
 * Reads scrambled resource files, keeps their maps in memory and hands out resource data as
 * handles read on first use. A file passes through OpenStream, which unscrambles the map, has
 * CheckMap vet it and only then lets BuildTables turn it into tables; the record then heads the
 * gFiles chain and becomes the current file. Lookups walk that chain from the current file or from
 * the newest one, and Load fetches the bytes from the stream that stays open. The rest finds the
 * toolbox folder once, on first need, and opens files through it. Everything shares the module
 * state below, with no locking.
 */
#include "toolbox/resources/Resources.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "host/files.h"
#include "toolbox/files/Files.h"
#include "toolbox/memory/ByteStream.h"
#include "toolbox/text/Stricmp.h"
#include "toolbox/memory/Memory.h"
#include "toolbox/resources/MapKeystream.h"
#include "toolbox/resources/ResFileLayout.h"
#include "toolbox/system/Ini.h"
#include "toolbox/system/SysError.h"

using namespace orvo_res;

namespace {

constexpr ResType kDRVR = FourCC("DRVR");
constexpr ResType kSTRn = FourCC("STR#");

// One resource of an open file. The entry remembers the handle it gave out, and that link is how
// FindByHandle gets from a handle back to its type, id and name.
struct ResEntry {
    ResType type;
    int16_t id;
    uint8_t attributes;
    const char* name;  // in the file's name pool, or nullptr
    uint32_t dataOffset;  // of the length word, from the start of the data area
    Handle data;
    bool loaded;  // data holds the resource (a zero length included); else data is empty or nil
};

// A run of entries of one type. Because runs index into the file's single entries array, a type
// lookup scans just its own stretch.
struct ResTypeEntry {
    ResType type;
    int32_t first;  // entries [first, first + count) in map order
    int32_t count;
};

// Entries are kept in map order; the chain the lookups walk is the reverse of it, newest read first.
struct ResFile {
    int16_t refNum;
    char name[64];
    // Owned by the record and kept open until FreeFile, since Load reads from it long after the
    // map has been parsed.
    FILE* stream;
    uint32_t dataOffset, mapOffset, dataLength, mapLength;
    int32_t typeCount;
    ResTypeEntry* types;
    int32_t entryCount;
    ResEntry* entries;
    // One block for the names of all entries, zero-terminated one after another; the name pointers
    // in entries point into it, so it must live as long as they do.
    char* names;
    ResFile* next;
};

ResFile* gFiles = nullptr;  // newest first
// The refNum where GetResource and its relatives start, or -1 when no file is open. Opening a file
// sets it, and closing that file moves it to the newest one left.
int16_t gCurRef = -1;
OSErr gResErr = noErr;
// While false, Load gives out an empty handle for a resource not yet read instead of touching the
// disk.
bool gResLoad = true;
// Volume numbers: 0 the folder current at start, 1 the program's folder, 2 the folder of the
// system files. A value of -1 means not determined.
int16_t gToolboxFolders[3] = {-1, -1, -1};
bool gPathReady = false;
OrvoResourceHooks gHooks = {};
std::string gProgramFolder;

void InvalidateFontCache() {
    if (gHooks.invalidateFontCache) gHooks.invalidateFontCache();
}

// An installed hook may return, so callers must cope with control coming back; without a hook the
// program ends here.
void FatalPathError(const char* message) {
    if (gHooks.fatalPathError) {
        gHooks.fatalPathError(message);
        return;
    }
    OrvoShowSystemError(message);
    std::exit(1);
}

// Ignores case, and serves for file and font names. Resource names in FindNamedInFile are compared
// exactly instead.
bool NamesEqual(const char* a, const char* b) { return stricmp(a, b) == 0; }

ResFile* FindFile(int16_t refNum) {
    for (ResFile* f = gFiles; f; f = f->next)
        if (f->refNum == refNum) return f;
    return nullptr;
}

// Writes at most 255 characters and the closing zero, so the largest result takes 256 bytes. A
// null name gives an empty string.
void CopyName(const char* name, char* out) {
    if (!out) return;
    size_t n = name ? std::min<size_t>(std::strlen(name), 255) : 0;
    if (n) std::memcpy(out, name, n);
    out[n] = 0;
}

// --- Reading a map ---

struct MapSummary {
    int32_t typeCount;
    int32_t entryCount;
    // Counts a length byte plus the characters per named entry. In the pool the length byte's
    // place goes to the closing zero, so the sum is enough even when entries share one name in the
    // map.
    int64_t nameBytes;
};

struct Range {
    uint32_t begin, end;
};

// Checks every offset and count of an unscrambled map against the map and the data area; fills in
// what the file record needs. Any value out of place refuses the whole map.
bool CheckMap(const uint8_t* map, uint32_t mapLength, uint32_t dataLength, MapSummary* summary) {
    OrvoReader r(map, mapLength);
    if (!r.seek(kMapHeaderSize)) return false;
    int32_t typeList = r.s16();
    int32_t nameList = r.s16();
    // The offset is read as signed, so this lower bound also turns away negative values.
    if (!r.ok() || typeList < static_cast<int32_t>(kMapFixedSize)) return false;
    if (!r.seek(static_cast<size_t>(typeList))) return false;
    // Counts are stored less one and wrap in 16 bits: a stored 2 means 3 types, and a stored
    // 0xFFFF means none.
    int32_t typeCount = static_cast<int32_t>(static_cast<uint16_t>(r.u16() + 1));
    if (!r.ok()) return false;
    // First byte after the type list. With the list at 28 and two types it is 28 + 2 + 16 = 46,
    // and a reference list starting lower would overlap the type entries.
    uint64_t refsStart = static_cast<uint64_t>(typeList) + 2 + static_cast<uint64_t>(typeCount) * kTypeEntrySize;
    if (refsStart > mapLength) return false;

    std::vector<Range> lists;
    lists.reserve(static_cast<size_t>(typeCount));
    int64_t entries = 0, nameBytes = 0;
    for (int32_t t = 0; t < typeCount; t++) {
        r.u32();
        uint32_t count = static_cast<uint16_t>(r.u16() + 1);
        uint64_t start = static_cast<uint64_t>(typeList) + r.u16();
        if (!r.ok()) return false;
        uint64_t end = start + static_cast<uint64_t>(count) * kRefEntrySize;
        if (start < refsStart || end > mapLength) return false;
        // Empty lists occupy no bytes, so they are left out of the overlap test.
        if (count) lists.push_back({static_cast<uint32_t>(start), static_cast<uint32_t>(end)});
        entries += count;
        OrvoReader refs(map + start, static_cast<size_t>(end - start));
        for (uint32_t i = 0; i < count; i++) {
            refs.s16();
            uint16_t nameOffset = refs.u16();
            uint32_t attrAndData = refs.u32();
            refs.u32();
            uint32_t dataOffset = attrAndData & kMaxDataOffset;
            // The four-byte length word must lie inside the data area. Load relies on this when it
            // subtracts the offset and 4 from dataLength without a check for wrapping.
            if (static_cast<uint64_t>(dataOffset) + 4 > dataLength) return false;
            if (nameOffset != kNoName) {
                // A negative name list offset is tolerated as long as no entry has a name.
                if (nameList < 0) return false;
                uint64_t at = static_cast<uint64_t>(nameList) + nameOffset;
                // A name is a length byte followed by its characters: at 100 with length 5 it
                // covers bytes 100 to 105, so the map must be at least 106 bytes long.
                if (at >= mapLength || at + 1 + map[at] > mapLength) return false;
                nameBytes += map[at] + 1;
            }
        }
        if (!refs.ok()) return false;
    }
    // Reference lists may not share bytes: each resource is listed once.
    std::sort(lists.begin(), lists.end(), [](const Range& a, const Range& b) { return a.begin < b.begin; });
    for (size_t i = 1; i < lists.size(); i++)
        if (lists[i].begin < lists[i - 1].end) return false;
    summary->typeCount = typeCount;
    summary->entryCount = static_cast<int32_t>(entries);
    summary->nameBytes = nameBytes;
    return true;
}

// Disposes the handles still attached to entries, so only detached resources outlive their file.
// It must also cope with a record that BuildTables left half made, hence the test of entries.
void FreeFile(ResFile* f) {
    for (int32_t i = 0; i < f->entryCount && f->entries; i++)
        if (f->entries[i].data) DisposeHandle(f->entries[i].data);
    if (f->stream) std::fclose(f->stream);
    DisposePtr(reinterpret_cast<Ptr>(f->entries));
    DisposePtr(reinterpret_cast<Ptr>(f->types));
    DisposePtr(f->names);
    DisposePtr(reinterpret_cast<Ptr>(f));
}

// Fills the file's tables from a map CheckMap accepted. False when memory ran out.
bool BuildTables(ResFile* f, const uint8_t* map, const MapSummary& s) {
    OrvoReader r(map, f->mapLength);
    r.seek(kMapHeaderSize);
    int32_t typeList = r.s16();
    int32_t nameList = r.s16();
    // Computed in 64 bits before any cast to Size. The name total can pass the limit even for an
    // accepted map, because shared names are counted once per entry.
    if (static_cast<uint64_t>(s.typeCount) * sizeof(ResTypeEntry) > INT32_MAX ||
        static_cast<uint64_t>(s.entryCount) * sizeof(ResEntry) > INT32_MAX || s.nameBytes > INT32_MAX)
        return false;
    f->types = reinterpret_cast<ResTypeEntry*>(NewPtrClear(static_cast<Size>(s.typeCount * sizeof(ResTypeEntry))));
    if (s.typeCount && !f->types) return false;
    f->entries = reinterpret_cast<ResEntry*>(NewPtrClear(static_cast<Size>(s.entryCount * sizeof(ResEntry))));
    if (s.entryCount && !f->entries) {
        OrvoShowSystemError("#NewHandle 254");
        return false;
    }
    f->names = NewPtr(static_cast<Size>(s.nameBytes));
    if (s.nameBytes && !f->names) {
        OrvoShowSystemError("Erreur #125477");
        return false;
    }
    // The counts are set only after all three blocks exist; until then they are zero, and FreeFile
    // walks no entries after a failure.
    f->typeCount = s.typeCount;
    f->entryCount = s.entryCount;
    int32_t e = 0;
    size_t namePos = 0;
    r.seek(static_cast<size_t>(typeList) + 2);
    for (int32_t t = 0; t < s.typeCount; t++) {
        ResTypeEntry& te = f->types[t];
        te.type = r.u32();
        te.count = static_cast<uint16_t>(r.u16() + 1);
        // e runs on across types, so the runs follow one another without gaps: counts of 3 and 2
        // give firsts 0 and 3.
        te.first = e;
        OrvoReader refs(map, f->mapLength);
        refs.seek(static_cast<size_t>(typeList) + r.u16());
        for (int32_t i = 0; i < te.count; i++, e++) {
            ResEntry& entry = f->entries[e];
            entry.type = te.type;
            entry.id = refs.s16();
            uint16_t nameOffset = refs.u16();
            uint32_t attrAndData = refs.u32();
            refs.u32();
            entry.attributes = static_cast<uint8_t>(attrAndData >> 24);
            entry.dataOffset = attrAndData & kMaxDataOffset;
            // The entry stays nameless, its pointer being null from the cleared allocation. The
            // loop step still advances e.
            if (nameOffset == kNoName) continue;
            size_t at = static_cast<size_t>(nameList) + nameOffset;
            size_t len = map[at];
            const uint8_t* chars = map + at + 1;
            // A desk accessory's name begins with a dot that is not part of the name.
            if (te.type == kDRVR && len > 0) {
                chars++;
                len--;
            }
            char* name = f->names + namePos;
            std::memcpy(name, chars, len);
            name[len] = 0;
            namePos += len + 1;
            entry.name = name;
        }
    }
    return true;
}

// The refNum of a newly opened file, or 0 when no number is left.
int16_t NextRefNum() {
    if (!gFiles) return 1;
    return gFiles->refNum < INT16_MAX ? static_cast<int16_t>(gFiles->refNum + 1) : 0;
}

// Takes over the stream: a refusal closes it, and success hands it to the new record. Failures
// return negative codes, -1 to -4, and leave gResErr alone.
int16_t OpenStream(FILE* stream, const char* name) {
    auto refuse = [&](const char* message, int16_t code) {
        if (message) OrvoShowSystemError(message);
        std::fclose(stream);
        return code;
    };
    int64_t fileSize = -1;
    if (std::fseek(stream, 0, SEEK_END) == 0) fileSize = std::ftell(stream);
    uint8_t header[kHeaderSize];
    if (fileSize < 0 || std::fseek(stream, 0, SEEK_SET) != 0 || std::fread(header, 1, kHeaderSize, stream) != kHeaderSize)
        return refuse("Erreur #1: Lecture du fichier Header ", -2);
    OrvoReader h(header, kHeaderSize);
    uint32_t dataOffset = h.u32(), mapOffset = h.u32(), dataLength = h.u32(), mapLength = h.u32();
    uint64_t size = static_cast<uint64_t>(fileSize);
    // The sums are made in 64 bits, so large header values cannot wrap around and pass as small
    // ones.
    if (static_cast<uint64_t>(dataOffset) + dataLength > size)
        return refuse("Erreur #1: Lecture du fichier Header ", -2);
    if (mapLength < kMapFixedSize || static_cast<uint64_t>(mapOffset) + mapLength > size)
        return refuse("Erreur de lecture de la map de la ressource", -4);
    auto* map = mapLength <= static_cast<uint32_t>(INT32_MAX) ? reinterpret_cast<uint8_t*>(NewPtr(static_cast<Size>(mapLength)))
                                                             : nullptr;
    if (!map) return refuse("Erreur 4:Pas de place m\x8E" "moire", -3);
    if (std::fseek(stream, static_cast<long>(mapOffset), SEEK_SET) != 0 ||
        std::fread(map, 1, mapLength, stream) != mapLength) {
        DisposePtr(reinterpret_cast<Ptr>(map));
        return refuse("Erreur de lecture de la map de la ressource", -4);
    }
    // Must come before CheckMap, which reads plain values. The keystream starts afresh for the
    // map, so the whole map has to be unscrambled in one go.
    OrvoScrambleMap(map, mapLength);

    MapSummary summary{};
    if (!CheckMap(map, mapLength, dataLength, &summary)) {
        DisposePtr(reinterpret_cast<Ptr>(map));
        return refuse("Erreur de lecture de la map de la ressource", -4);
    }
    int16_t refNum = NextRefNum();
    auto* f = reinterpret_cast<ResFile*>(NewPtrClear(sizeof(ResFile)));
    if (!f || refNum == 0) {
        DisposePtr(reinterpret_cast<Ptr>(f));
        DisposePtr(reinterpret_cast<Ptr>(map));
        return refuse(nullptr, -1);
    }
    f->refNum = refNum;
    CopyName(name, f->name);
    f->name[63] = 0;
    f->dataOffset = dataOffset;
    f->mapOffset = mapOffset;
    f->dataLength = dataLength;
    f->mapLength = mapLength;
    bool built = BuildTables(f, map, summary);
    DisposePtr(reinterpret_cast<Ptr>(map));
    if (!built) {
        // A file whose tables could not be made is not left half-read in the chain.
        FreeFile(f);
        return refuse(nullptr, -1);
    }
    // The record joins the chain only when complete, so lookups never meet a half-built file.
    f->stream = stream;
    f->next = gFiles;
    gFiles = f;
    gCurRef = refNum;
    return refNum;
}

// --- Loading ---

bool ReadAt(ResFile* f, uint64_t pos, void* buf, size_t n) {
    // The bound keeps the cast valid where long has 32 bits.
    if (pos > static_cast<uint64_t>(INT32_MAX) || std::fseek(f->stream, static_cast<long>(pos), SEEK_SET) != 0) return false;
    return std::fread(buf, 1, n, f->stream) == n;
}

// The entry's data, read on first use. A handle the entry has already given out is filled in place,
// never replaced, so no caller is left holding a disposed handle.
Handle Load(ResFile* f, ResEntry* e) {
    // The handle was disposed by someone else while the entry still held it. Forgetting it lets
    // the resource be read again.
    if (e->data && !OrvoIsValidHandle(e->data)) {
        e->data = nullptr;
        e->loaded = false;
    }
    // With loading off, a handle already given out is returned as it is, filled or empty.
    if (e->data && (e->loaded || !gResLoad)) return e->data;
    if (!gResLoad) {
        e->data = NewHandle(0);
        return e->data;
    }
    // Position of the length word; the data follows it. With the data area at 16 and an entry
    // offset of 100, the length is at 116 and the bytes begin at 120.
    uint64_t at = static_cast<uint64_t>(f->dataOffset) + e->dataOffset;
    uint8_t word[4];
    if (!ReadAt(f, at, word, 4)) {
        OrvoShowSystemError("Erreur lecture datas ressource #2");
        return nullptr;
    }
    OrvoReader lr(word, 4);
    uint32_t length = lr.u32();
    if (length > f->dataLength - e->dataOffset - 4) {
        OrvoShowSystemError("Erreur lecture datas ressource #2");
        return nullptr;
    }
    if (length > static_cast<uint32_t>(INT32_MAX)) {
        OrvoShowSystemError("No more mem #25446");
        return nullptr;
    }
    Handle h = e->data;
    int8_t state = 0;
    if (h) {
        state = HGetState(h);
        // A locked block may be unable to move and so to grow. The saved state puts the caller's
        // lock back afterwards.
        HUnlock(h);
        SetHandleSize(h, static_cast<Size>(length));
        if (MemError() != noErr) {
            HSetState(h, state);
            OrvoShowSystemError("No more mem #25446");
            return nullptr;
        }
    } else {
        h = NewHandle(static_cast<Size>(length));
        if (!h) {
            OrvoShowSystemError("No more mem #25446");
            return nullptr;
        }
    }
    // Keeps the block in place while its bare address is being read into; the earlier state is
    // restored whether or not the read worked.
    HLock(h);
    bool read = length == 0 || ReadAt(f, at + 4, *h, length);
    HSetState(h, state);
    if (!read) {
        OrvoShowSystemError("Erreur lecture datas ressource");
        // A handle the caller may already hold is emptied but kept, while a new one is disposed.
        // As loaded stays false, the next request tries again.
        if (e->data)
            SetHandleSize(h, 0);
        else
            DisposeHandle(h);
        return nullptr;
    }
    e->data = h;
    e->loaded = true;
    return h;
}

// The entry of type and id in one file, through its type table; the chain order makes the last in
// the map win.
ResEntry* FindInFile(ResFile* f, ResType type, int16_t id) {
    for (int32_t t = 0; t < f->typeCount; t++) {
        const ResTypeEntry& te = f->types[t];
        if (te.type != type) continue;
        // Goes from the end of the run to its start: with first 5 and count 3, entries 7, 6, 5 are
        // tried, so of equal ids within the run the later one is found.
        for (int32_t i = te.first + te.count - 1; i >= te.first; i--)
            if (f->entries[i].id == id) return &f->entries[i];
    }
    return nullptr;
}

ResEntry* FindNamedInFile(ResFile* f, ResType type, const char* name) {
    for (int32_t i = f->entryCount - 1; i >= 0; i--) {
        ResEntry& e = f->entries[i];
        if (e.type == type && e.name && std::strcmp(e.name, name) == 0) return &e;
    }
    return nullptr;
}

ResEntry* FindByHandle(Handle h, ResFile** file) {
    // Entries not yet read hold a null handle, so without this test a null argument would match
    // the first of them.
    if (!h) return nullptr;
    for (ResFile* f = gFiles; f; f = f->next)
        for (int32_t i = 0; i < f->entryCount; i++)
            if (f->entries[i].data == h) {
                if (file) *file = f;
                return &f->entries[i];
            }
    return nullptr;
}

// Visits every entry of the type in every open file, newest file first, each file in chain order,
// until visit returns true.
template <typename Visit>
bool EachEntry(ResType type, Visit visit) {
    for (ResFile* f = gFiles; f; f = f->next)
        for (int32_t i = f->entryCount - 1; i >= 0; i--)
            if (f->entries[i].type == type && visit(f, &f->entries[i])) return true;
    return false;
}

// --- The toolbox folder ---

bool FolderHolds(const char* file) {
    std::string host;
    return OrvoHostPathInFolder(file, &host) && host::IsFile(host);
}

// Enters a folder given in either form: a host path or a drive-letter path.
bool EnterConfigured(const std::string& folder) {
    if (folder.empty()) return false;
    std::string path = folder;
    if (folder[0] == '/' && !OrvoFromHostPath(folder, &path)) return false;
    return OrvoEnterFolder(path.c_str());
}

// The last resort: the program's own tree, never through a link, never into hidden folders.
bool SearchTree(const std::string& hostFolder, int depth) {
    std::string path;
    if (!OrvoFromHostPath(hostFolder, &path) || path.size() >= kOrvoPathMax) return false;
    if (OrvoEnterFolder(path.c_str()) && FolderHolds("WINIT.RSR")) return true;
    if (depth == 0) return false;
    std::vector<host::FolderEntry> entries;
    if (!host::ListFolder(hostFolder, &entries)) return false;
    for (const auto& e : entries) {
        if (!e.isFolder || e.isLink || e.name[0] == '.') continue;
        if (SearchTree(hostFolder + (hostFolder.back() == '/' ? "" : "/") + e.name, depth - 1)) return true;
    }
    return false;
}

// A folder set through OrvoSetProgramFolder wins. Otherwise the program's path is cut after its
// last slash, so /opt/orvo/run gives /opt/orvo/; an empty string means unknown.
std::string ProgramFolder() {
    if (!gProgramFolder.empty()) return gProgramFolder;
    std::string exe;
    if (!host::ProgramPath(&exe)) return std::string();
    size_t slash = exe.rfind('/');
    return slash == std::string::npos ? std::string() : exe.substr(0, slash + 1);
}

const char kNoToolboxFolder[] =
    "Impossible de trouver le repertoire contenant les fichiers du systeme W-ORVO\n"
    "Verifiez votre configuration :\n"
    " * Presence d'un repertoire contenant les fichiers W-ORVO\n"
    " * Commande SET WORVO=nom du path dans votre autoexec.bat\n"
    "A defaut, reinstallez le logiciel\n"
    "\n"
    "Impossible to find the path containing the W-ORVO system files\n"
    "Verify your software configuration. Check :\n"
    " * whether a subdirectory containing the W-ORVO system files exists\n"
    " * whether the command SET WORVO=pathname is present in your autoexec.bat file.\n"
    "If all seems correct, reinstall the software\n";

}  // namespace

// --- Files ---

int16_t OpenResFile(const char* name) {
    gResErr = noErr;
    if (!name) {
        gResErr = resFNotFound;
        return -1;
    }
    for (ResFile* f = gFiles; f; f = f->next)
        if (NamesEqual(f->name, name)) return f->refNum;
    InvalidateFontCache();
    FILE* stream = OrvoOpenToolboxFile(name, "rb", -1);
    if (!stream) {
        gResErr = resFNotFound;
        return -1;
    }
    return OpenStream(stream, name);
}

// For a stream the caller already has open. No search for an open file of that name is made, so a
// new record results each time; the stream belongs to this module from here on.
int16_t OrvoOpenResStream(FILE* stream, const char* name) {
    gResErr = noErr;
    if (!stream) {
        gResErr = resFNotFound;
        return -1;
    }
    InvalidateFontCache();
    return OpenStream(stream, name ? name : "");
}

// Handles from this file that were not detached are disposed with it, so callers must detach what
// they want to keep. An unknown number does nothing.
void CloseResFile(int16_t refNum) {
    ResFile** link = &gFiles;
    while (*link && (*link)->refNum != refNum) link = &(*link)->next;
    ResFile* f = *link;
    if (!f) return;
    gResErr = noErr;
    InvalidateFontCache();
    *link = f->next;
    FreeFile(f);
    if (gCurRef == refNum) gCurRef = gFiles ? gFiles->refNum : -1;
}

void UseResFile(int16_t refNum) {
    if (!FindFile(refNum)) {
        gResErr = resFNotFound;
        return;
    }
    gResErr = noErr;
    gCurRef = refNum;
}

int16_t CurResFile() { return gCurRef; }
OSErr ResError() { return gResErr; }
void SetResLoad(bool load) { gResLoad = load; }
bool OrvoGetResLoad() { return gResLoad; }
int16_t OrvoNewestResFile() { return gFiles ? gFiles->refNum : -1; }

// --- Lookups ---

Handle GetResource(ResType type, int16_t id) {
    // Starts at the current file and goes on to older ones; files opened after the current one are
    // not searched. The first match decides: if loading it fails, null is returned and older files
    // are not tried.
    for (ResFile* f = FindFile(gCurRef); f; f = f->next)
        if (ResEntry* e = FindInFile(f, type, id)) return Load(f, e);
    return nullptr;
}

Handle Get1Resource(ResType type, int16_t id) {
    ResFile* f = FindFile(gCurRef);
    ResEntry* e = f ? FindInFile(f, type, id) : nullptr;
    return e ? Load(f, e) : nullptr;
}

Handle GetNamedResource(ResType type, const char* name) {
    if (!name) return nullptr;
    for (ResFile* f = FindFile(gCurRef); f; f = f->next)
        if (ResEntry* e = FindNamedInFile(f, type, name)) return Load(f, e);
    return nullptr;
}

// Index counts from 1 in chain order, so 1 is the type's last entry in the map.
Handle Get1IndResource(ResType type, int16_t index) {
    ResFile* f = FindFile(gCurRef);
    if (!f || index < 1) return nullptr;
    int16_t n = 0;
    for (int32_t i = f->entryCount - 1; i >= 0; i--)
        if (f->entries[i].type == type && ++n == index) return Load(f, &f->entries[i]);
    return nullptr;
}

int16_t Count1Resources(ResType type) {
    ResFile* f = FindFile(gCurRef);
    int32_t n = 0;
    for (int32_t t = 0; f && t < f->typeCount; t++)
        if (f->types[t].type == type) n += f->types[t].count;
    return static_cast<int16_t>(std::min<int32_t>(n, INT16_MAX));
}

// Covers all open files whatever the current one is, unlike Count1Resources, and stops at 32767.
int16_t CountResources(ResType type) {
    int32_t n = 0;
    for (ResFile* f = gFiles; f; f = f->next)
        for (int32_t t = 0; t < f->typeCount; t++)
            if (f->types[t].type == type) n += f->types[t].count;
    return static_cast<int16_t>(std::min<int32_t>(n, INT16_MAX));
}

// For a handle no entry holds, a detached one included, the outputs stay untouched.
void GetResInfo(Handle h, int16_t* id, ResType* type, char* name) {
    ResEntry* e = FindByHandle(h, nullptr);
    if (!e) return;
    if (id) *id = e->id;
    if (type) *type = e->type;
    CopyName(e->name, name);
}

void DetachResource(Handle h) {
    ResEntry* e = FindByHandle(h, nullptr);
    if (!e) {
        gResErr = resNotFound;
        return;
    }
    gResErr = noErr;
    // The handle now belongs to the caller, and the next request for this resource reads a fresh
    // copy from the file.
    e->data = nullptr;
    e->loaded = false;
}

void ReleaseResource(Handle h) {
    DetachResource(h);
    // gResErr carries the result of DetachResource, so a handle that is not a resource is left
    // undisposed.
    if (gResErr == noErr) DisposeHandle(h);
}

// The list is a 16-bit count followed by strings with a length byte each; index 3 steps over two
// of them. The buffer may receive 255 characters and a zero, and is left empty when there is no
// such string.
void GetIndString(char* buffer, int16_t id, int16_t index) {
    if (!buffer) return;
    buffer[0] = 0;
    Handle h = GetResource(kSTRn, id);
    if (!h || !*h || index < 1) return;
    OrvoReader r(*h, static_cast<size_t>(GetHandleSize(h)));
    if (index > r.u16()) return;
    for (int16_t i = 1; i < index; i++) r.skip(r.u8());
    uint8_t len = r.u8();
    const uint8_t* chars = r.take(len);
    if (!chars) return;
    std::memcpy(buffer, chars, len);
    buffer[len] = 0;
}

void InsertResMenu(MenuHandle menu, ResType type, int16_t afterItem) {
    if (gHooks.insertMenuItem) {
        EachEntry(type, [&](ResFile*, ResEntry* e) {
            if (e->name && e->name[0]) gHooks.insertMenuItem(menu, e->name, afterItem);
            // Returning false keeps the walk going, so every named entry of the type is offered to
            // the hook.
            return false;
        });
    }
    if (type == kOrvoFontType && gHooks.addHostFonts) gHooks.addHostFonts(menu, afterItem);
}

void GetFNum(const char* name, int16_t* number) {
    if (!number) return;
    *number = 0;
    if (!name) return;
    bool found = EachEntry(kOrvoFontType, [&](ResFile*, ResEntry* e) {
        if (!e->name || !NamesEqual(e->name, name)) return false;
        *number = static_cast<int16_t>(e->id >> 7);
        return true;
    });
    // Resource fonts come first and the host is asked only when none matched. A refusal resets
    // whatever the hook may have written.
    if (!found && gHooks.hostFontNumber && !gHooks.hostFontNumber(name, number)) *number = 0;
}

void GetFontName(int16_t number, char* name) {
    if (!name) return;
    name[0] = 0;
    // Number 1 is answered as number 3, for host and resource fonts alike.
    if (number == 1) number = 3;
    if (gHooks.hostFontName && gHooks.hostFontName(number, name) && name[0]) return;
    name[0] = 0;
    // Keeps number * 128 within 16 bits: 255 gives 32640, and 256 would overflow.
    if (number < 0 || number > INT16_MAX / 128) return;
    auto id = static_cast<int16_t>(number * 128);
    EachEntry(kOrvoFontType, [&](ResFile* f, ResEntry* e) {
        if (e->id != id) return false;
        Load(f, e);
        CopyName(e->name, name);
        return true;
    });
}

void OrvoGetIndResInfo(ResType type, int16_t n, int16_t* id, char* name) {
    if (id) *id = 0;
    CopyName(nullptr, name);
    int32_t k = 0;
    for (ResFile* f = gFiles; f; f = f->next)
        for (int32_t t = 0; t < f->typeCount; t++) {
            const ResTypeEntry& te = f->types[t];
            if (te.type != type) continue;
            // n - 1 - k is the place within this run counted from its end, k being the entries in
            // earlier runs. With runs of 3 and 4, n = 5 passes the first and gives 1, the last
            // entry but one of the second.
            if (n - 1 - k < te.count && n - 1 - k >= 0) {
                const ResEntry& e = f->entries[te.first + te.count - 1 - (n - 1 - k)];
                if (id) *id = e.id;
                CopyName(e.name, name);
                return;
            }
            k += te.count;
        }
}

void OrvoReleaseResourcesOfType(ResType type) {
    EachEntry(type, [](ResFile*, ResEntry* e) {
        // Bit 0x80 of the state marks a locked handle; those are in use and stay attached. The
        // rest are read again when next asked for.
        if (e->data && OrvoIsValidHandle(e->data) && !(HGetState(e->data) & 0x80)) {
            DisposeHandle(e->data);
            e->data = nullptr;
            e->loaded = false;
        }
        return false;
    });
}

// --- The toolbox folder table ---

int16_t OrvoToolboxFolder(int index) {
    if (index < 0 || index > 2) return -1;
    if (!gPathReady) orvo_init_path_ressource();
    return gToolboxFolders[index];
}

void orvo_init_path_ressource() {
    if (gPathReady) return;
    // Set before the work begins, so a call that comes back here through OrvoToolboxFolder or
    // OrvoOpenToolboxFile returns at once instead of recursing.
    gPathReady = true;
    GetVol(nullptr, &gToolboxFolders[0]);

    std::string program = ProgramFolder();
    std::string programPath;
    if (program.empty() || !OrvoFromHostPath(program, &programPath) || !OrvoEnterFolder(programPath.c_str()))
        OrvoShowSystemError("orvo_init_path_ressource, erreur 1");
    GetVol(nullptr, &gToolboxFolders[1]);
    // Read back from the current folder, so the candidates below still have a base if the
    // program's folder could not be entered.
    programPath = OrvoCurrentFolder();

    const char* env = std::getenv("WORVO");
    // The order sets the priority: Worvo under the program folder, the WORVO variable, then the
    // program folder itself. The variable's folder is accepted once it can be entered, while the
    // others must hold WINIT.RSR.
    bool found = (OrvoEnterFolder((programPath + "Worvo\\").c_str()) && FolderHolds("WINIT.RSR")) ||
                 (env && env[0] && EnterConfigured(env)) ||
                 (OrvoEnterFolder(programPath.c_str()) && FolderHolds("WINIT.RSR"));
    if (!found) {
        std::string ini = OrvoReadIniString("Chemin", "WORVO", "c:\\worvo");
        if (ini.empty()) ini = "c:\\worvo";
        found = EnterConfigured(ini) && FolderHolds("WINIT.RSR");
    }
    if (!found && !program.empty()) found = SearchTree(program, 4);
    if (!found) {
        OrvoEnterFolder(programPath.c_str());
        FatalPathError(kNoToolboxFolder);
        return;
    }
    // Each successful attempt above leaves its folder current, so that folder is recorded before
    // going back to the program's folder.
    GetVol(nullptr, &gToolboxFolders[2]);
    OrvoEnterFolder(programPath.c_str());
}

FILE* OrvoOpenToolboxFile(const char* name, const char* mode, int16_t where) {
    if (!name || !mode) return nullptr;
    size_t len = std::strlen(name);
    if (len > 79) return nullptr;
    // Names keep the 8.3 form: an extension is cut to three characters.
    char shortName[80];
    std::memcpy(shortName, name, len + 1);
    // Scans back from the end and stops at a separator, so a dot in a folder name is not taken for
    // an extension. LETTER.TEXT becomes LETTER.TEX.
    for (size_t i = len; i-- > 0;) {
        char c = shortName[i];
        if (c == ':' || c == '\\' || c == '/') break;
        if (c == '.') {
            if (len - i - 1 > 3) shortName[i + 4] = 0;
            break;
        }
    }
    // Saved before the table is used, because trying a folder, or building the table on first use,
    // changes the current folder.
    std::string saved = OrvoCurrentFolder();
    FILE* stream = nullptr;
    auto tryTable = [&](int index) {
        if (!gPathReady) orvo_init_path_ressource();
        const char* path = OrvoVolumePath(gToolboxFolders[index]);
        if (path && OrvoEnterFolder(path)) stream = OrvoOpenInFolder(shortName, mode);
    };
    // A negative where tries the current folder, then the program's and the system's; 0 to 2 tries
    // that table folder alone, and larger values open nothing.
    if (where < 0) {
        stream = OrvoOpenInFolder(shortName, mode);
        if (!stream) tryTable(1);
        if (!stream) tryTable(2);
    } else if (where <= 2) {
        tryTable(where);
    }
    OrvoEnterFolder(saved.c_str());
    return stream;
}

void OrvoSetResourceHooks(const OrvoResourceHooks& hooks) { gHooks = hooks; }
const OrvoResourceHooks& OrvoGetResourceHooks() { return gHooks; }

// Takes a host path, and null or empty returns to the real program path. It has no effect on a
// folder table already built until OrvoResetResources clears it.
void OrvoSetProgramFolder(const char* hostFolder) { gProgramFolder = hostFolder ? hostFolder : ""; }

// Closes all files and makes the next folder request search again. The hooks and the set program
// folder are kept.
void OrvoResetResources() {
    while (gFiles) CloseResFile(gFiles->refNum);
    gCurRef = -1;
    gResErr = noErr;
    gResLoad = true;
    gPathReady = false;
    for (auto& f : gToolboxFolders) f = -1;
}
