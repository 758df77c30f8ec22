// Sources compiled, written and read back through the Resource Manager.
#include <gtest/gtest.h>

#include <cstdio>

#include "tests/support/ToolboxReset.h"
#include "toolbox/memory/ByteStream.h"
#include "toolbox/memory/Memory.h"
#include "toolbox/resources/Resources.h"
#include "tools/rescomp/ResFileWriter.h"
#include "tools/rescomp/Source.h"

namespace {

// Compiles resource source text, writes the result to a file in memory and opens that with the
// Resource Manager, so the tests check what a program would really read. Load does the whole round
// trip and Bytes fetches one resource to compare with the expected layout. Error is for sources
// that must not compile and stops at the compiler's message.
class Rescomp : public ::testing::Test {
protected:
    void SetUp() override { testsupport::ResetToolbox(); }
    void TearDown() override {
        testsupport::ResetToolbox();
        if (stream_) std::fclose(stream_);
    }

    // Compiles, writes the file in memory and opens it.
    void Load(const std::string& source, const std::string& language = "fr") {
        std::vector<OrvoResource> resources;
        std::string error;
        ASSERT_TRUE(OrvoCompileSource(source, "test.r", language, &resources, &error)) << error;
        ASSERT_TRUE(OrvoWriteResFile(resources, &file_, &error)) << error;
        FILE* f = fmemopen(file_.data(), file_.size(), "rb");
        ASSERT_NE(f, nullptr);
        ASSERT_GT(OrvoOpenResStream(f, "test.rsr"), 0);
    }
    // The array type accepts only a four-character literal plus its terminator. A resource that is
    // not found gives an empty vector, the same as one without data.
    static std::vector<uint8_t> Bytes(const char (&type)[5], int16_t id) {
        Handle h = GetResource(FourCC(type), id);
        if (!h || !*h) return {};
        return std::vector<uint8_t>(*h, *h + GetHandleSize(h));
    }
    // Expects the compile to fail and returns its message, which names the source as bad.r.
    static std::string Error(const std::string& source) {
        std::vector<OrvoResource> resources;
        std::string error;
        EXPECT_FALSE(OrvoCompileSource(source, "bad.r", "fr", &resources, &error));
        return error;
    }

    // fmemopen reads this buffer in place, so it must outlive the open resource file; as a member
    // it lasts until after TearDown.
    std::vector<uint8_t> file_;
    FILE* stream_ = nullptr;
};

using B = std::vector<uint8_t>;

TEST_F(Rescomp, StringListsAndTheCharacterSet) {
    Load(R"('STR#' 100 "Textes" {
        "Français"   # comment
        "two \"quoted\""
        "raw \xA5 byte"
    })");
    char buf[256];
    GetIndString(buf, 100, 1);
    // The ç arrives as UTF-8 and is stored as its single Macintosh byte, 0x8D. The literal is
    // split because the "a" that follows would otherwise be read as another hex digit.
    EXPECT_STREQ(buf, "Fran\x8D" "ais");
    GetIndString(buf, 100, 2);
    EXPECT_STREQ(buf, "two \"quoted\"");
    // An \x escape goes through as the byte itself, without conversion.
    GetIndString(buf, 100, 3);
    EXPECT_STREQ(buf, "raw \xA5 byte");
    EXPECT_NE(GetNamedResource(FourCC("STR#"), "Textes"), nullptr);
}

