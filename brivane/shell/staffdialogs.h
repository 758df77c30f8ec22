// Staff and score dialogs.
#pragma once

#include <cstdint>

#include "scorefwd.h"

// Refreshes the staves-and-instruments list dialog when it is open on this part.
void RefreshPorteeListDialog(PartHandle part);

struct MenuInfo;

// The clef staff's properties dialog; true when it ran.
bool DoClefPorteeDialog(PorteeHandle staff);
// The lyrics editor of a text staff.
void EditLyrics(PorteeHandle staff);
// Appends an item to a staff's pop-up menu, checked or not.
void AppendPorteeMenuItem(MenuInfo** menu, const char* text, bool checked);
// The value dialog with slider resource id over first..last; true on OK with *value chosen.
bool AskValueWithSlider(int16_t id, int16_t helpTopic, int16_t first, int16_t last, int16_t* value);
