/*
 * Hands out plain pointers and relocatable handles on top of a replaceable allocator. A handle is
 * the address of a MasterPointer record whose data field points at the block, so the block can
 * move on resize while the handle stays the same. Records come from chained blocks with free
 * lists, and handle operations go through Check(), which looks the address up before touching it.
 * Failed allocations run Purge() and try once more. Results are left in gMemErr for MemError(), so
 * read it before making another call.
 */
#include "toolbox/memory/Memory.h"

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <unistd.h>
#include <vector>

#include "toolbox/system/SysError.h"

namespace {

// Check() writes this only on failure; its callers set noErr themselves once the handle has
// passed.
OSErr gMemErr = noErr;

// Records are carved from blocks that are never freed; each block keeps its own free list.
struct RecordBlock {
    int16_t count;
    int16_t inUse;
    RecordBlock* next;
    // nullptr when the block is full. A free record keeps the next free one in its data field and
    // the previous one in prevFree.
    MasterPointer* freeHead;
    MasterPointer* records;
};

constexpr int kFirstBlockRecords = 512;
constexpr int kLaterBlockRecords = 32;

RecordBlock* gFirstBlock = nullptr;
RecordBlock* gLastBlock = nullptr;
// Index of every block by the address of its first record, so that a handle can be checked
// without reading through it.
std::vector<RecordBlock*> gBlocksByAddress;
// Blocks in chain order; gScanFrom is the first that may still hold a free record.
std::vector<RecordBlock*> gBlocksInOrder;
size_t gScanFrom = 0;
int32_t gHandleCount = 0;

void (*gFontPurge)() = nullptr;

void* SysAllocate(size_t n) { return std::malloc(n); }
void* SysReallocate(void* p, size_t n) { return std::realloc(p, n); }
void SysRelease(void* p) { std::free(p); }
void SysFigures(Size* total, Size* largest) {
    long pages = sysconf(_SC_AVPHYS_PAGES);
    long pageSize = sysconf(_SC_PAGESIZE);
    // When the system gives no figure, the answer is INT32_MAX, which is also the cap: 8 GB free
    // reports 2147483647. Total and largest are the same number.
    int64_t bytes = (pages > 0 && pageSize > 0) ? static_cast<int64_t>(pages) * pageSize : INT32_MAX;
    Size clamped = static_cast<Size>(std::min<int64_t>(bytes, INT32_MAX));
    if (total) *total = clamped;
    if (largest) *largest = clamped;
}

const OrvoAllocator kSystemAllocator = {SysAllocate, SysReallocate, SysRelease, SysFigures};
const OrvoAllocator* gHeap = &kSystemAllocator;

void* HeapAllocate(Size size) { return gHeap->allocate(static_cast<size_t>(size)); }

RecordBlock* BlockOf(const void* address) {
    auto addr = reinterpret_cast<uintptr_t>(address);
    // Finds the first block that starts beyond the address, so the one before it is the only block
    // that can contain it.
    auto it = std::upper_bound(gBlocksByAddress.begin(), gBlocksByAddress.end(), addr,
                               [](uintptr_t a, RecordBlock* b) { return a < reinterpret_cast<uintptr_t>(b->records); });
    if (it == gBlocksByAddress.begin()) return nullptr;
    RecordBlock* block = *(it - 1);
    auto first = reinterpret_cast<uintptr_t>(block->records);
    auto end = first + static_cast<uintptr_t>(block->count) * sizeof(MasterPointer);
    // The remainder test refuses an address in the middle of a record.
    if (addr >= end || (addr - first) % sizeof(MasterPointer) != 0) return nullptr;
    return block;
}

// The validity check every handle operation runs first.
MasterPointer* Check(Handle h) {
    if (!h) {
        gMemErr = nilHandleErr;
        return nullptr;
    }
    // This must come before the flags are read, since a wild handle may point at unmapped memory.
    if (!BlockOf(h)) {
        gMemErr = memWZErr;
        return nullptr;
    }
    auto* mp = reinterpret_cast<MasterPointer*>(h);
    // Catches a disposed handle, but only until its record is handed out again; after that the old
    // handle passes as the new one.
    if (!(mp->flags & kMPAllocated)) {
        gMemErr = memWZErr;
        return nullptr;
    }
    return mp;
}

// Header and records share one allocation. It is cleared, so each record starts with no flags and
// fails Check() until NewHandle() takes it.
RecordBlock* AddRecordBlock() {
    int n = gFirstBlock ? kLaterBlockRecords : kFirstBlockRecords;
    Size bytes = static_cast<Size>(sizeof(RecordBlock) + n * sizeof(MasterPointer));
    auto* raw = NewPtrClear(bytes);
    if (!raw) return nullptr;
    auto* block = reinterpret_cast<RecordBlock*>(raw);
    block->count = static_cast<int16_t>(n);
    block->inUse = 1;
    block->records = reinterpret_cast<MasterPointer*>(raw + sizeof(RecordBlock));
    for (int i = 0; i < n; i++) {
        MasterPointer* r = &block->records[i];
        r->data = (i + 1 < n) ? reinterpret_cast<Ptr>(&block->records[i + 1]) : nullptr;
        r->prevFree = (i > 0) ? &block->records[i - 1] : nullptr;
    }
    block->freeHead = &block->records[0];
    if (gLastBlock)
        gLastBlock->next = block;
    else
        gFirstBlock = block;
    gLastBlock = block;
    // Keeps the index sorted by address, which the binary search in BlockOf() depends on.
    auto pos = std::upper_bound(gBlocksByAddress.begin(), gBlocksByAddress.end(), block,
                                [](RecordBlock* a, RecordBlock* b) { return a->records < b->records; });
    gBlocksByAddress.insert(pos, block);
    gBlocksInOrder.push_back(block);
    return block;
}

// No block before gScanFrom has a free record, so full blocks are not searched again on every
// call.
RecordBlock* BlockWithFreeRecord() {
    for (size_t i = gScanFrom; i < gBlocksInOrder.size(); i++) {
        if (gBlocksInOrder[i]->freeHead) {
            gScanFrom = i;
            return gBlocksInOrder[i];
        }
    }
    gScanFrom = gBlocksInOrder.size();
    RecordBlock* block = AddRecordBlock();
    if (block) gScanFrom = gBlocksInOrder.size() - 1;
    return block;
}

// Restores that rule after a record is freed. With gScanFrom at 3, a free in block 1 moves it back
// to 1, while one in block 4 changes nothing.
void NoteFreeRecordIn(RecordBlock* block) {
    for (size_t i = 0; i < gScanFrom && i < gBlocksInOrder.size(); i++) {
        if (gBlocksInOrder[i] == block) {
            gScanFrom = i;
            return;
        }
    }
}

// Resizes a data block (or allocates it when there is none); nullptr on failure, old block intact.
Ptr Resize(Ptr data, Size size) {
    if (!data) return static_cast<Ptr>(HeapAllocate(size));
    return static_cast<Ptr>(gHeap->reallocate(data, static_cast<size_t>(size)));
}

void Purge() { CompactMem(0); }

}  // namespace

