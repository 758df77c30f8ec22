/*
 * Checks the keyboard state that GetKeys reports against a separate reading of the same bits.
 * Usage codes are pushed into the headless host, OrvoPumpMessages has them handled, and the
 * resulting map becomes an ascending list of key codes to compare. Pushed keys stay down until
 * Release, so state builds up within a test: the table-driven tests call Fresh before each row,
 * while the caps lock and release tests rely on the carry-over.
 */
#include "tests/toolbox/events/EventsFixture.h"

namespace events_test {
namespace {

// The key-map rule, written out here so that the writer is checked against it.
bool Bit(const KeyMap keys, int code) { return (keys[code / 32] >> ((code % 32) ^ 24)) & 1; }

std::vector<int> CodesIn(const KeyMap keys) {
    std::vector<int> codes;
    for (int k = 0; k < 128; k++)
        if (Bit(keys, k)) codes.push_back(k);
    return codes;
}

// Presses without releasing, so a second call adds to what is already held, and an empty list just
// reads the map as it stands.
std::vector<int> KeysWith(std::initializer_list<uint16_t> usages) {
    for (uint16_t u : usages) host::headless::PushKey(u, true);
    OrvoPumpMessages();
    KeyMap keys;
    GetKeys(keys);
    return CodesIn(keys);
}

TEST_F(EventsTest, KeysAreReportedByPosition) {
    struct Case {
        const char* name;
        uint16_t usage;
        int code;
    };
    const Case cases[] = {
        {"A", 0x04, 0x00},          {"Q (A on a French board)", 0x14, 0x0C},
        {"M", 0x10, 0x2E},          {"Z", 0x1D, 0x06},
        {"W", 0x1A, 0x0D},          {"semicolon (M on a French board)", 0x33, 0x29},
        {"1", 0x1E, 0x12},          {"5", 0x22, 0x17},
        {"0", 0x27, 0x1D},          {"space", 0x2C, 0x31},
        {"return", 0x28, 0x24},     {"tab", 0x2B, 0x30},
        {"backspace", 0x2A, 0x33},  {"escape", 0x29, 0x35},
        {"left", 0x50, 0x7B},       {"up", 0x52, 0x7E},
        {"right", 0x4F, 0x7C},      {"down", 0x51, 0x7D},
        {"F1", 0x3A, 0x7A},         {"F5", 0x3E, 0x60},
        {"F12", 0x45, 0x6F},        {"F13", 0x68, 0x69},
        {"insert (help)", 0x49, 0x72}, {"delete", 0x4C, 0x75},
        {"home", 0x4A, 0x73},       {"page down", 0x4E, 0x79},
        {"keypad 0", 0x62, 0x52},   {"keypad 8", 0x60, 0x5B},
        {"keypad /", 0x54, 0x4D},   {"keypad *", 0x55, 0x42},
        {"keypad -", 0x56, 0x46},   {"keypad +", 0x57, 0x4E},
        {"keypad .", 0x63, 0x41},   {"keypad enter", 0x58, 0x4C},
        {"num lock (clear)", 0x53, 0x47},
    };
    for (const Case& c : cases) {
        Fresh();
        EXPECT_EQ(OrvoMacKeyCode(c.usage), c.code) << c.name;
        EXPECT_EQ(KeysWith({c.usage}), std::vector<int>{c.code}) << c.name;
    }
}

TEST_F(EventsTest, ModifierKeysInTheKeyMap) {
    struct Case {
        const char* name;
        std::initializer_list<uint16_t> usages;
        std::vector<int> codes;
    };
    // Expected codes are in ascending order, as CodesIn lists them: 0x31 is 49, so space comes
    // before command's 55. Right ctrl with left alt shows that the pair cancels out across the two
    // sides of the keyboard.
    const Case cases[] = {
        {"shift", {kKeyLeftShift}, {56}},
        {"right shift", {kKeyRightShift}, {56}},
        {"ctrl is command", {kKeyLeftCtrl}, {55}},
        {"alt is option", {kKeyLeftAlt}, {58}},
        {"ctrl+alt is neither", {kKeyRightCtrl, kKeyLeftAlt}, {}},
        {"altgr is neither", {host::kKeyAltGr}, {}},
        {"command with the abort key's place", {kKeyLeftCtrl, kKeyComma}, {55}},
        {"the system key", {0xE3}, {}},
        {"a code beyond the keyboard", {0x1FF, 0xFFFF}, {}},
        {"command and space", {kKeyLeftCtrl, 0x2C}, {0x31, 55}},
    };
    for (const Case& c : cases) {
        Fresh();
        EXPECT_EQ(KeysWith(c.usages), c.codes) << c.name;
    }
}

TEST_F(EventsTest, CapsLockIsReportedWhileOn) {
    EXPECT_EQ(KeysWith({kKeyCapsLock}), std::vector<int>{57});
    Release(kKeyCapsLock);
    EXPECT_EQ(KeysWith({}), std::vector<int>{57});
    // A release with no press before it changes nothing: the lock is still on here, so the first
    // press below turns it off and the second is the repeat.
    Release(kKeyCapsLock);
    EXPECT_EQ(KeysWith({kKeyCapsLock, kKeyCapsLock}), std::vector<int>{});  // a repeat does not toggle
    Release(kKeyCapsLock);
    EXPECT_EQ(KeysWith({kKeyCapsLock}), std::vector<int>{57});
}

TEST_F(EventsTest, ReleasedKeysLeaveTheMap) {
    EXPECT_EQ(KeysWith({kKeyA, kKeyD}), (std::vector<int>{0x00, 0x02}));
    Release(kKeyA);
    EXPECT_EQ(KeysWith({}), std::vector<int>{0x02});
}

// Every key the application tests can be seen, except the abort key's, which never is.
TEST_F(EventsTest, EveryKeyTheApplicationTestsHasAPlace) {
    const int staffKeys[] = {12, 13, 14, 15, 17, 16, 32, 34, 31, 35, 0, 1, 2, 3, 5, 4, 38, 40, 37, 41,
                             7, 8, 9, 11, 45, 46, 43, 47, 44};
    std::vector<int> wanted(std::begin(staffKeys), std::end(staffKeys));
    wanted.push_back(18);  // held to keep a baseline
    wanted.push_back(49);  // space
    // Searches backwards, from key code to usage, over usages 0 to 255. Code 43 is the exception
    // in the list: no usage may lead to it.
    for (int code : wanted) {
        bool found = false;
        for (uint16_t usage = 0; usage < 256 && !found; usage++) found = OrvoMacKeyCode(usage) == code;
        EXPECT_EQ(found, code != 43) << code;
    }
    EXPECT_EQ(OrvoMacKeyCode(host::kKeyAltGr), -1);
}

TEST_F(EventsTest, KeyMapBitHelpers) {
    KeyMap keys = {0, 0, 0, 0};
    for (int16_t code : {0, 7, 8, 31, 55, 127}) OrvoSetKeyMapBit(keys, code);
    // Codes outside 0 to 127 must set no bit; the list read back would show a stray one.
    OrvoSetKeyMapBit(keys, -1);
    OrvoSetKeyMapBit(keys, 128);
    EXPECT_EQ(CodesIn(keys), (std::vector<int>{0, 7, 8, 31, 55, 127}));
    // Byte 4 x (k / 32) + 3 - (k mod 32) / 8, bit k mod 8, of the map in memory.
    const uint8_t* bytes = reinterpret_cast<const uint8_t*>(keys);
    // Bytes run backwards within each word: codes 0 and 7 share byte 3, 8 starts byte 2 and 31
    // ends byte 0. For 55, in word 1, 55 mod 32 is 23 and 23 / 8 is 2, giving byte 4 + 3 - 2 = 5,
    // bit 7, or 0x80.
    EXPECT_EQ(bytes[3], 0x01 | 0x80);
    EXPECT_EQ(bytes[2], 0x01);
    EXPECT_EQ(bytes[0], 0x80);
    EXPECT_EQ(bytes[4 + 3 - 23 / 8], 0x80);
    EXPECT_TRUE(OrvoTestKeyMapBit(keys, 55));
    EXPECT_FALSE(OrvoTestKeyMapBit(keys, 54));
    EXPECT_FALSE(OrvoTestKeyMapBit(keys, 128));
}

}  // namespace
}  // namespace events_test
