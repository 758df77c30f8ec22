// The page-setup and print dialogs, drawn by the toolbox over the host's printer list.
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "host/host.h"
#include "host/print/Printers.h"
#include "toolbox/controls/Controls.h"
#include "toolbox/dialogs/Dialogs.h"
#include "toolbox/files/Files.h"
#include "toolbox/fonts/Fonts.h"
#include "toolbox/printing/PrintingInternal.h"
#include "toolbox/quickdraw/GrafPort.h"
#include "toolbox/quickdraw/Shapes.h"
#include "toolbox/standardfile/StandardFile.h"
#include "toolbox/system/SysError.h"

namespace {

// What the dialog now shown offers and has chosen; one dialog at a time, as they are modal.
struct Choice {
    // Filled anew by Current before each dialog opens. The drawing procedures index it and the
    // printer item steps through it modulo its size, so it needs at least one entry while a dialog
    // is shown.
    std::vector<std::string> printers;
    size_t printer = 0;
    size_t paper = 0;
};
Choice gChoice;
// Asked by Filter about the events the standard filter declines; it stays set across dialogs until
// it is replaced or OrvoResetPrinting clears it.
ModalFilterProcPtr gExtraFilter = nullptr;

// The standard filter goes first, so the extra one never sees an event that the standard one has
// handled.
Boolean Filter(DialogPtr dialog, EventRecord* event, int16_t* item) {
    if (OrvoStdModalFilter(dialog, event, item)) return true;
    return gExtraFilter && gExtraFilter(dialog, event, item);
}

// Width and height must both match exactly. A size not in the table gives 0, so confirming the
// page setup then stores the first paper in its place.
size_t PaperIndex(const OrvoPrSettings& s) {
    size_t count = 0;
    const host::print::PaperSize* papers = host::print::PaperSizes(&count);
    for (size_t i = 0; i < count; i++)
        if (papers[i].width == s.paperWidth && papers[i].height == s.paperHeight) return i;
    return 0;
}

// The text baseline sits 5 above the bottom edge and 4 in from the left: a box with left 10 and
// bottom 40 puts the pen at (14, 35). Nothing is erased here, so Redraw has to clear the box
// first.
void DrawBox(const Rect* rect, const char* text) {
    FrameRect(rect);
    MoveTo(static_cast<int16_t>(rect->left + 4), static_cast<int16_t>(rect->bottom - 5));
    DrawString(text);
}

void DrawPrinter(DialogPtr, int16_t, const Rect* rect, OrvoDialogItem*) {
    DrawBox(rect, gChoice.printers[gChoice.printer].c_str());
}

void DrawPaper(DialogPtr, int16_t, const Rect* rect, OrvoDialogItem*) {
    size_t count = 0;
    DrawBox(rect, host::print::PaperSizes(&count)[gChoice.paper].name);
}

// The item is read first to keep its rectangle, then written back as a user item whose handle slot
// carries the drawing procedure instead of a real handle.
void MakeUserItem(DialogPtr dialog, int16_t n, UserItemProcPtr proc) {
    int16_t type = 0;
    Handle handle = nullptr;
    Rect r;
    GetDItem(dialog, n, &type, &handle, &r);
    SetDItem(dialog, n, userItem, reinterpret_cast<Handle>(proc), &r);
}

// A user item drawn again at once, the dialog being the current port.
void Redraw(DialogPtr dialog, int16_t n) {
    int16_t type = 0;
    Handle handle = nullptr;
    Rect r;
    GetDItem(dialog, n, &type, &handle, &r);
    EraseRect(&r);
    // The handle is cast back to the procedure that MakeUserItem stored, so n must be an item set
    // up by it. The last argument is nil because DrawPrinter and DrawPaper ignore it.
    if (handle) reinterpret_cast<UserItemProcPtr>(handle)(dialog, n, &r, nullptr);
}

// The record's settings, or the default printer's when it holds none; the printer the list holds.
OrvoPrSettings Current(THPrint record) {
    OrvoPrSettings s;
    gChoice.printers = OrvoPrPrinters();
    if (!OrvoPrGetSettings(record, &s)) {
        // Starts again from defaults, so nothing a failed read may have left in s is carried on.
        s = OrvoPrSettings{};
        s.printer = gChoice.printers.front();
    }
    // A printer that is no longer in the list leaves the choice at the first one, and OK then
    // stores that one in the record.
    gChoice.printer = 0;
    for (size_t i = 0; i < gChoice.printers.size(); i++)
        if (gChoice.printers[i] == s.printer) gChoice.printer = i;
    gChoice.paper = PaperIndex(s);
    return s;
}

void SetNumber(DialogPtr dialog, int16_t n, int32_t value) {
    int16_t type = 0;
    Handle handle = nullptr;
    Rect r;
    // The call is needed for the item's handle; the type and rectangle are not used.
    GetDItem(dialog, n, &type, &handle, &r);
    char text[16];
    // 16 bytes are enough for any 32-bit value, whose longest form is 11 characters and the final
    // NUL.
    std::snprintf(text, sizeof text, "%d", static_cast<int>(value));
    SetIText(handle, text);
}

// The item's whole text as a number from low to high; false for anything else.
bool GetNumber(DialogPtr dialog, int16_t n, int32_t low, int32_t high, int32_t* value) {
    int16_t type = 0;
    Handle handle = nullptr;
    Rect r;
    GetDItem(dialog, n, &type, &handle, &r);
    char text[256];
    GetIText(handle, text);
    char* end = nullptr;
    const long v = std::strtol(text, &end, 10);
    // The end pointer must stand at the final NUL, so "12a" is refused, and the empty text is
    // refused on its own. A number too big for long comes back as the largest long and fails the
    // range check. value is left alone on failure.
    if (!text[0] || *end || v < low || v > high) return false;
    *value = static_cast<int32_t>(v);
    return true;
}

// The dialog made current with its printer item; nil, after saying so with failure, when it
// cannot be had.
DialogPtr Open(int16_t id, const char* failure) {
    DialogPtr dialog = GetNewDialog(id, nullptr, reinterpret_cast<WindowPtr>(-1));
    if (!dialog) {
        PrSetError(kPrDialogMissing);
        char text[160];
        // failure is itself the format and must hold exactly one %lx, which takes the error code
        // as a long.
        std::snprintf(text, sizeof text, failure, static_cast<long>(kPrDialogMissing));
        OrvoShowSystemError(text);
        return nullptr;
    }
    // Redraw and the drawing procedures draw into the current port, so the dialog must be current
    // before its items are used. Callers save the former port before calling Open and put it back
    // after disposal.
    SetPort(dialog);
    MakeUserItem(dialog, kPrItemPrinter, DrawPrinter);
    return dialog;
}

// One of a pair of radio buttons on.
void ShowChoice(DialogPtr dialog, int16_t first, int16_t second, bool secondOn) {
    OrvoSetDItemValue(dialog, first, secondOn ? 0 : 1);
    OrvoSetDItemValue(dialog, second, secondOn ? 1 : 0);
}

}  // namespace

