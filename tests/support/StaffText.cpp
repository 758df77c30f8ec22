/*
 * Converts a staff's events to and from a line of text such as "C4/96+ E4/96 r/288 | G4/384", so
 * that tests can write and compare music as strings. ParseEvent reads one token and PrintEvent
 * writes one, leaving out default values; ParseStaff and PrintStaff handle whole staves and keep a
 * running time to place the bar lines. The two directions must agree on names and defaults, or
 * printed text would read back as different events. The parsers return an error text, which Ev,
 * SetStaff and Canonical turn into a test failure.
 */
#include "tests/support/StaffText.h"

#include <gtest/gtest.h>

#include <cctype>
#include <cstring>
#include <sstream>

#include "bricvt.h"
#include "bripobjEvents.h"
#include "measures.h"
#include "toolbox/memory/Memory.h"

namespace testsupport {

namespace {

// Runs side by side with the table below: E has index 2 and lies 4 semitones above C.
const char kLetters[] = "CDEFGAB";
const int kLetterSemitones[] = {0, 2, 4, 5, 7, 9, 11};
// Names of the twelve pitch classes spelled with sharps and with flats.
const char* const kSharpNames[] = {"C", "C#", "D", "D#", "E", "F", "F#", "G", "G#", "A", "A#", "B"};
const char* const kFlatNames[] = {"C", "Db", "D", "Eb", "E", "F", "Gb", "G", "Ab", "A", "Bb", "B"};

bool IsBlackKey(int pc) { return pc == 1 || pc == 3 || pc == 6 || pc == 8 || pc == 10; }

// Shifting is enough without a mask, because the accidental takes the top bits of the flags byte.
uint8_t Accidental(const NoteEvent& e) { return static_cast<uint8_t>(e.flags >> kEventAccidentalShift); }

void SetAccidental(NoteEvent& e, int accidental) {
    // The old accidental is cleared first and the new one cut to four bits, so 18 would be stored
    // as 2.
    e.flags = static_cast<uint8_t>((e.flags & ~kEventAccidentalMask) | ((accidental & 0x0F) << kEventAccidentalShift));
}

bool OnBarLine(PartHandle part, int64_t t) {
    // A time is on a bar line when the measure it falls in starts at that very time: with measures
    // of 384 ticks, 384 is and 400 is not. Time 0 does not count, and without a part there are no
    // bar lines.
    return part && t > 0 && MeasureToTime(part, TimeToMeasure(part, static_cast<int32_t>(t))) == t;
}

// Reads the digits at s[*at] (an optional leading '-'); false when there are none.
bool ReadNumber(const std::string& s, size_t* at, long* value) {
    size_t start = *at;
    if (*at < s.size() && s[*at] == '-') (*at)++;
    size_t digits = *at;
    while (*at < s.size() && std::isdigit(static_cast<unsigned char>(s[*at]))) (*at)++;
    // A lone '-' counts as no number, and the position goes back to where it was before the sign.
    if (*at == digits) {
        *at = start;
        return false;
    }
    *value = std::stol(s.substr(start, *at - start));
    return true;
}

bool ParsePitch(const std::string& p, NoteEvent* e, std::string* error) {
    if (p == "r" || p == "_") {
        e->pitch = p == "r" ? kRestPitch : kFillerRestPitch;
        return true;
    }
    size_t at = 0;
    long value = 0;
    int accidental = kAccidentalByKey;
    // A token that is a number to its end is taken as a MIDI pitch. With anything after the digits
    // it falls through to the names and is refused there, as no name starts with a digit.
    if (ReadNumber(p, &at, &value) && at == p.size()) {
        if (value < 0 || value > 127) {
            *error = "pitch out of range: " + p;
            return false;
        }
        e->pitch = static_cast<int8_t>(value);
        SetAccidental(*e, accidental);
        return true;
    }
    const char* letter = p.empty() ? nullptr : std::strchr(kLetters, p[0]);
    // std::strchr also finds the closing zero of kLetters, so a zero character needs the second
    // test.
    if (!letter || !*letter) {
        *error = "bad pitch: " + p;
        return false;
    }
    int semitone = kLetterSemitones[letter - kLetters];
    at = 1;
    // Case matters: 'B' is the note and 'b' the flat, as in "Bb3".
    if (at < p.size() && (p[at] == '#' || p[at] == 'b' || p[at] == 'n')) {
        semitone += p[at] == '#' ? 1 : p[at] == 'b' ? -1 : 0;
        accidental = p[at] == '#' ? kAccidentalSharp : p[at] == 'b' ? kAccidentalFlat : kAccidentalNatural;
        at++;
    }
    long octave = 0;
    if (!ReadNumber(p, &at, &octave) || at != p.size()) {
        *error = "bad octave: " + p;
        return false;
    }
    // C4 is (4 + 1) * 12 + 0 = 60. The octave belongs to the letter, so Cb4 is 59 and B#4 is 72;
    // C-1 is 0 and G9 is 127, the two ends of the range.
    long midi = (octave + 1) * 12 + semitone;
    if (midi < 0 || midi > 127) {
        *error = "pitch out of range: " + p;
        return false;
    }
    e->pitch = static_cast<int8_t>(midi);
    SetAccidental(*e, accidental);
    return true;
}

bool ParseEvent(const std::string& token, NoteEvent* e, std::string* error) {
    size_t slash = token.find('/');
    if (slash == std::string::npos) {
        *error = "no duration: " + token;
        return false;
    }
    *e = NoteEvent{};
    if (!ParsePitch(token.substr(0, slash), e, error)) return false;
    // Rests keep 0 for both. PrintEvent leaves out the same values, so a default changed here must
    // change there too.
    if (e->pitch >= 0) {
        e->velocity = 64;
        e->legato = 100;
    }
    size_t at = slash + 1;
    long value = 0;
    if (!ReadNumber(token, &at, &value) || value < 0 || value > 65535) {
        *error = "bad duration: " + token;
        return false;
    }
    e->duration = static_cast<uint16_t>(value);
    // Marks may come in any order. The flag marks stand alone, and their continue goes on with
    // this loop; the others need a number from 0 to 255 after them.
    while (at < token.size()) {
        char mark = token[at++];
        switch (mark) {
            case '+': e->flags |= kEventChordLink; continue;
            case '~': e->flags |= kEventTie; continue;
            case '*': e->flags |= kEventSelected; continue;
            case 'v': e->flags |= kEventStemDown; continue;
            default: break;
        }
        if (!std::strchr("@%ca", mark) || !ReadNumber(token, &at, &value) || value < 0 || value > 255) {
            *error = std::string("bad mark '") + mark + "' in " + token;
            return false;
        }
        if (mark == '@') e->velocity = static_cast<uint8_t>(value);
        if (mark == '%') e->legato = static_cast<uint16_t>(value);
        if (mark == 'c') e->colour = static_cast<uint8_t>(value);
        // Replaces the accidental that the pitch name has set, so this mark has the last word.
        if (mark == 'a') SetAccidental(*e, static_cast<int>(value));
    }
    return true;
}

std::string PrintEvent(const NoteEvent& e) {
    std::ostringstream out;
    int accidental = Accidental(e);
    int spelled = 0;  // the accidental the name gives back when parsed
    if (e.pitch == kRestPitch || e.pitch == kFillerRestPitch) {
        out << (e.pitch == kRestPitch ? "r" : "_");
    } else if (e.pitch < 0) {
        // ParsePitch refuses negative numbers, so such an event can be printed for reading but not
        // parsed back.
        out << static_cast<int>(e.pitch);
    } else {
        // Pitch 60 gives pitch class 0 and octave 60 / 12 - 1 = 4, hence "C4".
        int pc = e.pitch % 12, octave = e.pitch / 12 - 1;
        if (IsBlackKey(pc)) {
            out << (accidental == kAccidentalFlat ? kFlatNames[pc] : kSharpNames[pc]);
            spelled = accidental == kAccidentalFlat ? kAccidentalFlat : kAccidentalSharp;
        } else {
            out << kSharpNames[pc] << (accidental == kAccidentalNatural ? "n" : "");
            spelled = accidental == kAccidentalNatural ? kAccidentalNatural : kAccidentalByKey;
        }
        out << octave;
    }
    out << '/' << e.duration;
    if (e.flags & kEventChordLink) out << '+';
    if (e.flags & kEventTie) out << '~';
    if (e.flags & kEventSelected) out << '*';
    if (e.flags & kEventStemDown) out << 'v';
    bool note = e.pitch >= 0;
    if (e.velocity != (note ? 64 : 0)) out << '@' << static_cast<int>(e.velocity);
    if (e.legato != (note ? 100 : 0)) out << '%' << e.legato;
    if (e.colour != 0) out << 'c' << static_cast<int>(e.colour);
    // Written when the name alone would read back with another accidental: pitch 61 set to follow
    // the key prints as "C#4", which means a sharp, so the stored value is added.
    if (accidental != spelled) out << 'a' << accidental;
    return out.str();
}

}  // namespace

bool ParseStaff(const std::string& text, PartHandle part, std::vector<NoteEvent>* events, std::string* error) {
    std::istringstream in(text);
    std::string token;
    int64_t time = 0;
    events->clear();
    while (in >> token) {
        if (token == "|") {
            // Without a part a '|' is accepted anywhere; with one it must stand on a bar line, and
            // so never before the first event.
            if (part && !OnBarLine(part, time)) {
                *error = "'|' off a bar line at tick " + std::to_string(time);
                return false;
            }
            continue;
        }
        NoteEvent e;
        if (!ParseEvent(token, &e, error)) return false;
        events->push_back(e);
        // Notes of a chord start together: those with the link take no time, and the last one,
        // without it, moves the time on by its own duration.
        if (!(e.flags & kEventChordLink)) time += e.duration;
    }
    return true;
}

std::string PrintStaff(const std::vector<NoteEvent>& events, PartHandle part) {
    std::string text;
    int64_t time = 0;
    for (size_t i = 0; i < events.size(); i++) {
        if (!text.empty()) text += ' ';
        text += PrintEvent(events[i]);
        if (events[i].flags & kEventChordLink) continue;
        time += events[i].duration;
        // No bar line is written inside a chord or after the last event, so the text does not end
        // in '|'.
        if (i + 1 < events.size() && OnBarLine(part, time)) text += " |";
    }
    return text;
}

NoteEvent Ev(const std::string& token) {
    NoteEvent e{};
    std::string error;
    if (!ParseEvent(token, &e, &error)) ADD_FAILURE() << error;
    // After a failure the event comes back as far as it was read, and the test goes on.
    return e;
}

std::vector<NoteEvent> StaffEvents(PorteeHandle staff) {
    int32_t count = GetEventCount(staff);
    // An empty staff may have no handle at all, so it is not read when the count is 0.
    const auto* events = count ? reinterpret_cast<const NoteEvent*>(*(**staff).events) : nullptr;
    return std::vector<NoteEvent>(events, events + count);
}

void SetStaffEvents(PorteeHandle staff, const std::vector<NoteEvent>& events) {
    Handle h = (**staff).events;
    if (!h) {
        h = NewHandle(0);
        (**staff).events = h;
    }
    // The block has room beyond the events, so its size does not tell how many there are;
    // eventCount does.
    SetHandleSize(h, static_cast<Size>(RoundUpToHundred(static_cast<int32_t>(events.size())) * sizeof(NoteEvent)));
    // The handle is dereferenced only after the resize, which may have moved the block.
    if (!events.empty()) std::memcpy(*h, events.data(), events.size() * sizeof(NoteEvent));
    (**staff).eventCount = static_cast<int16_t>(events.size());
}

void SetStaff(PorteeHandle staff, const std::string& text) {
    std::vector<NoteEvent> events;
    std::string error;
    // After a failure the events read before the bad token still go into the staff.
    if (!ParseStaff(text, (**staff).part, &events, &error)) ADD_FAILURE() << error << " in \"" << text << "\"";
    SetStaffEvents(staff, events);
}

std::string PrintStaff(PorteeHandle staff) { return PrintStaff(StaffEvents(staff), (**staff).part); }

std::string Canonical(const std::string& text, PartHandle part) {
    std::vector<NoteEvent> events;
    std::string error;
    if (!ParseStaff(text, part, &events, &error)) {
        ADD_FAILURE() << error << " in \"" << text << "\"";
        // The angle brackets keep this from matching any printed staff, so a comparison with it
        // fails too and shows the reason.
        return "<" + error + ">";
    }
    return PrintStaff(events, part);
}

}  // namespace testsupport