Ptr NewPtr(Size size) {
    gMemErr = noErr;
    // A size of 0 gives nullptr with noErr, so nullptr alone does not mean failure; callers look
    // at the size or at MemError().
    if (size == 0) return nullptr;
    if (size < 0) {
        gMemErr = memFullErr;
        return nullptr;
    }
    void* p = HeapAllocate(size);
    if (!p) {
        Purge();
        p = HeapAllocate(size);
    }
    if (!p) {
        OrvoShowSystemError("NewPtr: plus de place memoire");
        gMemErr = memFullErr;
        return nullptr;
    }
    gMemErr = noErr;
    return static_cast<Ptr>(p);
}

Ptr NewPtrClear(Size size) {
    Ptr p = NewPtr(size);
    if (p) std::memset(p, 0, static_cast<size_t>(size));
    return p;
}

void DisposePtr(Ptr p) {
    if (p) gHeap->release(p);
    gMemErr = noErr;
}

Handle NewHandle(Size size) {
    if (size < 0) {
        gMemErr = memFullErr;
        return nullptr;
    }
    // The record is found first but stays on its free list until the data exists, so a failure at
    // either step leaves nothing to undo.
    RecordBlock* block = BlockWithFreeRecord();
    if (!block) return nullptr;
    Ptr data = NewPtr(size);
    if (!data && size != 0) return nullptr;

    MasterPointer* mp = block->freeHead;
    MasterPointer* next = reinterpret_cast<MasterPointer*>(mp->data);
    block->freeHead = next;
    if (next) next->prevFree = nullptr;
    mp->flags = kMPAllocated;
    mp->size = size;
    mp->data = data;
    mp->prevFree = nullptr;
    gHandleCount++;
    gMemErr = noErr;
    return reinterpret_cast<Handle>(mp);
}

