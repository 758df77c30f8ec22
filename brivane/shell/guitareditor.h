// The guitar chord dictionary's editor (dialog 1038) and the refresh of the scores after it.
#pragma once

#include <cstdint>

#include "toolbox/MacTypes.h"
#include "toolbox/dialogs/Dialogs.h"
#include "toolbox/lists/Lists.h"
#include "toolbox/resources/ResourceContract.h"

inline constexpr OrvoResourceNeed kGuitarEditorNeeds[] = {
    {FourCC("DLOG"), 1038, 20, nullptr, 0},
    {FourCC("DITL"), 1038, 0, "bbbbbbbueeeeeeuerruccsssub", 0},
};
// The delete and cancel questions and the missing-dictionary message.
inline constexpr OrvoStringNeed kGuitarEditorStrings[] = {
    {1000, 42, 42},
    {1000, 115, 115},
    {1000, 117, 117},
};

// The dictionary's names into a list made on dialog item item (the former *list disposed), sorted,
// entry index (clamped) selected.
void FillGuitarChordList(DialogPtr dialog, int16_t item, int16_t index, ListHandle* list);
// Edits the dictionary from entry index (negative: the first); the current entry when it closes.
// Cancel gives back the dictionary as it was when the editor opened.
int16_t EditGuitarChords(int16_t index);
// The dictionary changed: every score window matches its chord names and diagrams again.
void RefreshScoresChords();

struct PrintPageInfo;
// Page `page` of the dictionary's charts, every entry with its name; -1 after the last entry.
int16_t DrawGuitarChordPage(void* context, int16_t page, uint8_t flag, const PrintPageInfo* info);
// The dictionary printed through the page loop.
void PrintGuitarChords();
