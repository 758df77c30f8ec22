// AUTOLOAD.CFG: the score windows that were open when the program last ended, reopened at start-up.
#pragma once

// True when at least one window was created for a listed score.
bool ReadAutoloadFile();
