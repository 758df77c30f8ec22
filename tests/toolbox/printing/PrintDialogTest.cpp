// The page-setup and print dialogs driven by scripted keys and clicks: each step of a script runs
// once the one before has been taken; a script that runs dry ends the dialog with Cancel.
#include <functional>
#include <string>
#include <vector>

#include "host/files.h"
#include "tests/support/Golden.h"
#include "tests/toolbox/printing/PrintingFixture.h"
#include "toolbox/files/Files.h"
#include "toolbox/standardfile/StandardFile.h"

namespace printing_test {
namespace {

using Step = std::function<void(DialogPtr)>;

// Drives the page-setup and print dialogs without a user and checks what they leave in the print
// record. A test fills gSteps with closures and calls PrJobDialog or PrStlDialog; the dialog then
// calls Driver, which runs one step whenever the input is idle. The standard file dialog has the
// same filter, so a single script can run on from the print dialog into it. SetUp keeps the
// record's default bytes in saved_, against which tests prove that a cancelled or failed dialog
// stored nothing.
class PrintDialogTest : public PrintingTest {
protected:
    void SetUp() override {
        PrintingTest::SetUp();
        host::headless::SetPrinters({"office", "lab"});
        PrintDefault(record_);
        saved_ = Bytes();
        savedRoot_ = host::DriveRoot(2);
        host::SetDriveRoot(2, folder_.path());
        OrvoResetFolders();
        ASSERT_TRUE(OrvoEnterFolder("C:\\"));
        // gSteps is static and outlives a test, so steps left by an earlier one must go before the
        // filters are installed.
        gSteps.clear();
        OrvoSetPrDialogFilter(Driver);
        OrvoSetSFExtraFilter(Driver);
    }
    void TearDown() override {
        OrvoSetSFExtraFilter(nullptr);
        OrvoResetStandardFile();
        // The root goes back before the folders are reset, and both come before the base TearDown.
        host::SetDriveRoot(2, savedRoot_);
        OrvoResetFolders();
        PrintingTest::TearDown();
    }

    static Boolean Driver(DialogPtr dialog, EventRecord* event, int16_t* item) {
        // Input still queued belongs to the step before. Returning false leaves the event to the
        // dialog, so typed keys take their usual path.
        if (event->what != nullEvent || host::headless::PendingInput() > 0) return false;
        if (gSteps.empty()) {
            *item = kPrItemCancel;
            return true;
        }
        // Copied out first, because the erase destroys the element in the vector.
        Step step = gSteps.front();
        gSteps.erase(gSteps.begin());
        step(dialog);
        return false;
    }
    // The text is captured by value, since the step runs long after the caller's string is gone.
    static Step Keys(const std::string& text) {
        return [text](DialogPtr) { Type(text); };
    }
    static Step Click(int16_t n) {
        return [n](DialogPtr dialog) { ClickItem(dialog, n); };
    }
    std::vector<uint8_t> Bytes() const {
        const auto* p = reinterpret_cast<const uint8_t*>(*record_);
        return std::vector<uint8_t>(p, p + GetHandleSize(record_));
    }

