// The start-up model score: a short piece on a treble, a bass and a drum staff that shows the
// notation a new score starts from, built with the score model and written with the program's own
// score-file writer, so the reader always takes it.
#pragma once

#include <string>

#include "scorefwd.h"

namespace modelgen {

// A document as a new score window holds it, filled with the piece; DisposeModelScore frees it.
Document* BuildModelScore();
void DisposeModelScore(Document* doc);
// Writes the piece as name in folder; false with the reason.
bool WriteModelScore(const std::string& folder, const char* name, std::string* error);

}  // namespace modelgen
