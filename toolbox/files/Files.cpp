/*
 * Translates between drive-letter paths and host paths, and keeps a current drive plus one
 * remembered folder for each drive. A path is split into components by Absolute, rebuilt by Join
 * or OrvoToHostPath and matched on disk; Enter makes it current only after reading back the
 * spelling found there. PBHGetVol gives the current folder its number, and OrvoVolumePath turns a
 * number back into a path for PBHSetVol and DirCreate. Start sets the first current folder once,
 * so code that reads gDrive or gDirs has to call it first.
 */
#include "toolbox/files/Files.h"

#include <array>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "host/files.h"
#include "host/host.h"
#include "host/macroman.h"
#include "toolbox/resources/Resources.h"
#include "toolbox/system/SysError.h"

namespace {

// A folder's number is its index plus 1, so entries may only be appended: removing or reordering
// one would change the meaning of numbers already given out.
std::vector<std::string> gVolumes;  // full paths, canonical spelling, numbered from 1
bool gStarted = false;
// 2 is C:, which stays current when Start finds no drive for the start folder.
int gDrive = 2;
// An empty string is the drive's root. DrivePrefix plus an entry makes a full path.
std::array<std::string, host::kDriveCount> gDirs;  // per drive: "dir\sub\" below its root

bool IsSep(char c) { return c == '\\' || c == '/'; }
// The tests run left to right, so a null or empty string is rejected without reading past its end.
// Only two characters count: "C:Data" has a drive too.
bool HasDrive(const char* s) {
    return s && ((s[0] >= 'A' && s[0] <= 'Z') || (s[0] >= 'a' && s[0] <= 'z')) && s[1] == ':';
}
int DriveIndex(char letter) { return (letter >= 'a' ? letter - 'a' : letter - 'A'); }
std::string DrivePrefix(int drive) { return std::string(1, static_cast<char>('A' + drive)) + ":\\"; }

// Separators in a row or at either end give no empty component: "\a\\b/" becomes "a" and "b". Both
// kinds are accepted, so it serves drive-letter and host paths alike.
std::vector<std::string> Split(const std::string& s) {
    std::vector<std::string> parts;
    std::string cur;
    for (char c : s) {
        if (IsSep(c)) {
            if (!cur.empty()) parts.push_back(cur);
            cur.clear();
        } else {
            cur += c;
        }
    }
    if (!cur.empty()) parts.push_back(cur);
    return parts;
}

// The folder layer spells names in the Macintosh character set; the disk spells them in UTF-8.
std::string ToDisk(const std::string& mac) { return host::MacRomanToUtf8(mac.c_str()); }
// False for a name without a Macintosh spelling: it is never carried under a mangled one.
bool FromDisk(const std::string& utf8, std::string* mac) { return host::Utf8ToMacRoman(utf8, mac); }

void Start() {
    if (gStarted) return;
    gStarted = true;
    std::string start;
    // The prefix "C:\" takes three characters: "C:\Games\Sub\" sets drive 2 and the folder
    // "Games\Sub\".
    if (OrvoFromHostPath(host::StartFolder(), &start) && start.size() >= 3) {
        gDrive = DriveIndex(start[0]);
        gDirs[static_cast<size_t>(gDrive)] = start.substr(3);
    }
}

// A drive-letter path with "." and ".." worked out (".." stops at the root), folders ending in '\'.
// Relative paths start from the current folder, or from the current drive's root with a leading
// separator.
bool Absolute(const char* path, int* drive, std::vector<std::string>* parts) {
    Start();
    std::string rest;
    if (HasDrive(path)) {
        *drive = DriveIndex(path[0]);
        // "C:Data" means "C:\Data": a path with a drive letter starts at the root, not at the
        // folder remembered for that drive.
        rest = path + 2;
        parts->clear();
    } else {
        *drive = gDrive;
        rest = path ? path : "";
        *parts = (!rest.empty() && IsSep(rest[0])) ? std::vector<std::string>() : Split(gDirs[static_cast<size_t>(gDrive)]);
    }
    // With "Games\Sub\" current, "..\Data" starts as Games, Sub, loses Sub and ends as Games,
    // Data. A null or empty path gives the current folder itself.
    for (const std::string& p : Split(rest)) {
        if (p == ".") continue;
        if (p == "..") {
            if (!parts->empty()) parts->pop_back();
            continue;
        }
        parts->push_back(p);
    }
    return *drive >= 0 && *drive < host::kDriveCount;
}

std::string Join(int drive, const std::vector<std::string>& parts) {
    std::string s = DrivePrefix(drive);
    for (const std::string& p : parts) s += p + "\\";
    return s;
}

// Number of a folder in the table (the same spelling), appended when new; 0 when the table is full.
int16_t Number(const std::string& path) {
    // The comparison is exact. EnterParts stores the disk's spelling, so a folder entered as
    // "GAMES" and later as "games" finds the same entry.
    for (size_t i = 0; i < gVolumes.size(); i++)
        if (gVolumes[i] == path) return static_cast<int16_t>(i + 1);
    // The limit keeps every number, and the count returned by OrvoVolumeCount, within int16_t.
    if (gVolumes.size() >= INT16_MAX) return 0;
    gVolumes.push_back(path);
    return static_cast<int16_t>(gVolumes.size());
}

// The current drive and folder change only after the last check, so a failed attempt leaves the
// previous folder current.
bool EnterParts(int drive, const std::vector<std::string>& parts) {
    std::string host;
    if (!OrvoToHostPath(Join(drive, parts).c_str(), &host) || !host::IsFolder(host)) return false;
    // The spelling found on disk, below this drive's root (another drive's root may lie inside it).
    std::string root = host::DriveRoot(drive);
    // The root's final separator is left out of the comparison so that the root itself matches.
    // With root "/d/c/" and host "/d/c/Games", four characters are compared and "/Games" is left
    // to split.
    if (host.size() + 1 < root.size() || host.compare(0, root.size() - 1, root, 0, root.size() - 1) != 0)
        return false;
    std::string dir;
    for (const std::string& p : Split(host.substr(root.size() - 1))) {
        std::string mac;
        if (!FromDisk(p, &mac)) return false;
        dir += mac + "\\";
    }
    // The longest path accepted has kOrvoPathMax - 1 characters, which leaves room for the NUL in
    // callers' buffers.
    if (DrivePrefix(drive).size() + dir.size() >= kOrvoPathMax) return false;
    gDrive = drive;
    gDirs[static_cast<size_t>(drive)] = dir;
    return true;
}

bool Enter(const char* path) {
    int drive = 0;
    std::vector<std::string> parts;
    if (!Absolute(path, &drive, &parts)) return false;
    return EnterParts(drive, parts);
}

// Works down from the root: for "A\B" it makes A, then A\B. Levels already there are kept, and
// levels made before a failure remain. The drive's root must exist, as it is not made here.
bool CreateParts(int drive, const std::vector<std::string>& parts) {
    std::string root = host::DriveRoot(drive);
    if (root.empty() || !host::IsFolder(root)) return false;
    std::vector<std::string> prefix;
    for (const std::string& p : parts) {
        prefix.push_back(p);
        std::string host;
        if (!OrvoToHostPath(Join(drive, prefix).c_str(), &host)) return false;
        if (!host::IsFolder(host) && !host::MakeFolder(host)) return false;
    }
    return true;
}

// A folder inside the per-user settings folder, which stands for the Windows directory.
std::string SettingsSubfolder(const char* name) {
    // The name is added without a separator, so the settings folder has to end in one. An empty
    // folder stays empty, which FindFolder reports as paramErr, instead of becoming a relative
    // path.
    std::string s = host::SettingsFolder();
    return s.empty() ? s : s + name;
}

// The host folder a FindFolder type stands for; empty when there is none.
std::string FolderOfType(OSType type, bool* mayCreate) {
    *mayCreate = false;
    switch (type) {
        case kOrvoSystemFolderType:
        case kOrvoSystemFolderType2: *mayCreate = true; return SettingsSubfolder("System/");
        case kOrvoDesktopFolderType: return host::DesktopFolder();
        case kOrvoPreferencesFolderType: *mayCreate = true; return SettingsSubfolder("ORVOPREF/");
        case kOrvoWindowsFolderType: return host::SettingsFolder();
        case kOrvoTemporaryFolderType: {
            // TEMP goes before TMPDIR, and a value that is not an absolute host path is passed
            // over. The path of toolbox folder 1 is the last resort.
            for (const char* var : {"TEMP", "TMPDIR"}) {
                const char* v = std::getenv(var);
                if (v && v[0] == '/') return v;
            }
            std::string program;
            const char* p = OrvoVolumePath(OrvoToolboxFolder(1));
            if (p && OrvoToHostPath(p, &program)) return program;
            return std::string();
        }
        case kOrvoFontsFolderType: return host::FontsFolder();
        default: return std::string();
    }
}

}  // namespace

