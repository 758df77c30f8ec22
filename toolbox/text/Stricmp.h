// The one case-insensitive comparison of the whole program: the application's texts and the toolbox's
// resource-file, font and path names all compare through it.
#pragma once

// -1 when either is null, 0 when equal, 1 when different; bytes compare with bit 0x20 cleared.
int stricmp(const char* a, const char* b);
