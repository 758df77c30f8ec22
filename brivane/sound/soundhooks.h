// The playback's side of the score model's hooks (scorehooks.h).
#pragma once

// The model's edit bracket and instrument table go to playback control and the instrument table.
void InstallScoreSoundHooks();
