// Dialog 1040: the chord diagram's dictionary entry, its name, anchoring and three colours.
#pragma once

#include <cstdint>

#include "scorefwd.h"
#include "toolbox/resources/ResourceContract.h"

struct ChordDiagram;

enum : int16_t {
    kDiagrammeDialog = 1040,
    kDiagrammeHelpTopic = 69,
    kEmptyDictionaryText = 118,  // STR# 1000
};

// Runs the dialog on a working copy (part and staff, when given, sound the chord): on OK the copy
// holds the entry chosen, untransposed, its chord, the name option, the colours and the anchoring.
// False for Cancel, or, told, when the dictionary is empty.
bool DiagrammeDialog(PartHandle part, PorteeHandle staff, ChordDiagram* diagram);

inline constexpr OrvoResourceNeed kDiagrammeDialogNeeds[] = {
    {FourCC("DLOG"), kDiagrammeDialog, 20, nullptr, 0},
    {FourCC("DITL"), kDiagrammeDialog, 0, "bbuuubccuuussss", 0},
};
inline constexpr OrvoStringNeed kDiagrammeStrings[] = {
    {1000, kEmptyDictionaryText, kEmptyDictionaryText},
    {1000, 257, 257},
};
