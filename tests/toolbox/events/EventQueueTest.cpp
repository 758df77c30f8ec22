/*
 * Posts events directly and checks which ones come out, in what order and with what stamps.
 * GetNextEvent is seen to give pending activations before queued input and updates after it, and
 * to pass over events that a hook consumes. The system mask decides what may enter the queue,
 * while the mask given to a call decides what may leave it. The hooks are lambdas without
 * captures, so they share state with the tests through namespace-scope or static variables that a
 * test sets before use.
 */
#include <array>

#include "tests/toolbox/events/EventsFixture.h"
#include "toolbox/time/Time.h"

namespace events_test {
namespace {

// Makes a recognisable window value that the tests compare or find in an event's message; nothing
// here dereferences it.
WindowPtr Window(uintptr_t n) { return reinterpret_cast<WindowPtr>(n); }

TEST_F(EventsTest, FullQueueDropsTheOldest) {
    // The queue holds 20 events, and the 21st post still returns noErr although it costs the
    // oldest event its place.
    for (uintptr_t i = 1; i <= 21; i++) ASSERT_EQ(PostEvent(keyDown, i), noErr);
    std::vector<EventRecord> events = Drain();
    ASSERT_EQ(events.size(), 20u);
    // Message 1 was dropped, so index 0 holds 2 and index 19 holds 21.
    for (size_t i = 0; i < events.size(); i++) EXPECT_EQ(events[i].message, i + 2);
    // The queue goes on working after it overflowed.
    PostEvent(mouseDown, 99);
    events = Drain();
    ASSERT_EQ(events.size(), 1u);
    EXPECT_EQ(events[0].message, 99u);
}

TEST_F(EventsTest, FreedElementIsTakenFirst) {
    EvQElPtr first = nullptr, second = nullptr, third = nullptr, again = nullptr;
    PPostEvent(keyDown, 1, &first);
    PPostEvent(mouseDown, 2, &second);
    PPostEvent(keyDown, 3, &third);
    ASSERT_TRUE(first && second && third);
    EXPECT_EQ(second->evt.message, 2u);
    // While an element is queued its qType is 4, and it goes to 0 once the event is taken. The
    // element stays readable afterwards, which lets the test look at it again below.
    EXPECT_EQ(second->qType, 4);
    EventRecord e;
    ASSERT_TRUE(GetNextEvent(mDownMask, &e));
    EXPECT_EQ(second->qType, 0);
    PPostEvent(keyDown, 4, &again);
    // The new event sits in the element freed from the middle, yet below it still comes out last:
    // 1, 3, 4.
    EXPECT_EQ(again, second);
    // First in, first out, whatever the elements.
    std::vector<EventRecord> events = Drain();
    ASSERT_EQ(events.size(), 3u);
    EXPECT_EQ(events[0].message, 1u);
    EXPECT_EQ(events[1].message, 3u);
    EXPECT_EQ(events[2].message, 4u);
}

TEST_F(EventsTest, KindMasks) {
    // Kinds 0 to 15 each have a bit of their own, for example kind 3 has 8; the larger kinds tried
    // next share the high-level bit.
    for (EventKind k = 0; k <= 15; k++) EXPECT_EQ(OrvoEventKindMask(k), 1u << k) << k;
    for (EventKind k : {16, 23, 255, 0xFFFF}) EXPECT_EQ(OrvoEventKindMask(k), highLevelEventMask) << k;

    // Queued ahead of the high-level event, so the masked call must pass over it and leave it for
    // the final Drain.
    PostEvent(mouseDown, 0);
    PostEvent(kHighLevelEvent, 7);
    EventRecord e;
    ASSERT_TRUE(GetNextEvent(highLevelEventMask, &e));
    EXPECT_EQ(e.what, kHighLevelEvent);
    EXPECT_EQ(e.message, 7u);
    EXPECT_FALSE(GetNextEvent(highLevelEventMask, &e));
    EXPECT_EQ(e.what, nullEvent);
    EXPECT_EQ(Kinds(Drain()), std::vector<EventKind>{mouseDown});
}

TEST_F(EventsTest, SystemMaskKeepsKindsOut) {
    // keyUp is off from the start.
    EXPECT_EQ(PostEvent(keyUp, 1), evtNotEnb);
    // This one mask shuts mouseDown out and, being otherwise everyEvent, lets keyUp in.
    SetEventMask(everyEvent & ~mDownMask);
    EXPECT_EQ(PostEvent(mouseDown, 2), evtNotEnb);
    EXPECT_EQ(PostEvent(keyUp, 3), noErr);
    // Starts as a non-null value to show that a refused post writes null through the pointer.
    EvQElPtr element = reinterpret_cast<EvQElPtr>(1);
    EXPECT_EQ(PPostEvent(mouseDown, 4, &element), evtNotEnb);
    EXPECT_EQ(element, nullptr);
    std::vector<EventRecord> events = Drain();
    ASSERT_EQ(events.size(), 1u);
    EXPECT_EQ(events[0].message, 3u);
}

TEST_F(EventsTest, FlushStopsAtTheStopKind) {
    PostEvent(mouseDown, 1);
    PostEvent(osEvt, 2);
    PostEvent(mouseUp, 3);
    PostEvent(keyDown, 4);
    PostEvent(mouseDown, 5);
    // Event 1 goes, 2 stays because its kind is not in the mask, 3 goes, and 4 ends the flush.
    // Event 5 survives although mouseDown is in the mask, since it lies behind the stop.
    FlushEvents(mDownMask | mUpMask, keyDownMask);
    std::vector<EventRecord> events = Drain();
    ASSERT_EQ(events.size(), 3u);
    EXPECT_EQ(events[0].message, 2u);
    EXPECT_EQ(events[1].message, 4u);
    EXPECT_EQ(events[2].message, 5u);
}

TEST_F(EventsTest, PendingDeactivateComesBeforeActivate) {
    // Posted before the activations are set, yet delivered after both.
    PostEvent(mouseDown, 0);
    CurDeactive = Window(0x1000);
    CurActivate = Window(0x2000);
    EventRecord e;
    // EventAvail shows it and leaves it pending.
    ASSERT_TRUE(EventAvail(everyEvent, &e));
    EXPECT_EQ(e.what, activateEvt);
    EXPECT_EQ(CurDeactive, Window(0x1000));

    ASSERT_TRUE(GetNextEvent(everyEvent, &e));
    EXPECT_EQ(e.what, activateEvt);
    // The message carries the window, and a clear activeFlag tells a deactivate from an activate.
    // Taking the event resets the pending variable, so it is given once.
    EXPECT_EQ(e.message, 0x1000u);
    EXPECT_EQ(e.modifiers & activeFlag, 0);
    EXPECT_EQ(CurDeactive, nullptr);
    ASSERT_TRUE(GetNextEvent(everyEvent, &e));
    EXPECT_EQ(e.message, 0x2000u);
    EXPECT_EQ(e.modifiers & activeFlag, activeFlag);
    EXPECT_EQ(CurActivate, nullptr);
    EXPECT_EQ(Kinds(Drain()), std::vector<EventKind>{mouseDown});

    // A mask without the activate bit leaves them pending.
    CurActivate = Window(0x3000);
    EXPECT_FALSE(GetNextEvent(everyEvent & ~activMask, &e));
    EXPECT_EQ(CurActivate, Window(0x3000));
}

TEST_F(EventsTest, QueuedDeactivateComesFirst) {
    EvQElPtr deactivate = nullptr;
    PostEvent(mouseDown, 1);
    PostEvent(activateEvt, 2);
    PPostEvent(activateEvt, 3, &deactivate);
    ASSERT_NE(deactivate, nullptr);
    // PostEvent stamps activeFlag on what it posts, so the bit is cleared in the queued element
    // itself to make this a deactivate. The events then come out as 3, 2, 1, the reverse of
    // posting.
    deactivate->evt.modifiers &= static_cast<EventModifiers>(~activeFlag);
    std::vector<EventRecord> events = Drain();
    ASSERT_EQ(events.size(), 3u);
    EXPECT_EQ(events[0].message, 3u);
    EXPECT_EQ(events[1].message, 2u);
    EXPECT_EQ(events[2].message, 1u);
}

int gUpdatesLeft = 0;

TEST_F(EventsTest, UpdatesOnlyWithTheUpdateBitAndAfterQueuedEvents) {
    OrvoEventHooks hooks{};
    // Each call that yields a window uses up one update; the null after that lets Drain come to an
    // end.
    hooks.updateWindow = [] { return gUpdatesLeft > 0 ? (gUpdatesLeft--, Window(0x4000)) : nullptr; };
    OrvoSetEventHooks(hooks);
    gUpdatesLeft = 1;
    EventRecord e;
    EXPECT_FALSE(GetNextEvent(everyEvent & ~updateMask, &e));
    // An unchanged count shows that the hook was not asked at all, so no update was lost.
    EXPECT_EQ(gUpdatesLeft, 1);

    PostEvent(keyDown, 'a');
    std::vector<EventRecord> events = Drain();
    ASSERT_EQ(events.size(), 2u);
    EXPECT_EQ(events[0].what, keyDown);
    EXPECT_EQ(events[1].what, updateEvt);
    EXPECT_EQ(events[1].message, 0x4000u);
}

std::vector<uintptr_t> gOffered;

TEST_F(EventsTest, SystemEventTakesModelessEvents) {
    OrvoEventHooks hooks{};
    // Returning true consumes the event. GetNextEvent then goes on to the next one within the same
    // call, so the first event seen below is the mouseDown and not a null event.
    hooks.modelessEvent = [](const EventRecord* e) -> Boolean {
        gOffered.push_back(e->message);
        return e->message == 'x';
    };
    OrvoSetEventHooks(hooks);
    gOffered.clear();
    PostEvent(keyDown, 'x');
    PostEvent(mouseDown, 1);
    PostEvent(keyDown, 'y');
    EventRecord e;
    ASSERT_TRUE(GetNextEvent(everyEvent, &e));
    EXPECT_EQ(e.what, mouseDown);
    ASSERT_TRUE(GetNextEvent(everyEvent, &e));
    EXPECT_EQ(e.message, uintptr_t{'y'});
    EXPECT_EQ(gOffered, (std::vector<uintptr_t>{'x', 'y'}));

    // Mouse events and command keys are not offered.
    gOffered.clear();
    // Both records carry 'x', which the hook would accept, so a false result with gOffered empty
    // means the hook was not called.
    EventRecord command{keyDown, 'x', 0, {0, 0}, static_cast<EventModifiers>(activeFlag | cmdKey)};
    EXPECT_FALSE(SystemEvent(&command));
    EventRecord click{mouseDown, 'x', 0, {0, 0}, activeFlag};
    EXPECT_FALSE(SystemEvent(&click));
    EXPECT_TRUE(gOffered.empty());
}

TEST_F(EventsTest, EventsAreStampedWithTimeMouseAndModifiers) {
    // The horizontal offset of 10 is added everywhere, the vertical 20 only from client row 20
    // down: row 19 stays 19, row 20 becomes 40.
    OrvoSetScrollOffsets(10, 20, 20);
    const std::vector<std::array<int16_t, 4>> cases = {
        // client h, v -> global h, v
        {5, 5, 15, 5},     // over the menu bar: no vertical scroll
        {5, 19, 15, 19},
        {5, 20, 15, 40},   // below it
        {-3, 100, 7, 120},
    };
    for (const auto& c : cases) {
        host::headless::PushMouseMove(c[0], c[1], 0);
        // The move has to be pumped before the post, because the event is stamped with the mouse
        // position known at that time.
        OrvoPumpMessages();
        PostEvent(keyDown, 0);
        EventRecord e;
        ASSERT_TRUE(GetNextEvent(everyEvent, &e));
        EXPECT_EQ(e.where.h, c[2]);
        EXPECT_EQ(e.where.v, c[3]);
        EXPECT_EQ(e.when, static_cast<uint32_t>(TickCount()));
        EXPECT_EQ(e.modifiers, activeFlag);
    }
    // A null event is stamped too.
    EventRecord e;
    EXPECT_FALSE(GetNextEvent(everyEvent, &e));
    EXPECT_EQ(e.what, nullEvent);
    EXPECT_EQ(e.message, 0u);
    // The last mouse position still holds: client h -3 plus the offset 10.
    EXPECT_EQ(e.where.h, 7);
    EXPECT_EQ(e.modifiers, activeFlag);
}

TEST_F(EventsTest, WaitNextEventWaitsForLateInputAndTimesOut) {
    EventRecord e;
    const int32_t start = TickCount();
    EXPECT_FALSE(WaitNextEvent(everyEvent, &e, 10, nullptr));
    EXPECT_GE(TickCount() - start, 10);
    EXPECT_LT(TickCount() - start, 12);

    // Input that arrives 200 ms from now wakes a wait of 30 ticks.
    host::headless::PushCharacter('k', host::MonotonicMillis() + 200);
    const int32_t before = TickCount();
    ASSERT_TRUE(WaitNextEvent(everyEvent, &e, 30, nullptr));
    EXPECT_EQ(e.what, keyDown);
    EXPECT_EQ(e.message, uintptr_t{'k'});
    // 200 ms is about 12 ticks of a sixtieth of a second, so the wait ended on arrival, well short
    // of its 30.
    EXPECT_EQ(TickCount() - before, 12);
}

// Without sleep, the first empty answer after start-up or after an event comes at once; one empty
// answer after another waits the idle moment, so that a polling loop does not spin.
TEST_F(EventsTest, WaitNextEventWithoutSleepWaitsOnlyWhenIdleAgain) {
    EventRecord e;
    uint64_t before = host::MonotonicMillis();
    EXPECT_FALSE(WaitNextEvent(everyEvent, &e, 0, nullptr));
    EXPECT_EQ(host::MonotonicMillis(), before);
    EXPECT_FALSE(WaitNextEvent(everyEvent, &e, 0, nullptr));
    EXPECT_EQ(host::MonotonicMillis() - before, 5u);
    // The key's events, then an empty answer at once; the next empty one waits again.
    host::headless::PushCharacter('q');
    before = host::MonotonicMillis();
    int taken = 0;
    while (WaitNextEvent(everyEvent, &e, 0, nullptr)) ++taken;
    EXPECT_GE(taken, 1);
    // The clock has not moved even though the loop ended on an empty answer: that one was the
    // first after an event.
    EXPECT_EQ(host::MonotonicMillis(), before);
    EXPECT_FALSE(WaitNextEvent(everyEvent, &e, 0, nullptr));
    EXPECT_EQ(host::MonotonicMillis() - before, 5u);
}

// Records hook calls in order: 1 for windowClick, 2 for desktopMenu.
std::vector<int> gHookCalls;

TEST_F(EventsTest, SystemClickAndDeskAccessories) {
    OrvoEventHooks hooks{};
    static bool windowTakes = false;
    hooks.windowClick = [](const EventRecord*, WindowPtr) -> Boolean {
        gHookCalls.push_back(1);
        return windowTakes;
    };
    hooks.desktopMenu = [](const EventRecord*) { gHookCalls.push_back(2); };
    OrvoSetEventHooks(hooks);
    EventRecord click{mouseDown, 0, 0, {0, 0}, activeFlag};

    struct Case {
        uint8_t button;
        WindowPtr window;
        bool windowTakes;
        std::vector<int> calls;
    };
    const Case cases[] = {
        {2, nullptr, false, {2}},         // the desktop, right button: the pop-up menu
        {1, nullptr, false, {}},          // left button: nothing
        {2, Window(0x10), true, {1}},     // a part of the window takes it
        {2, Window(0x10), false, {1, 2}}, // another part: the pop-up menu
        {1, Window(0x10), false, {1}},
    };
    for (const Case& c : cases) {
        // Releases the button left down by the previous case. The click record is the same in all
        // cases, so SystemClick can learn the button only from the input state pumped here.
        OrvoResetInput();
        host::headless::PushMouseButton(0, 0, c.button, true);
        OrvoPumpMessages();
        windowTakes = c.windowTakes;
        gHookCalls.clear();
        SystemClick(&click, c.window);
        EXPECT_EQ(gHookCalls, c.calls);
    }
    EXPECT_EQ(OpenDeskAcc("Calculette"), -1);
    EXPECT_EQ(OpenDeskAcc(nullptr), -1);
}

}  // namespace
}  // namespace events_test
