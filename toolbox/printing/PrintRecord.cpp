// The print record: its fields, the defaults, and the checks a record read from a file must pass.
#include <algorithm>
#include <cstring>

#include "host/host.h"
#include "host/print/Printers.h"
#include "toolbox/memory/ByteStream.h"
#include "toolbox/memory/Memory.h"
#include "toolbox/printing/PrintingInternal.h"

namespace {

// Held for the caller between calls: PrOpen clears it, PrSetError sets it and PrError reads it.
// The functions that fill or check a record do not report through it.
int16_t gError = kPrNoError;

// The DEVMODE fields the record sets.
constexpr uint32_t kDmFields = 0x0001 | 0x0002 | 0x0004 | 0x0008 | 0x0100 | 0x0400 | 0x2000;

// A fixed-size text field in the record, whose capacity includes the ending zero.
struct NameField {
    int32_t offset;
    int32_t capacity;
};
constexpr NameField kNames[] = {
    {kPrDmDeviceName, 32}, {kPrDmFormName, 32}, {kPrDriverName, 255}, {kPrOutputName, 255}, {kPrDeviceName, 256},
};

// A null or emptied handle counts as size 0, so the size tests in the functions below also keep
// them from following a null pointer.
Size RecordSize(THPrint record) { return record && *record ? GetHandleSize(record) : 0; }

// The reader looks at the record's current bytes, so it must be used up before anything resizes
// the handle. Reads past the end show up in the reader's state.
OrvoReader At(THPrint record, int32_t offset) {
    OrvoReader in(record && *record ? *record : nullptr, static_cast<size_t>(RecordSize(record)));
    in.seek(static_cast<size_t>(offset));
    return in;
}

int16_t PaperCode(int32_t width, int32_t height) {
    size_t count = 0;
    const host::print::PaperSize* papers = host::print::PaperSizes(&count);
    // Matched by position with the host's paper list, so the two must keep the same order. Width
    // and height must both match exactly.
    constexpr int16_t kCodes[] = {kPrPaperA4, kPrPaperLetter, kPrPaperA3, kPrPaperLegal};
    for (size_t i = 0; i < count && i < sizeof kCodes / sizeof kCodes[0]; i++)
        if (papers[i].width == width && papers[i].height == height) return kCodes[i];
    return 256;  // a paper of its own size
}

// Pixels to 72nds of an inch, truncated: 3300 at 600 dpi gives 396. The resolution must not be 0.
int16_t Points(int32_t pixels, int32_t dpi) { return static_cast<int16_t>(int64_t{pixels} * 72 / dpi); }

// Whether a record's bytes hold what a document can be made from: its size that of the record and
// the private bytes it announces, each name ending inside its field, every field in range.
bool Sound(THPrint record) {
    const Size size = RecordSize(record);
    // Tested first, so that a record too short for its fixed fields is refused before any of them
    // is read.
    if (size < kTPrintSize) return false;
    if (size != kTPrintSize + OrvoPrWord(record, kPrDmDriverExtra)) return false;
    for (const NameField& f : kNames) {
        OrvoReader in = At(record, f.offset);
        const uint8_t* bytes = in.take(static_cast<size_t>(f.capacity));
        if (!bytes || !std::memchr(bytes, 0, static_cast<size_t>(f.capacity))) return false;
    }
    // Only the verdict matters here; the settings read are dropped.
    OrvoPrSettings s;
    return OrvoPrGetSettings(record, &s);
}

}  // namespace

// A word outside the record reads as 0, the same as a stored 0. The range checks in
// OrvoPrGetSettings refuse 0 for sizes, resolution, copies and pages.
uint16_t OrvoPrWord(THPrint record, int32_t offset) {
    OrvoReader in = At(record, offset);
    const uint16_t v = in.u16le();
    return in.ok() ? v : 0;
}

void OrvoPrSetWord(THPrint record, int32_t offset, uint16_t value) {
    // A write that does not fit is dropped silently. This also covers a null record, whose size is
    // 0.
    if (offset < 0 || offset + 2 > RecordSize(record)) return;
    auto* p = reinterpret_cast<uint8_t*>(*record) + offset;
    // Low byte first, matching the little-endian read in OrvoPrWord.
    p[0] = static_cast<uint8_t>(value & 0xFF);
    p[1] = static_cast<uint8_t>(value >> 8);
}

std::string OrvoPrString(THPrint record, int32_t offset, int32_t capacity) {
    OrvoReader in = At(record, offset);
    const uint8_t* bytes = in.take(static_cast<size_t>(capacity));
    if (!bytes) return {};
    const auto* end = static_cast<const uint8_t*>(std::memchr(bytes, 0, static_cast<size_t>(capacity)));
    // A field without an ending zero gives an empty string rather than bytes from beyond it.
    return end ? std::string(reinterpret_cast<const char*>(bytes), static_cast<size_t>(end - bytes)) : std::string();
}