// The output is written only when every component converts, and it ends in a backslash whatever
// the path names.
bool OrvoFromHostPath(const std::string& hostPath, std::string* path) {
    std::string rest;
    int drive = host::DriveOfPath(hostPath, &rest);
    if (drive < 0) return false;
    std::string out = DrivePrefix(drive);
    for (const std::string& p : Split(rest)) {
        std::string mac;
        if (!FromDisk(p, &mac)) return false;
        out += mac + "\\";
    }
    *path = out;
    return true;
}

bool OrvoNameFromHost(const std::string& hostName, std::string* name) { return name && FromDisk(hostName, name); }

std::string OrvoPathForDesktop(const char* path) { return path ? ToDisk(path) : std::string(); }

bool OrvoToHostPath(const char* path, std::string* hostPath) {
    int drive = 0;
    std::vector<std::string> parts;
    if (!Absolute(path, &drive, &parts)) return false;
    std::string root = host::DriveRoot(drive);
    if (root.empty()) return false;
    std::string raw = root;
    // The root brings its own final separator, so the first component gets none.
    for (size_t i = 0; i < parts.size(); i++) raw += (i ? "/" : "") + ToDisk(parts[i]);
    // The flag is not passed on: callers that need a folder or file to be there test the result
    // themselves, and CreateParts relies on getting paths for folders still to be made.
    bool exists = false;
    return host::ResolveCase(raw, hostPath, &exists);
}

