// The toolbox's way of telling the user something without a window of its own.
#pragma once

// Shows text in the system message box titled "Erreur systeme W-ORVO". A call made while the box is
// already up (from inside its own loop, or from another thread) is dropped.
void OrvoShowSystemError(const char* text);

// The audio flag: 1 beeps sound, 0 they are silent (the error box then makes no beep).
void OrvoSetAudioFlagValue(int flag);
int OrvoAudioFlagValue();
