// ACCGUIT.DAT, the guitar chord dictionary's file: a version word, the entry count and the note
// naming it was written in, the entries in the score file's chord form, and a trailer word.
#pragma once

#include <cstdint>

constexpr const char* kGuitarChordFileName = "ACCGUIT.DAT";
constexpr const char* kGuitarChordBackupName = "ACCGUIT.TMP";
constexpr int16_t kGuitarChordFileVersion = 256;

// At start-up: the dictionary from ACCGUIT.DAT, unless it is loaded already.
void LoadGuitarChords();
// From the preferences folder, else from the Data folder; when both fail, an empty dictionary and
// a message. The current folder is kept.
bool LoadGuitarChordFile();
// Replaces the dictionary with file name of the current folder; false (the dictionary empty or
// cut short) when it cannot be opened or is damaged.
bool ReadGuitarChordFile(const char* name);
// The same from the data file already open for reading.
bool ReadGuitarChordData();
// The whole dictionary, in the current naming, to name in the current folder.
bool WriteGuitarChordFile(const char* name);
// When the dictionary was modified: the flag cleared and ACCGUIT.DAT written in the current folder.
bool SaveGuitarChords();
