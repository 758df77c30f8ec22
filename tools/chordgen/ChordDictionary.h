// The starter guitar chord dictionary, from its text source: one shape a line, a name, the fret of
// each string from the low E ('x' not played, '0' open, 1-9 and a-f) and flags ('m' movable, 'p'
// preferred); a line whose first word begins with '#' is a comment. Written with the program's own dictionary writer.
#pragma once

#include <string>

namespace chordgen {

// Appends the entry one line describes to the dictionary; true for a blank or comment line too.
// A shape with open strings starts at the first fret, any other at its lowest. A barre lies across the lowest fret of a shape without open strings when that fret holds both
// ends of the strings it spans.
bool AddChordLine(const std::string& line, std::string* error);
// Every line of the source into the dictionary, which is emptied first; false with the line's number.
bool ReadChordSource(const std::string& path, std::string* error);
// The dictionary as name in folder, in letter names.
bool WriteChordDictionary(const std::string& folder, const char* name, std::string* error);

}  // namespace chordgen
