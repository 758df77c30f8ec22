/*
 * Turns lines of text into entries of the program's guitar chord dictionary and saves that
 * dictionary to a file. ReadChordSource empties the dictionary and hands it line by line to
 * AddChordLine, which checks a shape, finds its base fret and barre, and appends the finished
 * entry. The dictionary is shared state, not an argument, so WriteChordDictionary saves whatever
 * the calls before it left there.
 */
#include "tools/chordgen/ChordDictionary.h"

#include <algorithm>
#include <fstream>
#include <sstream>

#include "guitarchordfile.h"
#include "guitarchords.h"
#include "preferences.h"
#include "services.h"
#include "toolbox/files/Files.h"
#include "toolbox/memory/Memory.h"

namespace chordgen {

namespace {

// -1 stands for every other character; the caller tells a muted 'x' from a mistake.
int FretOf(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    return -1;
}

}  // namespace

bool AddChordLine(const std::string& line, std::string* error) {
    std::istringstream in(line);
    std::string name, frets, flags;
    if (!(in >> name) || name[0] == '#') return true;
    in >> frets >> flags;
    // A missing frets word is empty and fails here, while missing flags are fine. Flags must be
    // one word, such as "mp", since nothing after the third word is read.
    if (frets.size() != kGuitarStrings) {
        *error = "six frets wanted";
        return false;
    }
    GuitarChord e{};
    e.chord.octave = 4;
    InitChord(&e.chord);
    if (name.size() >= sizeof e.chord.name || !ParseChordName(name.c_str(), &e.chord)) {
        *error = "not a chord name: " + name;
        return false;
    }
    CopyBoundedText(e.chord.name, sizeof e.chord.name, name.c_str());
    e.preferred = flags.find('p') != std::string::npos;
    e.movable = flags.find('m') != std::string::npos;
    int fret[kGuitarStrings];
    // low starts above the highest fret, 15. With no string fretted, high stays 0 and the base
    // fret becomes 1.
    int low = 99, high = 0;
    bool open = false;
    for (int s = 0; s < kGuitarStrings; s++) {
        fret[s] = FretOf(frets[s]);
        if (fret[s] < 0 && frets[s] != 'x') {
            *error = "not a fret: " + frets;
            return false;
        }
        e.marks[s] = fret[s] < 0 ? 'X' : fret[s] == 0 ? 'O' : ' ';
        open = open || fret[s] == 0;
        if (fret[s] > 0) low = std::min(low, fret[s]), high = std::max(high, fret[s]);
    }
    e.baseFret = static_cast<uint8_t>(open || high == 0 ? 1 : low);
    if (high - e.baseFret >= kGuitarChordRows) {
        *error = "wider than the grid: " + frets;
        return false;
    }
    int first = -1, last = -1;
    for (int s = 0; s < kGuitarStrings && !open; s++) {
        if (fret[s] != low) continue;
        if (first < 0) first = s;
        last = s;
    }
    // Without open strings only a muted one lies below low, and it breaks the barre. 355433 has
    // fret 3 on strings 0, 4 and 5 and none muted, so its barre runs from 0 to 5.
    for (int s = first; s >= 0 && s <= last; s++)
        if (fret[s] < low) first = -1;
    const bool barre = first >= 0 && last > first;
    auto dot = [&](int f, int from, int to) {
        return AddGuitarChordDot(&e, {static_cast<uint8_t>(f - e.baseFret), static_cast<uint8_t>(from), static_cast<uint8_t>(to)});
    };
    bool made = !barre || dot(low, first, last);
    // Strings the barre already holds get no dot of their own. 355433 adds fret 5 on strings 1 and
    // 2 (row 2) and fret 4 on string 3 (row 1).
    for (int s = 0; s < kGuitarStrings && made; s++)
        if (fret[s] > 0 && !(barre && fret[s] == low && s >= first && s <= last)) made = dot(fret[s], s, s);
    if (!made || !AppendGuitarChord(e)) {
        // The dots still belong to this function when one could not be added, as AppendGuitarChord
        // was not called. The checks that return early all come before the first dot.
        if (!made) DisposeHandleAndClear(&e.dots);
        *error = "out of memory";
        return false;
    }
    return true;
}

bool ReadChordSource(const std::string& path, std::string* error) {
    DisposeGuitarChords();
    std::ifstream in(path);
    if (!in) {
        *error = "cannot read " + path;
        return false;
    }
    std::string line;
    for (int n = 1; std::getline(in, line); n++) {
        if (AddChordLine(line, error)) continue;
        *error = path + ":" + std::to_string(n) + ": " + *error;
        // Entries from the lines before the bad one stay in the dictionary.
        return false;
    }
    return true;
}

bool WriteChordDictionary(const std::string& folder, const char* name, std::string* error) {
    if (!OrvoEnterFolder(folder.c_str())) {
        *error = "cannot enter " + folder;
        return false;
    }
    // Has to be set before the writer runs, and stays set afterwards.
    gPreferences.letterNoteNames = 1;
    if (WriteGuitarChordFile(name)) return true;
    *error = std::string("cannot write ") + name;
    return false;
}

}  // namespace chordgen
