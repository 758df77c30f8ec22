// The scrap: the typed entries that cut, copy and paste go through, kept in memory for the run,
// and its plain text exchanged with the desktop's clipboard when the program loses or gains
// activation.
#pragma once

#include "toolbox/MacTypes.h"

enum : int32_t { noTypeErr = -102 };

// Empties the scrap; 0.
int32_t ZeroScrap();
// Appends an entry (an entry of the same type already there stays); 0, or -1 when the scrap
// cannot grow.
int32_t PutScrap(int32_t length, ResType type, const void* source);
// The data length of the first entry of the type, its data's offset stored; with a handle, the
// data copied into it. noTypeErr and offset -1 when there is none; memFullErr when the handle
// cannot take the data.
int32_t GetScrap(Handle dest, ResType type, int32_t* offset);

// Windows text (code page 1252, CR LF lines) to and from the Macintosh character set (CR lines),
// in a new pointer block the caller disposes of; null when memory is short.
Ptr OrvoMacToAnsiText(const char* text);
Ptr OrvoAnsiToMacText(const char* text);
// The two code tables, inverse permutations of 0-255.
uint8_t OrvoMacToAnsiChar(uint8_t code);
uint8_t OrvoAnsiToMacChar(uint8_t code);

// Deactivation: the scrap's text goes to the desktop's clipboard, unless the scrap has not changed
// since the clipboard last took or gave it (what the user copied elsewhere meanwhile stays).
void OrvoExportScrapText();
// Activation: the clipboard's text replaces the scrap, unless it is the text last exchanged (the
// program's own entries of other types then stay). Without clipboard text nothing changes.
void OrvoImportScrapText();
// The longest clipboard text taken in, in Macintosh characters; longer text is cut there.
enum : int32_t { kOrvoMaxClipboardText = 32000 };

// Tests: an empty scrap, nothing exchanged.
void OrvoResetScrap();
