// The page loop with its footer and preview, the score's page layout and the text pages of lyrics.
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>

#include "application.h"
#include "bridial.h"
#include "drawhelpers.h"
#include "editops.h"
#include "karaoke.h"
#include "measures.h"
#include "preferences.h"
#include "printing.h"
#include "ruler.h"
#include "saffinst.h"
#include "score.h"
#include "sclesol.h"
#include "sdomuse.h"
#include "services.h"
#include "toolbox/fonts/Fonts.h"
#include "toolbox/memory/Memory.h"
#include "toolbox/quickdraw/Geometry.h"
#include "toolbox/quickdraw/GrafPort.h"
#include "toolbox/quickdraw/Picture.h"
#include "toolbox/quickdraw/Primitives.h"
#include "toolbox/quickdraw/Rasterizer.h"
#include "toolbox/quickdraw/Regions.h"
#include "toolbox/quickdraw/Shapes.h"
#include "toolbox/resources/Resources.h"
#include "toolbox/windows/Windows.h"

namespace {

constexpr const char* kModule = "sprint";
// Taken off the bottom of the page that the drawer is given, so that the footer line does not run
// into its contents.
constexpr int16_t kFooterRoom = 8;
constexpr int16_t kBandHeight = 16;
constexpr int16_t kTallGridBand = 64;
constexpr int16_t kTextPageInset = 18;
// The longest run LayOutTextPage passes to a single DrawText.
constexpr int16_t kRunLimit = 254;

// Items 1 to 6 move with the dialog's lower edge in LayoutPreviewDialog; item 7, the page, is
// given a new rectangle.
enum : int16_t {
    kPreviewPrintAll = 1,
    kPreviewPrintPage = 2,
    kPreviewPrevious = 3,
    kPreviewNext = 4,
    kPreviewClose = 5,
    kPreviewPageNumber = 6,
    kPreviewPage = 7,
};

// The record's little-endian words; 0 beyond it.
int16_t RecordWord(THPrint record, int32_t offset) {
    // The test covers both bytes of the word, so a short or missing record reads as zeros and not
    // past its end.
    if (!record || !*record || offset < 0 || offset + 2 > GetHandleSize(record)) return 0;
    const auto* p = reinterpret_cast<const uint8_t*>(*record) + offset;
    // Low byte first: the bytes 2C 01 hexadecimal give 300. The cast restores negative values,
    // which the paper rectangle can have.
    return static_cast<int16_t>(p[0] | p[1] << 8);
}

// Four words in a row, in the order top, left, bottom, right.
Rect RecordRect(THPrint record, int32_t offset) {
    return Rect{RecordWord(record, offset), RecordWord(record, offset + 2), RecordWord(record, offset + 4),
                RecordWord(record, offset + 6)};
}

// The device word lies directly before the vertical resolution, hence the offset of kPrVRes - 2.
PrintPageInfo PageInfo(THPrint record) {
    return PrintPageInfo{RecordWord(record, kPrVRes - 2), RecordWord(record, kPrVRes), RecordWord(record, kPrHRes),
                         RecordRect(record, kPrPage)};
}

void Watch() {
    if (CursHandle watch = GetCursor(4)) SetCursor(*watch);
}

// ---- The preview ----

PicHandle gPagePicture = nullptr;
// This and gPageRect are worked out once, when the preview opens. DrawPreviewPage draws with them
// and PrintPages invalidates the paper for each new page.
Rect gPaperRect{};
Rect gPageRect{};

// Paints from gPagePicture, scaled by DrawPicture into the page's rectangle. It works with an
// empty preview too, when no page is recorded yet.
void DrawPreviewPage(DialogPtr, int16_t, const Rect*, OrvoDialogItem*) {
    EraseRectWhite(&gPageRect);
    if (gPagePicture) DrawPicture(gPagePicture, &gPageRect);
    PenPat(&gray);
    FrameRect(&gPageRect);
    // The pen hangs below and to the right of its point, so lines along the right and bottom edges
    // fall outside the paper. Starting 4 lower and 4 further right makes them look like a shadow.
    PenSize(4, 4);
    MoveTo(gPaperRect.right, static_cast<int16_t>(gPaperRect.top + 4));
    LineTo(gPaperRect.right, gPaperRect.bottom);
    MoveTo(static_cast<int16_t>(gPaperRect.left + 4), gPaperRect.bottom);
    LineTo(gPaperRect.right, gPaperRect.bottom);
    // Takes back the gray pattern and the thick pen, so that the paper's frame is thin and black.
    PenNormal();
    FrameRect(&gPaperRect);
}

// The dialog over the screen below the menu bar, its buttons kept at their distance to the bottom.
void LayoutPreviewDialog(DialogPtr dialog) {
    constexpr int16_t kMenuBar = 20;
    const Rect screen = screenBits.bounds;
    // On a screen of 640 by 480 the dialog becomes 624 by 452. Placed at 8, 20 it ends at 632 and
    // 472, 8 pixels from the screen's edges.
    const int16_t width = static_cast<int16_t>(screen.right - screen.left - 16);
    const int16_t height = static_cast<int16_t>(screen.bottom - 28);
    const Rect before = dialog->portRect;
    // The growth in height. A dialog 300 high that becomes 452 high gives 152, and a button at 270
    // moves to 422.
    const int16_t d = static_cast<int16_t>(height - (before.bottom - before.top));
    MoveWindow(dialog, static_cast<int16_t>(screen.left + 8), kMenuBar, true);
    SizeWindow(dialog, width, height, false);
    for (int16_t item = 1; item <= kPreviewPageNumber; item++) {
        Rect r;
        if (GetItemRect(dialog, item, &r)) MoveItem(dialog, item, r.left, static_cast<int16_t>(r.top + d));
    }
    const Rect content = dialog->portRect;
    // The 64 pixels at the bottom are left to the buttons; the other sides keep a border of 8.
    const Rect page = {static_cast<int16_t>(content.top + 8), static_cast<int16_t>(content.left + 8),
                       static_cast<int16_t>(content.bottom - 64), static_cast<int16_t>(content.right - 8)};
    SetItemRect(dialog, kPreviewPage, &page);
    ShowWindow(dialog);
}

// Returns null when the dialog cannot be opened, and PrintPages then prints without a preview.
DialogPtr OpenPreview(DialogContext* ctx, THPrint record) {
    DialogPtr dialog = OpenModalDialog(kPrintPreviewDialog, false, false, ctx);
    if (!dialog) return nullptr;
    ctx->keyFilter = EscapeCancels;
    SetUserItemProc(dialog, kPreviewPage, DrawPreviewPage);
    LayoutPreviewDialog(dialog);
    // Read back after the layout, because the geometry must fit the page item's final rectangle.
    Rect item{};
    GetItemRect(dialog, kPreviewPage, &item);
    float scale = 1;
    // The result can be ignored: when the sizes make no sense, both rectangles come back empty and
    // there is just no page to see.
    PreviewGeometry(RecordRect(record, kPrPaper), RecordRect(record, kPrPage), item, &gPaperRect, &gPageRect, &scale);
    SetPort(dialog);
    return dialog;
}

// Uses the full page, not the one shortened by kFooterRoom: the baseline is 3 units above its
// bottom, inside the 8 kept free.
void DrawFooter(const Rect& page, bool footerDate, bool footerTitle, const char* title, int16_t number) {
    TextFont(20);
    TextSize(8);
    TextFace(0);
    MoveTo(page.left, static_cast<int16_t>(page.bottom - 3));
    char text[512];
    // With both options on, the line is the date, a space, the title, the page word, a space and
    // the number. No space is put between title and page word, so one has to come with the string.
    std::snprintf(text, sizeof text, "%s%s%s %s%d", footerDate ? FormatPrintDate() : "", footerDate ? " " : "",
                  footerTitle && title ? title : "", GetStrText(kTextPrintPage), number);
    // The date line ends with a return, which the footer's one line leaves out.
    std::string line(text);
    line.erase(std::remove(line.begin(), line.end(), '\r'), line.end());
    DrawText(line.data(), 0, static_cast<int16_t>(std::min<size_t>(line.size(), INT16_MAX)));
}

// A port that records the preview's page.
struct PageRecording {
    // The port lives from Start to Stop. The picture outlives it and is the caller's to kill.
    GrafPtr port = nullptr;
    PicHandle picture = nullptr;
    bool Start(const Rect& page) {
        // On failure here or in OpenPicture the caller still has to call Stop, which copes with
        // either half missing.
        port = reinterpret_cast<GrafPtr>(NewPtrClear(sizeof(GrafPort)));
        if (!port) return false;
        OpenPort(port);
        SetPort(port);
        // OpenPicture records what is drawn in the current port, so the new port has to be set
        // first.
        picture = OpenPicture(&page);
        return picture != nullptr;
    }
    void Stop(GrafPtr back) {
        // The picture is closed while its own port is still current, before the switch back and
        // before that port goes.
        if (picture) ClosePicture();
        SetPort(back);
        if (port) {
            ClosePort(port);
            DisposePtr(reinterpret_cast<Ptr>(port));
        }
        port = nullptr;
    }
};

}  // namespace

