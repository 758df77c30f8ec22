// The print options every score keeps.
#pragma once

#include <cstdint>

struct PrintOptions {
    uint8_t textPages;      // the words of lyrics staves follow as pages of text
    uint8_t continuePages;
    uint8_t measureBand;
    uint8_t gridBand;
    uint8_t spaceBand;
    uint8_t extraBand;
    uint8_t footerDate;
    uint8_t footerTitle;
    int16_t marginLeft;     // hundredths of a centimetre from the printable area's edge
    int16_t marginTop;
    int16_t marginRight;
    int16_t marginBottom;
    int16_t firstMeasure;   // from 1; 0 or less shows as 1
    int16_t lastMeasure;    // 0 or less shows as 9999
};
static_assert(sizeof(PrintOptions) == 20, "the print options are 20 bytes");
