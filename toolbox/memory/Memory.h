// The Memory Manager: nonrelocatable blocks (pointers) and relocatable blocks reached through
// handles, with lock state and the per-call result `MemError`. Main thread only.
#pragma once

#include "toolbox/MacTypes.h"

// The master-pointer record a Handle points at. Its first field is the data pointer, so *h is the
// block's data. While free, `data` links to the next free record of its record block.
struct MasterPointer {
    Ptr data;
    int32_t size;
    uint8_t flags;  // kMPAllocated, kMPLocked
    MasterPointer* prevFree;
};

enum : uint8_t {
    kMPAllocated = 0x80,
    kMPLocked = 0x01,
};

Ptr NewPtr(Size size);
Ptr NewPtrClear(Size size);
void DisposePtr(Ptr p);

Handle NewHandle(Size size);
Handle NewHandleClear(Size size);
void DisposeHandle(Handle h);
Size GetHandleSize(Handle h);
void SetHandleSize(Handle h, Size size);
void HLock(Handle h);
void HUnlock(Handle h);
// 0x80 when locked, else 0.
int8_t HGetState(Handle h);
void HSetState(Handle h, int8_t state);
OSErr HandAndHand(Handle source, Handle dest);
OSErr PtrAndHand(const void* p, Handle dest, Size count);

OSErr MemError();

Size MaxMem(Size* grow);
Size CompactMem(Size needed);
void PurgeSpace(Size* total, Size* contiguous);
Size MaxBlock();
Size FreeMem();

// --- The toolbox's own additions ---

// The heap underneath. Tests install one that fails on demand; nullptr restores the process heap.
struct OrvoAllocator {
    void* (*allocate)(size_t size);
    void* (*reallocate)(void* block, size_t size);
    void (*release)(void* block);
    // Total free bytes and the largest free block, for informational displays.
    void (*figures)(Size* totalFree, Size* largestBlock);
};
void OrvoSetAllocator(const OrvoAllocator* allocator);

// Called when memory runs short, to release every loaded bitmap font that is not locked.
void OrvoSetFontPurgeHook(void (*purge)());

// Handles currently allocated (diagnostics and leak tests).
int32_t OrvoCountHandles();
// True when h is an allocated handle of this Memory Manager; touches no memory outside its records.
bool OrvoIsValidHandle(Handle h);