// Fits the paper into the item and places the page on it at the same scale. The outputs are set
// before the sizes are tested, so they are defined on failure as well.
bool PreviewGeometry(const Rect& paper, const Rect& page, const Rect& item, Rect* paperOut, Rect* pageOut, float* scale) {
    *paperOut = *pageOut = Rect{item.top, item.left, item.top, item.left};
    const int32_t paperWidth = paper.right - paper.left, paperHeight = paper.bottom - paper.top;
    const int32_t pageWidth = page.right - page.left, pageHeight = page.bottom - page.top;
    const int32_t itemWidth = item.right - item.left, itemHeight = item.bottom - item.top;
    *scale = 1;
    if (paperWidth <= 0 || paperHeight <= 0 || itemWidth <= 0 || itemHeight <= 0) return false;
    // The larger ratio wins, so both directions fit. Paper of 600 by 800 in an item of 300 by 200
    // gives 2 and 4: at scale 4 it is shown 150 by 200.
    const float s = std::max(static_cast<float>(paperWidth) / itemWidth, static_cast<float>(paperHeight) / itemHeight);
    *scale = s;
    auto at = [&](int32_t base, float length) { return static_cast<int16_t>(base + std::trunc(length / s)); };
    *paperOut = Rect{item.top, item.left, at(item.top, paperHeight), at(item.left, paperWidth)};
    // The page is usually offset from the paper: with paper.left at -20, page.left at 0 and scale
    // 4, it starts 5 pixels inside.
    const int16_t dx = static_cast<int16_t>(std::trunc((page.left - paper.left) / s));
    const int16_t dy = static_cast<int16_t>(std::trunc((page.top - paper.top) / s));
    const int16_t w = static_cast<int16_t>(std::trunc(std::max(pageWidth, 0) / s));
    const int16_t v = static_cast<int16_t>(std::trunc(std::max(pageHeight, 0) / s));
    *pageOut = Rect{static_cast<int16_t>(item.top + dy), static_cast<int16_t>(item.left + dx),
                    static_cast<int16_t>(item.top + dy + v), static_cast<int16_t>(item.left + dx + w)};
    return true;
}

