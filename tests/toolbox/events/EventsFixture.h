// A fresh Event Manager on the virtual clock, fed through the headless backend's scripted input.
#pragma once

#include <gtest/gtest.h>

#include <vector>

#include "host/headless/headless.h"
#include "toolbox/events/Events.h"

namespace events_test {

// Usages of the physical keys the tests press.
enum : uint16_t {
    kKeyA = 0x04,
    kKeyD = 0x07,
    kKeyF = 0x09,
    kKeyM = 0x10,
    kKeyQ = 0x14,
    kKeyX = 0x1B,
    kKey1 = 0x1E,
    kKeyComma = 0x36,
    kKeyCapsLock = 0x39,
    kKeyF4 = 0x3D,
    kKeyF5 = 0x3E,
    kKeyLeftCtrl = 0xE0,
    kKeyLeftShift = 0xE1,
    kKeyLeftAlt = 0xE2,
    kKeyRightCtrl = 0xE4,
    kKeyRightShift = 0xE5,
};

class EventsTest : public ::testing::Test {
protected:
    void SetUp() override {
        host::headless::UseVirtualClock(1000000);
        Fresh();
    }
    void TearDown() override {
        Fresh();
        host::headless::UseRealClock();
    }
    static void Fresh() {
        host::headless::ClearInput();
        OrvoSetEventHooks({});
        OrvoResetEvents();
    }

    // Every event GetNextEvent gives for the mask, until the first null event.
    static std::vector<EventRecord> Drain(EventMask mask = everyEvent) {
        std::vector<EventRecord> events;
        EventRecord e;
        while (events.size() < 100 && GetNextEvent(mask, &e)) events.push_back(e);
        return events;
    }
    static std::vector<EventKind> Kinds(const std::vector<EventRecord>& events) {
        std::vector<EventKind> kinds;
        for (const EventRecord& e : events) kinds.push_back(e.what);
        return kinds;
    }
    static void Press(uint16_t usage, uint32_t baseChar = 0) { host::headless::PushKey(usage, true, baseChar); }
    static void Release(uint16_t usage) { host::headless::PushKey(usage, false); }
};

}  // namespace events_test
