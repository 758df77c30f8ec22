// The desktop pop-up of the toolbox's own settings and their dialogs: the desktop picture, the
// inversion colour, beeps and the printing font mode, each kept in the INI file.
#pragma once

#include "toolbox/dialogs/Dialogs.h"
#include "toolbox/resources/ResourceContract.h"

enum : int16_t {
    kOrvoDesktopMenu = -9998,
    kOrvoPictureDialog = -9998,
    kOrvoInvertDialog = -9997,
    kOrvoAudioDialog = -9996,
    kOrvoFontModeDialog = -9995,
    // The desktop pictures: consecutive 'PICT' ids from this one.
    kOrvoFirstDesktopPict = -9996,
};

// A right click on the desktop: the menu at the mouse, then the dialog chosen.
void OrvoDesktopPopUp();
void OrvoChooseDesktopPicture();
void OrvoChooseInvertColour();
void OrvoAudioDialog();
void OrvoFontModeDialog();
// The desktop pictures there are, counted without loading them.
int16_t OrvoCountDesktopPictures();

inline constexpr OrvoResourceNeed kOrvoDesktopDialogNeeds[] = {
    {FourCC("MENU"), kOrvoDesktopMenu, 0, nullptr, 4},
    {FourCC("DLOG"), kOrvoPictureDialog, 21, nullptr, 0},
    {FourCC("DITL"), kOrvoPictureDialog, 0, "bbbuu", 0},
    {FourCC("DLOG"), kOrvoInvertDialog, 21, nullptr, 0},
    {FourCC("DITL"), kOrvoInvertDialog, 0, "bbbuuuu", 0},
    {FourCC("DLOG"), kOrvoAudioDialog, 21, nullptr, 0},
    {FourCC("DITL"), kOrvoAudioDialog, 0, "bb?c", 0},
    {FourCC("DLOG"), kOrvoFontModeDialog, 21, nullptr, 0},
    {FourCC("DITL"), kOrvoFontModeDialog, 0, "bb??rrr", 0},
};