    // Static because Driver is a plain callback with no object to reach members through.
    static inline std::vector<Step> gSteps;
    std::vector<uint8_t> saved_;
    std::string savedRoot_;
};

const std::string kReturn = "\r", kEscape = "\x1b", kTab = "\t";

TEST_F(PrintDialogTest, CancellingThePrintDialogIsNoSuccess) {
    const struct {
        const char* what;
        std::vector<Step> script;
    } cases[] = {
        {"escape", {Keys(kEscape)}},
        {"the cancel button", {Click(kPrItemCancel)}},
        // A page range of 0 is refused with a beep, and the dialog stays until cancelled.
        {"a bad range, then escape", {Keys(kTab + "0" + kReturn), Keys(kEscape)}},
        {"copies out of range, then escape", {Keys("1000" + kReturn), Keys(kEscape)}},
    };
    for (const auto& c : cases) {
        gSteps = c.script;
        host::headless::ClearRecords();
        // If Return were accepted in the two out-of-range cases, the dialog would answer true here
        // and leave the Escape step unused.
        EXPECT_FALSE(PrJobDialog(record_)) << c.what;
        EXPECT_EQ(Bytes(), saved_) << c.what;
        EXPECT_TRUE(TakeMessages().empty()) << c.what;
        EXPECT_EQ(PrError(), kPrNoError) << c.what;
    }
}

TEST_F(PrintDialogTest, ThePrintDialogStoresRangeCopiesAndPrinter) {
    const struct {
        const char* what;
        std::vector<Step> script;
        int16_t first, last, copies;
        const char* printer;
    } cases[] = {
        {"OK at once", {Keys(kReturn)}, 1, 9999, 1, "office"},
        // Tab goes from the copies to the range's fields; typing there chooses the range.
        {"a range and copies", {Keys(kTab + "2" + kTab + "3" + kTab + "2" + kReturn)}, 2, 3, 2, "office"},
        {"the next printer", {Click(kPrItemPrinter), Keys(kReturn)}, 1, 9999, 1, "lab"},
        {"a range chosen, then all pages again", {Keys(kTab + "2"), Click(kPrItemAllPages), Keys(kReturn)}, 1, 9999, 1,
         "office"},
    };
    for (const auto& c : cases) {
        // Starts again from the defaults, or the range 2 to 3 and the two copies of one case would
        // show in the next.
        PrintDefault(record_);
        gSteps = c.script;
        EXPECT_TRUE(PrJobDialog(record_)) << c.what;
        EXPECT_EQ(Word(record_, kPrFstPage), c.first) << c.what;
        EXPECT_EQ(Word(record_, kPrLstPage), c.last) << c.what;
        // The range is held in two pairs of words, which must agree: 2 and 3 in both for a chosen
        // range, 1 and 9999 in both for all pages.
        EXPECT_EQ(Word(record_, kPrFromPage), c.first) << c.what;
        EXPECT_EQ(Word(record_, kPrToPage), c.last) << c.what;
        EXPECT_EQ(Word(record_, kPrCopies), c.copies) << c.what;
        EXPECT_EQ(OrvoPrString(record_, kPrDeviceName, 256), c.printer) << c.what;
        EXPECT_FALSE(PrValidate(record_)) << c.what;
    }
}

TEST_F(PrintDialogTest, TheFilePrinterAsksForItsFileHere) {
    // office, lab, then the file printer.
    gSteps = {Click(kPrItemPrinter), Click(kPrItemPrinter), Keys(kReturn), Keys(kEscape)};
    EXPECT_FALSE(PrJobDialog(record_)) << "no file, no print";
    EXPECT_EQ(Bytes(), saved_);
    // The cancelled run left the record on office, so two clicks reach the file printer again.
    gSteps = {Click(kPrItemPrinter), Click(kPrItemPrinter), Keys(kReturn), Keys(kReturn)};
    ASSERT_TRUE(PrJobDialog(record_));
    EXPECT_EQ(OrvoPrString(record_, kPrDeviceName, 256), host::print::kFilePrinter);
    // Nothing was typed, so this is the name the file dialog offered.
    EXPECT_EQ(OrvoPrFileChoice(), folder_.path() + "Impression.pdf");
}

TEST_F(PrintDialogTest, PageSetupAnswersTrueAndStoresOnlyOnOK) {
    gSteps = {Click(kPrItemLandscape), Keys(kEscape)};
    // True even after Escape, so a caller learns only from the record whether anything changed.
    EXPECT_TRUE(PrStlDialog(record_));
    EXPECT_EQ(Bytes(), saved_);

    // A4 is first; the next paper is Letter.
    gSteps = {Click(kPrItemLandscape), Click(kPrItemPaper), Click(kPrItemPrinter), Keys(kReturn)};
    EXPECT_TRUE(PrStlDialog(record_));
    OrvoPrSettings s;
    ASSERT_TRUE(OrvoPrGetSettings(record_, &s));
    EXPECT_TRUE(s.landscape);
    // Tenths of a millimetre: 215.9 mm is 8.5 inches. The width stays that of the upright sheet
    // although landscape is set.
    EXPECT_EQ(s.paperWidth, 2159);
    EXPECT_EQ(s.printer, "lab");
    EXPECT_EQ(Word(record_, kPrDmPaperSize), kPrPaperLetter);
    // Landscape Letter at 600 dpi: 10.5 x 8 inches printable.
    EXPECT_EQ(Word(record_, kPrPage + 4), 576);
    // A Rect holds top, left, bottom, right in two bytes each, so offset 4 is the height, 8 x 72 =
    // 576, and offset 6 the width, 10.5 x 72 = 756.
    EXPECT_EQ(Word(record_, kPrPage + 6), 756);
}

// What each dialog shows, the updates handled first.
Step Picture(const char* name) {
    return [name](DialogPtr dialog) {
        EventRecord e;
        int16_t item;
        while (GetNextEvent(updateMask, &e)) DialogSelect(&e, &dialog, &item);
        testsupport::CheckGoldenWindow(ORVO_GOLDEN_DIR, ORVO_OUTPUT_DIR, name);
    };
}

TEST_F(PrintDialogTest, DialogPictures) {
    // The script is dry after the picture, so Driver cancels: false from the print dialog, true
    // from page setup.
    gSteps = {Picture("printing-job-dialog")};
    EXPECT_FALSE(PrJobDialog(record_));
    gSteps = {Picture("printing-setup-dialog")};
    EXPECT_TRUE(PrStlDialog(record_));
}

TEST_F(PrintDialogTest, ADialogThatCannotBeShownSaysSo) {
    CloseResFile(dialogsFile_);
    EXPECT_FALSE(PrJobDialog(record_));
    EXPECT_EQ(PrError(), kPrDialogMissing);
    // Here false means failure, unlike a cancelled page setup, which answers true.
    EXPECT_FALSE(PrStlDialog(record_));
    EXPECT_EQ(TakeMessages().size(), 2u);
    EXPECT_EQ(Bytes(), saved_);
}

}  // namespace
}  // namespace printing_test
