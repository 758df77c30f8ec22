/*
 * Wraps malloc, realloc and free in an allocator whose requests can be refused on demand.
 * Allocation and reallocation first ask ShouldFail, which counts the request and consults the
 * shared counters; a refusal is a null result. Releases are neither counted nor refused.
 */
#include "tests/support/Allocators.h"

#include <cstdlib>

namespace testsupport {
namespace {

int gFailLeft = 0;  // >0: that many requests fail; -1: all fail; 0: none
int gFailures = 0;
int gSucceedLeft = -1;  // >=0: that many requests succeed, then all fail
int gRequests = 0;

// gSucceedLeft is looked at first, so FailAfter overrides FailNext until Reset. After FailAfter(2)
// two requests succeed, then the counter stays at 0 and the rest fail.
bool ShouldFail() {
    gRequests++;
    if (gSucceedLeft > 0) {
        gSucceedLeft--;
        return false;
    }
    if (gSucceedLeft == 0) {
        gFailures++;
        return true;
    }
    if (gFailLeft == 0) return false;
    gFailures++;
    if (gFailLeft > 0) gFailLeft--;
    return true;
}

void* Allocate(size_t n) { return ShouldFail() ? nullptr : std::malloc(n); }
// A refused request leaves the old block valid and unchanged.
void* Reallocate(void* p, size_t n) { return ShouldFail() ? nullptr : std::realloc(p, n); }
void Release(void* p) { std::free(p); }
void Figures(Size* total, Size* largest) {
    if (total) *total = 1 << 20;
    if (largest) *largest = 1 << 19;
}

const OrvoAllocator kHeap = {Allocate, Reallocate, Release, Figures};

}  // namespace

void FailingHeap::FailNext(int count) { gFailLeft = count; }
void FailingHeap::FailAll() { gFailLeft = -1; }
void FailingHeap::FailAfter(int successes) { gSucceedLeft = successes < 0 ? 0 : successes; }
int FailingHeap::requests() { return gRequests; }
void FailingHeap::Reset() {
    gFailLeft = 0;
    gFailures = 0;
    gSucceedLeft = -1;
    gRequests = 0;
}
int FailingHeap::failures() { return gFailures; }
const OrvoAllocator* FailingHeap::Get() { return &kHeap; }

}  // namespace testsupport