void OrvoPrSetString(THPrint record, int32_t offset, int32_t capacity, const std::string& text) {
    if (offset < 0 || capacity <= 0 || offset + capacity > RecordSize(record)) return;
    char* p = *record + offset;
    // Clearing the whole field first removes the rest of a longer old name and leaves the last
    // byte 0. A 40-character name in a field of 32 is cut to 31.
    std::memset(p, 0, static_cast<size_t>(capacity));
    std::memcpy(p, text.data(), std::min(text.size(), static_cast<size_t>(capacity - 1)));
}

std::vector<std::string> OrvoPrPrinters() {
    std::vector<std::string> names;
    if (const host::Printer* p = host::Current().printer) p->listPrinters(&names);
    // The file printer is added when the host does not list it, so the result is never empty and
    // callers may take front() without a test.
    if (!host::print::IsListed(names, host::print::kFilePrinter)) names.push_back(host::print::kFilePrinter);
    return names;
}

// Fills the settings and then judges them, so they are filled even when it returns false, except
// when the record is too short. Page numbers must be in order even if no range is chosen.
bool OrvoPrGetSettings(THPrint record, OrvoPrSettings* s) {
    if (RecordSize(record) < kTPrintSize) return false;
    s->printer = OrvoPrString(record, kPrDeviceName, 256);
    const uint16_t orientation = OrvoPrWord(record, kPrDmOrientation);
    s->landscape = orientation == 2;
    s->paper = static_cast<int16_t>(OrvoPrWord(record, kPrDmPaperSize));
    s->paperHeight = OrvoPrWord(record, kPrDmPaperLength);
    s->paperWidth = OrvoPrWord(record, kPrDmPaperWidth);
    // Values from 0x8000 up turn negative here and then fail the minimum of 72.
    s->dpi = static_cast<int16_t>(OrvoPrWord(record, kPrDmPrintQuality));
    s->copies = static_cast<int16_t>(OrvoPrWord(record, kPrNCopies));
    s->pageRange = (OrvoPrWord(record, kPrFlags) & kPrPageNums) != 0;
    s->fromPage = static_cast<int16_t>(OrvoPrWord(record, kPrFromPage));
    s->toPage = static_cast<int16_t>(OrvoPrWord(record, kPrToPage));
    return !s->printer.empty() && (orientation == 1 || orientation == 2) && s->paperWidth >= 500 &&
           s->paperWidth <= 10000 && s->paperHeight >= 500 && s->paperHeight <= 10000 && s->dpi >= 72 &&
           s->dpi <= 1200 && s->copies >= 1 && s->copies <= 999 && s->fromPage >= 1 && s->fromPage <= s->toPage &&
           s->toPage <= 9999 && OrvoPrWord(record, kPrVRes) == 72 && OrvoPrWord(record, kPrHRes) == 72;
}

host::print::PageSetup OrvoPrPageSetup(const OrvoPrSettings& s) {
    return host::print::MakePageSetup(s.dpi, s.paperWidth, s.paperHeight, s.landscape);
}

