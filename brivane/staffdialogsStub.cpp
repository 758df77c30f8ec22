// Stands in for the staff dialogs until they are built: no list dialog is ever open.
#include "staffdialogs.h"

void RefreshPorteeListDialog(PartHandle) {}
