// The print record of the run, TPRINT.PRM, the print document and its pages, and the print options
// dialog.
#include "printing.h"

#include <cmath>
#include <cstring>

#include "bridial.h"
#include "briioelt.h"
#include "dialoglists.h"
#include "preferences.h"
#include "score.h"
#include "services.h"
#include "application.h"
#include "sclesol.h"
#include "toolbox/lists/Lists.h"
#include "toolbox/memory/Memory.h"
#include "toolbox/fonts/Fonts.h"
#include "toolbox/quickdraw/Shapes.h"
#include "toolbox/startup/Startup.h"

namespace {

// Owned here: made by the first successful OpenPrinting, kept from job to job and freed by
// ResetPrintingState. GetPrintRecord and StartPrintJob hand out this same handle, so callers must
// not dispose of it.
THPrint gRecord = nullptr;
// Pairs each PrOpen with one PrClose. The record outlives the closing, so a later job starts from
// the same settings.
bool gPrintingOpen = false;
// Non-null while a print document is open; BeginPrintPage uses it to decide whether to open one
// first.
TPPrPort gPrintPort = nullptr;
bool gSaverRegistered = false;

// A stored record larger than this is no record of ours.
constexpr int32_t kMaxStoredRecord = 64 * 1024;
// The error of a job the user stopped. It is returned like the others but raises no alert.
constexpr int16_t kPrintCancelled = 128;
constexpr int32_t kPrJobDocLoop = 68;  // bJDocLoop: 1 for a spooled job

void SaveAtExit() { SavePrintRecord(); }

}  // namespace

THPrint GetPrintRecord() { return gRecord; }

// A call while printing is already open skips PrOpen and still makes up for a missing record. It
// sets gPrintPort to null on every path, so it must not be called while a document is open.
int16_t OpenPrinting() {
    int16_t error = 0;
    if (!gPrintingOpen) {
        PrOpen();
        error = PrError();
    }
    if (error == 0) {
        PrSetError(0);
        gPrintingOpen = true;
        if (!gRecord) {
            // Made at the minimum size; ReadPrintRecordFile resizes it to what the file holds.
            // PrintDefault fills it when the file is missing or refused.
            gRecord = NewClearedHandle(kTPrintSize);
            if (gRecord && !LoadPrintRecord()) PrintDefault(gRecord);
        }
        // The flag takes the call's own result, so a refused registration is tried again at the
        // next opening.
        if (!gSaverRegistered) gSaverRegistered = OrvoAddExitRoutine(SaveAtExit, "print record");
        // Printing stays marked as open here, and the next call tries to allocate the record
        // again.
        if (!gRecord) error = kPrNoMemory;
    }
    gPrintPort = nullptr;
    return error;
}

// The answer to the setup dialog is not looked at: true means that the dialog could be offered,
// even if it was cancelled.
bool DoPageSetup() {
    if (OpenPrinting() != 0) return false;
    PrStlDialog(gRecord);
    return true;
}

// Without a record it goes through DoPageSetup, which creates one by opening printing.
bool RunJobDialog() {
    if (!gRecord && !DoPageSetup()) return false;
    return gRecord && PrJobDialog(gRecord);
}

THPrint StartPrintJob() {
    if (OpenPrinting() != 0 || !RunJobDialog()) return nullptr;
    return gRecord;
}

// Runs no dialog and uses the record as it stands, so the job's settings must have been chosen
// before.
int16_t OpenPrintDocument() {
    int16_t error = OpenPrinting();
    if (error != 0) return error;
    gPrintPort = PrOpenDoc(gRecord, nullptr, nullptr);
    error = PrError();
    if (!gPrintPort || error != 0) {
        // PrOpenDoc left nothing allocated; the Printing Manager is closed as after a job.
        if (gPrintPort) PrCloseDoc(gPrintPort);
        gPrintPort = nullptr;
        // A null port without an error code still has to read as a failure for callers that test
        // against 0.
        if (error == 0) error = kPrStartDocFailed;
        if (error != kPrintCancelled) AlertMessage("PrOpenDoc : error %d", error);
        PrClose();
        // Lets the next OpenPrinting call PrOpen again, as the manager was just closed.
        gPrintingOpen = false;
    }
    return error;
}

bool BeginPrintPage() {
    // Opening on demand lets a page loop start with this call, and lets a single page be printed
    // as a document of its own.
    if (!gPrintPort && OpenPrintDocument() != 0) return false;
    PrOpenPage(gPrintPort, nullptr);
    return PrError() == 0;
}

int16_t ImprimePageImprimante() {
    if (!gPrintPort) {
        AlertMessage("ImprimePageImprimante: Printer not open");
        // An error, so that no page loop takes the missing page for printed.
        return kPrNoDevice;
    }
    PrClosePage(gPrintPort);
    const int16_t error = PrError();
    if (error != 0) AlertMessage("PrClosePage:Printer error : %d", error);
    return error;
}

