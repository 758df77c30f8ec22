// Dialog 1072: the picture of a graphic object, from the graphics bank or from a BMP or picture
// file, its colour, its anchoring and its scale.
#pragma once

#include <cstdint>

#include "toolbox/resources/ResourceContract.h"

struct Liaison;

enum : int16_t { kPictureDialog = 1072, kPictureHelpTopic = 115 };

// Runs the dialog on a working copy that owns its data: on OK the copy holds the picture chosen
// (its former data freed when replaced), the colour and the anchoring, and the factors the scales
// in per cent; on Cancel the copy's data may have changed and is the caller's to free. False for
// Cancel or when the dialog cannot be opened.
bool DoPictureDialog(Liaison* working, int32_t* hFactor, int32_t* vFactor);

// Reads a chosen file into the working copy: a BMP file whole (kind 2), else the first picture of a
// resource file (kind 1). False, the copy unchanged, when it cannot (a BMP read short is told).
bool LoadPictureFile(const char* name, Liaison* working);

inline constexpr OrvoResourceNeed kPictureDialogNeeds[] = {
    {FourCC("DLOG"), kPictureDialog, 20, nullptr, 0},
    {FourCC("DITL"), kPictureDialog, 0, "bbuubbuceesss", 0},
};
