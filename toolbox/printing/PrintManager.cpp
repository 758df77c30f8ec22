// The document and page calls: a document on the host's printer device, each page recorded as a
// picture and played on it when it closes.
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <unistd.h>

#include "host/host.h"
#include "host/print/Printers.h"
#include "toolbox/memory/Memory.h"
#include "toolbox/printing/PrintingInternal.h"
#include "toolbox/quickdraw/GrafPort.h"
#include "toolbox/quickdraw/Picture.h"
#include "toolbox/quickdraw/Regions.h"

namespace {

constexpr const char* kDocumentName = "Impression ORVO";

// The new handle belongs to the caller. The record is dereferenced only after the allocation, so
// its pointer is still right if the allocation moved the block.
THPrint CopyRecord(THPrint record) {
    const Size size = GetHandleSize(record);
    Handle copy = NewHandle(size);
    if (copy) std::memcpy(*copy, *record, static_cast<size_t>(size));
    return copy;
}

// A temporary file for a job to a CUPS queue, removed once the queue has taken it.
std::string TemporaryPdf() {
    // TMPDIR counts only when it is an absolute path; unset, empty or relative, it gives way to
    // /tmp.
    const char* folder = std::getenv("TMPDIR");
    std::string path = std::string(folder && folder[0] == '/' ? folder : "/tmp") + "/brivane-print-XXXXXX.pdf";
    // mkstemps replaces the six X in place and creates the file; 4 is the length of the ".pdf"
    // suffix that it must leave alone. Only the name is needed, so the descriptor is closed at
    // once while the file stays to reserve it.
    const int fd = mkstemps(path.data(), 4);
    if (fd < 0) return {};
    close(fd);
    return path;
}

// The job's printer device: the settings, and where the pages go; nil when the record cannot be
// turned into settings or its printer is not listed.
OrvoPrintJob* NewJob(THPrint record, int16_t* error) {
    auto* job = new OrvoPrintJob;
    const std::vector<std::string> printers = OrvoPrPrinters();
    if (!OrvoPrGetSettings(record, &job->settings) || !host::print::IsListed(printers, job->settings.printer)) {
        *error = kPrBadRecord;
        delete job;
        return nullptr;
    }
    if (job->settings.printer == host::print::kFilePrinter) {
        job->pdfPath = OrvoPrFileChoice();
        // The save dialog appears here only when neither the job dialog nor OrvoSetPrintFile has
        // set a path. The stored path is not cleared after a job, so the next one uses it again
        // unless it is changed.
        if (job->pdfPath.empty()) job->pdfPath = OrvoPrAskFile();
    } else {
        job->pdfPath = TemporaryPdf();
        job->spooled = true;
    }
    if (job->pdfPath.empty()) {
        *error = kPrNoDevice;
        delete job;
        return nullptr;
    }
    return job;
}

void DeleteJob(OrvoPrintJob* job) {
    if (!job) return;
    // Only the temporary file of a spooled job is removed; a file the user chose is the result and
    // stays.
    if (job->spooled && !job->pdfPath.empty()) std::remove(job->pdfPath.c_str());
    delete job;
}

// False for a port whose PrOpenDoc failed, since it was zeroed first, and for a caller's port
// after PrCloseDoc, which clears its job.
bool Usable(TPPrPort port) { return port && port->job && port->job->document; }

}  // namespace

std::string& OrvoPrFileChoice() {
    static std::string path;
    return path;
}

void* OrvoDefaultPrinterDC() { return nullptr; }

// nil clears the choice, so the next job to a file asks for one.
void OrvoSetPrintFile(const char* path) { OrvoPrFileChoice() = path ? path : ""; }

TPPrPort PrOpenDoc(THPrint record, TPPrPort port, Ptr) {
    bool allocated = false;
    if (port) {
        std::memset(port, 0, sizeof *port);
    } else {
        port = reinterpret_cast<TPPrPort>(NewPtrClear(sizeof(TPrPort)));
        if (!port) {
            PrSetError(kPrNoMemory);
            return nullptr;
        }
        allocated = true;
    }
    // Shared failure exit: it records the error and frees the port only when it was allocated
    // here. Whatever else was made by then, the job or the record's copy, must be released before
    // calling it.
    auto release = [&](int16_t error) {
        PrSetError(error);
        if (allocated) DisposePtr(reinterpret_cast<Ptr>(port));
        return nullptr;
    };
    if (!record || !*record) return release(kPrBadRecord);
    int16_t error = kPrNoError;
    OrvoPrintJob* job = NewJob(record, &error);
    if (!job) return release(error);
    // The document keeps its own copy, so the caller may change or dispose the record while
    // printing goes on.
    THPrint copy = CopyRecord(record);
    if (!copy) {
        DeleteJob(job);
        return release(kPrNoMemory);
    }
    job->document = host::print::Document::Create(job->pdfPath, OrvoPrPageSetup(job->settings), kDocumentName);
    if (!job->document) {
        DisposeHandle(copy);
        DeleteJob(job);
        return release(kPrStartDocFailed);
    }
    GrafPtr g = &port->gPort;
    OpenPort(g);
    const Rect none = {0, 0, 0, 0};
    // An empty clip keeps anything drawn before the first page off the pixels the port shares with
    // the screen; InitPort opens the clip again for each page.
    ClipRect(&none);
    port->job = job;
    port->printRecord = copy;
    port->pagesClosed = 0;
    port->page = nullptr;
    port->allocated = allocated;
    SetPort(g);
    PrSetError(kPrNoError);
    return port;
}

