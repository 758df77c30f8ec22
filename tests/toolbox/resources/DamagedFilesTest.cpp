// Damaged resource files are refused with their error path and leave the open files as they were.
#include <gtest/gtest.h>

#include <functional>

#include "tests/toolbox/resources/ResFixture.h"
#include "toolbox/memory/ByteStream.h"
#include "toolbox/resources/MapKeystream.h"

using namespace restest;

namespace {

// Both the sample file and the sound file opened beside it use this type with id 1, so only the
// data tells which file answered.
constexpr ResType kTEST = FourCC("TEST");

// The first sixteen bytes of a file are four words at 0, 4, 8 and 12, in this order. Both offsets
// count from the start of the file.
struct Layout {
    uint32_t dataOffset, mapOffset, dataLength, mapLength;
};

Layout Header(const std::vector<uint8_t>& f) {
    OrvoReader r(f.data(), f.size());
    // A braced list is evaluated left to right, so the four reads land in file order. Passing them
    // as function arguments would not promise that order.
    return {r.u32(), r.u32(), r.u32(), r.u32()};
}

// High byte first: 0x7000 is stored as 70 00. The bytes are overwritten in place, so at + 1 must
// already lie inside the vector.
void Put16(std::vector<uint8_t>& f, size_t at, uint16_t v) {
    f[at] = static_cast<uint8_t>(v >> 8);
    f[at + 1] = static_cast<uint8_t>(v);
}
void Put32(std::vector<uint8_t>& f, size_t at, uint32_t v) {
    Put16(f, at, static_cast<uint16_t>(v >> 16));
    Put16(f, at + 2, static_cast<uint16_t>(v));
}

// Edits the unscrambled map of a file.
void EditMap(std::vector<uint8_t>& f, const std::function<void(std::vector<uint8_t>&)>& edit) {
    // The header must still be sound here, since its map offset and length become iterators with
    // no check. That is why a damage function edits either the header or the map, not both.
    Layout h = Header(f);
    std::vector<uint8_t> map(f.begin() + h.mapOffset, f.begin() + h.mapOffset + h.mapLength);
    // The map is scrambled in the file. Running the same routine a second time restores the first
    // state, so one call opens the map for editing and the next closes it.
    OrvoScrambleMap(map.data(), map.size());
    edit(map);
    OrvoScrambleMap(map.data(), map.size());
    // The map is the last part of the file, so everything from its offset on can be dropped and
    // the edited map appended. The header's map length at byte 12 then follows the new size, and
    // an edit may resize the map.
    f.erase(f.begin() + h.mapOffset, f.end());
    f.insert(f.end(), map.begin(), map.end());
    Put32(f, 12, static_cast<uint32_t>(map.size()));
}

// Map as written: type list at 28 (count - 1, then 8-byte entries), then the reference lists.
constexpr size_t kTypes = 28;
// A type entry holds the type, the reference count - 1 at + 4 and the offset of its reference list
// at + 6, counted from the type list.
constexpr size_t kType0 = 30;
constexpr size_t kType1 = 38;
// Two types give 28 + 2 + 2 * 8 = 46, so adding a type to the sample moves this. A reference is 12
// bytes, with its name offset at + 2, attributes at + 4 and a 3-byte data offset at + 5.
constexpr size_t kRefs = 46;  // type 0's first reference

std::vector<uint8_t> Sample() {
    // The explicit length 5 keeps the string list whole, since its first byte is zero and would
    // end a C string. It reads as a count of 1, a length of 2 and "ok".
    return Build({Res("TEST", 1, "alpha", "First"), Res("TEST", 2, "beta"), Res("STR#", 5, std::string("\0\1\2ok", 5))});
}

class DamagedFiles : public ResFixture {};

// The baseline for the other tests: the undamaged sample opens and loads, so a refusal elsewhere
// comes from the damage alone.
TEST_F(DamagedFiles, TheSampleIsSound) {
    std::vector<uint8_t> f = Sample();
    tmp.write("ok.rsr", f);
    ASSERT_GT(OpenResFile("ok.rsr"), 0);
    EXPECT_EQ(Data(GetResource(kTEST, 1)), "alpha");
    EXPECT_EQ(Data(GetNamedResource(kTEST, "First")), "alpha");
}

TEST_F(DamagedFiles, AreRefusedAtOpen) {
    const char* kHeader = "Erreur #1: Lecture du fichier Header ";
    const char* kMap = "Erreur de lecture de la map de la ressource";
    // Each row makes one change to a fresh sample. Some numbers: a reference list offset of 4
    // points at 28 + 4 = 32, inside the type entries; 46 - 28 + 12 = 30 puts the second type's
    // list at 58, on the first type's second reference; a stored count of 0x4000 means 16385
    // references, or 196620 bytes.
    struct Case {
        const char* what;
        std::function<void(std::vector<uint8_t>&)> damage;
        // -2 goes with the header message and covers the data area's bounds too; -4 goes with the
        // map message.
        int16_t result;
        const char* message;
    } cases[] = {
        {"empty file", [](auto& f) { f.clear(); }, -2, kHeader},
        {"truncated header", [](auto& f) { f.resize(10); }, -2, kHeader},
        {"data area past the end", [](auto& f) { Put32(f, 8, 0x7FFFFFF0); }, -2, kHeader},
        {"data offset wraps", [](auto& f) { Put32(f, 0, 0xFFFFFFF0); }, -2, kHeader},
        {"map offset past the end", [](auto& f) { Put32(f, 4, static_cast<uint32_t>(f.size())); }, -4, kMap},
        {"map longer than the file", [](auto& f) { Put32(f, 12, 0xFFFFFF00); }, -4, kMap},
        {"map too short", [](auto& f) { Put32(f, 12, 20); }, -4, kMap},
        {"truncated map", [](auto& f) { f.resize(f.size() - 3); }, -4, kMap},
        {"type list past the map", [](auto& f) { EditMap(f, [](auto& m) { Put16(m, 24, 0x7000); }); }, -4, kMap},
        {"type list inside the map header", [](auto& f) { EditMap(f, [](auto& m) { Put16(m, 24, 4); }); }, -4, kMap},
        {"negative type list", [](auto& f) { EditMap(f, [](auto& m) { Put16(m, 24, 0x8000); }); }, -4, kMap},
        {"type count too big", [](auto& f) { EditMap(f, [](auto& m) { Put16(m, kTypes, 0xFFFE); }); }, -4, kMap},
        {"reference count too big", [](auto& f) { EditMap(f, [](auto& m) { Put16(m, kType0 + 4, 0x4000); }); }, -4, kMap},
        {"reference list past the map", [](auto& f) { EditMap(f, [](auto& m) { Put16(m, kType1 + 6, 0x7F00); }); }, -4, kMap},
        {"reference list over the type list", [](auto& f) { EditMap(f, [](auto& m) { Put16(m, kType0 + 6, 4); }); }, -4, kMap},
        {"overlapping reference lists",
         [](auto& f) { EditMap(f, [](auto& m) { Put16(m, kType1 + 6, static_cast<uint16_t>(kRefs - kTypes + 12)); }); }, -4,
         kMap},
        {"name offset past the map", [](auto& f) { EditMap(f, [](auto& m) { Put16(m, kRefs + 2, 0x7000); }); }, -4, kMap},
        {"name longer than the map",
         [](auto& f) {
             // Bytes 26 and 27 of the map give the offset of the name list, whose first byte is
             // the length of the first name. A length of 250 runs past the end of this small map.
             EditMap(f, [](auto& m) {
                 size_t names = (static_cast<size_t>(m[26]) << 8) | m[27];
                 m[names] = 250;
             });
         },
         -4, kMap},
        {"negative name list", [](auto& f) { EditMap(f, [](auto& m) { Put16(m, 26, 0xFFF0); }); }, -4, kMap},
        {"data offset past the data area", [](auto& f) { EditMap(f, [](auto& m) { m[kRefs + 6] = 0x7F; }); }, -4, kMap},
    };
    for (const Case& c : cases) {
        OrvoResetResources();
        // This file has its own TEST 1, so a damaged file left in the chain would show up as
        // "alpha" instead of "kept".
        int16_t sound = Open("sound.rsr", {Res("TEST", 1, "kept")});
        ASSERT_GT(sound, 0);
        // Cleared after the sound file opens and before the damaged one, so the list compared
        // below holds the messages of the refused open alone.
        host::headless::ClearRecords();
        std::vector<uint8_t> f = Sample();
        c.damage(f);
        tmp.write("bad.rsr", f);
        EXPECT_EQ(OpenResFile("bad.rsr"), c.result) << c.what;
        auto texts = SystemTexts();
        // Comparing the whole list also proves that the error is reported once, with no second
        // message from a later step.
        EXPECT_EQ(texts, std::vector<std::string>{c.message}) << c.what;
        EXPECT_EQ(CurResFile(), sound) << c.what;
        EXPECT_EQ(OrvoNewestResFile(), sound) << c.what;
        EXPECT_EQ(Data(GetResource(kTEST, 1)), "kept") << c.what;
    }
}

// Areas, offsets and lengths that end exactly at the end of what holds them are sound; one byte
// further they are refused.
TEST_F(DamagedFiles, BoundsExactlyAtTheEndAndOnePast) {
    const std::vector<uint8_t> sample = Sample();
    const Layout h = Header(sample);
    const auto size = static_cast<uint32_t>(sample.size());
    // Three bytes, high byte first: 22 becomes 00 00 16. The attributes byte just before them
    // stays as it was.
    auto put24 = [](std::vector<uint8_t>& m, size_t at, uint32_t v) {
        m[at] = static_cast<uint8_t>(v >> 16);
        Put16(m, at + 1, static_cast<uint16_t>(v));
    };
    // The first reference's data offset (3 bytes after its attributes).
    auto dataOffset = [&](uint32_t v) { return [=](std::vector<uint8_t>& f) { EditMap(f, [=](auto& m) { put24(m, kRefs + 5, v); }); }; };
    // The result is compared only in rows that must fail; the zero in the opening rows is a
    // filler.
    const struct {
        const char* what;
        std::function<void(std::vector<uint8_t>&)> edit;
        bool opens;
        int16_t result;
    } cases[] = {
        {"data area to the end of the file", [&](auto& f) { Put32(f, 8, size - h.dataOffset); }, true, 0},
        {"data area one past", [&](auto& f) { Put32(f, 8, size - h.dataOffset + 1); }, false, -2},
        {"map one past the end", [&](auto& f) { Put32(f, 12, h.mapLength + 1); }, false, -4},
        {"data offset at the last length word", dataOffset(h.dataLength - 4), true, 0},
        {"data offset one past", dataOffset(h.dataLength - 3), false, -4},
    };
    for (const auto& c : cases) {
        // The same file name serves every row. Opening a file that is already open just returns
        // its number, so without this reset the new bytes would not be read.
        OrvoResetResources();
        std::vector<uint8_t> f = sample;
        c.edit(f);
        tmp.write("edge.rsr", f);
        if (c.opens) {
            EXPECT_GT(OpenResFile("edge.rsr"), 0) << c.what;
        } else {
            EXPECT_EQ(OpenResFile("edge.rsr"), c.result) << c.what;
        }
    }

    // The last resource's length reaches exactly to the end of the data area; one more byte is past.
    const uint32_t last = h.dataOffset + h.dataLength - 4 - 5;
    // Checks that guess about the layout before the test writes there. Header reads four words,
    // hence the 16 bytes, but only the first one, here the resource's length, matters.
    ASSERT_EQ(Header(std::vector<uint8_t>(sample.begin() + last, sample.begin() + last + 16)).dataOffset, 5u);
    // 17 + 4 + 5 = 26 ends exactly with the data area, and a length of 6 ends at 27.
    for (uint32_t length : {5u, 6u}) {
        OrvoResetResources();
        host::headless::ClearRecords();
        std::vector<uint8_t> f = sample;
        Put32(f, last, length);
        tmp.write("edge.rsr", f);
        // Opening succeeds for both lengths: it checks that a length word fits in the data area,
        // while the length itself is checked when the resource is loaded.
        ASSERT_GT(OpenResFile("edge.rsr"), 0);
        Handle str = GetResource(FourCC("STR#"), 5);
        if (length == 5) {
            ASSERT_NE(str, nullptr);
            EXPECT_EQ(GetHandleSize(str), 5);
        } else {
            EXPECT_EQ(str, nullptr);
            EXPECT_EQ(SystemTexts(), std::vector<std::string>{"Erreur lecture datas ressource #2"});
        }
    }
}

// One bad length costs only its own resource: the file opens, that lookup gives null with a
// message, and its neighbour still loads.
TEST_F(DamagedFiles, ABadDataLengthGivesNoResource) {
    std::vector<uint8_t> f = Sample();
    Layout h = Header(f);
    Put32(f, h.dataOffset, 0x00FFFFFF);  // the first resource's length runs past the data area
    tmp.write("len.rsr", f);
    ASSERT_GT(OpenResFile("len.rsr"), 0);
    EXPECT_EQ(GetResource(kTEST, 1), nullptr);
    EXPECT_EQ(SystemTexts(), std::vector<std::string>{"Erreur lecture datas ressource #2"});
    EXPECT_EQ(Data(GetResource(kTEST, 2)), "beta");  // the others still load
}

// With no types the stored count - 1 is -1, or 0xFFFF, which must read as zero types. It differs
// by one from the 0xFFFE refused in the table of damages.
TEST_F(DamagedFiles, ZeroTypesIsAnEmptyFile) {
    tmp.write("empty.rsr", Build({}));
    int16_t f = OpenResFile("empty.rsr");
    ASSERT_GT(f, 0);
    EXPECT_EQ(Count1Resources(kTEST), 0);
    EXPECT_EQ(GetResource(kTEST, 1), nullptr);
}

}  // namespace
