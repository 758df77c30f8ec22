// The repeat marks a test puts on a part, linked and unrolled into its play order.
#pragma once

#include <cstring>
#include <vector>

#include "scoda.h"
#include "score.h"
#include "toolbox/memory/Memory.h"

namespace textstest {

inline void SetRepeatMarks(PartHandle part, const std::vector<RepeatMark>& marks) {
    Part& p = **part;
    if (p.repeatMarks) DisposeHandle(p.repeatMarks);
    p.repeatMarks = nullptr;
    p.repeatCount = 0;
    if (!marks.empty()) {
        p.repeatMarks = NewHandle(static_cast<Size>(marks.size() * sizeof(RepeatMark)));
        std::memcpy(*p.repeatMarks, marks.data(), marks.size() * sizeof(RepeatMark));
        p.repeatCount = static_cast<int16_t>(marks.size());
    }
    LinkRepeatMarks(part, false);
}

// Measures 0 and 1 played twice, then measure 2: five play positions.
inline void RepeatFirstTwoMeasures(PartHandle part) {
    (**part).usedMeasures = 3;
    SetRepeatMarks(part, {RepeatMark{kMarkRepeatStart, 0, 1, 0, 0, 0, 0, 0, 0},
                          RepeatMark{kMarkRepeatEnd, 1, 1, 1, 0, 0, 0, 0, 0}});
}

}  // namespace textstest
