// Repeat marks and the play order of a part. The part's playOrder handle holds playOrderCount 16-bit
// measure numbers; both lists are copied with DuplicateHandle.
#pragma once

#include <cstdint>

#include "scorefwd.h"
#include "toolbox/MacTypes.h"

struct RepeatMark {
    int16_t type;      // 1 start, 2 end, 3 repeat start, 4 repeat end, 5 jump, 6 sign, 7/8 volta start/end
    int16_t measure;
    int16_t count;
    int16_t position;  // 0 at the start of the measure, 1 at its end
    int16_t level;
    int16_t target;    // set by linking; -1 unmatched
    int16_t runCounter;
    int16_t groupStart;
    int16_t group;
};

// The measure played at step i: i itself when the part has no marks; else entry i of the play
// order, or -1 past its end.
int16_t GetPlayedMeasure(PartHandle part, int32_t i);
// The window rectangle of mark n's glyph on staff; false (rect emptied) when there is none.
bool GetRepeatMarkRect(Document* doc, PorteeHandle staff, int16_t n, Rect* rect);
