// Opening a score file by its folder and name into a score window, and the File menu's list of
// recent scores that does so.
#pragma once

#include <cstdint>

#include "scorefwd.h"
#include "toolbox/resources/Resources.h"

// Reads the score name of the folder (drive-letter path) into the document of a new window; false
// when the folder or file is not there or the reader refused it. The document keeps the file's name
// and folder.
bool OpenScoreInWindow(Document* doc, const char* folderPath, const char* name);
// Lays the window out and brings it in front, shown.
void ShowOpenedScore(Document* doc);
// A new window shown in front with the score; null (no window left) when it could not be read.
Document* OpenScoreFile(const char* folderPath, const char* name);

// The recent scores in the File menu from item position on, before its last item (quit).
void FillRecentScoresMenu(MenuHandle menu, int16_t position);
// A File menu choice: true when item (first at position) was a recent score, which is then opened
// (or, when it cannot be, dropped from the list); otherwise item is renumbered as if the list were
// not in the menu.
bool DoRecentScoresItem(int16_t* item, int16_t position);