OSErr PBHGetVol(HParamBlockRec* pb, Boolean) {
    Start();
    std::string path = OrvoCurrentFolder();
    int16_t n = Number(path);
    if (pb) {
        pb->ioVRefNum = n;
        pb->ioDirID = n;
        if (pb->ioNamePtr) {
            // EnterParts limits the length but Start does not, so the copy is cut to fit the
            // buffer.
            size_t len = std::min(path.size(), kOrvoPathMax - 1);
            std::memcpy(pb->ioNamePtr, path.data(), len);
            pb->ioNamePtr[len] = 0;
        }
    }
    return noErr;
}

OSErr PBHSetVol(HParamBlockRec* pb, Boolean) {
    Start();
    if (!pb) return paramErr;
    const char* name = pb->ioNamePtr;
    if (name && name[0]) {
        std::string target;
        // With folder 3 being "C:\Games\", the name "Sub" or "\Sub" gives "C:\Games\Sub". A name
        // with its own drive ignores the number, and without a positive number a relative name
        // starts from the current folder.
        if (!HasDrive(name) && pb->ioVRefNum > 0) {
            // The folder's number may come from a file of an earlier run: refuse one we never gave.
            const char* base = OrvoVolumePath(pb->ioVRefNum);
            if (!base) return fnfErr;
            target = std::string(base) + (IsSep(name[0]) ? name + 1 : name);
        } else {
            target = name;
        }
        return Enter(target.c_str()) ? OSErr(noErr) : OSErr(fnfErr);
    }
    // FindFolder returns volume 0 with the number in the directory field; this fallback makes that
    // pair work here.
    int16_t n = pb->ioVRefNum != 0 ? pb->ioVRefNum : pb->ioDirID;
    const char* path = OrvoVolumePath(n);
    if (!path) {
        OrvoShowSystemError("PBHSetVol: Mauvais path");
        // An unknown number gives 1 after a message, while a known folder that can no longer be
        // entered gives fnfErr.
        return 1;
    }
    return Enter(path) ? OSErr(noErr) : OSErr(fnfErr);
}

OSErr GetVol(char* name, int16_t* vRefNum) {
    HParamBlockRec pb{0, 0, name};
    OSErr err = PBHGetVol(&pb, false);
    if (vRefNum) *vRefNum = pb.ioVRefNum;
    return err;
}

OSErr SetVol(const char* name, int16_t vRefNum) {
    // Dropping const is sound because PBHSetVol only reads the name.
    HParamBlockRec pb{vRefNum, 0, const_cast<char*>(name)};
    return PBHSetVol(&pb, false);
}

