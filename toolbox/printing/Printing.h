// The Printing Manager on the host's printer device. The print record (TPrint) is a handle of 986
// bytes and the driver's private bytes, little-endian, which the application stores as they are: the
// Macintosh fields it reads (page and paper in points, page range, copies) and an image of the
// printer settings (printer name, paper, orientation, resolution), so that a saved record chooses the
// same printer again. The page-setup and print dialogs are drawn by the toolbox. Each page drawn
// between PrOpenPage and PrClosePage is recorded as a picture and played on the printer device by
// CvtPictureEnGDI; the pages go to a PDF file the user names, or to a CUPS queue.
#pragma once

#include "toolbox/MacTypes.h"
#include "toolbox/dialogs/Dialogs.h"
#include "toolbox/quickdraw/QDTypes.h"
#include "toolbox/resources/ResourceContract.h"

namespace host::print {
class Document;
}

typedef Handle THPrint;

// The record's layout; the driver's private bytes follow kTPrintSize.
enum : int32_t {
    kTPrintSize = 986,
    kPrVersion = 0,
    kPrVRes = 4,
    kPrHRes = 6,
    kPrPage = 8,
    kPrPaper = 16,
    kPrFstPage = 62,
    kPrLstPage = 64,
    kPrCopies = 66,
    kPrFlags = 82,
    kPrFromPage = 86,
    kPrToPage = 88,
    kPrMinPage = 90,
    kPrMaxPage = 92,
    kPrNCopies = 94,
    kPrDmDeviceName = 96,  // 32 bytes
    kPrDmSpecVersion = 128,
    kPrDmDriverVersion = 130,
    kPrDmSize = 132,
    kPrDmDriverExtra = 134,
    kPrDmFields = 136,
    kPrDmOrientation = 140,  // 1 portrait, 2 landscape
    kPrDmPaperSize = 142,    // the paper's code (kPrPaperA4, ...)
    kPrDmPaperLength = 144,  // tenths of a millimetre
    kPrDmPaperWidth = 146,
    kPrDmScale = 148,
    kPrDmCopies = 150,
    kPrDmPrintQuality = 154,  // dots per inch
    kPrDmYResolution = 160,
    kPrDmFormName = 166,  // 32 bytes
    kPrDmLogPixels = 198,
    kPrDriverName = 218,  // 255 bytes
    kPrOutputName = 473,  // 255 bytes
    kPrDeviceName = 728,  // 256 bytes: the printer, as the printer list names it
    kPrWDefault = 984,
};
// The DEVMODE image from kPrDmDeviceName to the driver name.
inline constexpr int16_t kPrDevModeSize = 122;
// Flags: a page range was chosen.
inline constexpr uint32_t kPrPageNums = 0x2;
// Paper codes.
enum : int16_t { kPrPaperLetter = 1, kPrPaperLegal = 5, kPrPaperA3 = 8, kPrPaperA4 = 9 };

// PrError's codes; any other non-zero value comes from a dialog.
enum : int16_t {
    kPrNoError = 0,
    kPrEndDocFailed = 1,
    kPrDialogMissing = 6,  // a dialog's resources cannot be had
    kPrEndPageFailed = 9993,
    kPrStartPageFailed = 9994,
    kPrStartDocFailed = 9995,
    kPrNoDevice = 9996,
    kPrBadRecord = 9997,
    kPrNoMemory = 9998,
};

struct OrvoPrintJob;

// The printing port.
struct TPrPort {
    GrafPort gPort;
    void* gProcs[13];  // all nil
    OrvoPrintJob* job;  // the printer device of the document and where its pages go
    THPrint printRecord;  // a copy of the caller's
    int32_t pagesClosed;
    PicHandle page;  // the page being recorded, or nil
    Boolean allocated;  // PrOpenDoc made the port itself
};
typedef TPrPort* TPPrPort;

void PrOpen();
void PrClose();
int16_t PrError();
void PrSetError(int16_t code);
// Nothing: pages are printed as they close.
void PrPicFile(THPrint record, TPPrPort port, Ptr ioBuf, Ptr devBuf, void* status);

// The default printer's values; the record is resized to kTPrintSize.
void PrintDefault(THPrint record);
// True when the record was changed: a damaged or truncated one (any size but kTPrintSize plus its
// private bytes, a name not ending inside its field, fields out of range) takes the defaults; a
// printer no longer listed gives way to the default one, the other settings kept.
Boolean PrValidate(THPrint record);
// Page setup: printer, paper and orientation. OK stores them; Cancel leaves the record as it was.
// True either way; false only when the dialog cannot be shown.
Boolean PrStlDialog(THPrint record);
// Print: printer, page range, copies and, for the file printer, the file. False on Cancel (no
// message) or when the dialog cannot be shown.
Boolean PrJobDialog(THPrint record);

// Opens a document on the record's printer: port or a port allocated here, made current. Nil on
// failure, with PrError set and nothing left allocated.
TPPrPort PrOpenDoc(THPrint record, TPPrPort port, Ptr ioBuf);
// Starts recording a page of the port's rPage (frame nil) or of frame.
void PrOpenPage(TPPrPort port, const Rect* frame);
// Ends the page and plays it on the printer; a page beyond the chosen range's count is dropped.
void PrClosePage(TPPrPort port);
// Ends the document, sends it to its printer, and frees the port when PrOpenDoc allocated it. The
// current port moves off the print port. A page still open is dropped.
void PrCloseDoc(TPPrPort port);

// The default printer's own fonts: none here, as the printer device draws the system faces; nil.
void* OrvoDefaultPrinterDC();

// The file the next document on the file printer goes to, as chosen in PrJobDialog or set here
// (UTF-8, absolute); empty: PrOpenDoc asks for one.
void OrvoSetPrintFile(const char* path);

// Plays a page recording on the printer device: the picture's frame stretched over the printable
// area. Only this system's own recordings (version 0xCAFE) are played; damaged data ends the page.
void CvtPictureEnGDI(PicHandle picture, host::print::Document* device);

// A filter called after the dialogs' own in every modal step, or nullptr (tests script the
// dialogs with it and end one whose script ran dry).
void OrvoSetPrDialogFilter(ModalFilterProcPtr filter);

// Tests: the module's state as at start.
void OrvoResetPrinting();

// The two dialogs' item numbers.
enum : int16_t {
    kPrStyleDialog = -8190,
    kPrJobDialogId = -8189,
    kPrItemOK = 1,
    kPrItemCancel = 2,
    kPrItemPrinter = 3,  // a click moves to the next printer
    // page setup
    kPrItemPaper = 4,  // a click moves to the next paper
    kPrItemPortrait = 5,
    kPrItemLandscape = 6,
    // print
    kPrItemAllPages = 4,
    kPrItemRange = 5,
    kPrItemFrom = 6,
    kPrItemTo = 7,
    kPrItemCopies = 8,
};

inline constexpr OrvoResourceNeed kOrvoPrintingNeeds[] = {
    {FourCC("DLOG"), kPrStyleDialog, 21, nullptr, 0},
    {FourCC("DITL"), kPrStyleDialog, 0, "bbuurrsss", 0},
    {FourCC("DLOG"), kPrJobDialogId, 21, nullptr, 0},
    {FourCC("DITL"), kPrJobDialogId, 0, "bburreeessss", 0},
};
