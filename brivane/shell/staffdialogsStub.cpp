// Stands in for the staff dialogs and the pop-up menus until they are built: no list dialog is ever
// open, the properties dialog and the lyrics editor do nothing, and menus take no items.
#include "staffdialogs.h"

void RefreshPorteeListDialog(PartHandle) {}
bool DoClefPorteeDialog(PorteeHandle) { return true; }
void EditLyrics(PorteeHandle) {}
void AppendPorteeMenuItem(MenuInfo**, const char*, bool) {}
bool AskValueWithSlider(int16_t, int16_t, int16_t, int16_t, int16_t*) { return false; }
