/*
 * Queues scripted input and plays it into an InputSink. The Push functions append entries;
 * PumpEvents takes those that have arrived from the front, and Deliver turns each into the
 * matching callback. When none has arrived, Wait lets time pass, by advancing the virtual clock or
 * by blocking until Push signals or the time is up. The queue and the cursor record have a mutex
 * each, and neither is held while a sink callback or a timer tick runs, so both may push more
 * input.
 */
#include "host/headless/input.h"

#include <algorithm>
#include <chrono>
#include <condition_variable>
#include <deque>
#include <mutex>

#include "host/headless/headless.h"
#include "host/headless/screen.h"

namespace host::headless {
namespace {

enum InputKind { kMove, kButton, kKey, kCharacter, kActivation, kResize, kClose, kScroll, kExpose };

// The kinds share these fields: a resize keeps width and height in h and v, a scroll keeps the bar
// in value, the action in baseChar and the position in h, and an activation uses down.
struct Input {
    InputKind kind;
    uint64_t at;
    int32_t h = 0;
    int32_t v = 0;
    uint32_t value = 0;  // buttons, button, usage, code point
    uint32_t baseChar = 0;
    bool down = false;
};

std::mutex gInputMutex;
std::condition_variable gInputArrived;
std::deque<Input> gInputs;

std::mutex gCursorMutex;
CursorShape gLastCursor{};
int gCursorChanges = 0;

void Push(const Input& input) {
    {
        std::lock_guard<std::mutex> lock(gInputMutex);
        gInputs.push_back(input);
    }
    gInputArrived.notify_all();
}

// The next input when it has arrived by now.
bool PopArrived(Input* input) {
    std::lock_guard<std::mutex> lock(gInputMutex);
    // Only the front is looked at: with inputs for 50 and then 10 queued, neither is handed out at
    // time 20.
    if (gInputs.empty() || gInputs.front().at > detail::Millis()) return false;
    *input = gInputs.front();
    gInputs.pop_front();
    return true;
}

void Deliver(const InputSink& sink, const Input& in) {
    // A sink may leave callbacks null; the input is then used up without effect.
    switch (in.kind) {
        case kMove:
            if (sink.mouseMoved) sink.mouseMoved(in.h, in.v, static_cast<uint8_t>(in.value));
            break;
        case kButton:
            if (sink.mouseButton) sink.mouseButton(in.h, in.v, static_cast<uint8_t>(in.value), in.down);
            break;
        case kKey:
            if (sink.key) sink.key(static_cast<uint16_t>(in.value), in.down, in.baseChar);
            break;
        case kCharacter:
            if (sink.character) sink.character(in.value);
            break;
        case kActivation:
            if (sink.activation) sink.activation(in.down);
            break;
        case kResize:
            // Done before the callback, and even without one, so that the sink already finds the
            // image at its new size.
            ResizeWindow(in.h, in.v);
            if (sink.resized) sink.resized(in.h, in.v);
            break;
        case kClose:
            if (sink.closeRequested) sink.closeRequested();
            break;
        case kScroll:
            if (sink.scrolled) sink.scrolled(static_cast<int>(in.value), static_cast<int>(in.baseChar), in.h);
            break;
        case kExpose:
            if (sink.exposed) sink.exposed();
            break;
    }
}

// Waits until the next input arrives or waitMillis have passed.
void Wait(uint32_t waitMillis) {
    const uint64_t now = detail::Millis();
    uint64_t until = now + waitMillis;
    std::unique_lock<std::mutex> lock(gInputMutex);
    // With now 100 and a wait of 50, a front input due at 120 shortens the wait to 20. The max
    // covers an input that is already due, at 90 say: without it, until - now would wrap round to
    // a huge unsigned number.
    if (!gInputs.empty() && gInputs.front().at < until) until = std::max(gInputs.front().at, now);
    if (detail::VirtualClock()) {
        // Ticks run inside AdvanceMillis, and one that pushes input would deadlock on this mutex.
        lock.unlock();
        AdvanceMillis(until - now);
        return;
    }
    // The condition is tested again at each wake-up, so a spurious one, or a push of input not yet
    // due, does not end the wait early.
    gInputArrived.wait_for(lock, std::chrono::milliseconds(until - now), [&] {
        return !gInputs.empty() && gInputs.front().at <= detail::Millis();
    });
}

}  // namespace

namespace detail {

void PumpEvents(const InputSink& sink, uint32_t waitMillis) {
    Input input;
    bool delivered = false;
    // Each input leaves the queue before it is delivered, so a callback that pumps again gets the
    // next one and not the same one twice.
    while (PopArrived(&input)) {
        Deliver(sink, input);
        delivered = true;
    }
    // Once something was delivered the caller gets control back without a wait.
    if (delivered || waitMillis == 0) return;
    Wait(waitMillis);
    while (PopArrived(&input)) Deliver(sink, input);
}

void SetCursor(const CursorShape& cursor) {
    std::lock_guard<std::mutex> lock(gCursorMutex);
    gLastCursor = cursor;
    // Counts every call, even when the shape is the same as before.
    ++gCursorChanges;
}

}  // namespace detail

void PushMouseMove(int32_t h, int32_t v, uint8_t buttons, uint64_t atMillis) {
    Push({kMove, atMillis, h, v, buttons});
}

void PushMouseButton(int32_t h, int32_t v, uint8_t button, bool down, uint64_t atMillis) {
    Push({kButton, atMillis, h, v, button, 0, down});
}

void PushKey(uint16_t usage, bool down, uint32_t baseChar, uint64_t atMillis) {
    Push({kKey, atMillis, 0, 0, usage, baseChar, down});
}

void PushCharacter(uint32_t codePoint, uint64_t atMillis) { Push({kCharacter, atMillis, 0, 0, codePoint}); }

void PushActivation(bool active, uint64_t atMillis) { Push({kActivation, atMillis, 0, 0, 0, 0, active}); }

void PushResize(int32_t width, int32_t height, uint64_t atMillis) { Push({kResize, atMillis, width, height}); }

void PushCloseRequest(uint64_t atMillis) { Push({kClose, atMillis}); }

void PushScroll(ScrollBarKind bar, ScrollBarAction action, int32_t position, uint64_t atMillis) {
    Push({kScroll, atMillis, position, 0, static_cast<uint32_t>(bar), static_cast<uint32_t>(action)});
}

void PushExpose(uint64_t atMillis) { Push({kExpose, atMillis}); }

// Includes inputs whose arrival time is still ahead.
size_t PendingInput() {
    std::lock_guard<std::mutex> lock(gInputMutex);
    return gInputs.size();
}

void ClearInput() {
    std::lock_guard<std::mutex> lock(gInputMutex);
    gInputs.clear();
}

CursorShape LastCursor() {
    std::lock_guard<std::mutex> lock(gCursorMutex);
    return gLastCursor;
}

int CursorChanges() {
    std::lock_guard<std::mutex> lock(gCursorMutex);
    return gCursorChanges;
}

}  // namespace host::headless