// The pointer leads into the table, and a later PBHGetVol may append an entry and move the
// strings. Copy the path before anything can add a folder.
const char* OrvoVolumePath(int16_t n) {
    if (n < 1 || static_cast<size_t>(n) > gVolumes.size()) return nullptr;
    return gVolumes[static_cast<size_t>(n - 1)].c_str();
}

int16_t OrvoVolumeCount() { return static_cast<int16_t>(gVolumes.size()); }

OSErr DirCreate(int16_t, int16_t parentDirID, const char* name, int32_t*) {
    const char* parent = OrvoVolumePath(parentDirID);
    if (!parent || !name || !name[0] || HasDrive(name)) return dirNFErr;
    int drive = 0;
    std::vector<std::string> parts;
    Absolute(parent, &drive, &parts);
    for (const std::string& p : Split(name)) {
        // Refusing these keeps the new folders below the parent. A name such as "a\b" makes both
        // levels.
        if (p == "." || p == "..") return dirNFErr;
        parts.push_back(p);
    }
    return CreateParts(drive, parts) ? OSErr(noErr) : OSErr(dirNFErr);
}

OSErr DIBadMount() { return noErr; }

// Maps the type to a host folder, then enters that folder, because GetVol can only number the
// current one. A type without a folder, or a folder without a drive-letter form, gives paramErr.
OSErr FindFolder(int16_t, OSType folderType, Boolean createFolder, int16_t* foundVRefNum, int16_t* foundDirID) {
    Start();
    int savedDrive = gDrive;
    std::string savedDir = gDirs[static_cast<size_t>(gDrive)];
    bool mayCreate = false;
    std::string host = FolderOfType(folderType, &mayCreate);
    std::string path;
    OSErr result = paramErr;
    if (!host.empty() && OrvoFromHostPath(host, &path)) {
        if (Enter(path.c_str())) {
            result = noErr;
        } else if (mayCreate && createFolder) {
            bool created = OrvoCreatePath(path.c_str());
            // Entering decides first: fnfErr when it fails, dirNFErr when the folder can be
            // entered although OrvoCreatePath reported failure.
            if (!Enter(path.c_str()))
                result = fnfErr;
            else
                result = created ? OSErr(noErr) : OSErr(dirNFErr);
        } else {
            result = fnfErr;
        }
    }
    if (result == noErr) {
        int16_t n = 0;
        GetVol(nullptr, &n);
        if (foundDirID) *foundDirID = n;
        if (foundVRefNum) *foundVRefNum = 0;
    }
    gDrive = savedDrive;
    gDirs[static_cast<size_t>(gDrive)] = savedDir;
    return result;
}

int OrvoGetDrive() {
    Start();
    return gDrive;
}

void OrvoSetDrive(int drive) {
    Start();
    // An out-of-range or unconfigured drive is ignored. Each drive keeps its own folder, so
    // switching back returns to it.
    if (drive >= 0 && drive < host::kDriveCount && !host::DriveRoot(drive).empty()) gDrive = drive;
}

// Gives the highest configured letter's position, gaps included: with only A: and C: the result is
// 3.
int OrvoCountDrives() {
    int n = 0;
    for (int d = 0; d < host::kDriveCount; d++)
        if (!host::DriveRoot(d).empty()) n = d + 1;
    return n;
}

bool OrvoIsDriveUsable(int drive) {
    std::string root = host::DriveRoot(drive);
    // The amount of free space is not wanted; the query only shows whether the drive answers.
    return !root.empty() && host::FreeSpace(root, nullptr);
}

int OrvoNextUsableDrive() {
    Start();
    int start = gDrive;
    // Starts after the current drive and wraps round past the last letter. When no other drive is
    // usable, the current one stays.
    for (int i = 1; i <= host::kDriveCount; i++) {
        int d = (start + i) % host::kDriveCount;
        if (d == start) break;
        if (OrvoIsDriveUsable(d)) {
            gDrive = d;
            return d;
        }
    }
    return gDrive;
}

void OrvoGetCurDir(char* path) {
    Start();
    if (!path) return;
    path[0] = 0;
    // An unusable drive leaves the path empty and moves on to the next usable drive, so this
    // getter can change the current drive.
    if (!OrvoIsDriveUsable(gDrive)) {
        OrvoNextUsableDrive();
        return;
    }
    std::string dir = gDirs[static_cast<size_t>(gDrive)];
    if (!dir.empty() && dir.back() == '\\') dir.pop_back();
    size_t len = std::min(dir.size(), kOrvoPathMax - 1);
    std::memcpy(path, dir.data(), len);
    path[len] = 0;
}

