// Stands in until the resource files are read: no file is open, so every lookup finds nothing.
#include "toolbox/resources/Resources.h"

namespace {
// Answers the calls with fixed failure values; its one piece of state is an error code, set by the
// opening, selecting, detaching and releasing calls and left alone by lookups and counts.
OSErr gResErr = noErr;
}

int16_t OpenResFile(const char*) {
    gResErr = resFNotFound;
    return -1;
}
void CloseResFile(int16_t) {}
void UseResFile(int16_t) { gResErr = resFNotFound; }
int16_t CurResFile() { return -1; }
// Nothing here puts noErr back, so an earlier failure stays readable through later lookups.
OSErr ResError() { return gResErr; }
void SetResLoad(bool) {}
Handle GetResource(ResType, int16_t) { return nullptr; }
Handle Get1Resource(ResType, int16_t) { return nullptr; }
Handle GetNamedResource(ResType, const char*) { return nullptr; }
Handle Get1IndResource(ResType, int16_t) { return nullptr; }
int16_t Count1Resources(ResType) { return 0; }
int16_t CountResources(ResType) { return 0; }
void GetResInfo(Handle, int16_t*, ResType*, char*) {}
void DetachResource(Handle) { gResErr = resNotFound; }
void ReleaseResource(Handle) { gResErr = resNotFound; }
void GetIndString(char* buffer, int16_t, int16_t) {
    if (buffer) buffer[0] = 0;
}
