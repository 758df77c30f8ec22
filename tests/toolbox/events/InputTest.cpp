/*
 * Scripts keys, characters, mouse buttons and activation changes on the headless host and checks
 * the events and modifiers they turn into. Pushed input has no effect until something pumps it:
 * OrvoPumpMessages does so explicitly, while calls such as GetNextEvent and Button do it on their
 * own. Held keys, buttons and the time of the last click outlive a single event, so the table
 * tests call Fresh before each case. Time is virtual and moves on only through waits or
 * AdvanceMillis, which lets the timing tests compare exact milliseconds.
 */
#include <string>

#include "tests/toolbox/events/EventsFixture.h"
#include "toolbox/time/Time.h"

namespace events_test {
namespace {

using host::headless::PushCharacter;
using host::headless::PushMouseButton;
using host::headless::PushMouseMove;

// The modifiers of an event posted with these keys and buttons held.
TEST_F(EventsTest, ModifiersTable) {
    // The buttons field is a bit set, 1 for left and 2 for right.
    struct Case {
        const char* name;
        std::vector<uint16_t> keys;
        uint8_t buttons;
        EventModifiers expected;
    };
    // Two pairs cancel out: Ctrl with Alt gives neither modifier, and the left button held with
    // the right one takes the option bit away. Ctrl with the right button keeps both bits.
    const Case cases[] = {
        {"nothing", {}, 0, activeFlag},
        {"ctrl is command", {kKeyLeftCtrl}, 0, activeFlag | cmdKey},
        {"right ctrl", {kKeyRightCtrl}, 0, activeFlag | cmdKey},
        {"alt is option", {kKeyLeftAlt}, 0, activeFlag | optionKey},
        {"ctrl+alt is neither", {kKeyLeftCtrl, kKeyLeftAlt}, 0, activeFlag},
        {"altgr is neither", {host::kKeyAltGr}, 0, activeFlag},
        {"shift", {kKeyLeftShift}, 0, activeFlag | shiftKey},
        {"right shift with ctrl", {kKeyRightShift, kKeyLeftCtrl}, 0, activeFlag | shiftKey | cmdKey},
        {"left button", {}, 1, activeFlag | btnState},
        {"right button is option", {}, 2, activeFlag | btnState | optionKey},
        {"both buttons", {}, 3, activeFlag | btnState},
        {"ctrl with the right button", {kKeyLeftCtrl}, 2, activeFlag | btnState | cmdKey | optionKey},
    };
    for (const Case& c : cases) {
        Fresh();
        for (uint16_t key : c.keys) Press(key);
        if (c.buttons) PushMouseMove(0, 0, c.buttons);
        OrvoPumpMessages();
        // Removes what the keys and buttons themselves posted, so the event read below is the one
        // posted next, stamped with the state still held.
        FlushEvents(everyEvent, 0);
        PostEvent(kHighLevelEvent, 0);
        EventRecord e;
        ASSERT_TRUE(GetNextEvent(everyEvent, &e)) << c.name;
        EXPECT_EQ(e.modifiers, c.expected) << c.name;
    }
}

TEST_F(EventsTest, ButtonBitIsSetWhileDown) {
    PushMouseButton(10, 20, 1, true);
    PushMouseButton(11, 21, 1, false);
    std::vector<EventRecord> events = Drain();
    ASSERT_EQ(Kinds(events), (std::vector<EventKind>{mouseDown, mouseUp}));
    // Both inputs were scripted before the first was read, so btnState here shows that modifiers
    // belong to the moment of the input, not to the end of the script.
    EXPECT_EQ(events[0].modifiers, activeFlag | btnState);
    EXPECT_EQ(events[0].where.h, 10);
    EXPECT_EQ(events[0].where.v, 20);
    EXPECT_EQ(events[1].modifiers, activeFlag);
    EXPECT_EQ(events[1].where.h, 11);

    // A right click reads as an option-click, its mouseUp too.
    PushMouseButton(0, 0, 2, true);
    // Button pumps the pending press itself and returns the buttons as bits, here 2 for the right
    // one.
    EXPECT_EQ(Button(), 2);
    PushMouseButton(0, 0, 2, false);
    EXPECT_EQ(Button(), 0);
    events = Drain();
    ASSERT_EQ(Kinds(events), (std::vector<EventKind>{mouseDown, mouseUp}));
    EXPECT_EQ(events[0].modifiers, activeFlag | btnState | optionKey);
    // The button is up, so btnState is gone, but the option bit stays so that both halves of the
    // click read alike.
    EXPECT_EQ(events[1].modifiers, activeFlag | optionKey);
}

TEST_F(EventsTest, MouseMovesBringTheButtonsInLine) {
    PushMouseMove(5, 5, 1);      // left went down unseen
    // A button set in the move's mask but not known to be down yields a mouseDown, and a bit gone
    // missing yields a mouseUp. Going from 1 to 3 therefore posts only the right button's
    // mouseDown.
    PushMouseMove(6, 6, 1 | 2);  // then right
    PushMouseMove(7, 7, 2);      // left up
    PushMouseMove(8, 8, 0);
    PushMouseButton(9, 9, 1, false);  // already up: nothing
    std::vector<EventRecord> events = Drain();
    ASSERT_EQ(Kinds(events), (std::vector<EventKind>{mouseDown, mouseDown, mouseUp, mouseUp}));
    EXPECT_EQ(events[0].where.h, 5);
    EXPECT_EQ(events[2].where.h, 7);
    EXPECT_EQ(events[2].modifiers, activeFlag | btnState | optionKey);  // the right button is left alone
    EXPECT_EQ(events[3].modifiers, activeFlag | optionKey);
    Point where;
    GetMouse(&where);
    // The last release posted no event but still moved the mouse.
    EXPECT_EQ(where.h, 9);
}

// One input step of a key table row.
struct Step {
    enum Kind { kDown, kUp, kChar } kind;
    uint32_t value;  // usage or character
    // Handed to PushKey with key steps and ignored for characters.
    uint32_t baseChar = 0;
};

int gCloseRequests = 0;

TEST_F(EventsTest, KeyTranslationTable) {
    struct Case {
        const char* name;
        std::vector<Step> steps;
        std::vector<uintptr_t> messages;  // of the keyDowns posted
        EventModifiers modifiers = activeFlag;  // of the last one
    };
    constexpr uint16_t kDelete = 0x4C, kHome = 0x4A, kUp = 0x52, kInsert = 0x49, kKeypad5 = 0x5D;
    // With Ctrl the key press itself posts the message and the control character after it adds
    // nothing. A letter follows the layout, so 'a' on the Q key gives 'A', while a digit key whose
    // base character is '&' falls back to its physical place and gives '1'. Characters typed with
    // AltGr or Ctrl+Alt arrive without command or option bits. Alt with D posts 0x0200 and
    // swallows the 'd' that follows; Alt with X posts nothing.
    const Case cases[] = {
        {"a typed", {{Step::kDown, kKeyA, 'a'}, {Step::kChar, 'a'}}, {'a'}},
        {"ctrl+a", {{Step::kDown, kKeyLeftCtrl}, {Step::kDown, kKeyA, 'a'}, {Step::kChar, 0x01}}, {'A'},
         activeFlag | cmdKey},
        {"ctrl+a on a layout with a at q", {{Step::kDown, kKeyLeftCtrl}, {Step::kDown, kKeyQ, 'a'}}, {'A'},
         activeFlag | cmdKey},
        {"ctrl+1 where 1 needs shift", {{Step::kDown, kKeyLeftCtrl}, {Step::kDown, kKey1, '&'}}, {'1'},
         activeFlag | cmdKey},
        {"ctrl+keypad 5", {{Step::kDown, kKeyRightCtrl}, {Step::kDown, kKeypad5, '5'}}, {'5'}, activeFlag | cmdKey},
        {"ctrl+comma gives nothing", {{Step::kDown, kKeyLeftCtrl}, {Step::kDown, kKeyComma, ','}}, {}},
        {"f5", {{Step::kDown, kKeyF5}}, {0x6010}},
        {"delete, home, up, insert", {{Step::kDown, kDelete}, {Step::kDown, kHome}, {Step::kDown, kUp},
                                      {Step::kDown, kInsert}}, {0x7F, 0x01, 0x1E, 0x05}},
        {"ctrl+home", {{Step::kDown, kKeyLeftCtrl}, {Step::kDown, kHome}}, {0x01}, activeFlag | cmdKey},
        {"altgr character", {{Step::kDown, host::kKeyAltGr}, {Step::kDown, kKeyQ, 'a'}, {Step::kChar, '@'}},
         {'@'}},
        {"ctrl+alt character", {{Step::kDown, kKeyLeftCtrl}, {Step::kDown, kKeyLeftAlt},
                                {Step::kDown, kKeyA, 'a'}, {Step::kChar, '{'}}, {'{'}},
        {"alt+ctrl character", {{Step::kDown, kKeyLeftAlt}, {Step::kDown, kKeyLeftCtrl},
                                {Step::kDown, kKeyA, 'a'}, {Step::kChar, '~'}}, {'~'}},
        {"alt+d", {{Step::kDown, kKeyLeftAlt}, {Step::kDown, kKeyD, 'd'}, {Step::kChar, 'd'}}, {0x0200},
         activeFlag | optionKey},
        {"alt+shift+m", {{Step::kDown, kKeyLeftAlt}, {Step::kDown, kKeyLeftShift}, {Step::kDown, kKeyM, 'M'}},
         {0x2900}, activeFlag | optionKey | shiftKey},
        {"alt+x", {{Step::kDown, kKeyLeftAlt}, {Step::kDown, kKeyX, 'x'}, {Step::kChar, 'x'}}, {}},
        {"ctrl released", {{Step::kDown, kKeyLeftCtrl}, {Step::kUp, kKeyLeftCtrl}, {Step::kDown, kKeyA, 'a'},
                           {Step::kChar, 'a'}}, {'a'}},
        {"character outside ASCII with no table", {{Step::kChar, 0xE9}}, {}},
        {"alt+f4 asks to close", {{Step::kDown, kKeyLeftAlt}, {Step::kDown, kKeyF4}}, {}},
    };
    OrvoEventHooks hooks{};
    hooks.closeRequest = [] { gCloseRequests++; };
    for (const Case& c : cases) {
        Fresh();
        // Fresh clears the hooks, so they have to be set again after it.
        OrvoSetEventHooks(hooks);
        gCloseRequests = 0;
        for (const Step& s : c.steps) {
            if (s.kind == Step::kChar)
                PushCharacter(s.value);
            else
                host::headless::PushKey(static_cast<uint16_t>(s.value), s.kind == Step::kDown, s.baseChar);
        }
        std::vector<uintptr_t> messages;
        // Cases that post nothing compare this starting value with the default in Case.
        EventModifiers last = activeFlag;
        for (const EventRecord& e : Drain()) {
            EXPECT_EQ(e.what, keyDown) << c.name;
            messages.push_back(e.message);
            last = e.modifiers;
        }
        EXPECT_EQ(messages, c.messages) << c.name;
        EXPECT_EQ(last, c.modifiers) << c.name;
        EXPECT_EQ(gCloseRequests, std::string(c.name) == "alt+f4 asks to close" ? 1 : 0) << c.name;
    }
}

TEST_F(EventsTest, CtrlAndAltReleasesPostKeyUpWhenEnabled) {
    // keyUp is masked out by default, so without this line the releases would leave no trace.
    SetEventMask(everyEvent);
    Press(kKeyLeftCtrl);
    Release(kKeyLeftCtrl);
    Press(kKeyA, 'a');
    Release(kKeyA);
    Press(host::kKeyAltGr);
    Release(host::kKeyAltGr);
    std::vector<EventRecord> events = Drain();
    // Ctrl released gives 17, and AltGr released gives both 17 and 18. Key A adds nothing: its
    // press comes with no character and its release posts no keyUp.
    ASSERT_EQ(Kinds(events), (std::vector<EventKind>{keyUp, keyUp, keyUp}));
    EXPECT_EQ(events[0].message, 17u);
    EXPECT_EQ(events[1].message, 17u);
    EXPECT_EQ(events[2].message, 18u);
}

TEST_F(EventsTest, CharactersGoThroughTheCharacterTable) {
    OrvoEventHooks hooks{};
    hooks.macCharacter = [](uint32_t cp, uint8_t* mac) -> Boolean {
        // Returning false drops the character, which is why the plain 'a' below is lost as well.
        if (cp != 0xE9) return false;
        *mac = 0x8E;
        return true;
    };
    OrvoSetEventHooks(hooks);
    PushCharacter(0xE9);
    PushCharacter('a');  // the table decides for every character
    std::vector<EventRecord> events = Drain();
    ASSERT_EQ(events.size(), 1u);
    EXPECT_EQ(events[0].message, 0x8Eu);
}

TEST_F(EventsTest, MenuMnemonicClicksTheTitle) {
    OrvoEventHooks hooks{};
    hooks.menuMnemonic = [](uint8_t letter, Point* centre) -> Boolean {
        if (letter != 'f' && letter != 'F') return false;
        *centre = Point{10, 130};
        return true;
    };
    OrvoSetEventHooks(hooks);
    OrvoSetScrollOffsets(30, 40, 20);
    PushMouseMove(300, 200, 0);
    Press(kKeyLeftAlt);
    Press(kKeyF, 'f');
    PushCharacter('f');
    std::vector<EventRecord> events = Drain();
    ASSERT_EQ(Kinds(events), (std::vector<EventKind>{mouseDown, mouseUp}));
    EXPECT_EQ(events[0].where.h, 130);
    EXPECT_EQ(events[0].where.v, 10);
    Point where;
    OrvoGetRawMouse(&where);
    // The raw mouse is still where the move put it, 300 plus 30 and 200 plus 40, so the click made
    // for the menu title did not move it.
    EXPECT_EQ(where.h, 330);
    EXPECT_EQ(where.v, 240);
}

std::vector<int> gActivationCalls;

TEST_F(EventsTest, ActivationPostsSuspendAndResume) {
    OrvoEventHooks hooks{};
    hooks.suspending = [] { gActivationCalls.push_back(0); };
    hooks.resuming = [] { gActivationCalls.push_back(1); };
    OrvoSetEventHooks(hooks);
    gActivationCalls.clear();
    // Held while the program is deactivated, and no release is ever scripted.
    Press(kKeyLeftAlt);
    host::headless::PushActivation(false);
    host::headless::PushActivation(true);
    std::vector<EventRecord> events = Drain();
    ASSERT_EQ(Kinds(events), (std::vector<EventKind>{osEvt, osEvt}));
    EXPECT_EQ(events[0].message, uintptr_t{kOrvoSuspendMessage});
    EXPECT_EQ(events[1].message, uintptr_t{kOrvoResumeMessage});
    EXPECT_EQ(gActivationCalls, (std::vector<int>{0, 1}));
    // The Alt released elsewhere is not held on return.
    EXPECT_EQ(events[0].modifiers, activeFlag);
    KeyMap keys;
    GetKeys(keys);
    EXPECT_FALSE(OrvoTestKeyMapBit(keys, 58));
}

TEST_F(EventsTest, StillDownWithAQueuedMouseUp) {
    EXPECT_FALSE(StillDown());
    PushMouseButton(0, 0, 1, true);
    EXPECT_TRUE(StillDown());
    // Released and pressed again between two polls: the mouseUp waits in the queue.
    PushMouseButton(0, 0, 1, false);
    PushMouseButton(0, 0, 1, true);
    // The button is down again, but a mouseUp in the queue means the first press has ended, so a
    // tracking loop must stop.
    EXPECT_FALSE(StillDown());
    EXPECT_EQ(Button(), 1);
    EXPECT_FALSE(WaitMouseUp());
    // WaitMouseUp took the mouseUp out.
    EXPECT_TRUE(StillDown());
    EXPECT_TRUE(WaitMouseUp());
    // Neither StillDown nor WaitMouseUp took the mouseDowns out.
    EXPECT_EQ(Kinds(Drain()), (std::vector<EventKind>{mouseDown, mouseDown}));
}

TEST_F(EventsTest, DoubleClickTimes) {
    EXPECT_EQ(GetDblTime(), 30u);
    EXPECT_EQ(GetCaretTime(), 31u);
    // Milliseconds kept clear of tick boundaries: 170 is 10 ticks, 480 under 30, 520 over 31.
    struct Case {
        uint64_t gapMillis;    // between the two mouseDowns
        uint64_t afterMillis;  // from the second to the question
        bool expected;
    };
    // Each interval is measured against the limit by itself: 480 and 480 pass although together
    // they are far over 30 ticks, while 520 in either place fails.
    const Case cases[] = {{170, 0, true}, {480, 480, true}, {520, 0, false}, {170, 520, false}};
    for (const Case& c : cases) {
        Fresh();
        PostEvent(mouseDown, 0);
        EXPECT_FALSE(OrvoIsDoubleClick());  // a single click
        host::headless::AdvanceMillis(c.gapMillis);
        // Posting alone records the click time; the events are still in the queue when the
        // question is asked.
        PostEvent(mouseDown, 0);
        host::headless::AdvanceMillis(c.afterMillis);
        EXPECT_EQ(OrvoIsDoubleClick(), c.expected) << c.gapMillis << " " << c.afterMillis;
    }
    // A masked-out mouseDown does not count.
    Fresh();
    PostEvent(mouseDown, 0);
    // The second mouseDown is refused by the mask, so it must not pair with the first one.
    SetEventMask(everyEvent & ~mDownMask);
    PostEvent(mouseDown, 0);
    EXPECT_FALSE(OrvoIsDoubleClick());
}

TEST_F(EventsTest, WaitDoubleClickFollowsTheButton) {
    struct Input {
        uint64_t atMillis;  // from the start
        int32_t h;
        bool down;
    };
    struct Case {
        const char* name;
        bool downAtStart;
        std::vector<Input> inputs;
        bool expected;
    };
    // The second press must come within the double-click time, so one at 600 ms is too late, and
    // within 8 pixels of the start: 8 passes and 9 fails.
    const Case cases[] = {
        {"down, up, down", true, {{100, 0, false}, {200, 0, true}}, true},
        {"up, then down", false, {{150, 0, true}}, true},
        {"too slow", true, {{100, 0, false}, {600, 0, true}}, false},
        {"nothing", true, {}, false},
        {"moved 9 pixels", true, {{100, 9, false}, {200, 9, true}}, false},
        {"moved 8 pixels", true, {{100, 8, false}, {200, 8, true}}, true},
    };
    for (const Case& c : cases) {
        Fresh();
        if (c.downAtStart) PushMouseButton(0, 0, 1, true);
        // Takes in the first press before the wait begins, so the wait starts with the button
        // already down.
        OrvoPumpMessages();
        const uint64_t start = host::MonotonicMillis();
        for (const Input& in : c.inputs) PushMouseButton(in.h, 0, 1, in.down, start + in.atMillis);
        EXPECT_EQ(OrvoWaitDoubleClick(), c.expected) << c.name;
        // Even without a second click the wait ends after half a second; the limit leaves a small
        // margin for tick rounding.
        EXPECT_LE(host::MonotonicMillis() - start, 510u) << c.name;
    }
    // The clicks it followed are flushed.
    EXPECT_TRUE(Drain().empty());
}

TEST_F(EventsTest, IdleGetNextEventWaitsBriefly) {
    EventRecord e;
    uint64_t before = host::MonotonicMillis();
    // Unlike WaitNextEvent without sleep, GetNextEvent waits its 5 ms even on the first empty
    // answer.
    EXPECT_FALSE(GetNextEvent(everyEvent, &e));
    EXPECT_EQ(host::MonotonicMillis() - before, 5u);
    // Input arriving during the wait is taken at once.
    before = host::MonotonicMillis();
    PushCharacter('z', before + 3);
    ASSERT_TRUE(GetNextEvent(everyEvent, &e));
    EXPECT_EQ(e.message, uintptr_t{'z'});
    EXPECT_EQ(host::MonotonicMillis() - before, 3u);
    // EventAvail never waits.
    before = host::MonotonicMillis();
    EXPECT_FALSE(EventAvail(everyEvent, &e));
    EXPECT_EQ(host::MonotonicMillis(), before);
}

TEST_F(EventsTest, ScriptedInputArrivesOnTime) {
    const uint64_t now = host::MonotonicMillis();
    PushCharacter('a', now + 50);
    // Input is delivered in the order pushed, so this character, due at once, cannot overtake the
    // one due in 50 ms.
    PushCharacter('b');  // held back behind the first
    EXPECT_EQ(host::headless::PendingInput(), 2u);
    OrvoPumpMessages();
    EXPECT_EQ(host::headless::PendingInput(), 2u);
    // A wait ends at the arrival, not later.
    OrvoPumpMessages(100);
    EXPECT_EQ(host::MonotonicMillis(), now + 50);
    EXPECT_EQ(host::headless::PendingInput(), 0u);
    std::vector<EventRecord> events = Drain(keyDownMask);
    ASSERT_EQ(events.size(), 2u);
    EXPECT_EQ(events[0].message, uintptr_t{'a'});
    EXPECT_EQ(events[1].message, uintptr_t{'b'});
}

}  // namespace
}  // namespace events_test