void OrvoSetPrDialogFilter(ModalFilterProcPtr filter) { gExtraFilter = filter; }

std::string OrvoPrAskFile() {
    SFReply reply{};
    SFPutFile("Imprimer dans le fichier", "Impression.pdf", "PDF|*.pdf", &reply);
    // The chosen file's folder is current after the save dialog.
    std::string path;
    // Cancelling and failing to build a path both give an empty string, which callers treat as no
    // file.
    if (!reply.good || !OrvoHostPathInFolder(reply.fName, &path)) return {};
    return path;
}

Boolean PrStlDialog(THPrint record) {
    if (!record) return false;
    GrafPtr saved = thePort;
    OrvoPrSettings s = Current(record);
    DialogPtr dialog = Open(kPrStyleDialog, "Erreur $%lx a l'ouverture de la boite de style");
    if (!dialog) return false;
    MakeUserItem(dialog, kPrItemPaper, DrawPaper);
    // Orientation, like the printer and paper choices, is kept outside the record until OK, so
    // Cancel has nothing to undo.
    bool landscape = s.landscape;
    ShowChoice(dialog, kPrItemPortrait, kPrItemLandscape, landscape);
    int16_t item = 0;
    size_t count = 0;
    host::print::PaperSizes(&count);
    do {
        ModalDialog(Filter, &item);
        if (item == kPrItemPrinter) {
            // A click moves to the next printer and wraps round: with three printers the index
            // goes 0, 1, 2, 0.
            gChoice.printer = (gChoice.printer + 1) % gChoice.printers.size();
            Redraw(dialog, item);
        } else if (item == kPrItemPaper) {
            gChoice.paper = (gChoice.paper + 1) % count;
            Redraw(dialog, item);
        } else if (item == kPrItemPortrait || item == kPrItemLandscape) {
            landscape = item == kPrItemLandscape;
            ShowChoice(dialog, kPrItemPortrait, kPrItemLandscape, landscape);
        }
    } while (item != kPrItemOK && item != kPrItemCancel);
    DisposDialog(dialog);
    SetPort(saved);
    // gChoice outlives the dialog, so the choices can still be read after its disposal.
    if (item == kPrItemOK) {
        const host::print::PaperSize& paper = host::print::PaperSizes(&count)[gChoice.paper];
        s.printer = gChoice.printers[gChoice.printer];
        s.paperWidth = paper.width;
        s.paperHeight = paper.height;
        s.landscape = landscape;
        OrvoPrStoreSettings(record, s);
    }
    // Cancel leaves the record as it was, which callers take as done.
    return true;
}

