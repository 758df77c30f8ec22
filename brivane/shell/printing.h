// Printing: the program's one print record (kept across runs in TPRINT.PRM), the page setup and job
// dialogs, the print document and its pages, every score's print options and their dialog, and the
// page loop with its footer and preview that prints any paged content, scores through DrawScorePage.
#pragma once

#include <cstdint>
#include <ctime>

#include "britext.h"
#include "scorefwd.h"
#include "toolbox/MacTypes.h"
#include "toolbox/dialogs/Dialogs.h"
#include "toolbox/printing/Printing.h"
#include "toolbox/resources/ResourceContract.h"
#include "toolbox/textedit/TextEdit.h"

inline constexpr char kPrintRecordFileName[] = "TPRINT.PRM";

// --- The print record, the document and its pages ---

// Opens the Printing Manager once and makes sure the print record exists (TPRINT.PRM's, else the
// printer's defaults); the print port is left null. PrError's code.
int16_t OpenPrinting();
// The page setup dialog; false when printing cannot be opened.
bool DoPageSetup();
// The print dialog (page setup first when there is no record yet); true on OK only.
bool RunJobDialog();
// The print record once printing is open and the print dialog answered OK, else null.
THPrint StartPrintJob();
// The print document on the record; PrError's code. A failure is reported and leaves nothing open.
int16_t OpenPrintDocument();
// A new page, the document opened first when needed; false when either failed.
bool BeginPrintPage();
// Ends the current page: 0, or the error (shown), also when no document is open.
int16_t ImprimePageImprimante();
// Ends the document and closes the Printing Manager; true when it closed without an error (a
// cancelled job is no success, and is not reported).
bool EndPrintDocument();
// TPRINT.PRM into the record: false, the record unchanged or damaged, for a missing, foreign,
// short or impossible file; the caller then takes the defaults.
bool LoadPrintRecord();
// The open data file as TPRINT.PRM ("B", the size least significant byte first, the record) into
// record; false for anything else, record then unusable until PrintDefault.
bool ReadPrintRecordFile(THPrint record);
// The record into TPRINT.PRM (the exit routine); false when it could not be written.
bool SavePrintRecord();
// The record, null until printing was first opened.
THPrint GetPrintRecord();

// --- Print options ---

// Dialog 1042 on the document's print options and its current part's staves; true for OK.
bool DoPrintOptionsDialog(Document* doc);
// A margin field's value (centimetres with metric units, else inches) in hundredths of a
// centimetre: truncated, 0 for no number, kept within 0..kMaxPrintMargin.
int16_t MarginFromField(double value, bool metric);
inline constexpr int16_t kMaxPrintMargin = 5000;
// The staves offered for printing: all but the tempo staff and those made for playback.
bool IsStaffOffered(PorteeHandle staff);

// --- The page loop ---

// The page-information part of the print record.
struct PrintPageInfo {
    int16_t iDev;
    int16_t iVRes;
    int16_t iHRes;
    Rect rPage;
};
static_assert(sizeof(PrintPageInfo) == 14, "the page information is 14 bytes");

// Draws page `page` (from 1) in the current port; the next page's number, or -1 when it was the last.
typedef int16_t (*PageDrawer)(void* context, int16_t page, uint8_t flag, const PrintPageInfo* info);
inline constexpr int16_t kLastPage = -1;
inline constexpr int16_t kNoSuchPage = -2;
// A drawer that never says "last" stops here.
inline constexpr int16_t kMaxPrintedPages = 999;

// Prints the drawer's pages with their footer (date, title, page number), through the preview when
// its preference is on. The error of the last page closed; 0 also when nothing was printed.
int16_t PrintPages(void* context, PageDrawer drawer, bool footerDate, bool footerTitle, const char* title);
// The File menu's print command: the options dialog, then the pages of the document's current part.
void PrintScore(Document* doc);

// The score drawer: context is the Document.
int16_t DrawScorePage(void* context, int16_t page, uint8_t flag, const PrintPageInfo* info);
// Page `page` of a styled record: page + 1 when more follow, -1 for the last, -2 for none.
int16_t DrawTextPage(void* context, int16_t page, uint8_t flag, const PrintPageInfo* info);

// The date line of the footer for the clock's time (static buffer, overwritten by each call).
const char* FormatPrintDate();
const char* FormatPrintDateAt(time_t when);
// info with rPage moved inwards by the document's margins, at least one unit wide and high.
void GetPrintableRect(const Document* doc, const PrintPageInfo* info, PrintPageInfo* out);
// A centred line of text in its style below y, drawn only with draw; the y below it.
int16_t DrawTitleLine(const Rect* rect, const char* text, const TextStyle* style, int16_t y, bool draw);
// The line at the rectangle's left joining a system's staves; nothing for y0 < 0.
void DrawSystemLine(const Rect* rect, int16_t y0, int16_t y1);
// The preview's paper and page rectangles inside the item rectangle, and its scale (paper units a
// pixel); false, the rectangles empty, when a size is not above 0.
bool PreviewGeometry(const Rect& paper, const Rect& page, const Rect& item, Rect* paperOut, Rect* pageOut, float* scale);

// Tests: the module's state as at start (the record freed, nothing open, the saver forgotten).
void ResetPrintingState();

enum : int16_t {
    kPrintOptionsDialog = 1042,
    kPrintPreviewDialog = 1021,
    kPrintMonthNames = 129,
    kPrintWeekdayNames = 130,
    kTextPrintPage = 14,         // in 'STR#' 1000: the word before the footer's page number
    kTextCentimetres = 262,
    kTextInches = 263,
    kPrintOptionsHelpTopic = 47,
    kPrintPreviewHelpTopic = 66,
};

inline constexpr OrvoResourceNeed kPrintingNeeds[] = {
    {FourCC("DLOG"), kPrintOptionsDialog, 20, nullptr, 0},
    {FourCC("DITL"), kPrintOptionsDialog, 0, "bbeecccccccceeeesu", 18},
    {FourCC("DLOG"), kPrintPreviewDialog, 20, nullptr, 0},
    {FourCC("DITL"), kPrintPreviewDialog, 0, "bbbbbsu", 7},
    {FourCC("STR#"), kPrintMonthNames, 0, nullptr, 12},
    {FourCC("STR#"), kPrintWeekdayNames, 0, nullptr, 7},
};
inline constexpr OrvoStringNeed kPrintingStrings[] = {
    {1000, kTextPrintPage, kTextPrintPage},
    {1000, kTextCentimetres, kTextInches},
    {kPrintMonthNames, 1, 12},
    {kPrintWeekdayNames, 1, 7},
};
