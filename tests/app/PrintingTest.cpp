// Printing in the whole program: the model score printed headless to PDF and read back with the
// PDF tools, the preview driven by scripted clicks, the print options dialog, the page loop's ends
// with drawers of its own, and TPRINT.PRM kept across runs and refused when damaged.
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "AppFixture.h"
#include "DialogScript.h"
#include "guitareditor.h"
#include "guitarchords.h"
#include "drawhelpers.h"
#include "menucommands.h"
#include "preferences.h"
#include "printing.h"
#include "sclesol.h"
#include "tests/support/Golden.h"
#include "tests/support/Tools.h"
#include "toolbox/fonts/Fonts.h"
#include "toolbox/memory/Memory.h"
#include "toolbox/quickdraw/GrafPort.h"
#include "toolbox/printing/PrintingInternal.h"
#include "toolbox/standardfile/StandardFile.h"
#include "toolbox/startup/Startup.h"

namespace apptest {
namespace {

#define REQUIRE_TOOL(name) \
    if (!testsupport::HasTool(name)) GTEST_SKIP() << name << " is not installed (scripts/install-deps installs it)"

const DialogStep kOk = KeysStep("\r");

// The keys the print, page-setup and file dialogs get, one text a step; once spent, Escape.
std::vector<std::string>& PrinterKeys() {
    static std::vector<std::string> keys;
    return keys;
}

Boolean PrinterDialogDriver(DialogPtr, EventRecord* event, int16_t*) {
    if (event->what != nullEvent || host::headless::PendingInput() > 0) return false;
    std::vector<std::string>& keys = PrinterKeys();
    const std::string next = keys.empty() ? "\x1b" : keys.front();
    if (!keys.empty()) keys.erase(keys.begin());
    // "#n" clicks item n.
    if (next.size() > 1 && next[0] == '#') {
        const Point p = DialogItemPoint(static_cast<int16_t>(std::atoi(next.c_str() + 1)));
        testsupport::ScriptDrag({p, p});
        return false;
    }
    for (char c : next) host::headless::PushCharacter(static_cast<uint8_t>(c));
    return false;
}

int Pages(const std::string& info) { return testsupport::PdfInfoPages(info); }

std::string Quoted(const std::string& path) { return "'" + path + "'"; }

class PrintingTest : public ModelScoreTest {
protected:
    void SetUp() override {
        ModelScoreTest::SetUp();
        if (HasFatalFailure()) return;
        TheDialogScript().Start({});
        SetModalIdleHook(PlayDialogScript);
        OrvoSetPrDialogFilter(PrinterDialogDriver);
        OrvoSetSFExtraFilter(PrinterDialogDriver);
        PrinterKeys().clear();
        gPreferences.printPreview = 0;
    }
    void TearDown() override {
        ResetPrintingState();
        OrvoSetPrDialogFilter(nullptr);
        OrvoSetSFExtraFilter(nullptr);
        OrvoResetStandardFile();
        SetModalIdleHook(PlaybackIdle);
        ModelScoreTest::TearDown();
    }
    // The print dialog answered OK on the file printer, and the file dialog too.
    static void AnswerPrintDialogs() { PrinterKeys() = {"\r", "\r"}; }
    // The document the last print job wrote.
    static std::string Pdf() { return OrvoPrFileChoice(); }
    void RunScript(std::vector<DialogStep> script) { TheDialogScript().Start(std::move(script)); }
    void ExpectScriptSpent() { EXPECT_TRUE(TheDialogScript().Spent()) << "script steps left"; }

