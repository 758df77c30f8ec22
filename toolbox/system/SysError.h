// The toolbox's ways of telling the user something without a window of its own.
#pragma once

#include <cstdint>

// Shows text in the system message box titled "Erreur systeme W-ORVO", with the error beep when the
// audio flag is 1. A call made while the box is already up (from inside its own loop, or from another
// thread) is dropped.
void OrvoShowSystemError(const char* text);

// The audio flag: 1 beeps sound, 0 they are silent (the error box then makes no beep, and SysBeep
// flashes the menu bar instead).
void OrvoSetAudioFlagValue(int flag);
int OrvoAudioFlagValue();

// Audio flag 1: the plain beep. 0: the menu bar inverted for duration ticks.
void SysBeep(int16_t duration);
// Inverts the whole menu bar, and back on the second call; null for none (until the menu bar exists).
void OrvoSetMenuBarInvertHook(void (*invert)());