TEST_F(Rescomp, MenusDialogsAlertsAndControls) {
    Load(R"(
        'MENU' 128 { id 128 title "File" item "Open" key 'O' item "-" disabled item "Quit" mark 0x12 style 1 }
        'DLOG' 129 { rect 10 20 110 220 procid 4 visible 1 goaway 1 refcon 0x01020304 items 129 title "Od" position 0x300A }
        'ALRT' 130 { rect 1 2 3 4 items 130 position 7 }
        'CNTL' 131 { rect 5 6 7 8 value 1 visible 1 max 10 min -1 procid 16 refcon 9 title "Go" }
        'DITL' 132 {
            button 10 10 30 80 "OK"
            static 40 10 60 200 "abc" disabled
            control 1 2 3 4 131
            user 0 0 10 10
        }
    )");
    // After the id come zeros for the size and procedure, then the enable flags: 0xFFFFFFFB has
    // bit 2 clear because the second item is disabled. Each item is a counted string followed by
    // icon, key, mark and style, and a zero byte ends the list.
    B menu = {0, 128, 0, 0, 0, 0, 0, 0, 0, 0, 0xFF, 0xFF, 0xFF, 0xFB, 4, 'F', 'i', 'l', 'e',
              4, 'O', 'p', 'e', 'n', 0, 'O', 0, 0, 1, '-', 0, 0, 0, 0, 4, 'Q', 'u', 'i', 't', 0, 0, 0x12, 1, 0};
    EXPECT_EQ(Bytes("MENU", 128), menu);
    B dlog = {0, 10, 0, 20, 0, 110, 0, 220, 0, 4, 1, 0, 1, 0, 1, 2, 3, 4, 0, 129, 2, 'O', 'd', 0, 0x30, 0x0A};
    EXPECT_EQ(Bytes("DLOG", 129), dlog);  // the positioning word at the next even offset
    // The source gives no alert stages, so the stage word takes its default of 0x5555.
    EXPECT_EQ(Bytes("ALRT", 130), (B{0, 1, 0, 2, 0, 3, 0, 4, 0, 130, 0x55, 0x55, 0, 7}));
    EXPECT_EQ(Bytes("CNTL", 131),
              (B{0, 5, 0, 6, 0, 7, 0, 8, 0, 1, 1, 0, 0, 10, 0xFF, 0xFF, 0, 16, 0, 0, 0, 9, 2, 'G', 'o'}));
    // The first word is the number of items minus one, 3 for four items. A disabled item adds 128
    // to its type, so the static text is 8 + 128 = 136, and its odd three-byte text is padded to
    // keep the next item even. A control item's data is the two-byte id of its CNTL.
    B ditl = {0, 3,
              0, 0, 0, 0, 0, 10, 0, 10, 0, 30, 0, 80, 4, 2, 'O', 'K',
              0, 0, 0, 0, 0, 40, 0, 10, 0, 60, 0, 200, 136, 3, 'a', 'b', 'c', 0,
              0, 0, 0, 0, 0, 1, 0, 2, 0, 3, 0, 4, 7, 2, 0, 131,
              0, 0, 0, 0, 0, 0, 0, 0, 0, 10, 0, 10, 0, 0};
    EXPECT_EQ(Bytes("DITL", 132), ditl);
}

