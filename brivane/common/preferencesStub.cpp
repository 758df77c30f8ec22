// Stands in for the preferences until they are built: the defaults of the options read so far,
// never loaded or saved.
#include "preferences.h"

Preferences gPreferences = {1, 1, 1, 1, 0, 0, 0, 0, 0, kDefaultReminderTicks};

void LoadPreferences() {}
