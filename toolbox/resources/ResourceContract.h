// What a piece of code fetches from the resource files of the system, stated beside that code so
// that the contract test can check the built files hold it, in both languages. Each manager or
// module lists its own needs in a table of these; the contract test runs every table.
#pragma once

#include "toolbox/MacTypes.h"

struct OrvoResourceNeed {
    ResType type;
    int16_t id;
    // Bytes the reader takes from the resource at least (0: any length).
    int32_t minSize;
    // For 'DITL': the kind of each item the code relies on, by item number from 1: 'b' button,
    // 'c' check box, 'r' radio button, 'k' 'CNTL' item, 's' static text, 'e' edit text, 'i' icon,
    // 'p' picture, 'u' user item, '?' any. For 'STR#', 'MENU' and 'SICN' the count of entries, items
    // or icons needed is minItems instead.
    const char* items;
    int16_t minItems;
};

// Texts a piece of code fetches from a 'STR#' list: entries first to last, each there and not
// empty in both languages.
struct OrvoStringNeed {
    int16_t list;
    int16_t first;
    int16_t last;
};

// The toolbox's own start-up: the arrow, and the I-beam, cross and watch that stand for the host's.
inline constexpr OrvoResourceNeed kOrvoToolboxStartupNeeds[] = {
    {FourCC("CURS"), 0, 68, nullptr, 0},
    {FourCC("CURS"), 1, 68, nullptr, 0},
    {FourCC("CURS"), 2, 68, nullptr, 0},
    {FourCC("CURS"), 4, 68, nullptr, 0},
};
