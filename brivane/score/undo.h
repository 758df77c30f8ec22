// The one level of undo of a score window. Before an edit the editor saves what the edit will
// change, either the current part with some of its components or one staff; undoing exchanges the
// saved copy with the live data, so that undoing again redoes the edit.
#pragma once

#include <cstddef>
#include <cstdint>

#include "scorefwd.h"
#include "toolbox/resources/ResourceContract.h"

struct UndoState {
    uint8_t pending;
    int16_t action;           // entry of 'STR#' 1002: kUndoNothing, the edit's code, kUndoRedo
    PartHandle partCopy;      // saved copy of the part with the components of flags
    PorteeHandle staffCopy;   // or a saved copy of one staff
    int16_t flags;
    uint8_t wasPlaying;       // the document played when the copy was made
    PartHandle part;          // the part the copy was taken from
    uint32_t staffSerial;     // the staff a staff copy belongs to (Portee::serial)
};

// The Undo item's texts: entry action of 'STR#' kUndoTextList.
enum : int16_t {
    kUndoTextList = 1002,
    kUndoNothing = 1,
    kUndoKeyTimeChange = 21,
    kUndoRedo = 70,
};
inline constexpr OrvoStringNeed kUndoStrings[] = {
    {kUndoTextList, kUndoNothing, kUndoNothing},
    {kUndoTextList, kUndoKeyTimeChange, kUndoKeyTimeChange},
    {kUndoTextList, kUndoRedo, kUndoRedo},
};

// Replaces the pending undo by a copy of the current part with the components of flags (score.h).
// False, with nothing pending, when the copy cannot be made (the user is told).
bool PreserveDocument(Document* doc, int32_t flags, int16_t action);
// The same with a copy of one staff of the current part.
bool PreservePortee(Document* doc, PorteeHandle staff, int16_t action);
// Frees the pending copy; nothing is pending afterwards.
void ClearUndo(Document* doc);
int16_t GetUndoAction(const Document* doc);
// The Undo item's text for the pending action into buf of size bytes; whether an undo is pending.
bool GetUndoMenuText(const Document* doc, char* buf, size_t size);
// Exchanges the saved copy with the live data of the part (or staff) it was taken from; nothing
// when no undo is pending. An undo whose staff or part is gone is dropped.
void DoUndo(Document* doc);
