// The headless printers: the file printer, and names a test lists before it whose jobs are kept
// instead of spooled.
#include <mutex>

#include "host/headless/headless.h"
#include "host/print/Printers.h"

namespace host::headless {
namespace {

std::mutex gLock;
// Holds the names SetPrinters accepted; List adds the file printer to the caller's copy, not here.
std::vector<std::string> gPrinters;
std::vector<SpooledJob> gJobs;

void List(std::vector<std::string>* names) {
    std::lock_guard<std::mutex> hold(gLock);
    *names = gPrinters;
    names->push_back(print::kFilePrinter);
}

bool Spool(const char* printer, const char* pdfPath, int copies, const char*) {
    std::lock_guard<std::mutex> hold(gLock);
    // Jobs are taken only for names in gPrinters. The null tests must come first, as strings are
    // built from both pointers below. The PDF is not opened; only its path is kept, and the last
    // argument is ignored.
    if (!printer || !pdfPath || !print::IsListed(gPrinters, printer) || copies < 1) return false;
    gJobs.push_back({printer, pdfPath, copies});
    return true;
}

constexpr host::Printer kPrinter = {.listPrinters = List, .spool = Spool};

}  // namespace

void SetPrinters(const std::vector<std::string>& names) {
    std::lock_guard<std::mutex> hold(gLock);
    gPrinters.clear();
    // Names that ValidQueueName rejects are dropped without notice, so the list can be shorter
    // than the one given.
    for (const std::string& n : names)
        if (print::ValidQueueName(n)) gPrinters.push_back(n);
}

std::vector<SpooledJob> SpooledJobs() {
    std::lock_guard<std::mutex> hold(gLock);
    return gJobs;
}

void ClearSpooledJobs() {
    std::lock_guard<std::mutex> hold(gLock);
    gJobs.clear();
}

const host::Printer& Printer() { return kPrinter; }

}  // namespace host::headless
