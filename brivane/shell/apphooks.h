// Connects the lower folders to the higher ones through the hooks they offer. The program calls it
// first thing; programs that link the whole application as brivane_core start with it done.
#pragma once

void InstallApplicationHooks();
// The preferences' hooks alone (prefsapply.cpp).
void InstallPreferencesHooks();
