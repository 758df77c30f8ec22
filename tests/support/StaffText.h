// A staff's events written as text, so that a test reads as a line of a table:
//
//     "C4/96 E4/192+ G4/96 _/96 | r/384"
//
// Each event is <pitch>/<duration><marks>. The pitch is a note name (C4 = 60; '#', 'b' or 'n' after
// the letter spell it sharp, flat or natural and set the accidental field to 1, 3 or 0, no sign gives
// 2), a MIDI number, 'r' for a rest or '_' for a bar-filling rest. Marks: '+' chord link to the next
// event, '~' join (tie) to the next, '*' selected, 'v' stem down, and '@N' velocity, '%N' legato,
// 'cN' colour, 'aN' accidental field where they differ from the defaults (notes: velocity 64,
// legato 100, colour 0; rests and bar-filling rests: all zero). '|' stands on a bar line: the parser
// checks it against the part's measures, and the printer writes one after each event that ends on a
// bar line.
#pragma once

#include <string>
#include <vector>

#include "score.h"

namespace testsupport {

// False, with the reason in *error, for text that is not a staff (or a '|' off a bar line).
bool ParseStaff(const std::string& text, PartHandle part, std::vector<NoteEvent>* events, std::string* error);
std::string PrintStaff(const std::vector<NoteEvent>& events, PartHandle part);

// One event; a bad token fails the current test.
NoteEvent Ev(const std::string& token);

// The staff's events, and events set as an operation would leave them (capacity in hundreds).
std::vector<NoteEvent> StaffEvents(PorteeHandle staff);
void SetStaffEvents(PorteeHandle staff, const std::vector<NoteEvent>& events);
// Parses into the staff (a bad text fails the current test) and prints it back.
void SetStaff(PorteeHandle staff, const std::string& text);
std::string PrintStaff(PorteeHandle staff);
// The text in the printer's own form, so that spacing and bar markers need not match by hand.
std::string Canonical(const std::string& text, PartHandle part);

}  // namespace testsupport
