// The scrap: the typed entries that cut, copy and paste go through, kept in memory for the run.
#pragma once

#include "toolbox/MacTypes.h"

enum : int32_t { noTypeErr = -102 };

// Empties the scrap; 0.
int32_t ZeroScrap();
// Appends an entry (an entry of the same type already there stays); 0, or -1 when the scrap
// cannot grow.
int32_t PutScrap(int32_t length, ResType type, const void* source);
// The data length of the first entry of the type, its data's offset stored; with a handle, the
// data copied into it. noTypeErr and offset -1 when there is none; memFullErr when the handle
// cannot take the data.
int32_t GetScrap(Handle dest, ResType type, int32_t* offset);