// The order matters: the document is closed, a spooled job is sent from its file, and only then is
// the Printing Manager closed.
bool EndPrintDocument() {
    if (!gPrintPort) return false;
    PrCloseDoc(gPrintPort);
    gPrintPort = nullptr;
    bool ok = false;
    // Read straight after PrCloseDoc, because it decides whether the spooled job is printed at
    // all.
    const int16_t error = PrError();
    if (error == 0) {
        // The size test makes sure that byte 68 exists before it is read.
        if (gRecord && GetHandleSize(gRecord) > kPrJobDocLoop && (*gRecord)[kPrJobDocLoop] == 1)
            PrPicFile(gRecord, nullptr, nullptr, nullptr, nullptr);
        ok = PrError() == 0;
    } else if (error != kPrintCancelled) {
        AlertMessage("PrCloseDoc : error %d", error);
    }
    PrClose();
    gPrintingOpen = false;
    return ok;
}

bool ReadPrintRecordFile(THPrint record) {
    // The tag is one byte, and reading stops at once when it differs, before any size is taken
    // from the file.
    if (!record || ReadFileByte() != 'B') return false;
    const int32_t size = ReadFileLongLE();
    // The record is the Printing Manager's and its driver's bytes: never smaller, and read whole.
    if (IsFileShort() || size < kTPrintSize || size > kMaxStoredRecord || size > GetFileLength() - 5) return false;
    // From here on a failure leaves the handle resized or partly filled, which is why the caller
    // must then take the defaults.
    SetHandleSize(record, size);
    if (MemError() != 0 || GetHandleSize(record) != size || !ReadFileBlock(*record, size) || IsFileShort()) return false;
    // What is left is checked by the Printing Manager: a damaged record takes the defaults there.
    PrValidate(record);
    return true;
}

// The preferences folder is current only while the file is opened; it is restored before the
// result is tested, so each way out leaves the caller's folder in place.
bool LoadPrintRecord() {
    if (!gRecord) return false;
    SaveCurrentFolder();
    GoToPrefsFolder();
    const bool opened = OpenDataFile(kPrintRecordFileName, "rb");
    RestoreCurrentFolder();
    if (!opened) return false;
    const bool ok = ReadPrintRecordFile(gRecord);
    CloseDataFile();
    return ok;
}

bool SavePrintRecord() {
    if (!gRecord || !*gRecord) return false;
    const Size size = GetHandleSize(gRecord);
    SaveCurrentFolder();
    GoToPrefsFolder();
    const bool opened = OpenDataFile(kPrintRecordFileName, "wb");
    RestoreCurrentFolder();
    if (!opened) return false;
    // Locked because the block's address is passed on and must stay good during the write.
    HLock(gRecord);
    bool ok = WriteFileByte('B') && WriteFileLongLE(static_cast<int32_t>(size)) &&
              WriteFileBlock(*gRecord, static_cast<int32_t>(size));
    HUnlock(gRecord);
    // A write refused without an error: the file is given up, so the former one stays.
    if (!ok && GetFileError() == 0) SetFileError(1);
    // CloseDataFile stands first so that it runs even after a failed write; the other way round, a
    // false ok would leave the file open.
    return CloseDataFile() && ok;
}

// Takes things down in the reverse of their opening: document, Printing Manager, record. No file
// is written.
void ResetPrintingState() {
    if (gPrintPort) PrCloseDoc(gPrintPort);
    gPrintPort = nullptr;
    if (gPrintingOpen) PrClose();
    gPrintingOpen = false;
    if (gRecord) DisposeHandle(gRecord);
    gRecord = nullptr;
    gSaverRegistered = false;
}

// ---- Print options ----------------------------------------------------------------------------

