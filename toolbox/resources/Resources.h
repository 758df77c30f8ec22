// The Resource Manager: the chain of open resource files, searched from the most recently opened.
#pragma once

#include "toolbox/MacTypes.h"

enum : OSErr {
    resNotFound = -192,
    resFNotFound = -193,
};

int16_t OpenResFile(const char* name);
void CloseResFile(int16_t refNum);
void UseResFile(int16_t refNum);
int16_t CurResFile();
OSErr ResError();
void SetResLoad(bool load);

Handle GetResource(ResType type, int16_t id);
Handle Get1Resource(ResType type, int16_t id);
Handle GetNamedResource(ResType type, const char* name);
Handle Get1IndResource(ResType type, int16_t index);
int16_t Count1Resources(ResType type);
int16_t CountResources(ResType type);
void GetResInfo(Handle h, int16_t* id, ResType* type, char* name);
void DetachResource(Handle h);
void ReleaseResource(Handle h);

// Entry index (from 1) of 'STR#' id into buffer as a NUL-terminated string; empty when missing.
void GetIndString(char* buffer, int16_t id, int16_t index);
