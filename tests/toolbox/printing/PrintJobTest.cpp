// Documents printed headless to PDF: a page of text, lines, shapes and music glyphs checked with
// the PDF tools (page count and size, the text, the page rendered against a golden picture); the
// page range, the spooled jobs, and the failure paths with nothing leaked or left current.
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <sstream>
#include <string>
#include <vector>

#include "host/fonts/FerminaGlyphs.h"
#include "tests/support/Golden.h"
#include "tests/support/Tools.h"
#include "tests/toolbox/printing/PrintingFixture.h"
#include "toolbox/fonts/Fonts.h"
#include "toolbox/quickdraw/Picture.h"
#include "toolbox/quickdraw/Shapes.h"

namespace printing_test {
namespace {

// A PDF tool's output; the arguments are the test's own paths.
std::string Tool(const std::string& command) { return testsupport::RunTool(command); }

int Pages(const std::string& info) { return testsupport::PdfInfoPages(info); }

#define REQUIRE_TOOL(name)                                                                   \
    if (!testsupport::HasTool(name)) GTEST_SKIP() << name << " is not installed (scripts/install-deps installs it)"

class PrintJobTest : public PrintingTest {
protected:
    void SetUp() override {
        PrintingTest::SetUp();
        PrintDefault(record_);
        pdf_ = folder_.path() + "page.pdf";
        OrvoSetPrintFile(pdf_.c_str());
    }

    static int16_t Font(const char* name) {
        int16_t n = 0;
        GetFNum(name, &n);
        if (!n) OrvoGetWinFNum(name, &n);
        return n;
    }

    // A page of the kinds of drawing a score has: text, lines, filled and framed shapes, glyphs of
    // the music font.
    static void DrawPage() {
        PenNormal();
        TextFont(Font("Times New Roman"));
        TextSize(24);
        MoveTo(40, 60);
        DrawString("Bonjour le monde");
        PenSize(1, 1);
        MoveTo(40, 80);
        LineTo(500, 80);
        PenSize(3, 3);
        MoveTo(40, 90);
        LineTo(500, 90);
        for (int16_t line = 0; line < 5; line++) {
            PenSize(1, 1);
            MoveTo(40, static_cast<int16_t>(160 + 8 * line));
            LineTo(500, static_cast<int16_t>(160 + 8 * line));
        }
        TextFont(Font("Fermina"));
        TextSize(24);
        MoveTo(50, 192);
        const char music[] = {static_cast<char>(kFerminaTrebleClef), ' ', static_cast<char>(kFerminaSharp), ' ',
                              static_cast<char>(kFerminaFilledHead), 0};
        DrawString(music);
        const Rect box = {240, 40, 300, 200};
        FrameRect(&box);
        const Rect grey = {240, 240, 300, 400};
        FillRect(&grey, &gray);
        const Rect oval = {320, 40, 400, 200};
        PaintOval(&oval);
    }

    // Prints pages of DrawPage; the port PrOpenDoc gave, nil when it failed.
    bool Print(int pages) {
        TPPrPort port = PrOpenDoc(record_, nullptr, nullptr);
        if (!port) return false;
        for (int i = 0; i < pages; i++) {
            PrOpenPage(port, nullptr);
            DrawPage();
            PrClosePage(port);
        }
        PrCloseDoc(port);
        return true;
    }

