/*
 * Exercises the resource manager on small files that each test builds in a temporary folder and
 * opens. Open files form a chain: lookups start at the current file and go on to older ones,
 * opening a file makes it current, and closing the current one hands over to an older file. Other
 * tests follow handles from lookup through loading, detaching and release, and fonts through hooks
 * that log their calls. The last test swaps in an allocator that runs dry, to show that an open
 * that fails halfway leaves the chain unchanged.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>

#include "tests/support/Allocators.h"
#include "tests/toolbox/resources/ResFixture.h"
#include "toolbox/memory/Memory.h"

using namespace restest;

namespace {

constexpr ResType kTEST = FourCC("TEST");

// Builds string list data: a 2-byte count, high byte first, then each string after its length
// byte. {"un", "deux", "trois"} gives 00 03, then 3 + 5 + 6 bytes, 16 in all. A string must stay
// within 255 characters to fit its length byte.
std::string StrList(std::initializer_list<std::string> items) {
    std::string s;
    s += static_cast<char>(items.size() >> 8);
    s += static_cast<char>(items.size() & 0xFF);
    for (const auto& i : items) s += static_cast<char>(i.size()) + i;
    return s;
}

class ResourceManager : public ResFixture {
protected:
    // B is opened last, so it is both the newest and the current file. TEST 1 exists in both
    // files, which lets a test see where a search began.
    void OpenAB() {
        a = Open("a.rsr", {Res("TEST", 1, "from A"), Res("TEST", 2, "A only"), Res("STR#", 100, StrList({"un", "deux", "trois"}))});
        b = Open("b.rsr", {Res("TEST", 1, "from B"), Res("ONLY", 5, "B only")});
        ASSERT_GT(a, 0);
        ASSERT_GT(b, a);
    }
    int16_t a = 0, b = 0;
};

TEST_F(ResourceManager, SearchRunsFromTheCurrentFileToOlderOnes) {
    OpenAB();
    EXPECT_EQ(CurResFile(), b);
    EXPECT_EQ(Data(GetResource(kTEST, 1)), "from B");
    EXPECT_EQ(Data(GetResource(kTEST, 2)), "A only");  // older files are searched
    EXPECT_EQ(Get1Resource(kTEST, 2), nullptr);        // but not by Get1Resource
    // Counts over all open files, 2 in A and 1 in B. TEST 1 is counted twice, although a lookup
    // can reach only one of the two at a time.
    EXPECT_EQ(CountResources(kTEST), 3);
    EXPECT_EQ(Count1Resources(kTEST), 1);

    UseResFile(a);
    EXPECT_EQ(ResError(), noErr);
    EXPECT_EQ(Data(GetResource(kTEST, 1)), "from A");
    EXPECT_EQ(GetResource(FourCC("ONLY"), 5), nullptr);  // a newer file is never searched
    // Still 3 with A current: unlike a lookup, the count does not start at the current file.
    EXPECT_EQ(CountResources(kTEST), 3);
    EXPECT_EQ(Count1Resources(kTEST), 2);
}

TEST_F(ResourceManager, CurrentFileRules) {
    OpenAB();
    // Opening an open file again, in any letter case, gives its number and keeps the current file.
    UseResFile(a);
    EXPECT_EQ(OpenResFile("B.RSR"), b);
    EXPECT_EQ(CurResFile(), a);

    // A number that is not open sets the error and leaves the current file alone, so callers must
    // check ResError after switching.
    UseResFile(999);
    EXPECT_EQ(ResError(), resFNotFound);
    EXPECT_EQ(CurResFile(), a);

    CloseResFile(999);  // no such file: nothing happens
    EXPECT_EQ(CurResFile(), a);

    UseResFile(b);
    CloseResFile(b);
    EXPECT_EQ(CurResFile(), a);
    EXPECT_EQ(OrvoNewestResFile(), a);
    int16_t c = Open("c.rsr", {Res("TEST", 9, "c")});
    // The new number is one past the newest file left, not past the closed one. A number kept
    // after its file is closed can therefore come to name another file.
    EXPECT_EQ(c, a + 1);
    EXPECT_EQ(CurResFile(), c);
    CloseResFile(a);  // not the current one: the current file stays
    EXPECT_EQ(CurResFile(), c);
    CloseResFile(c);
    // -1 stands for no current file once the last one is closed.
    EXPECT_EQ(CurResFile(), -1);
}

TEST_F(ResourceManager, NamedLookupsAndIndexes) {
    int16_t f = Open("n.rsr", {Res("TEST", 1, "one", "First"), Res("TEST", 2, "two"), Res("TEST", 3, "three", "Third"),
                               Res("DRVR", 12, "d", ".Foo"), Res("DRVR", 13, "e", "")});
    ASSERT_GT(f, 0);
    EXPECT_EQ(Data(GetNamedResource(kTEST, "Third")), "three");
    EXPECT_EQ(GetNamedResource(kTEST, "third"), nullptr);  // names compare exactly
    EXPECT_EQ(GetNamedResource(kTEST, ""), nullptr);       // an unnamed resource never matches
    // The file stores ".Foo": for this type the leading dot is left out of the comparison.
    EXPECT_EQ(Data(GetNamedResource(FourCC("DRVR"), "Foo")), "d");

    // The chain runs in the reverse of the map's order.
    EXPECT_EQ(Data(Get1IndResource(kTEST, 1)), "three");
    EXPECT_EQ(Data(Get1IndResource(kTEST, 3)), "one");
    // Indexes run from 1 to the count, here 3; 0 and 4 both give null.
    EXPECT_EQ(Get1IndResource(kTEST, 0), nullptr);
    EXPECT_EQ(Get1IndResource(kTEST, 4), nullptr);

    int16_t id = 0;
    char name[256] = "x";
    OrvoGetIndResInfo(kTEST, 1, &id, name);
    EXPECT_EQ(id, 3);
    EXPECT_STREQ(name, "Third");
    // An index out of range clears both outputs, so nothing from the call before is left in them.
    OrvoGetIndResInfo(kTEST, 4, &id, name);
    EXPECT_EQ(id, 0);
    EXPECT_STREQ(name, "");

    ResType type = 0;
    GetResInfo(GetResource(kTEST, 2), &id, &type, name);
    EXPECT_EQ(id, 2);
    EXPECT_EQ(type, kTEST);
    EXPECT_STREQ(name, "");
    // The stored name is empty, so skipping the dot must not step past its end.
    GetResInfo(GetResource(FourCC("DRVR"), 13), &id, &type, name);
    EXPECT_EQ(id, 13);
    EXPECT_STREQ(name, "");  // a desk accessory name without even its dot

    Handle plain = NewHandle(4);
    // 77 is a marker: for a handle that is not a resource the outputs stay untouched, unlike the
    // indexed call above, which clears them.
    id = 77;
    GetResInfo(plain, &id, &type, name);
    EXPECT_EQ(id, 77);
    DisposeHandle(plain);
}

TEST_F(ResourceManager, GetIndStringBounds) {
    OpenAB();
    char buf[256];
    struct Case {
        int16_t id, index;
        const char* want;
    } cases[] = {{100, 1, "un"}, {100, 2, "deux"}, {100, 3, "trois"}, {100, 0, ""},
                 {100, -1, ""},  {100, 4, ""},     {101, 1, ""}};
    for (const Case& c : cases) {
        // Filled beforehand so that an empty result proves the call wrote the terminator itself.
        std::strcpy(buf, "junk");
        GetIndString(buf, c.id, c.index);
        EXPECT_STREQ(buf, c.want) << c.id << "/" << c.index;
    }
    // A list whose count claims more strings than it holds.
    Open("short.rsr", {Res("STR#", 7, std::string("\x00\x05\x02" "ab", 5))});
    // The data is 00 05 02 "ab". String 1 ends exactly at the last byte; string 3 is within the
    // claimed count of 5 but beyond the data, so it must read as empty.
    GetIndString(buf, 7, 1);
    EXPECT_STREQ(buf, "ab");
    GetIndString(buf, 7, 3);
    EXPECT_STREQ(buf, "");
}

TEST_F(ResourceManager, EmptyHandlesAreFilledInPlace) {
    Open("z.rsr", {Res("TEST", 1, "payload"), Res("TEST", 2, "")});
    // A zero-length resource stays the same valid handle across lookups.
    Handle zero = GetResource(kTEST, 2);
    ASSERT_NE(zero, nullptr);
    // A size of 0 is this resource's real size and must not be taken for "not loaded yet", or each
    // lookup could give out a new handle.
    EXPECT_EQ(GetResource(kTEST, 2), zero);
    EXPECT_TRUE(OrvoIsValidHandle(zero));
    EXPECT_EQ(GetHandleSize(zero), 0);

    // With loading off, a lookup gives a handle of size 0 and reads no data. The switch stays off
    // until it is turned back on.
    SetResLoad(false);
    Handle empty = GetResource(kTEST, 1);
    ASSERT_NE(empty, nullptr);
    EXPECT_EQ(GetHandleSize(empty), 0);
    SetResLoad(true);
    Handle loaded = GetResource(kTEST, 1);
    EXPECT_EQ(Data(loaded), "payload");
    // The caller that got the empty handle holds the data now.
    EXPECT_TRUE(OrvoIsValidHandle(empty));
    EXPECT_EQ(Data(empty), "payload");
}

TEST_F(ResourceManager, DetachAndRelease) {
    Open("d.rsr", {Res("TEST", 1, "data")});
    Handle h = GetResource(kTEST, 1);
    // Detaching makes the manager forget the handle: the next lookup loads a new copy, a second
    // detach fails, and the caller has to dispose of the old one.
    DetachResource(h);
    EXPECT_EQ(ResError(), noErr);
    Handle again = GetResource(kTEST, 1);
    EXPECT_NE(again, h);  // the detached handle is the caller's own now
    EXPECT_EQ(Data(h), "data");
    DetachResource(h);
    EXPECT_EQ(ResError(), resNotFound);
    DisposeHandle(h);

    Handle plain = NewHandle(8);
    int32_t handles = OrvoCountHandles();
    ReleaseResource(plain);  // not a resource: nothing disposed
    EXPECT_EQ(ResError(), resNotFound);
    EXPECT_EQ(OrvoCountHandles(), handles);
    DisposeHandle(plain);

    // Counted again because the plain handle is gone; the release below must then account for
    // exactly one handle.
    handles = OrvoCountHandles();
    ReleaseResource(again);
    EXPECT_EQ(OrvoCountHandles(), handles - 1);
    // Releasing frees the memory only; the resource is still in the file and loads again.
    EXPECT_EQ(Data(GetResource(kTEST, 1)), "data");
}

TEST_F(ResourceManager, ReleasingATypeSparesLockedHandles) {
    Open("f.rsr", {Res("FONT", 12, "a"), Res("FONT", 13, "b"), Res("TEST", 1, "c")});
    Handle locked = GetResource(FourCC("FONT"), 12);
    Handle loose = GetResource(FourCC("FONT"), 13);
    Handle other = GetResource(kTEST, 1);
    HLock(locked);
    int32_t handles = OrvoCountHandles();
    OrvoReleaseResourcesOfType(FourCC("FONT"));
    // One handle fewer is the unlocked font. The locked font and the resource of another type must
    // both survive.
    EXPECT_EQ(OrvoCountHandles(), handles - 1);
    EXPECT_TRUE(OrvoIsValidHandle(locked));
    // The spared handle is still the manager's own, so a lookup returns it rather than loading a
    // second copy.
    EXPECT_EQ(GetResource(FourCC("FONT"), 12), locked);
    EXPECT_EQ(GetResource(kTEST, 1), other);
    (void)loose;
    HUnlock(locked);
}

// Function statics give hooks that capture nothing a place to write. They last for the whole run,
// so the test clears them before use.
struct HookLog {
    static std::vector<std::string>& items() {
        static std::vector<std::string> v;
        return v;
    }
    static int& invalidations() {
        static int n = 0;
        return n;
    }
};

TEST_F(ResourceManager, FontsMenusAndTheFontCacheHook) {
    OrvoResourceHooks hooks{};
    // The new set of hooks replaces the fixture's as a whole, so the recorder of fatal errors has
    // to be given again.
    hooks.fatalPathError = [](const char* m) { FatalMessages().push_back(m); };
    hooks.invalidateFontCache = [] { HookLog::invalidations()++; };
    hooks.insertMenuItem = [](MenuHandle, const char* name, int16_t after) {
        HookLog::items().push_back(std::string(name) + "@" + std::to_string(after));
    };
    hooks.addHostFonts = [](MenuHandle, int16_t) { HookLog::items().push_back("host"); };
    hooks.hostFontNumber = [](const char* name, int16_t* n) {
        *n = 700;
        // The number is written even when the answer is false. "Nothing" then giving 0 below
        // proves that the output is ignored unless the hook says yes.
        return std::strcmp(name, "Arial") == 0;
    };
    OrvoSetResourceHooks(hooks);
    HookLog::items().clear();
    HookLog::invalidations() = 0;

    // A font's id is its family times 128 plus its size, and the resource of size 0 carries the
    // family's name. 384 is family 3 at size 0, and 393 is family 3 at size 9.
    int16_t f = Open("fonts.rsr", {Res("FONT", 0, "", "Chicago"), Res("FONT", 12, "strike"),
                                   Res("FONT", 384, "", "Geneva"), Res("FONT", 393, "strike")});
    EXPECT_EQ(HookLog::invalidations(), 1);
    int16_t n = -1;
    GetFNum("geneva", &n);  // names of fonts ignore case
    EXPECT_EQ(n, 3);
    GetFNum("Arial", &n);
    EXPECT_EQ(n, 700);
    GetFNum("Nothing", &n);
    EXPECT_EQ(n, 0);

    char name[256];
    GetFontName(1, name);  // family 1 reads as 3
    EXPECT_STREQ(name, "Geneva");
    GetFontName(0, name);
    EXPECT_STREQ(name, "Chicago");
    GetFontName(9, name);
    EXPECT_STREQ(name, "");

    InsertResMenu(nullptr, FourCC("FONT"), 2);
    // The order is the reverse of the map's, as with indexed lookups. The unnamed strikes add no
    // item, each name is inserted after the same item 2, and the host's fonts come last.
    EXPECT_EQ(HookLog::items(), (std::vector<std::string>{"Geneva@2", "Chicago@2", "host"}));
    CloseResFile(f);
    EXPECT_EQ(HookLog::invalidations(), 2);
}

TEST_F(ResourceManager, NamesOfFilesFollowTheShortForm) {
    tmp.write("long.rsr", Build({Res("TEST", 1, "x")}));
    EXPECT_GT(OpenResFile("long.rsrc"), 0);  // the extension is cut to three letters
    EXPECT_EQ(OpenResFile(std::string(80, 'n').c_str()), -1);
    EXPECT_EQ(ResError(), resFNotFound);
}

TEST_F(ResourceManager, FilesAreFoundInTheToolboxFolder) {
    tmp.write("Worvo/WINIT.RSR", Build({Res("TEST", 1, "init")}));
    tmp.write("Worvo/WLANG.RSR", Build({Res("TEST", 2, "lang")}));
    tmp.mkdir("elsewhere");
    // Leaves the temporary folder, so the file can only be found through the toolbox's own folder,
    // recognised by its WINIT.RSR. The lower-case name below must still match.
    Enter(tmp.path() + "elsewhere");
    EXPECT_GT(OpenResFile("wlang.rsr"), 0);
    EXPECT_EQ(Data(GetResource(kTEST, 2)), "lang");
    EXPECT_TRUE(FatalMessages().empty());
    // The folder that was current stays current.
    EXPECT_NE(OrvoCurrentFolder().find("elsewhere"), std::string::npos);
    EXPECT_EQ(OpenResFile("missing.rsr"), -1);
    EXPECT_EQ(ResError(), resFNotFound);
}

// A heap that grants a number of requests, then refuses every one.
struct CountdownHeap {
    static int& left() {
        static int n = 0;
        return n;
    }
    // The counter drops at each request, so after the granted ones it is zero or less and every
    // later request fails. A refused reallocation leaves the old block as it was.
    static void* Allocate(size_t n) { return left()-- > 0 ? std::malloc(n) : nullptr; }
    static void* Reallocate(void* p, size_t n) { return left()-- > 0 ? std::realloc(p, n) : nullptr; }
    // Releasing works even when nothing more is granted, since a failed open has to give back what
    // it got before.
    static void Release(void* p) { std::free(p); }
    static void Figures(Size* t, Size* l) { *t = *l = 0; }
};
const OrvoAllocator kCountdown = {CountdownHeap::Allocate, CountdownHeap::Reallocate, CountdownHeap::Release,
                                  CountdownHeap::Figures};

TEST_F(ResourceManager, AFailedOpenLeavesTheChainAsItWas) {
    OpenAB();
    // The name on TEST 4 matters: without a named resource there would be no request for names to
    // refuse in the last row.
    tmp.write("c.rsr", Build({Res("TEST", 3, "c"), Res("TEST", 4, "d", "named")}));
    // The map copy, the file record, the type table, the entries and the names, in that order.
    struct Case {
        int granted;
        int16_t result;
        const char* message;
    } cases[] = {{0, -3, "Erreur 4:Pas de place m\x8E" "moire"},
                 {1, -1, nullptr},
                 {2, -1, nullptr},
                 {3, -1, "#NewHandle 254"},
                 {4, -1, "Erreur #125477"}};
    for (const Case& c : cases) {
        host::headless::ClearRecords();
        // The number granted picks the step that fails: with 0 the map copy is refused, with 3 the
        // first three requests succeed and the entries are refused.
        CountdownHeap::left() = c.granted;
        OrvoSetAllocator(&kCountdown);
        int16_t result = OpenResFile("c.rsr");
        // Restored before the checks, whose own requests would otherwise be refused as well.
        OrvoSetAllocator(nullptr);
        EXPECT_EQ(result, c.result) << c.granted;
        if (c.message) {
            auto texts = SystemTexts();
            // Looks for the message among all those recorded, since the steps above the refused
            // one may add their own.
            EXPECT_NE(std::find(texts.begin(), texts.end(), c.message), texts.end()) << c.granted;
        }
        EXPECT_EQ(CurResFile(), b);
        EXPECT_EQ(OrvoNewestResFile(), b);
        EXPECT_EQ(GetResource(kTEST, 3), nullptr);
    }
    // The failed attempts used up no number: the file gets the one right after b, and the same
    // bytes open without trouble.
    EXPECT_EQ(OpenResFile("c.rsr"), b + 1);
    EXPECT_EQ(Data(GetNamedResource(kTEST, "named")), "d");
}

}  // namespace
