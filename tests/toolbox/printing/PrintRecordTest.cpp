// The print record: the geometry its settings give, the defaults, and what a record read back from
// a file must be to be used as it stands.
#include <cstring>
#include <functional>
#include <vector>

#include "tests/toolbox/printing/PrintingFixture.h"

namespace printing_test {
namespace {

// Checks the print record as raw bytes, words and rectangles, apart from the dialogs. Tests fill
// the fixture's record_ through PrintDefault or OrvoPrStoreSettings, then read it back by offset
// or through OrvoPrGetSettings. PrValidate is the gate for records from elsewhere: it answers
// false and changes nothing when the record is sound, and true when it had to repair it. The
// printer list is set before the calls that depend on it, since both the defaults and the
// validation look at it.
bool SameRect(const Rect& a, const Rect& b) {
    return a.top == b.top && a.left == b.left && a.bottom == b.bottom && a.right == b.right;
}

// Comparing two of these copies compares the sizes as well, so a record repaired in content but
// not in length still fails.
std::vector<uint8_t> Bytes(THPrint record) {
    const auto* p = reinterpret_cast<const uint8_t*>(*record);
    return std::vector<uint8_t>(p, p + GetHandleSize(record));
}

// A4 is 2100 x 2970 tenths of a millimetre, about 595.3 x 841.9 points. A quarter inch off each
// side takes 36 from both, giving 559 x 805 with the fractions dropped. The paper rectangle is the
// page grown by 18 on each side: -18 to 577 and -18 to 823.
TEST_F(PrintingTest, SettingsGiveThePageAndPaperInPoints) {
    const struct {
        int32_t dpi, width, height;
        bool landscape;
        Rect page, paper;
    } cases[] = {
        // Letter: 8 x 10.5 inches printable.
        {600, 2159, 2794, false, {0, 0, 756, 576}, {-18, -18, 774, 594}},
        {300, 2100, 2970, false, {0, 0, 805, 559}, {-18, -18, 823, 577}},
        {300, 2100, 2970, true, {0, 0, 559, 805}, {-18, -18, 577, 823}},
    };
    for (const auto& c : cases) {
        OrvoPrSettings s;
        s.printer = host::print::kFilePrinter;
        s.dpi = c.dpi;
        s.paperWidth = c.width;
        s.paperHeight = c.height;
        s.landscape = c.landscape;
        OrvoPrStoreSettings(record_, s);
        ASSERT_EQ(GetHandleSize(record_), kTPrintSize);
        // The rectangles list top, left, bottom, right, so the height comes before the width;
        // landscape swaps the two.
        EXPECT_TRUE(SameRect(RecordRect(record_, kPrPage), c.page)) << c.dpi << " " << c.width;
        EXPECT_TRUE(SameRect(RecordRect(record_, kPrPaper), c.paper)) << c.dpi << " " << c.width;
        // Stays 72 whatever the printer's dpi, because pages are drawn in points.
        EXPECT_EQ(Word(record_, kPrVRes), 72);
        EXPECT_EQ(Word(record_, kPrHRes), 72);
        EXPECT_EQ(Word(record_, kPrDmOrientation), c.landscape ? 2 : 1);
    }
}

TEST_F(PrintingTest, DefaultsTakeTheFirstPrinterAndEveryPage) {
    PrintDefault(record_);
    // With no queue listed yet, the file printer is the default.
    EXPECT_EQ(OrvoPrString(record_, kPrDeviceName, 256), host::print::kFilePrinter);
    host::headless::SetPrinters({"office", "lab"});
    PrintDefault(record_);
    ASSERT_EQ(GetHandleSize(record_), kTPrintSize);
    EXPECT_EQ(OrvoPrString(record_, kPrDeviceName, 256), "office");
    // The printer's name is held twice, in fields of 256 and 32 bytes, and both must follow the
    // new default.
    EXPECT_EQ(OrvoPrString(record_, kPrDmDeviceName, 32), "office");
    EXPECT_EQ(Word(record_, kPrWDefault), 1);
    EXPECT_EQ(Word(record_, kPrFstPage), 1);
    EXPECT_EQ(Word(record_, kPrLstPage), 9999);
    EXPECT_EQ(Word(record_, kPrFromPage), 1);
    EXPECT_EQ(Word(record_, kPrToPage), 9999);
    EXPECT_EQ(Word(record_, kPrCopies), 1);
    EXPECT_EQ(Word(record_, kPrDmPaperSize), kPrPaperA4);
    EXPECT_FALSE(PrValidate(record_));
}

TEST_F(PrintingTest, DamagedOrTruncatedRecordsTakeTheDefaults) {
    host::headless::SetPrinters({"office"});
    PrintDefault(record_);
    // Taken while office is the only printer; the list must stay so through the loop, or the
    // repaired records would name another one.
    const std::vector<uint8_t> defaults = Bytes(record_);
    auto setWord = [](int32_t offset, uint16_t v) { return [=](THPrint r) { OrvoPrSetWord(r, offset, v); }; };
    auto fill = [](int32_t offset, int32_t capacity) {
        // Filling a whole field leaves no room for the ending zero. With a capacity of 1 only the
        // first letter changes, so office becomes Affice, which is not in the list.
        return [=](THPrint r) { std::memset(*r + offset, 'A', static_cast<size_t>(capacity)); };
    };
    auto resize = [](Size size) { return [=](THPrint r) { SetHandleSize(r, size); }; };
    const struct {
        const char* what;
        std::function<void(THPrint)> damage;
    } cases[] = {
        {"empty", resize(0)},
        {"one byte short", resize(kTPrintSize - 1)},
        {"cut in the names", resize(500)},
        {"a byte beyond the private bytes", resize(kTPrintSize + 1)},
        {"private bytes announced but missing", setWord(kPrDmDriverExtra, 100)},
        {"private bytes announced past the end", setWord(kPrDmDriverExtra, 0xFFFF)},
        {"unterminated device name", fill(kPrDeviceName, 256)},
        {"unterminated DEVMODE name", fill(kPrDmDeviceName, 32)},
        {"unterminated form name", fill(kPrDmFormName, 32)},
        {"unterminated driver name", fill(kPrDriverName, 255)},
        {"unterminated output name", fill(kPrOutputName, 255)},
        {"no printer named", fill(kPrDeviceName, 1)},
        {"resolution 0", setWord(kPrDmPrintQuality, 0)},
        {"resolution beyond any printer", setWord(kPrDmPrintQuality, 30000)},
        {"orientation 3", setWord(kPrDmOrientation, 3)},
        {"no copies", setWord(kPrNCopies, 0)},
        {"paper of no width", setWord(kPrDmPaperWidth, 0)},
        {"range backwards", setWord(kPrFromPage, 10000)},
        {"pages not in points", setWord(kPrVRes, 300)},
    };
    for (const auto& c : cases) {
        // Also brings the record back to full size after a case that resized it. From these
        // defaults a single word is enough to damage it: a first page of 10000 lies past the last
        // page, 9999.
        PrintDefault(record_);
        c.damage(record_);
        EXPECT_TRUE(PrValidate(record_)) << c.what;
        // The whole record must equal the defaults, not just the damaged field.
        EXPECT_EQ(Bytes(record_), defaults) << c.what;
    }
}

TEST_F(PrintingTest, ASoundRecordReadBackChoosesTheSamePrinterAndOptions) {
    host::headless::SetPrinters({"office", "lab"});
    OrvoPrSettings s;
    s.printer = "lab";
    s.paperWidth = 2159;
    s.paperHeight = 2794;
    s.landscape = true;
    s.copies = 3;
    s.pageRange = true;
    s.fromPage = 2;
    s.toPage = 5;
    OrvoPrStoreSettings(record_, s);
    const std::vector<uint8_t> saved = Bytes(record_);
    // A second handle with the same bytes stands for a record loaded from a file; the test owns it
    // and disposes of it below.
    Handle again = NewHandle(static_cast<Size>(saved.size()));
    ASSERT_NE(again, nullptr);
    std::memcpy(*again, saved.data(), saved.size());
    EXPECT_FALSE(PrValidate(again));
    EXPECT_EQ(Bytes(again), saved);
    OrvoPrSettings back;
    ASSERT_TRUE(OrvoPrGetSettings(again, &back));
    EXPECT_EQ(back.printer, "lab");
    EXPECT_TRUE(back.landscape);
    EXPECT_EQ(back.paperWidth, 2159);
    EXPECT_EQ(back.copies, 3);
    // With pageRange set, the chosen pages 2 to 5 also become the first and last page to print.
    EXPECT_EQ(Word(again, kPrFstPage), 2);
    EXPECT_EQ(Word(again, kPrLstPage), 5);
    DisposeHandle(again);

    // The printer gone: the default one, the rest as it was.
    host::headless::SetPrinters({"office"});
    // True because the printer had to be replaced. Unlike a damaged record, this one keeps its
    // other choices: landscape, three copies and the last page 5.
    EXPECT_TRUE(PrValidate(record_));
    ASSERT_TRUE(OrvoPrGetSettings(record_, &back));
    EXPECT_EQ(back.printer, "office");
    EXPECT_TRUE(back.landscape);
    EXPECT_EQ(back.copies, 3);
    EXPECT_EQ(Word(record_, kPrLstPage), 5);
}

}  // namespace
}  // namespace printing_test
