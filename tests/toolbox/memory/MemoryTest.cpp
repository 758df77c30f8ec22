/*
 * Exercises handles and pointers through their whole life: creation, resizing, locking, appending,
 * disposal, reuse of records and behaviour when the heap runs out. Calls report through MemError,
 * which later calls overwrite, so it is read right after the call it concerns. A handle points to
 * a record whose first field is the data pointer; the record stays put while resizing may move the
 * data. Each test disposes what it allocated, and the exhaustion test swaps in a heap that fails
 * on demand.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "host/headless/headless.h"
#include "tests/support/Allocators.h"
#include "tests/support/HandleLeakTest.h"
#include "toolbox/memory/Memory.h"

using testsupport::FailingHeap;
using testsupport::ScopedFailingHeap;

namespace {

using MemoryTest = testsupport::HandleLeakTest;

TEST_F(MemoryTest, EmptyHandleIsValidAndGrows) {
    Handle h = NewHandle(0);
    ASSERT_NE(h, nullptr);
    EXPECT_EQ(MemError(), noErr);
    // An empty handle is a live record with a null data pointer, so testing *h says nothing about
    // whether the handle is valid. Shrinking back to 0 below returns it to this same state.
    EXPECT_EQ(*h, nullptr);
    EXPECT_EQ(GetHandleSize(h), 0);
    EXPECT_EQ(HGetState(h), 0);
    SetHandleSize(h, 10);
    EXPECT_EQ(MemError(), noErr);
    ASSERT_NE(*h, nullptr);
    EXPECT_EQ(GetHandleSize(h), 10);
    std::memcpy(*h, "abcdefghij", 10);
    SetHandleSize(h, 4);
    EXPECT_EQ(std::memcmp(*h, "abcd", 4), 0);
    SetHandleSize(h, 0);
    EXPECT_EQ(MemError(), noErr);
    EXPECT_EQ(*h, nullptr);
    EXPECT_TRUE(OrvoIsValidHandle(h));
    DisposeHandle(h);
}

TEST_F(MemoryTest, LockRules) {
    Handle h = NewHandle(8);
    HLock(h);
    EXPECT_EQ(MemError(), noErr);
    HLock(h);
    EXPECT_EQ(MemError(), memLockedErr);
    EXPECT_EQ(static_cast<uint8_t>(HGetState(h)), 0x80);
    SetHandleSize(h, 8);  // same size: still refused
    EXPECT_EQ(MemError(), memLockedErr);
    SetHandleSize(h, 16);
    EXPECT_EQ(MemError(), memLockedErr);
    EXPECT_EQ(GetHandleSize(h), 8);

    // The state is saved while locked, so restoring it after HUnlock locks the handle again.
    // Callers can use this pair to put back whatever state they found.
    int8_t state = HGetState(h);
    HUnlock(h);
    HSetState(h, state);
    EXPECT_EQ(static_cast<uint8_t>(HGetState(h)), 0x80);
    HSetState(h, 0x7F);  // other bits have no effect
    EXPECT_EQ(HGetState(h), 0);
    HSetState(h, static_cast<int8_t>(0xFF));
    EXPECT_EQ(static_cast<uint8_t>(HGetState(h)), 0x80);
    DisposeHandle(h);  // locked handles are disposed all the same
    EXPECT_EQ(MemError(), noErr);
}

TEST_F(MemoryTest, EveryOperationOnADisposedOrForeignHandleAnswersWithoutTouchingIt) {
    Handle h = NewHandle(4);
    DisposeHandle(h);
    char notARecord[64] = {};
    // The top bit is also the lock bit in HGetState, so code that trusted these bytes would report
    // 0x80 instead of 0.
    std::memset(notARecord, 0x80, sizeof notARecord);  // looks "allocated" if it were read
    Handle foreign = reinterpret_cast<Handle>(notARecord);

    // Both handles must be rejected from their address alone. The disposed one still points at a
    // record that could be handed out again, and the foreign one at memory that was never a
    // record.
    for (Handle bad : {h, foreign}) {
        SCOPED_TRACE(bad == h ? "disposed" : "foreign");
        EXPECT_EQ(GetHandleSize(bad), 0);
        EXPECT_EQ(MemError(), memWZErr);
        SetHandleSize(bad, 8);
        EXPECT_EQ(MemError(), memWZErr);
        HLock(bad);
        EXPECT_EQ(MemError(), memWZErr);
        HUnlock(bad);
        EXPECT_EQ(MemError(), memWZErr);
        EXPECT_EQ(HGetState(bad), 0);
        EXPECT_EQ(MemError(), memWZErr);
        DisposeHandle(bad);
        EXPECT_EQ(MemError(), memWZErr);
        EXPECT_FALSE(OrvoIsValidHandle(bad));
    }
    // Misaligned pointer into a live record is not a record either.
    Handle live = NewHandle(4);
    Handle inside = reinterpret_cast<Handle>(reinterpret_cast<char*>(live) + 1);
    DisposeHandle(inside);
    EXPECT_EQ(MemError(), memWZErr);
    EXPECT_TRUE(OrvoIsValidHandle(live));
    DisposeHandle(live);

    DisposeHandle(nullptr);
    EXPECT_EQ(MemError(), nilHandleErr);
    EXPECT_EQ(GetHandleSize(nullptr), 0);
    EXPECT_EQ(MemError(), nilHandleErr);
    HLock(nullptr);
    EXPECT_EQ(MemError(), nilHandleErr);
    // No byte of the foreign block may have been written by the calls above.
    EXPECT_EQ(std::memcmp(notARecord, std::vector<char>(64, static_cast<char>(0x80)).data(), 64), 0);
}

TEST_F(MemoryTest, NegativeSizesFail) {
    EXPECT_EQ(NewPtr(-1), nullptr);
    EXPECT_EQ(MemError(), memFullErr);
    EXPECT_EQ(NewHandle(-5), nullptr);
    EXPECT_EQ(MemError(), memFullErr);
    Handle h = NewHandle(3);
    SetHandleSize(h, -1);
    EXPECT_EQ(MemError(), memFullErr);
    EXPECT_EQ(GetHandleSize(h), 3);
    // PtrAndHand returns its error directly, so no MemError call is needed.
    EXPECT_EQ(PtrAndHand("x", h, -2), memFullErr);
    DisposeHandle(h);
    EXPECT_TRUE(host::headless::Messages().empty()) << "a bad request is not an exhausted heap";
}

TEST_F(MemoryTest, RecordsAreReusedMostRecentFirstAcrossBlocks) {
    // Enough handles to need a second and third record block.
    std::vector<Handle> hs;
    for (int i = 0; i < 600; i++) hs.push_back(NewHandle(1));
    Handle a = hs[10], b = hs[20], late = hs[590];
    DisposeHandle(a);
    DisposeHandle(b);
    // Freed last, yet reused last: late lies in a later block, and an earlier block with a free
    // record is preferred. Within the first block, b was freed after a and so comes back first.
    DisposeHandle(late);
    // The first block with a free record serves, most recently freed first.
    EXPECT_EQ(NewHandle(1), b);
    EXPECT_EQ(NewHandle(1), a);
    EXPECT_EQ(NewHandle(1), late);
    // The three reissued handles equal the old values still held in hs, so this loop disposes each
    // record exactly once.
    for (Handle h : hs) DisposeHandle(h);
}

TEST_F(MemoryTest, PtrAndHandAndHandAndHandWithOverlap) {
    Handle h = NewHandle(0);
    ASSERT_EQ(PtrAndHand("abc", h, 3), noErr);
    // The length to append must be taken before the resize: 3 bytes become 6, and only the
    // original 3 are copied.
    ASSERT_EQ(HandAndHand(h, h), noErr);  // the source is the destination
    ASSERT_EQ(GetHandleSize(h), 6);
    EXPECT_EQ(std::memcmp(*h, "abcabc", 6), 0);
    // A pointer into the destination survives the resize that may move it.
    for (int i = 0; i < 8; i++) ASSERT_EQ(PtrAndHand(*h + 1, h, GetHandleSize(h) - 1), noErr);
    // Each round appends everything but the first byte, so the size goes from n to 2n - 1: 6, 11,
    // 21 and on to 1281. The first 11 bytes show round one: "abcabc" followed by "bcabc".
    EXPECT_EQ(std::memcmp(*h, "abcabcbcabc", 11), 0);

    Handle other = NewHandle(2);
    std::memcpy(*other, "xy", 2);
    HLock(h);
    EXPECT_EQ(HandAndHand(other, h), memLockedErr);
    HUnlock(h);
    DisposeHandle(other);
    DisposeHandle(h);
}

TEST_F(MemoryTest, ExhaustionPurgesRetriesOnceAndReportsOnce) {
    // Static because the hook is a lambda without captures, which can reach only variables of
    // static storage; it is therefore set to zero at the start of the test.
    static int purges;
    purges = 0;
    OrvoSetFontPurgeHook([] { purges++; });
    Handle keep = NewHandle(4);  // the record block exists before the heap fails
    std::memcpy(*keep, "data", 4);
    {
        ScopedFailingHeap heap;
        // With every allocation failing, NewPtr tries, compacts, tries once more, then shows one
        // message and returns null. The counts below catch a missing retry as well as a loop of
        // them.
        FailingHeap::FailAll();
        EXPECT_EQ(NewPtr(100), nullptr);
        EXPECT_EQ(MemError(), memFullErr);
        EXPECT_EQ(FailingHeap::failures(), 2) << "one allocation, one retry";
        EXPECT_EQ(purges, 2) << "CompactMem purges twice";
        auto msgs = host::headless::Messages();
        ASSERT_EQ(msgs.size(), 1u);
        EXPECT_EQ(msgs[0].title, "Erreur systeme W-ORVO");
        EXPECT_EQ(msgs[0].text, "NewPtr: plus de place memoire");

        // A failed resize keeps the old data, and shows nothing.
        host::headless::ClearRecords();
        // Unlike NewPtr, a failed resize is reported through MemError alone; the records were
        // cleared just before so that the earlier message cannot hide a new one.
        SetHandleSize(keep, 1000);
        EXPECT_EQ(MemError(), memFullErr);
        EXPECT_EQ(GetHandleSize(keep), 4);
        EXPECT_EQ(std::memcmp(*keep, "data", 4), 0);
        EXPECT_TRUE(host::headless::Messages().empty());

        // A failed NewHandle leaves its record free: the next one gets the same record.
        int32_t before = OrvoCountHandles();
        EXPECT_EQ(NewHandle(50), nullptr);
        EXPECT_EQ(MemError(), memFullErr);
        EXPECT_EQ(OrvoCountHandles(), before);

        // The retry after the purge succeeds.
        FailingHeap::Reset();
        // Only the first attempt fails, so the retry must deliver the block and leave noErr, not
        // the first attempt's memFullErr.
        FailingHeap::FailNext(1);
        Ptr p = NewPtr(16);
        EXPECT_NE(p, nullptr);
        EXPECT_EQ(MemError(), noErr);
        DisposePtr(p);
    }
    // The hook is removed so that later tests do not go on counting purges here.
    OrvoSetFontPurgeHook(nullptr);
    DisposeHandle(keep);
}

TEST_F(MemoryTest, ClearedAllocationsAndHeapFigures) {
    Ptr p = NewPtrClear(64);
    ASSERT_NE(p, nullptr);
    for (int i = 0; i < 64; i++) EXPECT_EQ(p[i], 0);
    DisposePtr(p);
    // A null result is not a failure by itself: a request for 0 bytes gives null with noErr, and
    // only MemError tells it from a full heap.
    EXPECT_EQ(NewPtr(0), nullptr);
    EXPECT_EQ(MemError(), noErr);
    Handle h = NewHandleClear(32);
    for (int i = 0; i < 32; i++) EXPECT_EQ((*h)[i], 0);
    DisposeHandle(h);

    // Starting from 0 proves that the calls fill in their output arguments.
    Size total = 0, contiguous = 0, grow = 0;
    PurgeSpace(&total, &contiguous);
    EXPECT_GT(total, 0);
    EXPECT_GT(contiguous, 0);
    EXPECT_GT(MaxMem(&grow), 0);
    EXPECT_GT(grow, 0);
    EXPECT_EQ(MaxBlock(), FreeMem());
}

}  // namespace