    std::string pdf_;
};

TEST_F(PrintJobTest, APageOfTextLinesAndMusicPrintsToPdf) {
    REQUIRE_TOOL("pdfinfo");
    REQUIRE_TOOL("pdftotext");
    REQUIRE_TOOL("pdftoppm");
    // Kept in the build folder for looking at.
    pdf_ = std::string(ORVO_OUTPUT_DIR) + "/printing-page.pdf";
    OrvoSetPrintFile(pdf_.c_str());
    ASSERT_TRUE(Print(1));
    EXPECT_EQ(PrError(), kPrNoError);
    const std::string info = Tool("pdfinfo '" + pdf_ + "'");
    EXPECT_EQ(Pages(info), 1) << info;
    double width = 0, height = 0;
    ASSERT_TRUE(testsupport::PdfInfoPageSize(info, &width, &height)) << info;
    // A4 in points.
    EXPECT_NEAR(width, 595.3, 1.0);
    EXPECT_NEAR(height, 841.9, 1.0);
    EXPECT_NE(Tool("pdftotext '" + pdf_ + "' -").find("Bonjour le monde"), std::string::npos);
    // The line is as long on paper as on the screen at 72 dpi, whatever the printer's resolution.
    const std::string boxes = Tool("pdftotext -bbox '" + pdf_ + "' -");
    auto edge = [&](const char* word, const char* side) {
        const size_t at = boxes.rfind("\">" + std::string(word) + "<");
        const size_t from = at == std::string::npos ? at : boxes.rfind(side, at);
        return from == std::string::npos ? -1.0 : std::atof(boxes.c_str() + from + std::strlen(side));
    };
    const double left = edge("Bonjour", "xMin=\""), right = edge("monde", "xMax=\"");
    ASSERT_GT(left, 0) << boxes;
    SetPort(OrvoScreenPort());
    TextFont(Font("Times New Roman"));
    TextSize(24);
    const int16_t screenWidth = StringWidth("Bonjour le monde");
    // The page's points start a quarter inch in.
    EXPECT_NEAR(left, 40 + 18, 1.0);
    EXPECT_NEAR(right - left, screenWidth, 2.0);
    const std::string png = std::string(ORVO_OUTPUT_DIR) + "/printing-page";
    Tool("pdftoppm -r 40 -aa no -aaVector no -png -singlefile '" + pdf_ + "' '" + png + "'");
    testsupport::CheckGoldenPng(ORVO_GOLDEN_DIR, png + ".png", "printing-page");
}

TEST_F(PrintJobTest, BitmapFontsPrintByTheirPrintMode) {
    REQUIRE_TOOL("pdftotext");
    REQUIRE_TOOL("pdfimages");
    const struct {
        int16_t mode;
        bool asText;
        int ppi;  // of each glyph's image
    } cases[] = {
        {1, false, 72},   // glyphs rendered at 72 dpi, enlarged
        {2, false, 600},  // glyphs rendered at the printer's resolution
        {3, true, 0},     // an outline face instead
    };
    for (const auto& c : cases) {
        OrvoSetFontMode(3, c.mode);
        TPPrPort port = PrOpenDoc(record_, nullptr, nullptr);
        ASSERT_NE(port, nullptr);
        PrOpenPage(port, nullptr);
        TextFont(3);
        TextSize(9);
        MoveTo(40, 60);
        DrawString("Orvo");
        PrClosePage(port);
        PrCloseDoc(port);
        EXPECT_EQ(Tool("pdftotext '" + pdf_ + "' -").find("Orvo") != std::string::npos, c.asText) << c.mode;
        // One image a glyph (with its mask), at the resolution it was rendered at.
        std::istringstream images(Tool("pdfimages -list '" + pdf_ + "'"));
        std::string line;
        int glyphs = 0;
        while (std::getline(images, line)) {
            std::istringstream fields(line);
            std::string page, num, type, skip;
            int ppi = 0;
            fields >> page >> num >> type;
            if (type != "image") continue;
            for (int i = 0; i < 9; i++) fields >> skip;
            fields >> ppi;
            EXPECT_NEAR(ppi, c.ppi, 1) << c.mode << ": " << line;
            glyphs++;
        }
        EXPECT_EQ(glyphs, c.asText ? 0 : 4) << c.mode;
    }
    OrvoSetFontMode(3, 0);
}

TEST_F(PrintJobTest, PagesReachTheDocumentWithinTheChosenRange) {
    REQUIRE_TOOL("pdfinfo");
    const struct {
        int drawn;
        int16_t first, last;
        int pages;
    } cases[] = {
        {3, 1, 9999, 3},
        // The application starts drawing at the first page: the range's length is what prints.
        {3, 2, 3, 2},
        {1, 4, 4, 1},
    };
    for (const auto& c : cases) {
        OrvoPrSetWord(record_, kPrFstPage, static_cast<uint16_t>(c.first));
        OrvoPrSetWord(record_, kPrLstPage, static_cast<uint16_t>(c.last));
        ASSERT_TRUE(Print(c.drawn));
        EXPECT_EQ(PrError(), kPrNoError);
        EXPECT_EQ(Pages(Tool("pdfinfo '" + pdf_ + "'")), c.pages) << c.first << "-" << c.last;
    }
}

TEST_F(PrintJobTest, PlayedPagesAreNotKept) {
    ASSERT_TRUE(Print(1));  // the fonts and resources a page uses, loaded once
    const int32_t handles = OrvoCountHandles();
    ASSERT_TRUE(Print(3));
    EXPECT_EQ(OrvoCountHandles(), handles);
    ASSERT_TRUE(Print(3));
    EXPECT_EQ(OrvoCountHandles(), handles);
}

TEST_F(PrintJobTest, JobsToAQueueAreSpooledWithTheirCopies) {
    host::headless::SetPrinters({"office"});
    OrvoPrSettings s;
    s.printer = "office";
    s.copies = 2;
    OrvoPrStoreSettings(record_, s);
    ASSERT_TRUE(Print(2));
    EXPECT_EQ(PrError(), kPrNoError);
    const std::vector<host::headless::SpooledJob> jobs = host::headless::SpooledJobs();
    ASSERT_EQ(jobs.size(), 1u);
    EXPECT_EQ(jobs[0].printer, "office");
    EXPECT_EQ(jobs[0].copies, 2);
    // The temporary file is gone once the queue has it.
    EXPECT_EQ(std::fopen(jobs[0].pdfPath.c_str(), "rb"), nullptr);

    // A record naming a printer not listed now never reaches the spooler.
    OrvoPrSetString(record_, kPrDeviceName, 256, "x;rm -rf ~");
    EXPECT_FALSE(Print(1));
    EXPECT_EQ(PrError(), kPrBadRecord);
    EXPECT_EQ(host::headless::SpooledJobs().size(), 1u);
}

TEST_F(PrintJobTest, FailuresReportTheirErrorAndLeaveNothingBehind) {
    const int32_t handles = OrvoCountHandles();
    GrafPtr before = thePort;

    // The document cannot be started: no port, the port made here freed once (ASan sees a second).
    OrvoSetPrintFile("/no-such-folder/page.pdf");
    EXPECT_EQ(PrOpenDoc(record_, nullptr, nullptr), nullptr);
    EXPECT_EQ(PrError(), kPrStartDocFailed);
    TPrPort own{};
    EXPECT_EQ(PrOpenDoc(record_, &own, nullptr), nullptr);
    EXPECT_EQ(PrError(), kPrStartDocFailed);
    EXPECT_EQ(thePort, before);
    EXPECT_EQ(OrvoCountHandles(), handles);

    // No print port at all.
    for (auto call : {+[] { PrOpenPage(nullptr, nullptr); }, +[] { PrClosePage(nullptr); }, +[] { PrCloseDoc(nullptr); }}) {
        PrSetError(kPrNoError);
        call();
        EXPECT_EQ(PrError(), kPrNoDevice);
    }

    // A record that cannot be turned into settings.
    SetHandleSize(record_, 12);
    EXPECT_EQ(PrOpenDoc(record_, nullptr, nullptr), nullptr);
    EXPECT_EQ(PrError(), kPrBadRecord);
    EXPECT_EQ(OrvoCountHandles(), handles);
}

TEST_F(PrintJobTest, ClosingTheDocumentMovesTheCurrentPortOff) {
    TPPrPort port = PrOpenDoc(record_, nullptr, nullptr);
    ASSERT_NE(port, nullptr);
    EXPECT_EQ(thePort, &port->gPort);
    PrOpenPage(port, nullptr);
    DrawPage();
    // A page still open when the document closes is dropped, not leaked.
    PrCloseDoc(port);
    EXPECT_NE(thePort, reinterpret_cast<GrafPtr>(port));
    EXPECT_EQ(thePort, nullptr);
}

// Picture bytes of this system's own kind, the header and then the given opcodes and operands.
PicHandle Picture(const std::vector<uint8_t>& body) {
    std::vector<uint8_t> bytes = {0, 0, 0, 0, 0, 0, 0x40, 0x02, 0x40, 0x02, 0x00, 0x11, 0xCA, 0xFE};
    bytes.resize(40, 0);
    bytes.insert(bytes.end(), body.begin(), body.end());
    Handle h = NewHandle(static_cast<Size>(bytes.size()));
    if (h) std::memcpy(*h, bytes.data(), bytes.size());
    return reinterpret_cast<PicHandle>(h);
}

TEST_F(PrintJobTest, DamagedPagesEndWithoutHarm) {
    auto doc = host::print::Document::Create(folder_.path() + "damaged.pdf",
                                             host::print::MakePageSetup(300, 2100, 2970, false), "t");
    ASSERT_NE(doc, nullptr);
    const struct {
        const char* what;
        std::vector<uint8_t> body;
    } cases[] = {
        {"cut in an operand", {0x00, 0x20, 0x01}},
        {"no end", {0x00, 0x00}},
        {"unknown opcode", {0x00, 0x6F, 0, 0, 0, 0, 0x00, 0x15, 0, 0}},
        {"text of no characters", {0x00, 0x28, 10, 0, 10, 0, 0, 0x00, 0xFF}},
        {"text longer than the data", {0x00, 0x28, 10, 0, 10, 0, 200, 'a'}},
        {"huge length word", {0x00, 0x2C, 0xFF, 0xFF, 1, 2}},
        {"image of no width", {0x00, 0x90, 2, 0, 0, 0, 0, 0, 1, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0}},
        {"image larger than its data", {0x00, 0x90, 2, 0, 0, 0, 0, 0, 16, 0, 16, 0, 0, 0, 0, 0, 16, 0, 16, 0, 0, 0, 0, 0,
                                        16, 0, 16, 0, 0, 0, 0xFF}},
        {"region larger than the picture", {0x00, 0x01, 0xFE, 0x7F, 0, 0, 0, 0, 10, 0, 10, 0}},
        {"polygon of odd size", {0x00, 0x70, 13, 0, 0, 0, 0, 0, 10, 0, 10, 0, 1, 2, 3}},
        {"long comment past the end", {0x00, 0xA1, 1, 0, 0xF0, 0xFF}},
    };
    for (const auto& c : cases) {
        host::headless::ClearRecords();
        ASSERT_TRUE(doc->StartPage());
        PicHandle p = Picture(c.body);
        CvtPictureEnGDI(p, doc.get());
        KillPicture(p);
        EXPECT_TRUE(doc->EndPage()) << c.what;
    }
    // Only this system's own recordings are played.
    PicHandle v2 = Picture({0x00, 0xFF});
    (*reinterpret_cast<Handle>(v2))[12] = 0x02;
    (*reinterpret_cast<Handle>(v2))[13] = static_cast<char>(0xFF);
    ASSERT_TRUE(doc->StartPage());
    CvtPictureEnGDI(v2, doc.get());
    EXPECT_TRUE(doc->EndPage());
    KillPicture(v2);
    EXPECT_TRUE(doc->Finish());
}

}  // namespace
}  // namespace printing_test