TEST_F(Rescomp, ArtworkFromTextBitmaps) {
    std::string rows16;
    // Only the corner pixels of the first row are set, so its two bytes are 0x80 and 0x01. In the
    // 32-row picture the single pixel is the very last, which shows up in byte 127.
    for (int i = 0; i < 16; i++) rows16 += i == 0 ? "X..............X\n" : "................\n";
    std::string rows32;
    for (int i = 0; i < 32; i++) rows32 += i == 31 ? std::string(31, '.') + "X\n" : std::string(32, '.') + "\n";
    Load("'CURS' 0 { hotspot 3 4 data {\n" + rows16 + "} }\n" +
         "'ICON' 1 { bitmap {\n" + rows32 + "} }\n" +
         "'SICN' 2 { bitmap {\n" + rows16 + "} bitmap {\n" + rows16 + "} }\n" +
         "'PICT' 3 { bitmap { X. .X } }\n"
         "'cicn' 4 { color '.' 0xFFFF 0xFFFF 0xFFFF color 'r' 0xFFFF 0 0 color 'b' 0 0 0xFFFF\n"
         "           pixels { .rb r.. } }\n");
    B curs = Bytes("CURS", 0);
    // 32 bytes of data, 32 of mask and 4 of hot spot.
    ASSERT_EQ(curs.size(), 68u);
    EXPECT_EQ(curs[0], 0x80);
    EXPECT_EQ(curs[1], 0x01);
    EXPECT_EQ(curs[32], 0x80);  // the mask defaults to the data
    EXPECT_EQ((B(curs.end() - 4, curs.end())), (B{0, 3, 0, 4}));
    B icon = Bytes("ICON", 1);
    ASSERT_EQ(icon.size(), 128u);
    EXPECT_EQ(icon[127], 0x01);
    EXPECT_EQ(Bytes("SICN", 2).size(), 64u);

    B pict = Bytes("PICT", 3);
    OrvoReader r(pict.data(), pict.size());
    // The picture begins with its own total size.
    EXPECT_EQ(r.u16(), pict.size());
    EXPECT_EQ(r.u32(), 0u);
    EXPECT_EQ(r.u32(), 0x00020002u);  // frame 2 x 2
    EXPECT_EQ(r.u32(), 0x001102FFu);  // version 2
    ASSERT_GE(pict.size(), 2u);
    // The end-of-picture opcode.
    EXPECT_EQ((B(pict.end() - 2, pict.end())), (B{0x00, 0xFF}));

    B cicn = Bytes("cicn", 4);
    OrvoReader c(cicn.data(), cicn.size());
    c.skip(4);
    // The high bit marks a pixel map. Three colours need 2 bits a pixel, so three pixels take 6
    // bits, rounded up to a 2-byte row.
    EXPECT_EQ(c.u16(), 0x8002);  // 2 bits a pixel, 2-byte rows
    // Steps over the bounds, version, packing, resolution and pixel type to reach the pixel size
    // at byte 32.
    c.skip(8 + 2 + 2 + 4 + 4 + 4 + 2);
    EXPECT_EQ(c.u16(), 2);  // pixelSize
    // Header, mask and bitmap (2 rows of 2 bytes each), colour table of 3, pixels.
    EXPECT_EQ(cicn.size(), 82u + 4 + 4 + 8 + 3 * 8 + 4);
    // Colours are numbered in the order they are declared: '.' is 0, 'r' 1 and 'b' 2. The one-bit
    // version sets each pixel whose number is not 0.
    EXPECT_EQ(cicn[82 + 4], 0x60);                 // bitmap row 0: .rb -> 011
    EXPECT_EQ(cicn[82 + 8 + 7], 2);                 // ctSize = colours - 1
    EXPECT_EQ(cicn[cicn.size() - 4], 0x18);         // pixels row 0: 00 01 10
    EXPECT_EQ(cicn[cicn.size() - 2], 0x40);         // pixels row 1: 01 00 00
}

TEST_F(Rescomp, PalettesVersionsRawDataAndLanguages) {
    Load(R"(
        'pltt' 128 { color 0xFFFF 0 0 color 0 0 0 usage 2 tolerance 3 }
        'vers' 1 lang fr { numbers 1 2 0x80 0 country 2 short "1.2" long "version 1.2" }
        'vers' 1 lang us { numbers 1 2 0x80 0 country 0 short "1.2us" long "x" }
        'DGIT' 5 { hex { 0001 FF 7e } }
    )");
    B pltt = Bytes("pltt", 128);
    // A 16-byte header, then 16 bytes for each colour.
    ASSERT_EQ(pltt.size(), 16u + 2 * 16);
    EXPECT_EQ(pltt[1], 2);
    EXPECT_EQ((B(pltt.begin() + 16, pltt.begin() + 22)), (B{0xFF, 0xFF, 0, 0, 0, 0}));
    // The second entry starts at 32, and its usage word follows the 6 bytes of colour, so the low
    // byte is at 7.
    EXPECT_EQ(pltt[32 + 7], 2);
    // Load compiles for "fr" by default, so the French one of the two versions with the same id is
    // kept.
    B vers = Bytes("vers", 1);
    ASSERT_GT(vers.size(), 10u);
    EXPECT_EQ(vers[6], 3);  // the short version string at byte 6
    EXPECT_EQ(std::string(vers.begin() + 7, vers.begin() + 10), "1.2");
    EXPECT_EQ(Bytes("DGIT", 5), (B{0x00, 0x01, 0xFF, 0x7E}));
}

