// The TPRINT.PRM reader on any bytes: it must stop, and leave a record the Printing Manager takes
// as it is, or report the file refused.
#include <cstdint>
#include <cstdlib>

#include "briioelt.h"
#include "host/headless/headless.h"
#include "printing.h"
#include "toolbox/memory/Memory.h"
#include "toolbox/quickdraw/QuickDraw.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static const bool ready = [] {
        host::headless::SetQuiet(true);
        OrvoInitQuickDraw();
        return true;
    }();
    if (!ready) return 0;
    Handle record = NewHandleClear(kTPrintSize);
    if (!record) return 0;
    if (OpenDataMemory(data, size)) {
        const bool read = ReadPrintRecordFile(record);
        CloseDataFile();
        if (read && (GetHandleSize(record) < kTPrintSize || PrValidate(record))) std::abort();
    }
    DisposeHandle(record);
    return 0;
}