Boolean PrJobDialog(THPrint record) {
    if (!record) return false;
    GrafPtr saved = thePort;
    OrvoPrSettings s = Current(record);
    DialogPtr dialog = Open(kPrJobDialogId, "L'imprimante n'est pas accessible. Refaites une mise en page.(Erreur $%lx)");
    if (!dialog) return false;
    // Without a stored range the page fields show 1 and 1, and they are read only if the range is
    // switched on.
    bool range = s.pageRange;
    ShowChoice(dialog, kPrItemAllPages, kPrItemRange, range);
    SetNumber(dialog, kPrItemFrom, range ? s.fromPage : 1);
    SetNumber(dialog, kPrItemTo, range ? s.toPage : 1);
    SetNumber(dialog, kPrItemCopies, s.copies);
    // Selects the whole copies text, so that typing replaces it.
    SelIText(dialog, kPrItemCopies, 0, 32767);
    int16_t item = 0;
    // from and to keep these values when all pages are chosen, since GetNumber is then not called
    // for them.
    int32_t from = 1, to = 9999, copies = 1;
    for (;;) {
        ModalDialog(Filter, &item);
        if (item == kPrItemCancel) break;
        if (item == kPrItemPrinter) {
            gChoice.printer = (gChoice.printer + 1) % gChoice.printers.size();
            Redraw(dialog, item);
        } else if (item == kPrItemAllPages || item == kPrItemRange) {
            range = item == kPrItemRange;
            ShowChoice(dialog, kPrItemAllPages, kPrItemRange, range);
        } else if (item == kPrItemFrom || item == kPrItemTo) {
            // Typing a page number chooses the range.
            range = true;
            ShowChoice(dialog, kPrItemAllPages, kPrItemRange, range);
        } else if (item == kPrItemOK) {
            // The fields are read while the dialog still exists. from is read before to because it
            // is the lower limit for to: 5 to 3 is refused, 5 to 5 is accepted. A refused number
            // beeps and keeps the dialog open.
            const bool numbers = GetNumber(dialog, kPrItemCopies, 1, 999, &copies) &&
                                 (!range || (GetNumber(dialog, kPrItemFrom, 1, 9999, &from) &&
                                             GetNumber(dialog, kPrItemTo, from, 9999, &to)));
            if (numbers) break;
            SysBeep(1);
        }
    }
    DisposDialog(dialog);
    SetPort(saved);
    if (item != kPrItemOK) return false;
    s.printer = gChoice.printers[gChoice.printer];
    if (s.printer == host::print::kFilePrinter) {
        // The file is chosen here, so that it never comes from a saved record.
        const std::string path = OrvoPrAskFile();
        // Giving up the save dialog cancels the whole job before anything is stored, so the record
        // keeps its former settings.
        if (path.empty()) return false;
        // NewJob takes its path from here and asks again only when it is empty.
        OrvoPrFileChoice() = path;
    }
    s.copies = copies;
    s.pageRange = range;
    // All pages is stored as 1 to 9999, the widest range the fields accept.
    s.fromPage = range ? from : 1;
    s.toPage = range ? to : 9999;
    OrvoPrStoreSettings(record, s);
    return true;
}