// One loop serves two modes. With the preview each page is recorded as a picture and shown until a
// button chooses what follows; without it each page goes to the printer. Printing all from the
// preview switches modes inside the loop.
int16_t PrintPages(void* context, PageDrawer drawer, bool footerDate, bool footerTitle, const char* title) {
    bool preview = gPreferences.printPreview != 0;
    GrafPtr saved = nullptr;
    // The preview and the print document both change the current port, so the caller's is kept for
    // the end.
    GetPort(&saved);
    if (!drawer) {
        ReportInternalError(kModule, 1);
        return 0;
    }
    THPrint record = StartPrintJob();
    if (!record) return 0;
    Watch();
    DialogContext ctx{};
    DialogPtr dialog = nullptr;
    // A preview that cannot open does not stop the job: the preference is switched off and the
    // pages are printed directly.
    if (preview && !(dialog = OpenPreview(&ctx, record))) {
        ReportInternalError(kModule, 2);
        gPreferences.printPreview = 0;
        preview = false;
    }
    // A record that holds 0 or a negative first page starts at page 1.
    const int16_t first = std::max<int16_t>(1, RecordWord(record, kPrFstPage));
    // A range that ends before it starts counts as every page.
    const int16_t stored = RecordWord(record, kPrLstPage);
    const int16_t last = stored >= first ? stored : INT16_MAX;
    // The Printing Manager keeps only the range's count of pages: drawing stops there, or at the cap.
    const int32_t wanted = std::min<int32_t>(last - first + 1, kMaxPrintedPages);
    const Rect paperPage = RecordRect(record, kPrPage);
    int16_t page = first;
    int16_t result = 0;
    int32_t printed = 0;
    for (bool go = true; go;) {
        Watch();
        PageRecording recording;
        if (preview) {
            if (!recording.Start(paperPage)) {
                // Stop is needed after a failed Start too: it frees the port and makes the
                // dialog's port current again.
                recording.Stop(dialog);
                ReportInternalError(kModule, 4);
                gPreferences.printPreview = 0;
                preview = false;
                continue;  // the same page, printed
            }
        } else if (!BeginPrintPage()) {
            // Leaves through the common end below, which closes whatever was opened and restores
            // the port.
            break;
        }
        // Built anew each time round, since its rectangle is shortened just below. The footer
        // takes the untouched paperPage.
        PrintPageInfo info = PageInfo(record);
        info.rPage.bottom = static_cast<int16_t>(info.rPage.bottom - kFooterRoom);
        // The drawer's answer steers both modes: a page number goes on, a negative value is the
        // end.
        const int16_t next = drawer(context, page, 1, &info);
        DrawFooter(paperPage, footerDate, footerTitle, title, page);
        if (!preview) {
            result = ImprimePageImprimante();
            printed++;
            // Three ends: the printer reported an error, the drawer has no next page, or the
            // wanted number is printed.
            if (result != 0 || next < 0 || printed >= wanted) go = false;
            else page = next;
            continue;
        }
        recording.Stop(dialog);
        // Handed to the global because the item procedure gets no context of its own. It holds the
        // picture while this page is shown.
        gPagePicture = recording.picture;
        // Only marks the paper for redrawing; the update happens inside RunModalDialog, through
        // DrawPreviewPage.
        InvalRect(&gPaperRect);
        SetItemNumber(dialog, kPreviewPageNumber, page);
        SetCursor(&arrow);
        ActivateItem(dialog, kPreviewNext, next >= 0);
        ActivateItem(dialog, kPreviewPrevious, page > first);
        int16_t item = 0;
        // Help and printing a single page return to the same preview; the loop ends for the four
        // buttons that change the page, the mode or close.
        do {
            RunModalDialog(&ctx, &item);
            if (item == kHelpItem) {
                ShowHelpTopic(kPrintPreviewHelpTopic);
            } else if (item == kPreviewPrintPage) {
                // A page printed from the preview is a document of its own.
                if (BeginPrintPage()) {
                    // The recorded picture is replayed into the real page rectangle, so the drawer
                    // is not called again and the footer is already in it.
                    DrawPicture(gPagePicture, &paperPage);
                    ImprimePageImprimante();
                    // This closes the Printing Manager as well. A later BeginPrintPage opens it
                    // again on the same record.
                    EndPrintDocument();
                }
                // Opening the print document may have changed the port, and the dialog needs its
                // own back.
                SetPort(dialog);
                SetCursor(&arrow);
            }
        } while (item != kPreviewPrintAll && item != kPreviewPrevious && item != kPreviewNext && item != kPreviewClose);
        if (item == kPreviewPrintAll) {
            // Only the local flag changes, so the preference stays on for the next job. The loop
            // goes back to the first page and prints from there, with the dialog still open.
            preview = false;
            page = first;
        } else if (item == kPreviewPrevious) {
            // Counts down by one and stops at the first page of the range.
            page = std::max<int16_t>(first, static_cast<int16_t>(page - 1));
        } else if (item == kPreviewNext) {
            // At the end of the range the page does not change and is recorded and shown again.
            if (next >= 0 && next <= last) page = next;
        } else {
            go = false;
        }
        // Cleared before the picture is killed, so that a redraw in between cannot use a dead
        // handle.
        gPagePicture = nullptr;
        KillPicture(recording.picture);
    }
    if (dialog) CloseModalDialog(&ctx);
    // Does nothing when no document is open, as after a preview that was closed without printing
    // all.
    EndPrintDocument();
    SetCursor(&arrow);
    SetPort(saved);
    return result;
}

