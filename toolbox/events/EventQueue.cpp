#include <algorithm>
#include <limits>

#include "host/host.h"
#include "toolbox/events/EventsInternal.h"
#include "toolbox/time/Time.h"

WindowPtr CurDeactive = nullptr;
WindowPtr CurActivate = nullptr;

namespace {

constexpr int kQueueLength = 20;
constexpr int16_t kInUse = 4;
constexpr EventMask kInitialSystemMask = everyEvent & ~keyUpMask;

EvQEl gElements[kQueueLength];
EvQEl* gHead = nullptr;
EvQEl* gTail = nullptr;
EventMask gSystemMask = kInitialSystemMask;
OrvoEventHooks gHooks{};

// Reads and changes of the queue keep timer tasks out, as the Time Manager's own queue does.
using TaskBlock = OrvoTaskBlock;

void Unlink(EvQEl* element) {
    EvQEl* previous = nullptr;
    for (EvQEl* e = gHead; e; previous = e, e = e->qLink) {
        if (e != element) continue;
        if (previous)
            previous->qLink = e->qLink;
        else
            gHead = e->qLink;
        if (gTail == e) gTail = previous;
        break;
    }
    element->qLink = nullptr;
    element->qType = 0;
}

// The first free element; when all are in use the oldest event gives up its element, passing over
// high-level events while another remains: theirs is a request that owns handles.
EvQEl* FreeElement() {
    for (EvQEl& e : gElements)
        if (e.qType != kInUse) return &e;
    EvQEl* oldest = gHead;
    for (EvQEl* e = gHead; e; e = e->qLink)
        if (e->evt.what <= 15) {
            oldest = e;
            break;
        }
    Unlink(oldest);
    return oldest;
}

void Append(EvQEl* element) {
    element->qLink = nullptr;
    element->qType = kInUse;
    if (gTail)
        gTail->qLink = element;
    else
        gHead = element;
    gTail = element;
}

void Stamp(EventRecord* event, EventKind what, uintptr_t message) {
    event->what = what;
    event->message = message;
    event->when = static_cast<uint32_t>(TickCount());
    OrvoGetRawMouse(&event->where);
    event->modifiers = orvo_events::CurrentModifiers();
}

EvQEl* FirstQueued(EventMask mask) {
    for (EvQEl* e = gHead; e; e = e->qLink)
        if (OrvoEventKindMask(e->evt.what) & mask) return e;
    return nullptr;
}

EvQEl* FirstQueuedDeactivate() {
    for (EvQEl* e = gHead; e; e = e->qLink)
        if (e->evt.what == activateEvt && !(e->evt.modifiers & activeFlag)) return e;
    return nullptr;
}

// The choice GetNextEvent and EventAvail share; true unless it is a null event. take removes a
// queued event; pending activations are cleared by the caller.
bool ChooseEvent(EventMask mask, bool take, EventRecord* event) {
    if (mask & activMask) {
        if (WindowPtr window = CurDeactive ? CurDeactive : CurActivate) {
            Stamp(event, activateEvt, reinterpret_cast<uintptr_t>(window));
            if (window == CurDeactive)
                event->modifiers &= static_cast<EventModifiers>(~activeFlag);
            else
                event->modifiers |= activeFlag;
            return true;
        }
    }
    {
        TaskBlock block;
        EvQEl* found = nullptr;
        if (mask & activMask) {
            found = FirstQueuedDeactivate();
            if (!found) found = FirstQueued(activMask);
        }
        if (!found) found = FirstQueued(mask);
        if (found) {
            *event = found->evt;
            if (take) Unlink(found);
            return true;
        }
    }
    if ((mask & updateMask) && gHooks.updateWindow) {
        if (WindowPtr window = gHooks.updateWindow()) {
            Stamp(event, updateEvt, reinterpret_cast<uintptr_t>(window));
            return true;
        }
    }
    Stamp(event, nullEvent, 0);
    return false;
}

}  // namespace

namespace orvo_events {

const OrvoEventHooks& Hooks() { return gHooks; }

OSErr Post(EventKind what, uintptr_t message, EventModifiers extra, EvQElPtr* element) {
    if (element) *element = nullptr;
    if (!(OrvoEventKindMask(what) & gSystemMask)) return evtNotEnb;
    if (what == mouseDown) NoteMouseDown();
    EventRecord record;
    Stamp(&record, what, message);
    record.modifiers |= extra;
    TaskBlock block;
    EvQEl* e = FreeElement();
    Append(e);
    e->evt = record;
    if (element) *element = e;
    return noErr;
}

bool Queued(EventMask mask) {
    TaskBlock block;
    return FirstQueued(mask) != nullptr;
}

bool TakeQueued(EventMask mask) {
    TaskBlock block;
    EvQEl* e = FirstQueued(mask);
    if (!e) return false;
    Unlink(e);
    return true;
}

}  // namespace orvo_events

