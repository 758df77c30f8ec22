// Stands in for the staff dialogs and the pop-up menus until they are built: no list dialog is ever
// open, the properties dialog does nothing, and menus take no items. The lyrics editor is britext's.
#include "staffdialogs.h"

void RefreshPorteeListDialog(PartHandle) {}
bool DoClefPorteeDialog(PorteeHandle) { return true; }
void AppendPorteeMenuItem(MenuInfo**, const char*, bool) {}
bool AskValueWithSlider(int16_t, int16_t, int16_t, int16_t, int16_t*) { return false; }
