// The tablature dialog of a staff and the string-set dialog with its .GAF files.
#pragma once

#include <cstdint>

#include "scorefwd.h"
#include "toolbox/resources/ResourceContract.h"

struct Tablature;

enum : int16_t {
    kTablatureDialog = 1022,
    kStringSetDialog = 1025,
    kTablatureHelp = 81,
    kStringSetHelp = 71,
    kStringSetSavePromptText = 48,
    kUndoTablature = 82,
};

inline constexpr OrvoResourceNeed kTablatureDialogNeeds[] = {
    {FourCC("DLOG"), kTablatureDialog, 20, nullptr, 0},
    {FourCC("DITL"), kTablatureDialog, 0, "bbububububeeeeecsb", 0},
    {FourCC("DLOG"), kStringSetDialog, 20, nullptr, 0},
    {FourCC("DITL"), kStringSetDialog, 0,
     "bbubbecbbcbbcbbcbbcbbcbbcbbcbbcbbcbbcbbcbbcbbcbbcbbcbb", 0},
};
inline constexpr OrvoStringNeed kTablatureDialogStrings[] = {
    {1000, kStringSetSavePromptText, kStringSetSavePromptText},
    {1002, kUndoTablature, kUndoTablature},
};

// The staff's tablature edited through the working record the module keeps; true on OK (the staff
// is then saved for undo and its tablature created, changed or removed).
bool EditTablatureDialog(PartHandle part, PorteeHandle staff);
// The strings of a working record chosen on a staff of open notes; true on OK.
bool EditStringSetDialog(Tablature* working);
// The working record the tablature dialog starts from.
Tablature* GetWorkingTablature();
