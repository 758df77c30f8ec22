// New scores from a model: a score file of the Models folder read into a new, untitled document.
#pragma once

#include "scorefwd.h"

// The model the program starts with and the New command copies.
inline constexpr const char* kStartupModelName = "TAVREL.MUS";

// Reads the model into the document of a new score window; false (after the message) when the
// model is missing, or when the reader refused it.
bool NewDocumentFromModel(Document* doc, const char* model);
// Sizes the window to the largest free part of the screen and lays it out.
void PlaceDocumentWindow(Document* doc);