EventMask OrvoEventKindMask(EventKind what) {
    return what <= 15 ? static_cast<EventMask>(1u << what) : static_cast<EventMask>(highLevelEventMask);
}

OSErr PostEvent(EventKind what, uintptr_t message) { return orvo_events::Post(what, message, 0, nullptr); }

OSErr PPostEvent(EventKind what, uintptr_t message, EvQElPtr* element) {
    return orvo_events::Post(what, message, 0, element);
}

void SetEventMask(EventMask mask) { gSystemMask = mask; }

int16_t OrvoEventQueueRoom() {
    TaskBlock block;
    int16_t free = 0;
    for (const EvQEl& e : gElements)
        if (e.qType != kInUse) free++;
    return free;
}

void FlushEvents(EventMask eventMask, EventMask stopMask) {
    TaskBlock block;
    for (EvQEl* e = gHead; e;) {
        EvQEl* next = e->qLink;
        const EventMask kind = OrvoEventKindMask(e->evt.what);
        if (kind & stopMask) break;
        if (kind & eventMask) Unlink(e);
        e = next;
    }
}

Boolean EventAvail(EventMask mask, EventRecord* event) {
    EventRecord scratch;
    return ChooseEvent(mask, false, event ? event : &scratch);
}

namespace {

// Whether the last poll found nothing.
bool gIdlePoll = false;

// GetNextEvent with the wait for input that a null answer allows. With answerFirstAtOnce, an empty
// poll that follows work (or start-up) returns without that wait, so that the caller's idle work runs
// at once; a loop that keeps finding nothing still gives the host a moment for input.
bool NextEvent(EventMask mask, EventRecord* event, uint32_t idleWaitMillis, bool answerFirstAtOnce) {
    EventRecord scratch;
    if (!event) event = &scratch;
    OrvoPumpMessages(0);
    bool waited = false;
    for (;;) {
        if (!ChooseEvent(mask, true, event)) {
            const bool first = !gIdlePoll;
            gIdlePoll = true;
            if (waited || (answerFirstAtOnce && first)) return false;
            // Nothing to do: give the host a moment for input rather than spinning.
            waited = true;
            OrvoPumpMessages(idleWaitMillis);
            continue;
        }
        gIdlePoll = false;
        if (event->what == activateEvt) {
            if (event->modifiers & activeFlag)
                CurActivate = nullptr;
            else
                CurDeactive = nullptr;
        }
        if (!SystemEvent(event)) return true;
    }
}

}  // namespace

Boolean GetNextEvent(EventMask mask, EventRecord* event) {
    return NextEvent(mask, event, orvo_events::kIdleWaitMillis, false);
}

Boolean WaitNextEvent(EventMask mask, EventRecord* event, uint32_t sleep, void*) {
    // The host sleeps through the whole budget unless input comes, rather than waking every few
    // milliseconds to look; the budget ends when the tick count has moved on by sleep.
    const uint64_t start = host::MonotonicMillis();
    const uint64_t dueTicks = start * 6 / 100 + sleep;
    const uint64_t due = (dueTicks * 100 + 5) / 6;
    for (;;) {
        const uint64_t now = host::MonotonicMillis();
        const uint64_t left = std::clamp<uint64_t>(due > now ? due - now : 0, orvo_events::kIdleWaitMillis,
                                                   std::numeric_limits<uint32_t>::max());
        if (NextEvent(mask, event, static_cast<uint32_t>(left), true)) return true;
        if (host::MonotonicMillis() >= due) return false;
    }
}

void OrvoSetEventHooks(const OrvoEventHooks& hooks) { gHooks = hooks; }

const OrvoEventHooks& OrvoGetEventHooks() { return gHooks; }

void OrvoResetEvents() {
    {
        TaskBlock block;
        for (EvQEl& e : gElements) e = EvQEl{};
        gHead = gTail = nullptr;
    }
    gSystemMask = kInitialSystemMask;
    gIdlePoll = false;
    CurDeactive = CurActivate = nullptr;
    OrvoResetInput();
    orvo_events::ResetCursor();
}
