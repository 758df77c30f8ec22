// Stands in for the measure ruler until it is built: its height, and nothing to redraw.
#include "ruler.h"

#include "score.h"

int16_t GetRulerHeight(const Document* doc) { return doc && doc->rulerShown ? 15 : 0; }

void InvalRuler(Document*) {}
