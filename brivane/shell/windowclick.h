// Clicks in the content of the application's windows: the score view and its editing tools, the
// floating windows' items.
#pragma once

#include <cstdint>

#include "scorefwd.h"
#include "toolbox/MacTypes.h"
#include "toolbox/events/Events.h"
#include "toolbox/resources/ResourceContract.h"

// The tool a click in the music area means (GetCurrentTool).
enum EditTool : int16_t {
    kToolNone = 0,  // the listen mode while a score plays
    kToolNoteEntry = 1,
    kToolEraser = 2,
    kToolSelection = 3,
    kToolListen = 4,
    kToolText = 5,
    kToolDiagram = 6,
    kToolKeyTime = 7,
    kToolGraphic = 8,
};

// Undo codes of the editing tools ('STR#' 1002).
enum : int16_t {
    kUndoInsertNote = 2,
    kUndoEraseNote = 3,
    kUndoAddRepeatMark = 12,
    kUndoEraseRepeatMark = 13,
    kUndoVelocities = 19,
    kUndoMoveRepeatMark = 22,
    kUndoMoveNote = 23,
    kUndoNoteProperties = 31,
    kUndoEraseText = 39,
    kUndoEraseKeyTime = 48,
    kUndoEraseObject = 76,
    kUndoStaffSpacing = 79,
    kUndoDeleteStaff = 80,
};

// Texts of 'STR#' 1000 the tools ask with, and the refusal icon.
enum : int16_t {
    kEraseKeyTimeQuestion = 99,
    kEraseKeyTimeHelp = 99,
    kDeleteStaffQuestion = 265,
    kRefusalIcon = 304,
};
// Key codes of the key map the tools read while the button is held.
enum : int16_t {
    kCommandKeyCode = 55,
    kShiftKeyCode = 56,
    kOptionKeyCode = 58,
};

inline constexpr OrvoStringNeed kWindowClickStrings[] = {
    {1000, kEraseKeyTimeQuestion, kEraseKeyTimeQuestion},
    {1000, kDeleteStaffQuestion, kDeleteStaffQuestion},
    {1002, kUndoInsertNote, kUndoEraseNote},
    {1002, kUndoAddRepeatMark, kUndoEraseRepeatMark},
    {1002, kUndoVelocities, kUndoVelocities},
    {1002, kUndoMoveRepeatMark, kUndoMoveNote},
    {1002, kUndoNoteProperties, kUndoNoteProperties},
    {1002, kUndoEraseText, kUndoEraseText},
    {1002, kUndoEraseKeyTime, kUndoEraseKeyTime},
    {1002, kUndoEraseObject, kUndoEraseObject},
    {1002, kUndoStaffSpacing, kUndoDeleteStaff},
};
inline constexpr OrvoResourceNeed kWindowClickNeeds[] = {
    {FourCC("cicn"), kRefusalIcon, 0, nullptr, 0},
};

// clicks: the event loop's counter (0 single, 1 double...). out, when not nil, gets the dialog item
// hit. True when the click was taken.
bool DoWindowClick(WindowPtr window, const EventRecord* event, int16_t* out, int16_t clicks);
void DoScoreWindowClick(WindowPtr window, int16_t item, Point where, int16_t clicks);
// A click of the score view at a local point.
void DoContentClick(Document* doc, Point p, int16_t clicks);
// staff: the staff under p, or -1.
void DoToolClick(Document* doc, int16_t staff, Point p, int16_t clicks);

EditTool GetCurrentTool(Document* doc);
// The same from the modifier keys, the palettes' choices and whether the score plays.
EditTool ChooseTool(bool command, bool option, int16_t mode, uint8_t insertionFlags, bool playing);
// The note value of the next entry in ticks: the tuplet, else the dot, applied to the palette's.
int16_t GetEffectiveDuration(Document* doc);
int16_t EffectiveDuration(int16_t value, bool dot, int16_t tupletDivisor);

// The tools' operations, each running until the button is released.
void InsertNoteAtMouse(Document* doc, Point p);
void VelocityDrag(Document* doc, Point p);
// The velocity a drag at y writes on a band from top to bottom: 0 at the bottom, 127 at the top.
int16_t VelocityAtY(int16_t top, int16_t bottom, int16_t y);
void SelectionClick(Document* doc, Point p);
bool MoveObjectAtPoint(Document* doc, Point p);
void NoteDrag(Document* doc, PorteeHandle staff, int16_t n, Point p);
// A note taken out for a move goes in at t, else back at its old start b (original), else merged
// at b so that it is never lost; false when even that fails.
bool PlaceMovedNote(PorteeHandle staff, const NoteEvent* moved, int32_t t, const NoteEvent* original, int32_t b);
void RepeatMarkDrag(Document* doc, PorteeHandle staff, int16_t mark, Point p);
void ListenClick(Document* doc, Point p);
void EraseAtPoint(Document* doc, Point p);
void NameColumnClick(Document* doc, Point p, int16_t clicks);
void MovePorteeDrag(Document* doc, int16_t i, Point p);
// Moves staff from to index to (the staff array's order), the tracks' sources following; false when
// nothing moved.
bool MovePortee(Document* doc, int16_t from, int16_t to);
void SpacingDrag(Document* doc, int16_t i, Point p);
// The band height a spacing drag at y gives a staff whose top is top, kept in 0..INT16_MAX so it
// never wraps before the kind's limits apply.
int16_t SpacingHeightAtY(int16_t top, int16_t y);

void ShowRefusalIcon(Document* doc, Point p);
// True when the button is still down after the double-click interval.
bool WaitLongPress();
// Command held and the point left of the music column.
bool IsCommandInNameColumn(Document* doc, Point p);
void TrackScrollBarClick(WindowPtr window);