    // The model score as a score of several pages: its title in a face the PDF keeps as text.
    void PrepareScore() {
        std::snprintf(doc->title, sizeof doc->title, "%s", "Sonate pour essai");
        doc->titleStyle = TextStyle{20, 0, 0, 24, 0, 0, 0};
        std::snprintf(doc->author, sizeof doc->author, "%s", "Anonyme");
        doc->authorStyle = TextStyle{20, 2, 0, 12, 0, 0, 0};
        doc->printOptions = PrintOptions{};
        doc->printOptions.footerTitle = 1;
        doc->printOptions.measureBand = 1;
        doc->printOptions.spaceBand = 1;
        doc->printOptions.gridBand = 1;
        // A narrow page: one measure a system, two systems a page.
        doc->printOptions.marginLeft = 100;
        doc->printOptions.marginRight = 800;
        doc->printOptions.marginTop = 300;
    }
    std::string Text(int page = 0) const {
        const std::string range = page ? " -f " + std::to_string(page) + " -l " + std::to_string(page) : "";
        return testsupport::RunTool("pdftotext" + range + " " + Quoted(Pdf()) + " -");
    }
    int PdfPages() const { return Pages(testsupport::RunTool("pdfinfo " + Quoted(Pdf()))); }
};

TEST_F(PrintingTest, TheScorePrintsToPdfAsPagesWithTitlesAndFooters) {
    REQUIRE_TOOL("pdfinfo");
    REQUIRE_TOOL("pdftotext");
    REQUIRE_TOOL("pdftoppm");
    PrepareScore();
    AnswerPrintDialogs();
    // The options dialog as it opens, then OK.
    RunScript({GoldenStep("print-options"), kOk});
    app->ChooseMenu(kMenuFile, 13);
    app->RunUntilIdle();
    ExpectScriptSpent();
    ASSERT_FALSE(Pdf().empty());
    // Kept in the build folder for looking at.
    std::filesystem::copy_file(Pdf(), std::string(ORVO_OUTPUT_DIR) + "/print-score.pdf",
                               std::filesystem::copy_options::overwrite_existing);
    const std::string info = testsupport::RunTool("pdfinfo " + Quoted(Pdf()));
    const int pages = Pages(info);
    EXPECT_GE(pages, 2) << info;
    double width = 0, height = 0;
    ASSERT_TRUE(testsupport::PdfInfoPageSize(info, &width, &height)) << info;
    EXPECT_NEAR(width, 595.3, 1.0);
    EXPECT_NEAR(height, 841.9, 1.0);
    const std::string first = Text(1);
    EXPECT_NE(first.find("Sonate pour essai"), std::string::npos) << first;
    EXPECT_NE(first.find("Anonyme"), std::string::npos) << first;
    EXPECT_NE(first.find("page 1"), std::string::npos) << first;
    // The titles on page 1 only; every page has its footer with its number and the title.
    for (int p = 2; p <= pages; p++) {
        const std::string text = Text(p);
        EXPECT_EQ(text.find("Anonyme"), std::string::npos) << p;
        EXPECT_NE(text.find("Sonate pour essai page " + std::to_string(p)), std::string::npos) << text;
    }
    const std::string png = std::string(ORVO_OUTPUT_DIR) + "/print-score";
    testsupport::RunTool("pdftoppm -r 40 -aa no -aaVector no -png -singlefile -f 1 -l 1 " + Quoted(Pdf()) + " " + Quoted(png));
    testsupport::CheckGoldenPng(ORVO_GOLDEN_DIR, png + ".png", "print-score");
}

TEST_F(PrintingTest, ThePreviewShowsPagesAndPrintsWhatIsAsked) {
    REQUIRE_TOOL("pdfinfo");
    REQUIRE_TOOL("pdftotext");
    PrepareScore();
    gPreferences.printPreview = 1;
    const struct {
        const char* what;
        std::vector<DialogStep> script;
        int pages;          // in the last document, -1 for none
        const char* holds;  // text of its first page
    } cases[] = {
        {"closed at once", {GoldenStep("print-preview"), ClickStep(5)}, -1, nullptr},
        // Previous is dimmed on page 1: the click does nothing, and the next page is printed alone.
        {"page 2 printed alone", {ClickStep(3), ClickStep(4), ClickStep(2), ClickStep(5)}, 1, "page 2"},
        // Past the last page, next shows the last page again.
        {"next beyond the end", {ClickStep(4), ClickStep(4), ClickStep(4), ClickStep(4), ClickStep(4), ClickStep(2), ClickStep(5)},
         1, nullptr},
        {"print all from page 2", {ClickStep(4), ClickStep(1)}, 0, "page 1"},
    };
    for (const auto& c : cases) {
        AnswerPrintDialogs();
        OrvoSetPrintFile("");
        RunScript(c.script);
        const int16_t error = PrintPages(doc, DrawScorePage, false, true, doc->title);
        EXPECT_EQ(error, 0) << c.what;
        ExpectScriptSpent();
        EXPECT_EQ(gPreferences.printPreview, 1) << c.what;
        const bool written = !Pdf().empty() && std::filesystem::exists(Pdf());
        if (c.pages < 0) {
            EXPECT_FALSE(written) << c.what;
            continue;
        }
        ASSERT_TRUE(written) << c.what;
        const int pages = PdfPages();
        if (c.pages > 0) EXPECT_EQ(pages, c.pages) << c.what;
        else EXPECT_GE(pages, 2) << c.what;
        if (c.holds) {
            EXPECT_NE(Text(1).find(c.holds), std::string::npos) << c.what << ": " << Text(1);
        }
        std::filesystem::remove(Pdf());
    }
}

// Drawers of the test's own: the page loop's ends whatever the drawer says.
struct DrawerLog {
    std::vector<int16_t> pages;
    int16_t last = 0;  // the page it calls the last; 0 never
};

int16_t LoggingDrawer(void* context, int16_t page, uint8_t, const PrintPageInfo* info) {
    auto* log = static_cast<DrawerLog*>(context);
    log->pages.push_back(page);
    MoveTo(static_cast<int16_t>(info->rPage.left + 20), static_cast<int16_t>(info->rPage.top + 40));
    TextFont(20);
    TextSize(12);
    DrawString("Feuille");
    return page == log->last ? kLastPage : static_cast<int16_t>(page + 1);
}

// The guitar chord dictionary prints as pages of charts with their names, every entry once, from
// its editor's print button.
TEST_F(PrintingTest, TheChordDictionaryPrintsAsPagesOfCharts) {
    REQUIRE_TOOL("pdfinfo");
    ASSERT_GT(GetGuitarChordCount(), 90);
    // A page of the A4 sheet at this resolution: the charts a page takes, and so the pages.
    PrintPageInfo info{0, 72, 72, Rect{0, 0, 780, 560}};
    const int32_t perPage = ((560 - 12) / 96) * ((780 - 12) / 108);
    EXPECT_EQ(perPage, 35);
    AnswerPrintDialogs();
    RunScript({ClickStep(26), KeysStep("\r")});
    app->ChooseMenu(kMenuDisplay, 3);
    app->RunUntilIdle();
    ExpectScriptSpent();
    // Five charts across and seven down on the A4 page: 35 a page, every entry once.
    EXPECT_EQ(PdfPages(), (GetGuitarChordCount() + 34) / 35);
    // The last page says it is the last, whatever the page size; no page past it holds a chart.
    EXPECT_EQ(DrawGuitarChordPage(nullptr, 3, 1, &info), kLastPage);
    EXPECT_EQ(DrawGuitarChordPage(nullptr, 1, 1, &info), 2);
    EXPECT_EQ(DrawGuitarChordPage(nullptr, 0, 1, &info), kLastPage);
}

TEST_F(PrintingTest, ThePageLoopEndsWhateverTheDrawerSays) {
    REQUIRE_TOOL("pdfinfo");
    const struct {
        const char* what;
        std::vector<std::string> keys;  // the print dialog's, then the file dialog's
        int16_t last;
        std::vector<int16_t> drawn;
        int pages;  // -1: no document
    } cases[] = {
        {"last at once", {"\r", "\r"}, 1, {1}, 1},
        {"three pages", {"\r", "\r"}, 3, {1, 2, 3}, 3},
        // A range of pages 2 to 4: drawing starts at 2 and a drawer that never ends stops after 4.
        {"never last, a range", {"\t2\t4\r", "\r"}, 0, {2, 3, 4}, 3},
        {"the print dialog cancelled", {"\x1b"}, 0, {}, -1},
        {"the file dialog cancelled", {"\r", "\x1b"}, 0, {}, -1},
    };
    for (const auto& c : cases) {
        ResetPrintingState();
        OrvoSetPrintFile("");
        PrinterKeys() = c.keys;
        DrawerLog log;
        log.last = c.last;
        testsupport::ScopedAlertRecorder alerts;
        EXPECT_EQ(PrintPages(&log, LoggingDrawer, true, true, "Titre"), 0) << c.what;
        EXPECT_EQ(log.pages, c.drawn) << c.what;
        EXPECT_TRUE(alerts.texts().empty()) << c.what << ": " << alerts.texts().front();
        if (c.pages < 0) {
            EXPECT_TRUE(Pdf().empty() || !std::filesystem::exists(Pdf())) << c.what;
            continue;
        }
        EXPECT_EQ(PdfPages(), c.pages) << c.what;
        std::filesystem::remove(Pdf());
    }
    // A drawer that never says "last" over the whole range is cut off at the cap.
    ResetPrintingState();
    AnswerPrintDialogs();
    DrawerLog endless;
    PrintPages(&endless, LoggingDrawer, false, false, nullptr);
    EXPECT_EQ(endless.pages.size(), static_cast<size_t>(kMaxPrintedPages));
    EXPECT_EQ(PdfPages(), kMaxPrintedPages);
    // No drawer: an internal error, and no print dialog.
    testsupport::ScopedAlertRecorder alerts;
    PrinterKeys().clear();
    EXPECT_EQ(PrintPages(nullptr, nullptr, false, false, nullptr), 0);
    ASSERT_EQ(alerts.alerts().size(), 1u);
    EXPECT_NE(alerts.alerts()[0].text.find("sprint"), std::string::npos) << alerts.alerts()[0].text;
}

TEST_F(PrintingTest, DocumentAndPageFailuresAreReportedAndLeaveNothingOpen) {
    ASSERT_EQ(OpenPrinting(), 0);
    const int32_t handles = OrvoCountHandles();
    testsupport::ScopedAlertRecorder alerts;
    // A document that cannot be started: reported, nothing left open.
    OrvoSetPrintFile("/no-such-folder/page.pdf");
    EXPECT_EQ(OpenPrintDocument(), kPrStartDocFailed);
    EXPECT_FALSE(BeginPrintPage());
    // A page ended with no document open is an error, not a page printed.
    EXPECT_NE(ImprimePageImprimante(), 0);
    EXPECT_FALSE(EndPrintDocument());
    EXPECT_EQ(alerts.texts(), (std::vector<std::string>{"128: PrOpenDoc : error 9995", "128: PrOpenDoc : error 9995",
                                                        "128: ImprimePageImprimante: Printer not open"}));
    EXPECT_EQ(OrvoCountHandles(), handles);
    // Printing opens again for the next job.
    OrvoSetPrintFile("");
    EXPECT_EQ(OpenPrinting(), 0);
}

TEST_F(PrintingTest, TheDateLineNamesTheDayAndMonthInTheLanguage) {
    const char* savedZone = std::getenv("TZ");
    const std::string zone = savedZone ? savedZone : "";
    setenv("TZ", "UTC", 1);
    tzset();
    // 27 December 2026, 15:06:17 UTC, a Sunday; 26 days before, a Tuesday with a one-digit day.
    EXPECT_STREQ(FormatPrintDateAt(1798383977), "dimanche 27 d\x8E""cembre 2026 15:06:17\r");
    EXPECT_STREQ(FormatPrintDateAt(1798383977 - 26 * 86400), "mardi  1 d\x8E""cembre 2026 15:06:17\r");
    if (savedZone) setenv("TZ", zone.c_str(), 1);
    else unsetenv("TZ");
    tzset();
}

TEST_F(PrintingTest, MarginsPrintableRectAndPreviewGeometry) {
    const struct {
        double value;
        bool metric;
        int16_t stored;
    } margins[] = {
        {1, false, 254}, {2.5, true, 250}, {0, true, 0}, {-3, true, 0}, {1e12, false, kMaxPrintMargin}, {kNoReal, true, 0},
        {NAN, true, 0},
    };
    for (const auto& m : margins) EXPECT_EQ(MarginFromField(m.value, m.metric), m.stored) << m.value << " " << m.metric;

    const PrintPageInfo info = {0, 72, 72, Rect{0, 0, 780, 560}};
    const struct {
        int16_t left, top, right, bottom;
        Rect out;
    } rects[] = {
        {0, 0, 0, 0, Rect{0, 0, 780, 560}},
        // 2.54 cm is an inch: 72 points at 72 dpi.
        {254, 254, 254, 254, Rect{72, 72, 708, 488}},
        // A left margin wider than the page leaves a rectangle one unit wide.
        {5000, 0, 0, 0, Rect{0, 1417, 780, 1418}},
        {0, 5000, 0, 5000, Rect{1417, 0, 1418, 560}},
    };
    for (const auto& r : rects) {
        doc->printOptions = PrintOptions{};
        doc->printOptions.marginLeft = r.left;
        doc->printOptions.marginTop = r.top;
        doc->printOptions.marginRight = r.right;
        doc->printOptions.marginBottom = r.bottom;
        PrintPageInfo out;
        GetPrintableRect(doc, &info, &out);
        EXPECT_EQ(out.rPage.top, r.out.top) << r.left << " " << r.top;
        EXPECT_EQ(out.rPage.left, r.out.left) << r.left << " " << r.top;
        EXPECT_EQ(out.rPage.bottom, r.out.bottom) << r.left << " " << r.top;
        EXPECT_EQ(out.rPage.right, r.out.right) << r.left << " " << r.top;
    }

    Rect paper, page;
    float scale = 0;
    // A4 in points with a quarter inch of unprintable edge, into an item 4 times smaller.
    ASSERT_TRUE(PreviewGeometry(Rect{-18, -18, 824, 577}, Rect{0, 0, 806, 559}, Rect{10, 20, 220, 170}, &paper, &page, &scale));
    EXPECT_FLOAT_EQ(scale, 842.0f / 210);
    EXPECT_EQ(paper.top, 10);
    EXPECT_EQ(paper.bottom, 10 + static_cast<int16_t>(842 / scale));
    EXPECT_EQ(page.left, 20 + static_cast<int16_t>(18 / scale));
    // Sizes of zero divide nothing.
    for (const Rect& item : {Rect{0, 0, 0, 100}, Rect{0, 0, 100, 0}})
        EXPECT_FALSE(PreviewGeometry(Rect{0, 0, 800, 600}, Rect{0, 0, 800, 600}, item, &paper, &page, &scale));
    EXPECT_FALSE(PreviewGeometry(Rect{0, 0, 0, 0}, Rect{0, 0, 0, 0}, Rect{0, 0, 100, 100}, &paper, &page, &scale));
}

TEST_F(PrintingTest, TheOptionsDialogStoresWhatItShows) {
    PorteeHandle bass = Staff(1);
    // Untick the second staff of the list: no change of the score.
    doc->modified = 0;
    RunScript({ClickAtStep(18, 40, 18), kOk});
    ASSERT_TRUE(DoPrintOptionsDialog(doc));
    ExpectScriptSpent();
    EXPECT_EQ((**bass).print, 1);
    EXPECT_EQ((**Staff(0)).print, 0);
    EXPECT_FALSE(doc->modified);
    // A band ticked, the measures typed the wrong way round, a margin in centimetres (French).
    RunScript({ClickStep(7), KeysStep("12\t3\t2,5\r")});
    ASSERT_TRUE(DoPrintOptionsDialog(doc));
    ExpectScriptSpent();
    const PrintOptions& o = doc->printOptions;
    EXPECT_EQ(o.measureBand, 1);
    EXPECT_EQ(o.firstMeasure, 3);
    EXPECT_EQ(o.lastMeasure, 12);
    EXPECT_EQ(o.marginLeft, 250);
    EXPECT_TRUE(doc->modified);
    // Cancel keeps everything.
    const PrintOptions before = o;
    RunScript({ClickStep(8), ClickAtStep(18, 40, 6), KeysStep("\x1b")});
    EXPECT_FALSE(DoPrintOptionsDialog(doc));
    EXPECT_EQ(std::memcmp(&before, &doc->printOptions, sizeof before), 0);
    EXPECT_EQ((**Staff(0)).print, 0);
}

TEST_F(PrintingTest, InEnglishTheMarginsAreInInches) {
    // The program again, in English: its defaults give inches.
    CloseStartupWindows();
    app.reset();
    app = std::make_unique<testsupport::ProgramHarness>(ORVO_STAGE_DIR, 1);
    ASSERT_TRUE(app->Start());
    doc = ScoreDocumentOfWindow(FrontNonFloatingWindow());
    ASSERT_NE(doc, nullptr);
    SetModalIdleHook(PlayDialogScript);
    doc->printOptions = PrintOptions{};
    doc->printOptions.marginTop = 508;  // 2 inches
    RunScript({GoldenStep("print-options-us"), KeysStep("\t\t1\r")});
    ASSERT_TRUE(DoPrintOptionsDialog(doc));
    ExpectScriptSpent();
    EXPECT_EQ(doc->printOptions.marginLeft, 254);
    EXPECT_EQ(doc->printOptions.marginTop, 508);
    EXPECT_EQ(doc->printOptions.firstMeasure, 1);
    EXPECT_EQ(doc->printOptions.lastMeasure, 9999);
}

// ---- TPRINT.PRM ----

class PrintRecordFileTest : public PrintingTest {
protected:
    std::string File() const {
        for (const auto& e : std::filesystem::recursive_directory_iterator(app->Settings()))
            if (e.path().filename() == kPrintRecordFileName) return e.path().string();
        return {};
    }
    static std::vector<uint8_t> Record() {
        THPrint r = GetPrintRecord();
        if (!r) return {};
        const auto* p = reinterpret_cast<const uint8_t*>(*r);
        return std::vector<uint8_t>(p, p + GetHandleSize(r));
    }
    static std::vector<uint8_t> Defaults() {
        Handle h = NewHandle(0);
        PrintDefault(h);
        const auto* p = reinterpret_cast<const uint8_t*>(*h);
        std::vector<uint8_t> bytes(p, p + GetHandleSize(h));
        DisposeHandle(h);
        return bytes;
    }
    static std::vector<uint8_t> Read(const std::string& path) {
        std::ifstream in(path, std::ios::binary);
        return std::vector<uint8_t>(std::istreambuf_iterator<char>(in), {});
    }
    static void Write(const std::string& path, const std::vector<uint8_t>& bytes) {
        std::ofstream out(path, std::ios::binary | std::ios::trunc);
        out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    }
};

TEST_F(PrintRecordFileTest, ThePrintRecordIsKeptAcrossRuns) {
    EXPECT_TRUE(File().empty()) << "a run without printing writes no record";
    // Page setup in landscape, OK.
    PrinterKeys() = {"#6", "\r"};
    ASSERT_TRUE(DoPageSetup());
    const std::vector<const char*> routines = OrvoExitRoutineNames();
    EXPECT_TRUE(std::any_of(routines.begin(), routines.end(), [](const char* n) { return !std::strcmp(n, "print record"); }));
    ASSERT_EQ(OrvoPrWord(GetPrintRecord(), kPrDmOrientation), 2);
    const std::vector<uint8_t> chosen = Record();
    ASSERT_NE(chosen, Defaults());
    ASSERT_TRUE(SavePrintRecord());
    const std::string path = File();
    ASSERT_FALSE(path.empty());
    const std::vector<uint8_t> bytes = Read(path);
    ASSERT_EQ(bytes.size(), chosen.size() + 5);
    EXPECT_EQ(bytes[0], 'B');
    EXPECT_EQ(bytes[1] | bytes[2] << 8 | bytes[3] << 16 | bytes[4] << 24, static_cast<int>(chosen.size()));
    EXPECT_TRUE(std::equal(chosen.begin(), chosen.end(), bytes.begin() + 5));
    // The next run's printing opens on the saved record.
    ResetPrintingState();
    ASSERT_EQ(OpenPrinting(), 0);
    EXPECT_EQ(Record(), chosen);

    const uint32_t size = static_cast<uint32_t>(chosen.size());
    auto header = [](uint8_t first, uint32_t n) {
        return std::vector<uint8_t>{first, static_cast<uint8_t>(n), static_cast<uint8_t>(n >> 8), static_cast<uint8_t>(n >> 16),
                                    static_cast<uint8_t>(n >> 24)};
    };
    auto with = [&](std::vector<uint8_t> head, size_t body) {
        head.insert(head.end(), chosen.begin(), chosen.begin() + static_cast<std::ptrdiff_t>(std::min(body, chosen.size())));
        return head;
    };
    std::vector<uint8_t> garbage = header('B', size);
    garbage.resize(5 + size, 0xEE);
    const struct {
        const char* what;
        std::vector<uint8_t> file;
    } damaged[] = {
        {"empty", {}},
        {"another first byte", with(header('X', size), size)},
        {"the size cut off", {'B', 0x10}},
        {"a size of 0", header('B', 0)},
        {"smaller than a record", with(header('B', 100), 100)},
        {"a huge size", with(header('B', 0x7FFFFFFF), size)},
        {"a negative size", with(header('B', 0xFFFFFFF0u), size)},
        {"the record cut short", with(header('B', size), size / 2)},
        {"a record of garbage", garbage},
    };
    for (const auto& d : damaged) {
        Write(path, d.file);
        ResetPrintingState();
        ASSERT_EQ(OpenPrinting(), 0) << d.what;
        EXPECT_EQ(Record(), Defaults()) << d.what;
    }
    std::filesystem::remove(path);
    ResetPrintingState();
    ASSERT_EQ(OpenPrinting(), 0);
    EXPECT_EQ(Record(), Defaults()) << "no file";
}

}  // namespace
}  // namespace apptest

