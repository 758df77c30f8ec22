// A heap for tests that can be told to fail, counting what it was asked.
#pragma once

#include "toolbox/memory/Memory.h"

namespace testsupport {

struct FailingHeap {
    // Requests that fail from now on (-1: none); each failure counts down when > 0.
    static void FailNext(int count);
    static void FailAll();
    // The next `successes` requests succeed and every one after them fails (a sweep over the
    // failure points of an operation).
    static void FailAfter(int successes);
    // Requests made since the last Reset, failed or not.
    static int requests();
    static void Reset();
    static int failures();
    static const OrvoAllocator* Get();
};

// Installs FailingHeap for a scope and restores the process heap after.
class ScopedFailingHeap {
public:
    ScopedFailingHeap() {
        FailingHeap::Reset();
        OrvoSetAllocator(FailingHeap::Get());
    }
    ~ScopedFailingHeap() {
        FailingHeap::Reset();
        OrvoSetAllocator(nullptr);
    }
};

}  // namespace testsupport
