/*
 * Walks both strings in step until masked bytes differ or one ends; the unmasked bytes then
 * decide.
 */
#include "toolbox/text/Stricmp.h"

int stricmp(const char* a, const char* b) {
    if (!a || !b) return -1;
    for (;; a++, b++) {
        unsigned char x = static_cast<unsigned char>(*a) & 0xDF, y = static_cast<unsigned char>(*b) & 0xDF;
        if (x != y) return 1;
        if (!*a || !*b) return (*a == *b) ? 0 : 1;
    }
}
