/*
 * Checks the general helpers that the rest of the program leans on: error reports, memory blocks
 * and handles, text conversion, key states and bounded formatting. Each test stands alone and
 * mostly runs a table of inputs against expected results. Alerts go to a recorder, whose texts
 * start with the alert number, so a test can check both what was reported and that nothing was.
 * The memory tests also run with a heap that refuses to allocate and check that the data and the
 * lock state survive.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "services.h"
#include "tests/support/AlertRecorder.h"
#include "tests/support/Allocators.h"
#include "tests/support/HandleLeakTest.h"
#include "toolbox/dialogs/Dialogs.h"
#include "toolbox/memory/Memory.h"
#include "toolbox/quickdraw/GrafPort.h"
#include "toolbox/time/Time.h"
#include "toolbox/windows/Windows.h"

using testsupport::FailingHeap;
using testsupport::ScopedAlertRecorder;
using testsupport::ScopedFailingHeap;

namespace {

// The base class checks for handles left behind, so a test has to dispose of each handle it makes.
class ServicesTest : public testsupport::HandleLeakTest {
protected:
    ScopedAlertRecorder alerts;
};

TEST_F(ServicesTest, InternalErrorNamesModuleAndNumber) {
    // The four parameter texts are filled first. Finding them empty afterwards shows that the
    // report clears them, so that old words cannot slip into its message.
    ParamText("old", "old", "old", "old");
    ReportInternalError("bripobj", 26);
    ASSERT_EQ(alerts.alerts().size(), 1u);
    const auto& a = alerts.alerts()[0];
    EXPECT_FALSE(a.messageBox);
    EXPECT_EQ(a.alertId, 0);
    EXPECT_EQ(a.helpTopic, 112);
    EXPECT_EQ(a.text, "Fichier '\\brivane\\bripobj' : erreur 26");
    EXPECT_EQ(a.param1, "");
    EXPECT_EQ(a.param2, "");
    EXPECT_EQ(a.param3, "");
    EXPECT_EQ(alerts.flushCount(), 1);
}

TEST_F(ServicesTest, SystemWindowsByKindOrReferenceValue) {
    const struct {
        int16_t kind;
        int32_t refCon;
        bool system;
    } cases[] = {{8, 0, false}, {2, 5, false}, {-1, 0, true}, {8, -1, true}, {-32768, INT32_MIN, true}};
    // A negative window kind or a negative reference value is enough by itself to make a system
    // window. The last case has the lowest value of both types.
    for (const auto& c : cases) {
        WindowRecord w{};
        w.windowKind = c.kind;
        w.refCon = c.refCon;
        EXPECT_EQ(IsSystemWindow(&w.port), c.system) << c.kind << " " << c.refCon;
    }
    EXPECT_FALSE(IsSystemWindow(nullptr));
}

// The screen device is made once and kept, so this runs outside the leak check.
TEST(ServicesScreen, WindowPixelDepthIsTheScreenDevices) {
    GDHandle device = GetMainDevice();
    ASSERT_NE(device, nullptr);
    WindowRecord w{};
    w.port.portRect = Rect{0, 0, 100, 100};
    // The shifted bounds place the window's corner 40 down and 20 across on the screen, so the
    // depth is looked up for a window that is not at the origin.
    w.port.portBits.bounds = Rect{-40, -20, 60, 80};
    EXPECT_EQ(GetWindowPixelDepth(&w.port), (**(**device).gdPMap).pixelSize);
    EXPECT_EQ(GetWindowPixelDepth(nullptr), 1);
}

TEST_F(ServicesTest, MemErrorTexts) {
    struct Case {
        OSErr code;
        const char* text;
    } cases[] = {
        {0, ""},
        {-108, "Plus de place memoire"},
        {-109, "Operation illegale sur un NULL"},
        {-111, "Operation illegale sur un block libre "},
        {-112, "Operation illegale sur un block Locke"},
        {-113, "Adress in zone check failed"},
        {-117, "Impossible de deplacer un block locke"},
        {-99, "Erreur memoire N\xA1 -99"},
        {-110, "Erreur memoire N\xA1 -110"},
    };
    // Codes without a text of their own get the general one with their number. This holds for -110
    // too, although its neighbours -109 and -111 are both named.
    for (const Case& c : cases) {
        char text[64];
        GetMemErrorText(c.code, text, sizeof text);
        EXPECT_STREQ(text, c.text) << c.code;
    }
}

TEST_F(ServicesTest, ReportMemErrorReadsTheLastMemoryCall) {
    Handle h = NewHandle(4);
    EXPECT_FALSE(ReportMemError());
    EXPECT_TRUE(alerts.alerts().empty());

    // Asking for the size of a null handle leaves an error behind, and the report reads that error
    // from the last memory call. A call in between that succeeds would wipe it out.
    GetHandleSize(nullptr);
    EXPECT_TRUE(ReportMemError());
    HLock(h);
    // The handle is already locked by the line before, and it is this second lock that leaves the
    // error.
    HLock(h);
    EXPECT_TRUE(ReportMemError());
    EXPECT_EQ(alerts.texts(), (std::vector<std::string>{"128: Operation illegale sur un NULL",
                                                        "128: Impossible de deplacer un block locke"}));
    EXPECT_EQ(alerts.alerts()[0].helpTopic, 46);
    DisposeHandle(h);
}

TEST_F(ServicesTest, TextsFromMissingListsAreEmpty) {
    char* a = GetStrText(59);
    char* b = GetStrListText(1002, 70);
    // The next call overwrites the text of the one before, so a caller that needs two texts at
    // once has to copy the first.
    EXPECT_EQ(a, b);  // one shared buffer
    EXPECT_STREQ(a, "");
    EXPECT_EQ(FindStrInList(1000, "Allegro moderato", 3), 0);
    EXPECT_EQ(FindStrInList(1000, nullptr, 0), 0);
}

TEST_F(ServicesTest, LibereRessourceReportsWhatIsMissing) {
    LibereRessource(FourCC("DITL"), 1003);
    EXPECT_EQ(alerts.texts(), (std::vector<std::string>{"128: Libere ressource : 'DITL' # 1003 non trouve"}));
}

TEST_F(ServicesTest, TextHelpers) {
    struct MacCase {
        const char* text;
        bool mac;
    } macCases[] = {
        {"", true},
        {"plain ascii", true},
        {"\x88 x", true},           // a grave before a blank
        {"\x88", true},             // ... or at the end
        {"t\x88te", false},         // e circumflex inside a word
        {"caf\x82", false},
        {"caf\x8E", true},
        {"line\nfeed", false},
        {"\x8E then \x82", true},   // the first decisive byte wins
        {"no\x89", false},          // e diaeresis at the end of a word
        {"no\x89l", true},
        {"t\x88te \x88 ", true},    // the last 0x88 sets the fallback
    };
    // 0x88 inside a word or before a blank only sets a fallback, and the search goes on, whereas
    // 0x8E or 0x82 settles the matter at once. In the last case the first 0x88 speaks against a
    // Macintosh text, the second one for it, and the second wins.
    for (const MacCase& c : macCases) EXPECT_EQ(IsMacText(c.text), c.mac) << c.text;

    struct CmpCase {
        const char* a;
        const char* b;
        int result;
    } cmpCases[] = {
        {"Data", "DATA", 0}, {"abc ", "abc", 1}, {"abc", "abc ", 1}, {nullptr, "x", -1},
        {"x", nullptr, -1},  {"", "", 0},        {"ab", "ac", 1},
    };
    // The result tells equal from different and gives no order: "ab" against "ac" is 1, not
    // negative. A null on either side gives -1, and a trailing blank counts as a difference.
    for (const CmpCase& c : cmpCases) EXPECT_EQ(stricmp(c.a, c.b), c.result) << (c.a ? c.a : "null");

    char buf[8];
    for (uint16_t n : {0, 7, 10, 4096, 65535}) {
        NumToText(buf, n);
        EXPECT_EQ(std::string(buf), std::to_string(n));
    }

    char upper[] = "caf\x82 f\x88te p\x8Are zZ{\x8E";
    // The text is changed in place and the same pointer is returned. Accented letters in the DOS
    // encoding lose their accent, while 0x8E and the brace that follows z in the character table
    // stay as they are.
    EXPECT_EQ(UpperCaseText(upper), upper);
    EXPECT_STREQ(upper, "CAFE FETE PERE ZZ{\x8E");

    struct DosCase {
        const char* in;
        const char* out;
    } dosCases[] = {
        {"\n\x82\x85\x87\x80\x81\xE1", "\n\x8E\x88\x8D\x82\x9F\xA7"},  // letters to the same letters
        {"\n\x14\x15", "\n\xA6\xA4"},                                 // pilcrow and section sign
        {"\n\x92\xE4\xEB\xED\xF4\xF5\xF9\xFA", "\n\x9E\xB7\xB6\xBF\xBA\xBA\xA5\xA5"},
        {"\n\xB0\xC4\xDB\xF2\xF3\xFF\xA8", "\n\xC0\xC0\xC0\xC0\xC0\xC0\xC0"},
        {"caf\x8E \x82", "caf\x8E \x82"},  // a Macintosh text is left alone
    };
    // The line feed at the head of most cases makes the text count as DOS text. Without it some of
    // these bytes would pass for Macintosh text and be left unconverted, as the last case shows.
    for (const DosCase& c : dosCases) {
        char text[32];
        std::strcpy(text, c.in);
        ConvertDosText(text);
        EXPECT_STREQ(text, c.out);
    }

    char small[4];
    EXPECT_TRUE(CopyBoundedText(small, sizeof small, "abc"));
    // Four characters and the closing zero do not fit into four bytes. The copy is cut to three,
    // stays terminated and returns false.
    EXPECT_FALSE(CopyBoundedText(small, sizeof small, "abcd"));
    EXPECT_STREQ(small, "abc");
}

TEST_F(ServicesTest, KeyMapBits) {
    KeyMap map = {0, 0, 0, 0};
    // Each word holds four bytes with the first key's byte at the top, and the bits count up
    // within a byte. Key 55 is bit 7 of byte 6, the third byte of word 1, which makes bit 15 of
    // the word. Key 0 gives bit 24 of word 0 in the same way.
    map[1] = 1u << 15;  // command (55)
    EXPECT_TRUE(TestKeyMapBit(map, 55));
    EXPECT_FALSE(TestKeyMapBit(map, 49));
    EXPECT_FALSE(TestKeyMapBit(map, 23));  // same bit, word 0
    EXPECT_FALSE(TestKeyMapBit(map, -1));
    EXPECT_FALSE(TestKeyMapBit(map, 128));
    map[0] = 1u << 24;
    EXPECT_TRUE(TestKeyMapBit(map, 0));
    map[3] = 1u << 7;
    EXPECT_TRUE(TestKeyMapBit(map, 127));

    KeyMap command = {0, 1u << 15, 0, 0};
    KeyMap commandAbort = {0, (1u << 15) | (1u << 19), 0, 0};
    KeyMap abortOnly = {0, 1u << 19, 0, 0};
    KeyMap none = {0, 0, 0, 0};
    // Command must be down in either case. With it, the abort key or the mouse button completes
    // the request; neither of them does so alone.
    EXPECT_TRUE(IsUserAbortState(commandAbort, false));
    EXPECT_TRUE(IsUserAbortState(command, true));
    EXPECT_FALSE(IsUserAbortState(command, false));
    EXPECT_FALSE(IsUserAbortState(none, true));  // the button alone is no abort
    EXPECT_FALSE(IsUserAbortState(abortOnly, true));
    EXPECT_FALSE(IsUserAbort());  // no key is down
}

TEST_F(ServicesTest, WaitTicksOrClickWaits) {
    int32_t start = TickCount();
    WaitTicksOrClick(2);
    // Only the lower bound is checked, since a busy machine may well wait longer.
    EXPECT_GE(TickCount() - start, 2);
    WaitTicksOrClick(0);
}

TEST_F(ServicesTest, HandleHelpers) {
    Handle h = NewClearedHandle(16);
    ASSERT_NE(h, nullptr);
    for (int i = 0; i < 16; i++) EXPECT_EQ((*h)[i], 0);
    std::memcpy(*h, "0123456789abcdef", 16);

    Handle copy = DuplicateHandle(h);
    ASSERT_NE(copy, nullptr);
    // The copy has a block of its own, so freeing or changing one handle leaves the other intact.
    EXPECT_NE(*copy, *h);
    EXPECT_EQ(std::memcmp(*copy, "0123456789abcdef", 16), 0);
    EXPECT_EQ(DuplicateHandle(nullptr), nullptr);

    Ptr p = DuplicatePtr(*h, 4);
    ASSERT_NE(p, nullptr);
    EXPECT_EQ(std::memcmp(p, "0123", 4), 0);
    DisposePtrAndClear(&p);
    EXPECT_EQ(p, nullptr);

    // Lock state survives the helpers in both directions.
    int8_t state = SaveAndLockHandle(h);
    // The lock is the top bit of the state. The cast is needed because the state is a signed byte,
    // which would compare as -128.
    EXPECT_EQ(static_cast<uint8_t>(HGetState(h)), 0x80);
    // The inner call saves a state that is already locked, so restoring it keeps the lock. Only
    // the outer state, saved while the handle was unlocked, releases it.
    int8_t inner = SaveAndLockHandle(h);
    RestoreHandleLock(h, inner);
    EXPECT_EQ(static_cast<uint8_t>(HGetState(h)), 0x80);  // still held by the outer bracket
    // A resize keeps the lock as it found it: the handle is locked before and after here, and
    // unlocked before and after the shrink to 8 below.
    ResizeHandle(h, 32);
    EXPECT_EQ(GetHandleSize(h), 32);
    EXPECT_EQ(static_cast<uint8_t>(HGetState(h)), 0x80);
    RestoreHandleLock(h, state);
    EXPECT_EQ(HGetState(h), 0);
    ResizeHandle(h, 8);
    EXPECT_EQ(GetHandleSize(h), 8);
    EXPECT_EQ(HGetState(h), 0);
    EXPECT_EQ(std::memcmp(*h, "01234567", 8), 0);
    EXPECT_TRUE(alerts.alerts().empty());

    DisposeHandleAndClear(&copy);
    EXPECT_EQ(copy, nullptr);
    DisposeHandleAndClear(&copy);  // a null variable is left alone
    DisposeHandleAndClear(&h);
    EXPECT_TRUE(alerts.alerts().empty());
}

TEST_F(ServicesTest, HandleHelpersUnderMemoryShortage) {
    Handle h = NewHandle(8);
    HLock(h);
    {
        // The block limits the shortage to the calls under test. The checks after it read a handle
        // that was made and locked before the shortage began.
        ScopedFailingHeap heap;
        FailingHeap::FailAll();
        EXPECT_EQ(NewClearedHandle(64), nullptr);
        ResizeHandle(h, 1 << 16);
        EXPECT_EQ(DuplicateHandle(h), nullptr);
        EXPECT_EQ(DuplicatePtr(*h, 8), nullptr);
        EXPECT_EQ(GetFreeMemory(), 1 << 20);
    }
    EXPECT_EQ(GetHandleSize(h), 8);
    EXPECT_EQ(static_cast<uint8_t>(HGetState(h)), 0x80);  // the failed resize kept the lock
    // Four calls fail but only three texts are recorded, so an alert does not follow each failure.
    // Callers have to test the returned pointer.
    EXPECT_EQ(alerts.texts(), (std::vector<std::string>{"128: Plus de place memoire", "128: Plus de place memoire",
                                                        "128: Plus de place memoire"}));
    DisposeHandle(h);
}

// Texts from resources are formatted without trusting their conversions.
TEST_F(ServicesTest, FormatNumberTextTakesOnlyWhatItIsGiven) {
    const int32_t numbers[] = {7, -12};
    struct Case {
        const char* format;
        int count;
        const char* expected;
    } cases[] = {
        {"Marque %d, mesure %d", 2, "Marque 7, mesure -12"},
        {"Portee %d", 1, "Portee 7"},
        {"%d %d %d", 2, "7 -12 %d"},  // a conversion beyond the numbers stands as written
        {"%s %x %n 100%%", 2, "%s %x %n 100%"},
        {"fin %", 2, "fin %"},
        {"", 2, ""},
    };
    // Only %d and %% are understood; other conversions are copied as they stand and use up no
    // number. So %s or %n in a resource text never reads or writes memory.
    for (const Case& c : cases) {
        char out[64];
        FormatNumberText(out, sizeof out, c.format, numbers, c.count);
        EXPECT_STREQ(out, c.expected) << c.format;
    }
    char small[6];
    // "ab7cd" with its closing zero fills the six bytes exactly. The null format at the end must
    // still write an empty text over what was there.
    FormatNumberText(small, sizeof small, "ab%dcd", numbers, 1);
    EXPECT_STREQ(small, "ab7cd");
    FormatNumberText(small, sizeof small, "%d%d", numbers, 2);
    EXPECT_STREQ(small, "7-12");
    FormatNumberText(small, sizeof small, nullptr, numbers, 2);
    EXPECT_STREQ(small, "");
}

TEST_F(ServicesTest, CountedListLengthNeverPassesTheBlock) {
    // The block holds 59 bytes: three whole entries of 18 and 5 bytes over, which do not count as
    // an entry. A count above 3 is cut to 3, and a negative one gives 0.
    Handle h = NewHandle(3 * 18 + 5);
    EXPECT_EQ(CountedListLength(h, 2, 18), 2);
    EXPECT_EQ(CountedListLength(h, 3, 18), 3);
    EXPECT_EQ(CountedListLength(h, 32767, 18), 3);
    EXPECT_EQ(CountedListLength(h, -4, 18), 0);
    EXPECT_EQ(CountedListLength(nullptr, 5, 18), 0);
    DisposeHandle(h);
}

}  // namespace
