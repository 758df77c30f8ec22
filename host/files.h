// What the toolbox's folder layer asks of the file system: drive roots, names resolved without
// regard to case, listings, free space, and handing a document to the desktop's opener.
// Paths here are the host's own (slashes, absolute); the toolbox keeps the drive-letter form.
#pragma once

#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

namespace host {

// Drive 0 is A:. C: stands for the root of the file system unless configured otherwise; the
// environment variable ORVO_DRIVE_<letter> (an absolute folder) maps any drive at start.
constexpr int kDriveCount = 26;
// The root of a drive with a trailing slash, or empty when the drive is not mapped.
std::string DriveRoot(int drive);
// Maps a drive to a folder (empty unmaps it). Tests point C: at a temporary folder.
void SetDriveRoot(int drive, const std::string& root);
// The drive whose root holds the longest prefix of an absolute host path, or -1; *rest receives
// the remainder without a leading slash.
int DriveOfPath(const std::string& path, std::string* rest);

// Resolves an absolute path component by component, each matched without regard to letter case
// (an exact match is preferred). Components that do not exist are kept as given; *exists tells
// whether the whole path exists. False when a component that exists is not a folder but more follow.
bool ResolveCase(const std::string& path, std::string* resolved, bool* exists);

bool IsFolder(const std::string& path);
bool IsFile(const std::string& path);
// Makes one folder level; true when it exists afterwards.
bool MakeFolder(const std::string& path);

// --- Saves that survive a crash ---
// Copies a file's bytes into to (made or emptied); false when anything failed.
bool CopyFile(const std::string& from, const std::string& to);
// Gives the file at from a second name, to (a hard link), or makes to a copy of it where the file
// system refuses links; a former to is replaced. The name from is never missing meanwhile.
bool LinkOrCopy(const std::string& from, const std::string& to);
// Writes a stream's buffered bytes and waits until the device holds them.
bool SyncFile(FILE* f);
// Waits until the entries of the folder holding path (names made, replaced) are on the device.
bool SyncFolderOf(const std::string& path);

struct FolderEntry {
    std::string name;
    bool isFolder;  // a real folder, not a link to one
    bool isLink;
};
// The entries of a folder in the order the system gives them, "." and ".." left out.
bool ListFolder(const std::string& path, std::vector<FolderEntry>* entries);

// Bytes free to this user on the file system holding path.
bool FreeSpace(const std::string& path, uint64_t* bytes);

// The running program's own file, absolute.
bool ProgramPath(std::string* path);
// The process's working folder when the program started, with a trailing slash.
std::string StartFolder();

// The per-user desktop and fonts folders, with a trailing slash; empty when there is no home.
std::string DesktopFolder();
std::string FontsFolder();

// Hands a document to the desktop's opener (xdg-open), started directly, never through a shell.
// True when the opener ran and reported success.
bool OpenWithDefaultProgram(const std::string& path);
// Replaces the opener (tests); nullptr restores xdg-open.
void SetDocumentOpener(bool (*opener)(const std::string& path));

}  // namespace host