Handle NewHandleClear(Size size) {
    Handle h = NewHandle(size);
    if (h && *h) std::memset(*h, 0, static_cast<size_t>(size));
    return h;
}

void DisposeHandle(Handle h) {
    MasterPointer* mp = Check(h);
    if (!mp) return;
    RecordBlock* block = BlockOf(mp);  // found by Check
    // The data goes before the record is relinked, because the data field is about to become the
    // free-list link.
    if (mp->data) gHeap->release(mp->data);
    gMemErr = noErr;
    mp->flags = 0;
    mp->size = 0;
    mp->prevFree = nullptr;
    mp->data = reinterpret_cast<Ptr>(block->freeHead);
    if (block->freeHead) block->freeHead->prevFree = mp;
    block->freeHead = mp;
    gHandleCount--;
    NoteFreeRecordIn(block);
}

// 0 can mean an empty handle or a bad one; MemError() tells them apart.
Size GetHandleSize(Handle h) {
    MasterPointer* mp = Check(h);
    if (!mp) return 0;
    gMemErr = noErr;
    return mp->size;
}

// The block may move, so pointers taken from the handle earlier must be read again. Bytes gained
// are not cleared, and on failure the old block and size remain.
void SetHandleSize(Handle h, Size size) {
    MasterPointer* mp = Check(h);
    if (!mp) return;
    // A locked handle is refused even when the size would not change.
    if (mp->flags & kMPLocked) {
        gMemErr = memLockedErr;
        return;
    }
    if (size < 0) {
        gMemErr = memFullErr;
        return;
    }
    gMemErr = noErr;
    if (size == mp->size) return;
    // Handled apart because realloc with size 0 has no portable result. The handle stays usable,
    // and the next resize allocates afresh.
    if (size == 0) {
        if (mp->data) gHeap->release(mp->data);
        mp->data = nullptr;
        mp->size = 0;
        return;
    }
    Ptr result = Resize(mp->data, size);
    if (!result) {
        Purge();
        result = Resize(mp->data, size);
    }
    if (!result) {
        gMemErr = memFullErr;
        return;
    }
    mp->data = result;
    mp->size = size;
    gMemErr = noErr;
}

// Locks do not nest: a second HLock reports memLockedErr, and a single HUnlock releases the
// handle.
void HLock(Handle h) {
    MasterPointer* mp = Check(h);
    if (!mp) return;
    if (mp->flags & kMPLocked) {
        gMemErr = memLockedErr;
        return;
    }
    mp->flags |= kMPLocked;
    gMemErr = noErr;
}

void HUnlock(Handle h) {
    MasterPointer* mp = Check(h);
    if (!mp) return;
    mp->flags &= static_cast<uint8_t>(~kMPLocked);
    gMemErr = noErr;
}

