// The Resource Manager: the chain of open resource files, searched from the most recently opened.
// Resource data stay big-endian as stored; names are NUL-terminated and at most 255 characters, so
// every name buffer handed in holds 256 bytes.
#pragma once

#include <cstdio>

#include "toolbox/MacTypes.h"

enum : OSErr {
    resNotFound = -192,
    resFNotFound = -193,
};

// Bitmap font strikes: the font menus list them, the font code reads them.
inline constexpr ResType kOrvoFontType = FourCC("FONT");

int16_t OpenResFile(const char* name);
void CloseResFile(int16_t refNum);
void UseResFile(int16_t refNum);
int16_t CurResFile();
OSErr ResError();
void SetResLoad(bool load);

Handle GetResource(ResType type, int16_t id);
Handle Get1Resource(ResType type, int16_t id);
Handle GetNamedResource(ResType type, const char* name);
Handle Get1IndResource(ResType type, int16_t index);
int16_t Count1Resources(ResType type);
int16_t CountResources(ResType type);
void GetResInfo(Handle h, int16_t* id, ResType* type, char* name);
void DetachResource(Handle h);
void ReleaseResource(Handle h);

// Entry index (from 1) of 'STR#' id into buffer (256 bytes) as a NUL-terminated string; empty when
// missing.
void GetIndString(char* buffer, int16_t id, int16_t index);

struct MenuInfo;
typedef MenuInfo** MenuHandle;
// Every named resource of the type in the open files, newest first, inserted after afterItem.
void InsertResMenu(MenuHandle menu, ResType type, int16_t afterItem);
// A font's number from its name ('FONT' names first, ignoring case, then the host's fonts); 0 none.
void GetFNum(const char* name, int16_t* number);
void GetFontName(int16_t number, char* name);

// --- The toolbox's own additions ---

// The n-th (from 1) resource of the type over all open files, newest first, without loading it;
// past the end id 0 and an empty name.
void OrvoGetIndResInfo(ResType type, int16_t n, int16_t* id, char* name);
// Disposes every loaded resource of the type in every open file, except those locked by a caller.
void OrvoReleaseResourcesOfType(ResType type);
int16_t OrvoNewestResFile();
// What SetResLoad last set (callers that force loading put it back).
bool OrvoGetResLoad();
// Opens a file through the toolbox folder table: where -1 tries the current folder, then the
// program's folder, then the toolbox's; 0, 1 or 2 only that folder of the table.
FILE* OrvoOpenToolboxFile(const char* name, const char* mode, int16_t where);
// Sets up the toolbox folder table once (the toolbox's folder is the one holding WINIT.RSR).
void orvo_init_path_ressource();
// The volume number of entry index (0 start folder, 1 program folder, 2 toolbox folder) of the
// table, set up on first use; -1 when that folder could not be found.
int16_t OrvoToolboxFolder(int index);
// Reads a resource file from a stream already open (fuzzing and tests); the stream then belongs to
// the file and is closed with it, or at once on failure. Results as OpenResFile.
int16_t OrvoOpenResStream(FILE* stream, const char* name);

// Calls into layers built above this one. Each may be nullptr (nothing is done).
struct OrvoResourceHooks {
    // Forgets the bitmap-font layer's cached strikes (each open and close changes what is found).
    void (*invalidateFontCache)();
    // Inserts one item named name after afterItem (Menu Manager).
    void (*insertMenuItem)(MenuHandle menu, const char* name, int16_t afterItem);
    // Adds the host's fonts to a font menu after afterItem.
    void (*addHostFonts)(MenuHandle menu, int16_t afterItem);
    // The host font table: number by name, name by number; false when it does not know.
    bool (*hostFontNumber)(const char* name, int16_t* number);
    bool (*hostFontName)(int16_t number, char* name);
    // The toolbox's folder was not found: shows message and ends the program. By default the system
    // error box, then exit code 1.
    void (*fatalPathError)(const char* message);
};
void OrvoSetResourceHooks(const OrvoResourceHooks& hooks);
// The hooks set now, so that a manager can set its own slots and keep the others.
const OrvoResourceHooks& OrvoGetResourceHooks();

// Tests: the folder taken as the program's (host path; empty: the running program's own), and a
// fresh start: every file closed, the folder table forgotten, loading on.
void OrvoSetProgramFolder(const char* hostFolder);
void OrvoResetResources();