TEST_F(Rescomp, MenuBarsAndMnemonics) {
    Load(R"(
        'MBAR' 128 { menus 200 128 -9999 menus 'A' }
        'wmnu' 128 { letters "F_é" }
    )");
    // Both menus statements add to one list, and the count in front covers all four. A quoted
    // letter is stored as its character code, and -9999 as the 16-bit word 0xD8F1.
    EXPECT_EQ(Bytes("MBAR", 128), (B{0, 4, 0, 200, 0, 128, 0xD8, 0xF1, 0, 'A'}));
    // The letters are a zero-terminated string with no length byte.
    EXPECT_EQ(Bytes("wmnu", 128), (B{'F', '_', 0x8E, 0}));
}

TEST_F(Rescomp, TabListsAndTabs) {
    Load(R"(
        'Tong' 0 { tabs 5000 -2 }
        'Ongl' 5000 { title "Édition" items 5001 }
    )");
    // A count, then the ids as signed words: 5000 is 0x1388 and -2 is 0xFFFE.
    EXPECT_EQ(Bytes("Tong", 0), (B{0, 2, 0x13, 0x88, 0xFF, 0xFE}));
    // The title ends with a zero byte and the items id 5001, 0x1389, follows it.
    EXPECT_EQ(Bytes("Ongl", 5000), (B{0x83, 'd', 'i', 't', 'i', 'o', 'n', 0, 0x13, 0x89}));
    EXPECT_NE(Error("'Ongl' 1 { title \"t\" }").find("items id"), std::string::npos);
    // A zero inside the title would end it early and shift the id, so it is refused.
    EXPECT_NE(Error("'Ongl' 1 { title \"a\\x00b\" items 2 }").find("zero byte"), std::string::npos);
    EXPECT_NE(Error("'Tong' 1 { 4 5 }").find("tabs id"), std::string::npos);
}

TEST_F(Rescomp, MistakesAreReportedWithTheirLine) {
    // The whole message is compared here to fix its form, file, line and text; the stray word is
    // on the third line. The checks below look only for the telling part.
    EXPECT_EQ(Error("'STR#' 1 {\n  \"ok\"\n  oops\n}"), "bad.r:3: expected '}' closing the resource");
    EXPECT_NE(Error("'MENU' 1 { colour 3 }").find("unknown MENU statement 'colour'"), std::string::npos);
    // Ids are 16-bit, so 70000 does not fit.
    EXPECT_NE(Error("'MBAR' 1 { menus 70000 }").find("out of range"), std::string::npos);
    EXPECT_NE(Error("'wmnu' 1 { }").find("needs its letters"), std::string::npos);
    EXPECT_NE(Error("'wmnu' 1 { letters \"a\\x00b\" }").find("NUL"), std::string::npos);
    EXPECT_NE(Error("'STR#' 1 { \"\xE2\x82\xAC\xE2\x82\xAD\" }").find("no Macintosh code"), std::string::npos);
    EXPECT_NE(Error("'ZZZZ' 1 { 12 }").find("hex"), std::string::npos);
    EXPECT_NE(Error("'CURS' 1 { data { .. } }").find("16 rows of 16"), std::string::npos);
    EXPECT_NE(Error("'STR#' 70000 { }").find("out of range"), std::string::npos);
    EXPECT_NE(Error("'STR#' 1 { \"open").find("unterminated"), std::string::npos);
    std::vector<OrvoResource> two;
    std::string error;
    // The compiler accepts two resources with the same type and id; it is the writer that refuses
    // them, so the compile must succeed for the last check to mean anything.
    ASSERT_TRUE(OrvoCompileSource("'STR#' 1 { } 'STR#' 1 { }", "dup.r", "fr", &two, &error));
    std::vector<uint8_t> file;
    EXPECT_FALSE(OrvoWriteResFile(two, &file, &error));
}

}  // namespace