namespace {

// Item 5 to 12 are the check boxes, in the order OptionFlag knows them. The loops run from
// kItemTextPages to kItemFooterDate, so the boxes must stay consecutive.
enum : int16_t {
    kItemFirstMeasure = 3,
    kItemLastMeasure = 4,
    kItemTextPages = 5,
    kItemExtraBand = 10,
    kItemFooterTitle = 11,
    kItemFooterDate = 12,
    kItemMarginLeft = 13,
    kItemMarginRight = 14,
    kItemMarginTop = 15,
    kItemMarginBottom = 16,
    kItemUnit = 17,
    kItemStaves = 18,
};
constexpr int16_t kStaffRowHeight = 12;
// Pixels kept at the left of a row for the check mark; the staff's name starts after them.
constexpr int16_t kCheckColumn = 20;
constexpr uint8_t kCheckMark = 195;

// Exists while the print options dialog runs. The draw procedure and the fill and store helpers
// all test it, as the list may not have been created.
ListHandle gStaffList = nullptr;

void DrawPrintStaffList(DialogPtr dialog, int16_t, const Rect*, OrvoDialogItem*) {
    if (gStaffList) DrawDialogList(dialog, gStaffList);
}

// Draws and highlights the same way, by repainting the row: a selected staff shows a check mark
// and is not inverted.
void DrawPrintStaffCell(int16_t message, Boolean selected, Rect* cellRect, Cell, int32_t dataOffset, int16_t dataLength,
                        ListHandle list) {
    if ((message != lDrawMsg && message != lHiliteMsg) || !cellRect || !list) return;
    TextFont(3);
    TextSize(9);
    EraseRect(cellRect);
    if (selected) {
        const Rect mark = {cellRect->top, cellRect->left, cellRect->bottom, static_cast<int16_t>(cellRect->left + kCheckColumn)};
        TETextBox(&kCheckMark, 1, &mark, teJustLeft);
    }
    Handle cells = (**list).cells;
    // Offset and length point into the list's shared block of cell data and are checked against
    // its size. A cell without text keeps just its mark.
    if (!cells || dataLength <= 0 || dataOffset < 0 || dataOffset + dataLength > GetHandleSize(cells)) return;
    const Rect text = {cellRect->top, static_cast<int16_t>(cellRect->left + kCheckColumn), cellRect->bottom, cellRect->right};
    // The text is passed by address, so the block must not move while it is drawn.
    HLock(cells);
    TETextBox(*cells + dataOffset, dataLength, &text, teJustLeft);
    HUnlock(cells);
}

int16_t CheckByte(uint8_t on) { return on ? 1 : 0; }

// Gives the dialog's loops one way to reach each flag. Outside 5 to 12 it returns null, which the
// loops do not test, so their bounds have to match these cases.
uint8_t* OptionFlag(PrintOptions* o, int16_t item) {
    switch (item) {
        case 5: return &o->textPages;
        case 6: return &o->continuePages;
        case 7: return &o->measureBand;
        case 8: return &o->gridBand;
        case 9: return &o->spaceBand;
        case 10: return &o->extraBand;
        case 11: return &o->footerTitle;
        case 12: return &o->footerDate;
        default: return nullptr;
    }
}

// Ties a field of the dialog to a member of PrintOptions, so that one loop shows the four margins
// and another reads them back.
struct MarginItem {
    int16_t item;
    int16_t PrintOptions::*field;
};
constexpr MarginItem kMargins[] = {
    {kItemMarginLeft, &PrintOptions::marginLeft},
    {kItemMarginRight, &PrintOptions::marginRight},
    {kItemMarginTop, &PrintOptions::marginTop},
    {kItemMarginBottom, &PrintOptions::marginBottom},
};

// Rows and staff indices drift apart as soon as a staff is skipped: with a tempo staff at 0, staff
// 1 is in row 0 and staff 2 in row 1. The second column keeps the real index for StoreStaffList.
void FillStaffList(PartHandle part) {
    if (!gStaffList || !part) return;
    // Drawing is off during the filling, so the list is not repainted for each cell.
    LDoDraw(false, gStaffList);
    int16_t row = 0;
    for (int16_t i = 0; i < (**part).staffCount; i++) {
        PorteeHandle staff = (**part).staves[i];
        if (!IsStaffOffered(staff)) continue;
        SetListCellText(gStaffList, ListCell(0, row), (**staff).name[0] ? (**staff).name : "<...>");
        SetListCellNumber(gStaffList, ListCell(1, row), i);
        // print is an inverted flag: 0 means the staff is printed, and its row starts selected.
        if ((**staff).print == 0) LSetSelect(true, Cell{row, 0}, gStaffList);
        row++;
    }
    LDoDraw(true, gStaffList);
}

// The way back from FillStaffList: the row's second column gives the staff, its selection gives
// the flag. Staves that were not offered keep theirs.
void StoreStaffList(PartHandle part) {
    if (!gStaffList || !part) return;
    const int16_t rows = (**gStaffList).dataBounds.bottom;
    for (int16_t row = 0; row < rows; row++) {
        const int16_t index = GetListCellNumber(gStaffList, ListCell(1, row));
        // Rows whose number does not fit the part are passed over before it is used as an index.
        if (index < 0 || index >= (**part).staffCount) continue;
        PorteeHandle staff = (**part).staves[index];
        if (!staff || !IsStaffOffered(staff)) continue;
        Cell cell = {row, 0};
        (**staff).print = LGetSelect(false, &cell, gStaffList) ? 0 : 1;
    }
}

}  // namespace

bool IsStaffOffered(PorteeHandle staff) {
    return staff && *staff && (**staff).kind != kPorteeTempo && !(**staff).generated;
}