void OrvoPrStoreSettings(THPrint record, const OrvoPrSettings& s) {
    const uint16_t extra = OrvoPrWord(record, kPrDmDriverExtra);
    // A record of the wrong size, or one with private bytes, is rebuilt from zeros. One that
    // already fits keeps the bytes not written below.
    if (RecordSize(record) != kTPrintSize + extra || extra) {
        // The host's printers keep no private bytes.
        SetHandleSize(record, kTPrintSize);
        if (MemError() != noErr || RecordSize(record) != kTPrintSize) return;
        std::memset(*record, 0, kTPrintSize);
    }
    const host::print::PageSetup setup = OrvoPrPageSetup(s);
    // A range that is off or out of order is stored as pages 1 to 9999, which OrvoPrGetSettings
    // accepts.
    const bool range = s.pageRange && s.fromPage >= 1 && s.fromPage <= s.toPage;
    const auto from = static_cast<uint16_t>(range ? s.fromPage : 1), to = static_cast<uint16_t>(range ? s.toPage : 9999);
    OrvoPrSetWord(record, kPrVersion, 1);
    OrvoPrSetWord(record, kPrVRes, 72);
    OrvoPrSetWord(record, kPrHRes, 72);
    // The page's size in points: 4800 by 6400 printable pixels at 600 dpi give 576 by 768.
    const int16_t pageBottom = Points(setup.printableHeight, setup.dpi), pageRight = Points(setup.printableWidth, setup.dpi);
    const int16_t paperBottom = static_cast<int16_t>(setup.paperHeight * 72 / setup.dpi);
    const int16_t paperRight = static_cast<int16_t>(setup.paperWidth * 72 / setup.dpi);
    // The paper in points, centred on the page.
    const int16_t dv = static_cast<int16_t>((paperBottom - pageBottom) / 2), dh = static_cast<int16_t>((paperRight - pageRight) / 2);
    // Two rectangles in the order top, left, bottom, right: the page from 0,0, then the paper
    // around it. With a paper height of 792 and a page height of 768, dv is 12, so the paper runs
    // from -12 to 780.
    const int16_t rects[8] = {0, 0, pageBottom, pageRight, static_cast<int16_t>(-dv), static_cast<int16_t>(-dh),
                              static_cast<int16_t>(paperBottom - dv), static_cast<int16_t>(paperRight - dh)};
    for (int i = 0; i < 8; i++) OrvoPrSetWord(record, kPrPage + 2 * i, static_cast<uint16_t>(rects[i]));
    OrvoPrSetWord(record, kPrFstPage, from);
    OrvoPrSetWord(record, kPrLstPage, to);
    OrvoPrSetWord(record, kPrCopies, static_cast<uint16_t>(s.copies));
    OrvoPrSetWord(record, kPrFlags, range ? kPrPageNums : 0);
    OrvoPrSetWord(record, kPrFlags + 2, 0);
    OrvoPrSetWord(record, kPrFromPage, from);
    OrvoPrSetWord(record, kPrToPage, to);
    OrvoPrSetWord(record, kPrMinPage, 1);
    OrvoPrSetWord(record, kPrMaxPage, 9999);
    // Copies are stored in three places; this is the one OrvoPrGetSettings reads back.
    OrvoPrSetWord(record, kPrNCopies, static_cast<uint16_t>(s.copies));
    OrvoPrSetString(record, kPrDmDeviceName, 32, s.printer);
    OrvoPrSetWord(record, kPrDmSpecVersion, 0x0400);
    OrvoPrSetWord(record, kPrDmSize, static_cast<uint16_t>(kPrDevModeSize));
    // Must agree with the record's size, because Sound compares the two.
    OrvoPrSetWord(record, kPrDmDriverExtra, 0);
    // A 32-bit field written as two words, the low one first.
    OrvoPrSetWord(record, kPrDmFields, kDmFields & 0xFFFF);
    OrvoPrSetWord(record, kPrDmFields + 2, kDmFields >> 16);
    OrvoPrSetWord(record, kPrDmOrientation, s.landscape ? 2 : 1);
    OrvoPrSetWord(record, kPrDmPaperSize, static_cast<uint16_t>(PaperCode(s.paperWidth, s.paperHeight)));
    OrvoPrSetWord(record, kPrDmPaperLength, static_cast<uint16_t>(s.paperHeight));
    OrvoPrSetWord(record, kPrDmPaperWidth, static_cast<uint16_t>(s.paperWidth));
    OrvoPrSetWord(record, kPrDmScale, 100);
    OrvoPrSetWord(record, kPrDmCopies, static_cast<uint16_t>(s.copies));
    OrvoPrSetWord(record, kPrDmPrintQuality, static_cast<uint16_t>(s.dpi));
    OrvoPrSetWord(record, kPrDmYResolution, static_cast<uint16_t>(s.dpi));
    OrvoPrSetWord(record, kPrDmLogPixels, static_cast<uint16_t>(s.dpi));
    OrvoPrSetString(record, kPrDriverName, 255, "pdf");
    const bool toFile = s.printer == host::print::kFilePrinter;
    OrvoPrSetString(record, kPrOutputName, 255, toFile ? "FILE:" : "");
    OrvoPrSetString(record, kPrDeviceName, 256, s.printer);
    // The first printer listed counts as the default, the same choice PrintDefault makes.
    OrvoPrSetWord(record, kPrWDefault, s.printer == OrvoPrPrinters().front() ? 1 : 0);
}

void PrOpen() { gError = kPrNoError; }
void PrClose() {}
int16_t PrError() { return gError; }
void PrSetError(int16_t code) { gError = code; }
void PrPicFile(THPrint, TPPrPort, Ptr, Ptr, void*) {}

void PrintDefault(THPrint record) {
    if (!record) return;
    SetHandleSize(record, kTPrintSize);
    if (MemError() != noErr || RecordSize(record) != kTPrintSize) return;
    // The zeroed record has the right size and no private bytes, so OrvoPrStoreSettings does not
    // resize it again.
    std::memset(*record, 0, kTPrintSize);
    OrvoPrSettings s;
    s.printer = OrvoPrPrinters().front();
    OrvoPrStoreSettings(record, s);
}

// Returns true when the record was changed and false when it was left alone. A null record also
// gives false.
Boolean PrValidate(THPrint record) {
    if (!record) return false;
    if (!Sound(record)) {
        PrintDefault(record);
        return true;
    }
    OrvoPrSettings s;
    // The result needs no test, as Sound has just accepted the same settings.
    OrvoPrGetSettings(record, &s);
    const std::vector<std::string> printers = OrvoPrPrinters();
    if (host::print::IsListed(printers, s.printer)) return false;
    // A printer gone, or a record from another system: the default printer, the rest kept.
    s.printer = printers.front();
    OrvoPrStoreSettings(record, s);
    return true;
}
