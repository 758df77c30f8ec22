// Shared services of the application.
#pragma once

// Case-insensitive comparison shared by the whole program: -1 when either is null, 0 equal, 1 different.
int stricmp(const char* a, const char* b);