// Cancelling the options dialog cancels the printing; the job dialog follows inside PrintPages.
void PrintScore(Document* doc) {
    if (!doc || !DoPrintOptionsDialog(doc)) return;
    PrintPages(doc, DrawScorePage, doc->printOptions.footerDate, doc->printOptions.footerTitle, doc->title);
}

// ---- The footer's date ----

const char* FormatPrintDate() { return FormatPrintDateAt(std::time(nullptr)); }

// Takes the time apart from ctime_r's fixed English form, such as "Mon Jan  5 14:03:09 2026", and
// puts it together with the names from the string lists.
const char* FormatPrintDateAt(time_t when) {
    static char line[160];
    static const char* const kWeekdays[] = {"Mon", "Tue", "Wed", "Thu", "Fri", "Sat", "Sun"};
    static const char* const kMonths[] = {"Jan", "Feb", "Mar", "Apr", "May", "Jun",
                                          "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};
    // Emptied first, so that each early return gives an empty line and not the date of the call
    // before.
    line[0] = 0;
    char text[32];
    if (!ctime_r(&when, text)) return line;
    char weekday[4] = {}, month[4] = {}, clock[9] = {};
    int day = 0, year = 0;
    // The widths 3 and 8 leave room for the closing zero in arrays of 4 and 9. Fewer than five
    // values count as unreadable.
    if (std::sscanf(text, "%3s %3s %d %8s %d", weekday, month, &day, clock, &year) != 5) return line;
    char weekdayName[256] = "", monthName[256] = "";
    // The table position plus one is the string's index, as string lists count from 1: "Wed" is at
    // 2 and takes string 3.
    for (int16_t k = 0; k < 7; k++)
        if (!std::strcmp(weekday, kWeekdays[k])) GetIndString(weekdayName, kPrintWeekdayNames, static_cast<int16_t>(k + 1));
    for (int16_t k = 0; k < 12; k++)
        if (!std::strcmp(month, kMonths[k])) GetIndString(monthName, kPrintMonthNames, static_cast<int16_t>(k + 1));
    std::snprintf(line, sizeof line, "%s %2d %s %4d %s\r", weekdayName, day, monthName, year, clock);
    return line;
}

// ---- Page layout ----

void GetPrintableRect(const Document* doc, const PrintPageInfo* info, PrintPageInfo* out) {
    *out = *info;
    // Without a document there are no margins, and out is a plain copy of info.
    if (!doc) return;
    const PrintOptions& o = doc->printOptions;
    Rect& r = out->rPage;
    auto inward = [](int16_t edge, int16_t resolution, int16_t margin, int sign) {
        if (margin == 0) return edge;
        // Margins are hundredths of a centimetre and resolutions units an inch. At 300 an inch a
        // margin of 100 is 118.11 units: a left edge at 0 moves to 118, a right edge at 2400 to
        // 2281.
        const double moved = edge + sign * (resolution / 2.54 * margin / 100.0);
        return static_cast<int16_t>(std::clamp(std::trunc(moved), -32768.0, 32767.0));
    };
    r.left = inward(r.left, info->iHRes, o.marginLeft, 1);
    r.right = inward(r.right, info->iHRes, o.marginRight, -1);
    r.top = inward(r.top, info->iVRes, o.marginTop, 1);
    r.bottom = inward(r.bottom, info->iVRes, o.marginBottom, -1);
    // Margins that meet or cross would give an empty or inverted page; one unit is left so that
    // later sizes stay positive.
    if (r.left >= r.right) r.right = static_cast<int16_t>(r.left + 1);
    if (r.top >= r.bottom) r.bottom = static_cast<int16_t>(r.top + 1);
}

// The height is worked out from the font whether or not the line is drawn. DrawScorePage relies on
// this to find the same layout for each page it is asked for. An empty text takes no room.
int16_t DrawTitleLine(const Rect* rect, const char* text, const TextStyle* style, int16_t y, bool draw) {
    if (!text || !text[0] || !rect || !style) return y;
    TextFont(style->font);
    TextSize(style->size);
    // The high bit of the stored face is masked off before it is used as a style.
    TextFace(style->face & 0x7F);
    FontInfo f{};
    GetFontInfo(&f);
    const int16_t length = static_cast<int16_t>(std::min<size_t>(std::strlen(text), 255));
    if (draw) {
        const int16_t width = TextWidth(text, 0, length);
        // y is the top of the line, and the ascent brings it down to the baseline that DrawText
        // writes on.
        MoveTo(static_cast<int16_t>(rect->left + (rect->right - rect->left - width) / 2), static_cast<int16_t>(y + f.ascent));
        DrawText(text, 0, length);
    }
    TextFont(3);
    TextSize(0);
    TextFace(0);
    return static_cast<int16_t>(y + f.ascent + f.descent + f.leading);
}

void DrawSystemLine(const Rect* rect, int16_t y0, int16_t y1) {
    if (!rect || y0 < 0) return;
    MoveTo(rect->left, y0);
    LineTo(rect->left, y1);
}

namespace {

// print is 0 for a staff to be printed, as the options dialog stores it.
bool IsStaffPrinted(PorteeHandle staff) { return IsStaffOffered(staff) && (**staff).print == 0; }

// How far below the staff's top the line joining a system begins. With bottomLine 40 and lineGap
// 6, kinds 0, 1, 5 and 6 give 16 and kind 2 gives 28. Kinds 3 and 4 start at the top of their
// area, others at bottomLine itself.
int16_t TopLineOffset(const Portee& s) {
    switch (s.kind) {
        case 0:
        case 1:
        case 5:
        case 6: return static_cast<int16_t>(s.bottomLine - 4 * s.lineGap);
        case 2: return static_cast<int16_t>(s.bottomLine - 2 * s.lineGap);
        case 3:
        case 4: return 0;
        default: return s.bottomLine;
    }
}

// Draws the staff over the system's area, its own area given back afterwards.
void DrawStaffOnPage(PorteeHandle staff, const Rect& area, const Rect& systemClip, const Rect& page, int32_t t0, int32_t t1) {
    // Kept because SetPorteeRect moves the staff itself to the page for the drawing; without the
    // restoring call its own place would be lost.
    const Rect own = (**staff).area;
    const uint8_t lengthLines = gPreferences.noteLengthLines;
    // Switched off for the page and put back at the end, as the drawing reads the shared
    // preferences.
    gPreferences.noteLengthLines = 0;
    RgnHandle clip = ClipToRect(&systemClip);
    SetPorteeRect(staff, &area);
    Rect box;
    // The range drawn is limited to what the page and the system's clip have in common.
    SectRect(&page, &systemClip, &box);
    DrawPorteeRange(staff, &box, t0, t1, false);
    SetPorteeRect(staff, &own);
    RestoreClip(clip);
    gPreferences.noteLengthLines = lengthLines;
}

// Page p of the record's lines in page inset by 18, drawn with draw: p + 1 when more follow, -1
// for the last, -2 for none; *pages the record's count of pages when the lines ran out before p.
int16_t LayOutTextPage(TEHandle text, int16_t p, const Rect& page, bool draw, int16_t* pages) {
    // Defined on every return, also for a missing text, so that DrawLyricsPage can subtract it
    // without a test.
    if (pages) *pages = 0;
    if (!text || !*text || !(**text).hText) return kNoSuchPage;
    const Rect A = {static_cast<int16_t>(page.top + kTextPageInset), static_cast<int16_t>(page.left + kTextPageInset),
                    static_cast<int16_t>(page.bottom - kTextPageInset), static_cast<int16_t>(page.right - kTextPageInset)};
    // Wider than a screen coordinate, so that adding up line heights cannot overflow; it is
    // narrowed only for drawing.
    int32_t y = A.top;
    int16_t pageNo = 1;
    int16_t result = kNoSuchPage;
    bool lineOnPage = false, full = false;
    Handle chars = (**text).hText;
    const int8_t state = HGetState(chars);
    HLock(chars);
    // The record's length is held to the real size of its text block, and the line starts are
    // clamped to it below.
    const int32_t length = std::min<int32_t>((**text).teLength, GetHandleSize(chars));
    TETextStyle style{};
    auto styleAt = [&](int32_t offset, TETextStyle* out) {
        int16_t lineHeight = 0, ascent = 0;
        TEGetStyle(static_cast<int16_t>(offset), out, &lineHeight, &ascent, text);
    };
    // Notes the style as the one in force and, when drawing, sets it in the port, so that style
    // and port agree.
    auto takeStyle = [&](int32_t offset) {
        styleAt(offset, &style);
        if (!draw) return;
        TextFont(style.tsFont);
        TextSize(style.tsSize);
        TextFace(style.tsFace);
    };
    takeStyle(0);
    const int16_t lines = (**text).nLines;
    // Lines of earlier pages are measured but not drawn; that is how the start of page p is found,
    // with no page table kept between calls.
    for (int16_t i = 0; i < lines; i++) {
        // Advanced before drawing, so the line is written at the bottom of its own height.
        y += TEGetHeight(i, i, text);
        lineOnPage = true;
        if (pageNo == p) {
            // Assumed until the lines run out, which turns it into kLastPage.
            result = static_cast<int16_t>(p + 1);
            if (draw) {
                const int32_t from = std::clamp<int32_t>((**text).lineStarts[i], 0, length);
                const int32_t to = std::clamp<int32_t>((**text).lineStarts[i + 1], from, length);
                MoveTo(A.left, static_cast<int16_t>(y));
                int32_t runStart = from;
                // Goes one step past the last character: at == to ends the run in progress, which
                // would otherwise stay undrawn.
                for (int32_t at = from; at <= to; at++) {
                    // A run ends at a change of style or after 254 characters: 600 of one style
                    // are drawn as 254, 254 and 92. At the first character of a page this also
                    // picks up a style that changed on the pages skipped.
                    bool same = at < to && at - runStart < kRunLimit;
                    if (same) {
                        TETextStyle next{};
                        styleAt(at, &next);
                        same = next.tsFont == style.tsFont && next.tsSize == style.tsSize && next.tsFace == style.tsFace;
                    }
                    if (same) continue;
                    // A line's return is not drawn.
                    int32_t end = at;
                    while (end > runStart && ((*chars)[end - 1] == '\r' || (*chars)[end - 1] == '\n')) end--;
                    if (end > runStart) DrawText(*chars, static_cast<int16_t>(runStart), static_cast<int16_t>(end - runStart));
                    runStart = at;
                    // Only with a character left to draw; at the end of the line there is none to
                    // take a style from.
                    if (at < to) takeStyle(at);
                }
            }
        }
        // Against the page's bottom, not its height: a page fills down to its margin.
        if (y > A.bottom) {
            if (pageNo == p) {
                full = true;
                // The page filled up exactly with the last line, so no further page is announced.
                if (i + 1 >= lines) result = kLastPage;
                break;
            }
            y = A.top;
            pageNo++;
            lineOnPage = false;
        }
    }
    // The lines ran out while page p was still open, which makes it the last.
    if (!full && result != kNoSuchPage) result = kLastPage;
    // When the last line fills its page, pageNo has already moved to a page that stays empty. Two
    // full pages end with pageNo 3 and lineOnPage false, which counts as 2.
    if (pages && result == kNoSuchPage) *pages = static_cast<int16_t>(lineOnPage ? pageNo : pageNo - 1);
    // Puts back the lock state found at the start, as the block may have been locked by the
    // caller.
    HSetState(chars, state);
    return result;
}

// The score's pages after the music: the lyrics staves' words, page k of them all, each staff's
// pages after those of the staves before it.
int16_t DrawLyricsPage(PartHandle part, int16_t k, const PrintPageInfo* info) {
    for (int16_t i = 0; i < (**part).staffCount; i++) {
        PorteeHandle staff = (**part).staves[i];
        // Other kinds of staff have no words and take no share of the page numbers.
        if (!staff || (**staff).kind != kPorteeText) continue;
        TEHandle text = BuildLyricsText(staff);
        if (!text) continue;
        // The staff's page count: the pages asked of the next staff start after them.
        int16_t pages = 0;
        const int16_t r = LayOutTextPage(text, k, info->rPage, true, &pages);
        // The record is built for this call alone and freed before the result is looked at, so no
        // return leaves it behind.
        TEDispose(text);
        if (r != kNoSuchPage) return r;
        // With k at 4 and a staff of 3 pages, the next staff is asked for its page 1.
        k = static_cast<int16_t>(k - pages);
    }
    return kNoSuchPage;
}

}  // namespace

// Keeps nothing between calls: each one lays the score out from its first measure, counts pages in
// pageNo and draws when that equals p. Pages can therefore be asked for in any order, as the
// preview does. The steps that move y must not depend on whether the page is drawn, or the pages
// would shift.
int16_t DrawScorePage(void* context, int16_t p, uint8_t, const PrintPageInfo* info) {
    auto* doc = static_cast<Document*>(context);
    if (!doc || !info || !doc->currentPart) return kLastPage;
    PartHandle part = doc->currentPart;
    const PrintOptions& o = doc->printOptions;
    PrintPageInfo printable;
    GetPrintableRect(doc, info, &printable);
    const Rect R = printable.rPage;
    // The playback walks these events: the trim waits for it.
    SuspendPlayback(part);
    // Comes before usedMeasures is read, so that the count is that of the trimmed part.
    TrimTrailingRests(part);
    ResumePlayback(part);
    // A last measure that was never set counts as 9999, so the part's own length decides.
    const int32_t last = std::min<int32_t>((**part).usedMeasures, o.lastMeasure > 0 ? o.lastMeasure : 9999);
    int16_t pageNo = 1;
    // drawn tells that page p has received something. content tells that the page being counted is
    // not empty, whether it is drawn or not.
    bool drawn = false, content = false;
    int32_t y = R.top;
    // The three title lines move y on every call and are drawn on page 1 alone, so the music
    // starts at the same height each time.
    y = DrawTitleLine(&R, doc->title, &doc->titleStyle, static_cast<int16_t>(y), p == 1);
    y = DrawTitleLine(&R, doc->subtitle, &doc->subtitleStyle, static_cast<int16_t>(y), p == 1);
    y = DrawTitleLine(&R, doc->author, &doc->authorStyle, static_cast<int16_t>(y), p == 1);
    // Whether the job goes on after the last page of music.
    const bool more = o.textPages || o.continuePages;

    // The height of a whole system: the staves to be printed and the bands chosen. It stays 0 when
    // no staff is printed; the music is then skipped and the texts start on page 1.
    int32_t H = 0;
    for (int16_t i = 0; i < (**part).staffCount; i++)
        if (IsStaffPrinted((**part).staves[i])) H += (**(**part).staves[i]).height;
    if (H > 0) {
        if (o.measureBand) H += kBandHeight;
        if (o.gridBand) H += (**part).gridRowFlag ? kTallGridBand : kBandHeight;
        if (o.spaceBand) H += kBandHeight;
        if (o.extraBand) H += GetExtraBandHeight();
        // The option counts measures from 1, the layout from 0.
        int32_t m = std::max(0, o.firstMeasure - 1);
        int32_t t1 = MeasureToTime(part, m);
        const int32_t W = R.right - R.left - 1;
        int32_t gap = 0;
        // How many whole systems fit below the titles; the rest is spread between and around them.
        // With 1000 units and H at 300, n is 3 and the gap is 100 / 4 = 25.
        const int32_t n = (R.bottom - y) / H;
        if (n > 0) {
            gap = (R.bottom - y - n * H) / (n + 1);
            y += gap;
        }
        while (m < last) {
            const int32_t s = m;
            const int32_t x0 = MeasureToX(part, s);
            const int32_t L = (**part).leftMargin;
            const int32_t t0 = t1;
            while (L + MeasureToX(part, m + 1) - x0 < W && m < last) m++;
            // A measure wider than the page still gets a system of its own, which also guarantees
            // that the loop moves on.
            if (m == s) m = s + 1;
            // Kept as the start time of the next system, so systems follow one another without a
            // hole.
            t1 = MeasureToTime(part, m);
            const int32_t right = L + (MeasureToX(part, m) - x0) + 16;
            // The 16 added to right and the 15 taken off leave one unit beyond the last measure,
            // so that its closing line is not clipped.
            const int16_t clipRight = static_cast<int16_t>(std::min<int32_t>(R.left + right - 15, INT16_MAX));
            const Rect systemClip = {R.top, R.left, R.bottom, clipRight};
            if (o.measureBand) {
                if (pageNo == p) {
                    drawn = content = true;
                    const Rect ruler = {static_cast<int16_t>(y), static_cast<int16_t>(R.left + L), static_cast<int16_t>(y + 16), clipRight};
                    DrawRuler(doc, ruler, t0, t1, R, &x0);
                }
                y += kBandHeight;
            }
            // -1 stands for no staff drawn yet; DrawSystemLine ignores a negative start.
            int32_t top = -1, bottom = 0;
            for (int16_t i = 0; i < (**part).staffCount; i++) {
                PorteeHandle staff = (**part).staves[i];
                if (!IsStaffPrinted(staff)) continue;
                const int16_t height = (**staff).height;
                // A system too tall for what is left is divided between staves. The line is closed
                // for the staves already drawn, and this staff opens the next page.
                if (y + height > R.bottom) {
                    if (pageNo == p) DrawSystemLine(&R, static_cast<int16_t>(top), static_cast<int16_t>(bottom));
                    pageNo++;
                    y = R.top;
                    top = -1;
                    // pageNo was just raised, so this is p + 1, the page on which the rest of the
                    // system follows.
                    if (drawn) return pageNo;
                }
                if (pageNo == p) {
                    drawn = true;
                    const Rect area = {static_cast<int16_t>(y), R.left, static_cast<int16_t>(y + height), clipRight};
                    DrawStaffOnPage(staff, area, systemClip, R, t0, t1);
                    // The joining line runs from the top line of the first staff drawn to the
                    // bottom line of the last.
                    if (top == -1) top = y + TopLineOffset(**staff);
                    bottom = y + (**staff).bottomLine;
                }
                y += height;
                // Set for undrawn pages as well, since their number has to be counted.
                content = true;
            }
            if (pageNo == p) DrawSystemLine(&R, static_cast<int16_t>(top), static_cast<int16_t>(bottom));
            // The next system would not fit whole, so the page ends here.
            if (y + H > R.bottom) {
                // The page has been counted by the step below; left true, it would be counted
                // again after the loop.
                content = false;
                y = R.top + gap;
                pageNo++;
                // The music may end exactly with the page: a next page is then announced only if
                // other pages follow.
                if (drawn) return more || m < last ? pageNo : kLastPage;
            } else {
                y += gap;
            }
        }
        // Counts the last page when it is partly filled, so that pageNo is now the first page
        // after the music.
        if (content) pageNo++;
    }
    if (drawn) return more ? pageNo : kLastPage;
    if (o.textPages) {
        // If the music took pages 1 to 3, pageNo is 4 and page 4 asks for page 1 of the words.
        const int16_t r = DrawLyricsPage(part, static_cast<int16_t>(p - pageNo + 1), &printable);
        if (r != kNoSuchPage) return o.continuePages ? static_cast<int16_t>(p + 1) : kLastPage;
    }
    return kLastPage;
}

// The drawer for a plain text record: the context is the TEHandle itself. The record stands alone,
// so its count of pages is not asked for.
int16_t DrawTextPage(void* context, int16_t p, uint8_t, const PrintPageInfo* info) {
    auto text = static_cast<TEHandle>(context);
    if (!info) return kNoSuchPage;
    return LayOutTextPage(text, p, info->rPage, true, nullptr);
}