namespace apptest {
namespace {

// Lines of text as the lyrics pages give them: a styled record of numbered lines.
TEHandle NumberedLines(int lines) {
    const Rect dest = {0, 0, 32000, 32000}, view = {0, 0, 0, 0};
    TEHandle te = TEStylNew(&dest, &view);
    if (!te) return nullptr;
    TETextStyle style{};
    style.tsFont = 20;
    style.tsSize = 12;
    TESetStyle(doAll, &style, false, te);
    std::string text;
    for (int i = 1; i <= lines; i++) text += "ligne " + std::to_string(i) + "\r";
    TEInsert(text.data(), static_cast<int32_t>(text.size()), te);
    return te;
}

TEST_F(PrintingTest, TextPagesCarryEveryLineOnceAndEnd) {
    REQUIRE_TOOL("pdftotext");
    for (const int lines : {1, 60, 200}) {
        TEHandle te = NumberedLines(lines);
        ASSERT_NE(te, nullptr);
        ResetPrintingState();
        AnswerPrintDialogs();
        ASSERT_EQ(PrintPages(te, DrawTextPage, false, false, nullptr), 0) << lines;
        const std::string text = Text();
        // In order, each once, across the pages; the last page is the text's last.
        size_t at = 0;
        for (int i = 1; i <= lines; i++) {
            const std::string line = "ligne " + std::to_string(i) + "\n";
            const size_t found = text.find(line, at);
            ASSERT_NE(found, std::string::npos) << lines << ": line " << i << " in\n" << text;
            EXPECT_EQ(text.find(line, found + line.size()), std::string::npos) << lines << ": line " << i << " twice";
            at = found + line.size();
        }
        const int pages = PdfPages();
        EXPECT_EQ(Text(pages).find("ligne " + std::to_string(lines) + "\n") != std::string::npos, true) << lines;
        if (lines > 60) {
            EXPECT_GT(pages, 1) << lines;
        }
        // The pages follow one another to the last; a page past it is none.
        const PrintPageInfo info = {0, 72, 72, Rect{0, 0, 800, 560}};
        int16_t page = 1, next = 0;
        while ((next = DrawTextPage(te, page, 1, &info)) > 0) {
            EXPECT_EQ(next, page + 1) << lines;
            page = next;
        }
        EXPECT_EQ(next, kLastPage) << lines;
        EXPECT_EQ(DrawTextPage(te, static_cast<int16_t>(page + 1), 1, &info), kNoSuchPage) << lines;
        TEDispose(te);
        std::filesystem::remove(Pdf());
    }
    TEHandle empty = NumberedLines(0);
    const PrintPageInfo info = {0, 72, 72, Rect{0, 0, 800, 560}};
    EXPECT_EQ(DrawTextPage(empty, 1, 1, &info), kNoSuchPage);
    TEDispose(empty);
}

}  // namespace
}  // namespace apptest