int8_t HGetState(Handle h) {
    MasterPointer* mp = Check(h);
    if (!mp) return 0;
    gMemErr = noErr;
    return static_cast<int8_t>((mp->flags & kMPLocked) ? 0x80 : 0);
}

// Takes what HGetState() returned, to restore a lock state. Unlike HLock(), it accepts a handle
// that is already locked.
void HSetState(Handle h, int8_t state) {
    MasterPointer* mp = Check(h);
    if (!mp) return;
    bool wantLocked = (static_cast<uint8_t>(state) & 0x80) != 0;
    if (wantLocked)
        mp->flags |= kMPLocked;
    else
        mp->flags &= static_cast<uint8_t>(~kMPLocked);
    gMemErr = noErr;
}

OSErr PtrAndHand(const void* p, Handle dest, Size count) {
    MasterPointer* mp = Check(dest);
    if (!mp) return gMemErr;
    // Compared by subtraction, since adding first could overflow.
    if (count < 0 || (count > 0 && !p) || count > INT32_MAX - mp->size) {
        gMemErr = memFullErr;
        return gMemErr;
    }
    gMemErr = noErr;
    if (count == 0) return gMemErr;
    // The source may lie inside the destination, which the resize can move.
    const char* src = static_cast<const char*>(p);
    bool inside = mp->data && src >= mp->data && src < mp->data + mp->size;
    // The offset outlives the move: with data at 1000 and p at 1004 it is 4, so if the block moves
    // to 2000 the source becomes 2004.
    ptrdiff_t offset = inside ? src - mp->data : 0;
    Size oldSize = mp->size;
    SetHandleSize(dest, oldSize + count);
    if (gMemErr != noErr) return gMemErr;
    if (inside) src = mp->data + offset;
    std::memmove(mp->data + oldSize, src, static_cast<size_t>(count));
    return gMemErr;
}

// Source and destination may be the same handle; its contents are then doubled, as PtrAndHand()
// follows a source inside the destination.
OSErr HandAndHand(Handle source, Handle dest) {
    MasterPointer* src = Check(source);
    if (!src) return gMemErr;
    if (!Check(dest)) return gMemErr;
    return PtrAndHand(src->data, dest, src->size);
}

OSErr MemError() { return gMemErr; }

// Runs the font purge hook before measuring, whereas PurgeSpace() and MaxBlock() only measure.
Size MaxMem(Size* grow) {
    if (gFontPurge) gFontPurge();
    Size total = 0, largest = 0;
    gHeap->figures(&total, &largest);
    if (grow) *grow = total;
    gMemErr = noErr;
    return largest;
}

// The size asked for is ignored, and the hook runs twice.
Size CompactMem(Size) {
    MaxMem(nullptr);
    return MaxMem(nullptr);
}

void PurgeSpace(Size* total, Size* contiguous) {
    Size t = 0, c = 0;
    gHeap->figures(&t, &c);
    if (total) *total = t;
    if (contiguous) *contiguous = c;
    gMemErr = noErr;
}

// Leaves gMemErr as it was, unlike PurgeSpace().
Size MaxBlock() {
    Size t = 0, c = 0;
    gHeap->figures(&t, &c);
    return c;
}

Size FreeMem() { return MaxBlock(); }

// Blocks are resized and released through whichever allocator is current, so switch only while no
// block from the former one is in use. nullptr brings back the system one.
void OrvoSetAllocator(const OrvoAllocator* allocator) { gHeap = allocator ? allocator : &kSystemAllocator; }

void OrvoSetFontPurgeHook(void (*purge)()) { gFontPurge = purge; }

int32_t OrvoCountHandles() { return gHandleCount; }

bool OrvoIsValidHandle(Handle h) {
    // Check() records an error for a bad handle; restoring the old value keeps this query from
    // hiding an earlier result.
    OSErr saved = gMemErr;
    bool valid = Check(h) != nullptr;
    gMemErr = saved;
    return valid;
}