// Truncated once in the field's unit and once more after conversion: 1.25 inches gives 125, then
// 317.5, stored as 317. In metric units 2.5 gives 250, and 60 is cut from 6000 to the maximum of
// 5000.
int16_t MarginFromField(double value, bool metric) {
    if (value == kNoReal || !std::isfinite(value) || value <= 0) return 0;
    double hundredths = std::trunc(value * 100);
    if (!metric) hundredths = std::trunc(hundredths * 2.54);
    return static_cast<int16_t>(std::min<double>(hundredths, kMaxPrintMargin));
}

// The fields are filled from the document's options, the user works on the dialog alone, and the
// options are written after item 1; Cancel leaves the document as it was.
bool DoPrintOptionsDialog(Document* doc) {
    if (!doc) return false;
    PartHandle part = doc->currentPart;
    DialogContext ctx{};
    DialogPtr dialog = OpenModalDialog(kPrintOptionsDialog, true, false, &ctx);
    if (!dialog) return false;
    ctx.keyFilter = EscapeCancels;
    SetFontDialog(dialog, 3, 9);
    PrintOptions& o = doc->printOptions;
    for (int16_t item = kItemTextPages; item <= kItemFooterDate; item++) SetItemCheck(dialog, item, CheckByte(*OptionFlag(&o, item)));
    // Disabled but still read on OK, so the stored flag survives for a part without texts.
    if (!part || !PartHasTexts(part)) SetItemEnabled(dialog, kItemTextPages, false);
    const bool metric = gPreferences.metricUnits != 0;
    const bool french = GetLanguage() != 1;
    // Margins are stored in hundredths of a centimetre, 254 to the inch: a stored 508 shows as
    // 5.08 or as 2.
    const double unit = metric ? 100.0 : 254.0;
    for (const MarginItem& m : kMargins) SetItemReal(dialog, m.item, o.*m.field / unit, french);
    SetItemText(dialog, kItemUnit, GetStrText(metric ? kTextCentimetres : kTextInches));
    // A stored 0 means not chosen and shows as measure 1; the last measure then shows as 9999.
    SetItemNumber(dialog, kItemFirstMeasure, o.firstMeasure > 0 ? o.firstMeasure : 1);
    SetItemNumber(dialog, kItemLastMeasure, o.lastMeasure > 0 ? o.lastMeasure : 9999);
    SelectItemText(dialog, kItemFirstMeasure);

    gStaffList = NewDialogList(dialog, kItemStaves);
    if (gStaffList) {
        const int16_t width = static_cast<int16_t>((**gStaffList).rView.right - (**gStaffList).rView.left);
        // The cell is as wide as the view, so the names fill it and the column added next lies out
        // of sight.
        LCellSize(Point{kStaffRowHeight, width}, gStaffList);
        // The staff's index rides in a second column beyond the visible one.
        LAddColumn(1, 1, gStaffList);
        (**gStaffList).selFlags = lUseSense | lExtendDrag;
        (**gStaffList).listDefProc = DrawPrintStaffCell;
        // Filled after the second column exists, as each row stores its staff index there.
        FillStaffList(part);
    }
    SetUserItemProc(dialog, kItemStaves, DrawPrintStaffList);

    bool changed = false;
    int16_t item = 0;
    do {
        RunModalDialog(&ctx, &item);
        if (item >= kItemTextPages && item <= kItemFooterDate) {
            ToggleItemCheck(dialog, item);
            changed = true;
        } else if (item == kItemFirstMeasure || item == kItemLastMeasure) {
            changed = true;
        } else if (item == kItemStaves && gStaffList) {
            ClickDialogList(gStaffList, false);
        } else if (item == kHelpItem) {
            ShowHelpTopic(kPrintOptionsHelpTopic);
        }
    } while (item != 1 && item != 2);

    if (item == 1) {
        for (int16_t i = kItemTextPages; i <= kItemFooterDate; i++) *OptionFlag(&o, i) = GetItemCheck(dialog, i) ? 1 : 0;
        GetItemNumber(dialog, kItemFirstMeasure, &o.firstMeasure);
        GetItemNumber(dialog, kItemLastMeasure, &o.lastMeasure);
        for (const MarginItem& m : kMargins) o.*m.field = MarginFromField(GetItemReal(dialog, m.item), metric);
        // Done once both fields are read: 12 to 4 becomes 4 to 12.
        if (o.lastMeasure < o.firstMeasure) SwapShorts(&o.firstMeasure, &o.lastMeasure);
        if (changed) SetDocumentModified(doc);
        // The staves chosen are no change of the score.
        StoreStaffList(part);
    }
    if (gStaffList) LDispose(gStaffList);
    // Null again before the dialog closes, so DrawPrintStaffList cannot reach the disposed list.
    gStaffList = nullptr;
    CloseModalDialog(&ctx);
    return item == 1;
}
