// The measure ruler at the top of a score window's view.
#pragma once

#include <cstdint>

#include "scorefwd.h"

// 15 while the ruler is shown, else 0.
int16_t GetRulerHeight(const Document* doc);
// The ruler is drawn again at the next update.
void InvalRuler(Document* doc);