bool OrvoSetCurDir(const char* path) {
    Start();
    // The leading separator makes Absolute start at the current drive's root, and also keeps a
    // drive letter in the path from selecting another drive.
    std::string target = "\\";
    if (path) target += IsSep(path[0]) ? path + 1 : path;
    return Enter(target.c_str());
}

bool OrvoAppendFolderName(char* path, size_t capacity, const char* name) {
    if (!path || !name) return false;
    // Built in a copy so that a failure leaves the path alone. "C:" and "Data" give "C:\Data\",
    // which needs 9 bytes with the NUL.
    std::string s = path;
    if (s.empty() || s.back() != '\\') s += '\\';
    s += name;
    if (s.back() != '\\') s += '\\';
    if (s.size() + 1 > capacity) return false;
    std::memcpy(path, s.c_str(), s.size() + 1);
    return true;
}

bool OrvoCreatePath(const char* path) {
    // Without a drive letter the result would depend on the current folder.
    if (!HasDrive(path)) return false;
    int drive = 0;
    std::vector<std::string> parts;
    if (!Absolute(path, &drive, &parts)) return false;
    return CreateParts(drive, parts);
}

bool OrvoReadRegistryValue(uint32_t rootKey, const char* keyPath, const char* valueName, char* buffer) {
    static const char kShellFolders[] = "Software\\Microsoft\\Windows\\CurrentVersion\\Explorer\\Shell Folders";
    if (rootKey != kOrvoRegistryCurrentUser || !keyPath || !valueName || !buffer) return false;
    // The key and value names must match exactly, letter case included.
    if (std::strcmp(keyPath, kShellFolders) != 0) return false;
    std::string host;
    if (!std::strcmp(valueName, "Desktop"))
        host = host::DesktopFolder();
    else if (!std::strcmp(valueName, "Fonts"))
        host = host::FontsFolder();
    std::string path;
    if (host.empty() || !OrvoFromHostPath(host, &path)) return false;
    // "C:\Desktop\" is returned as "C:\Desktop".
    if (path.size() > 1 && path.back() == '\\') path.pop_back();
    if (path.size() >= 255) return false;
    std::memcpy(buffer, path.c_str(), path.size() + 1);
    return true;
}

bool OrvoOpenWithShell(const char* file) {
    if (!file || !file[0]) return false;
    std::string host;
    if (!OrvoToHostPath(file, &host) || !host::IsFile(host)) return false;
    return host::OpenWithDefaultProgram(host);
}

std::string OrvoCurrentFolder() {
    Start();
    return DrivePrefix(gDrive) + gDirs[static_cast<size_t>(gDrive)];
}

bool OrvoEnterFolder(const char* path) { return path && Enter(path); }

bool OrvoHostPathInFolder(const char* name, std::string* hostPath) {
    // A drive or leading separator would name a place outside the current folder. ".." is refused
    // below even where the path would come back inside, as in "a\..\b".
    if (!name || !name[0] || HasDrive(name) || IsSep(name[0])) return false;
    std::vector<std::string> parts = Split(name);
    if (parts.empty()) return false;
    for (const std::string& p : parts)
        if (p == "." || p == "..") return false;
    std::string folder;
    if (!OrvoToHostPath(OrvoCurrentFolder().c_str(), &folder)) return false;
    std::string raw = folder;
    if (raw.back() != '/') raw += '/';
    for (size_t i = 0; i < parts.size(); i++) raw += (i ? "/" : "") + ToDisk(parts[i]);
    bool exists = false;
    return host::ResolveCase(raw, hostPath, &exists);
}

FILE* OrvoOpenInFolder(const char* name, const char* mode) {
    std::string host;
    if (!mode || !OrvoHostPathInFolder(name, &host)) return nullptr;
    // On some systems fopen can open a folder for reading, so the "r" modes require a file. Other
    // modes may create one and skip the test.
    if (mode[0] == 'r' && !host::IsFile(host)) return nullptr;
    return std::fopen(host.c_str(), mode);
}

void OrvoResetFolders() {
    gVolumes.clear();
    for (auto& d : gDirs) d.clear();
    gDrive = 2;
    // Cleared before the call, since Start returns at once while it is set.
    gStarted = false;
    Start();
}