void PrOpenPage(TPPrPort port, const Rect* frame) {
    if (!Usable(port)) {
        PrSetError(kPrNoDevice);
        return;
    }
    // A page already being recorded goes on; the second call changes nothing.
    if (port->page) return;
    GrafPtr g = &port->gPort;
    // Each page starts from a fresh port, so pen, font and clip settings do not carry over from
    // the page before.
    InitPort(g);
    g->device = 1;
    Rect page;
    // The page rectangle is four words, two apart, in the order top, left, bottom, right.
    page.top = static_cast<int16_t>(OrvoPrWord(port->printRecord, kPrPage));
    page.left = static_cast<int16_t>(OrvoPrWord(port->printRecord, kPrPage + 2));
    page.bottom = static_cast<int16_t>(OrvoPrWord(port->printRecord, kPrPage + 4));
    page.right = static_cast<int16_t>(OrvoPrWord(port->printRecord, kPrPage + 6));
    g->portRect = page;
    g->portBits.bounds = page;
    // The port shares the screen's pixels: the page only records, it never draws there.
    SetEmptyRgn(g->visRgn);
    // The page records what is drawn into its port.
    SetPort(g);
    port->page = OpenPicture(frame ? frame : &page);
}

void PrClosePage(TPPrPort port) {
    if (!Usable(port)) {
        PrSetError(kPrNoDevice);
        return;
    }
    if (!port->page) return;
    GrafPtr former = thePort;
    // ClosePicture ends the recording of the current port, and the application may have made
    // another one current since the page was opened.
    SetPort(&port->gPort);
    ClosePicture();
    SetPort(former);
    PicHandle page = port->page;
    port->page = nullptr;
    // Pages left out are counted too, because the count is what decides when the range is used up.
    port->pagesClosed++;
    // The application starts drawing at the first page chosen, so the range's length is what counts.
    const int32_t first = OrvoPrWord(port->printRecord, kPrFstPage), last = OrvoPrWord(port->printRecord, kPrLstPage);
    // With pages 3 to 5 chosen the length is 3, so the first three pages closed are printed and a
    // fourth is dropped. A last page below the first means no limit.
    const bool wanted = last < first || port->pagesClosed <= last - first + 1;
    host::print::Document* device = port->job->document.get();
    if (wanted) {
        // A page that cannot start is lost and sets the error, but the document stays open for the
        // next page.
        if (!device->StartPage()) {
            PrSetError(kPrStartPageFailed);
        } else {
            CvtPictureEnGDI(page, device);
            if (!device->EndPage()) PrSetError(kPrEndPageFailed);
        }
    }
    // Reached on every path past the checks, so the picture is freed whether its page was printed,
    // left out or failed.
    KillPicture(page);
}

void PrCloseDoc(TPPrPort port) {
    // Tests only the port, not Usable, so the port and record are still released when there is no
    // document.
    if (!port) {
        PrSetError(kPrNoDevice);
        return;
    }
    GrafPtr g = &port->gPort;
    // A page still open is thrown away: its recording is ended and its picture freed without being
    // printed.
    if (port->page) {
        GrafPtr former = thePort;
        SetPort(g);
        ClosePicture();
        SetPort(former);
        KillPicture(port->page);
        port->page = nullptr;
    }
    // The print port is about to go: nothing may draw into it afterwards.
    if (thePort == g) SetPort(nullptr);
    ClosePort(g);
    if (OrvoPrintJob* job = port->job) {
        // Finish must come before spooling, because the queue reads the finished file.
        const bool written = job->document && job->document->Finish();
        const bool pages = job->document && job->document->pages() > 0;
        if (!written) PrSetError(kPrEndDocFailed);
        else if (job->spooled && pages) {
            const host::Printer* printer = host::Current().printer;
            // The number of copies is applied only here, by the queue; a job written to a file
            // holds its pages once.
            if (!printer || !printer->spool(job->settings.printer.c_str(), job->pdfPath.c_str(), job->settings.copies,
                                            kDocumentName))
                PrSetError(kPrEndDocFailed);
        }
        // Comes after spooling, since it deletes the temporary file.
        DeleteJob(job);
        port->job = nullptr;
    }
    if (port->printRecord) DisposeHandle(port->printRecord);
    port->printRecord = nullptr;
    // Must be last, as the port's fields are read up to this point. The pointer is dead afterwards
    // when PrOpenDoc allocated it; a caller's own port stays the caller's.
    if (port->allocated) DisposePtr(reinterpret_cast<Ptr>(port));
}

void OrvoResetPrinting() {
    PrSetError(kPrNoError);
    OrvoSetPrDialogFilter(nullptr);
    OrvoPrFileChoice().clear();
}
