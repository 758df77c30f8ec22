// The toolbox's own settings in its INI file, and the run statistics kept beside them.
#pragma once

#include "toolbox/MacTypes.h"

// The product title, naming the section of the window area and the run statistics.
inline constexpr char kOrvoProductTitle[] = "Brivane";

// The desktop picture shown until the INI file names another.
inline constexpr int16_t kOrvoDefaultDesktopPict = -9996;

// How a setting reaches the manager that owns it. A null slot selects a stand-in that does nothing
// (the desktop-picture stand-in only remembers the id, starting at the default).
struct OrvoPrefsHooks {
    void (*setFrameBorderWidth)(int16_t width);
    int16_t (*desktopPicture)();  // the id shown now
    void (*setDesktopPicture)(int16_t id);
    // Rebuilds the palette from the inversion colour and hands it to the screen.
    void (*rebuildPalette)();
};
void OrvoSetPrefsHooks(const OrvoPrefsHooks& hooks);

// Makes sure the INI file exists, copying "worvo.ini" of the current folder when it does not; false
// when there is neither (every key then reads its default).
bool OrvoEnsureIniFile();
// At start-up and each activation: the frame border width, the desktop picture and the audio flag.
void OrvoReadIniPrefs();

// At main-window creation: opens this run's statistics, then reads the window area. False when there
// is none (or it leaves nothing of the desktop); fields the entry lacks keep the values passed in.
bool OrvoReadWindowArea(Rect* rect, Boolean* maximised);
// At exit: the window area, then closes the run's statistics (total time, a complete run).
void OrvoWriteWindowArea(const Rect* rect, Boolean maximised);

int16_t OrvoReadFontMode();
void OrvoWriteFontMode(int16_t mode);

// The audio flag (1 beeps sound, 0 they flash the menu bar) from and to the INI file.
void OrvoReadAudioFlag();
void OrvoWriteAudioFlag(int16_t flag);
void OrvoGetAudioFlag(int16_t* flag);

int16_t OrvoGetDesktopPictPref();
// Stores and shows id, when it is not the picture shown already.
void OrvoSetDesktopPictPref(int16_t id);

// Components 0 to 255.
void OrvoGetInvertColorPref(int16_t* red, int16_t* green, int16_t* blue);
// Stores the colour and rebuilds the palette with it.
void OrvoSetInvertColorPref(int16_t red, int16_t green, int16_t blue);
