// The Printing Manager's readers on any bytes: the bytes as a print record read back from a file
// (validated, then a document opened on it), and as a page recording played on the printer device.
#include <cstdint>
#include <cstring>

#include "host/headless/headless.h"
#include "host/print/PrintDevice.h"
#include "toolbox/memory/Memory.h"
#include "toolbox/printing/Printing.h"
#include "toolbox/quickdraw/QuickDraw.h"

namespace {

host::print::Document* Device() {
    static std::unique_ptr<host::print::Document> device = [] {
        host::headless::SetQuiet(true);
        OrvoInitQuickDraw();
        OrvoInstallPictureManager();
        return host::print::Document::Create("/dev/null", host::print::MakePageSetup(300, 2100, 2970, false), "fuzz");
    }();
    return device.get();
}

Handle Copy(const uint8_t* data, size_t size) {
    Handle h = NewHandle(static_cast<Size>(size));
    if (h && size) std::memcpy(*h, data, size);
    return h;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    host::print::Document* device = Device();
    if (!device) return 0;
    if (Handle record = Copy(data, size)) {
        PrValidate(record);
        // A sound record always opens; no pages are drawn, and the file printer's file is /dev/null.
        OrvoSetPrintFile("/dev/null");
        if (TPPrPort port = PrOpenDoc(record, nullptr, nullptr)) PrCloseDoc(port);
        DisposeHandle(record);
    }
    if (Handle page = Copy(data, size)) {
        device->StartPage();
        CvtPictureEnGDI(reinterpret_cast<PicHandle>(page), device);
        device->EndPage();
        DisposeHandle(page);
    }
    host::headless::ClearRecords();
    return 0;
}
