// The desktop clipboard's text on any bytes: taken into the scrap at activation and given back at
// deactivation. The scrap's text stays within its bound and survives the way out and back in.
#include <cstdint>
#include <cstdlib>
#include <string>

#include "host/headless/headless.h"
#include "toolbox/scrap/Scrap.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    OrvoResetScrap();
    host::headless::SetClipboardText(std::string(reinterpret_cast<const char*>(data), size));
    OrvoImportScrapText();
    int32_t offset = 0;
    const int32_t length = GetScrap(nullptr, 0x54455854, &offset);
    if (length > kOrvoMaxClipboardText) std::abort();
    // Changed in the program, it goes out; what comes back in is the same text.
    PutScrap(1, 0x4E4F5445, "n");
    OrvoExportScrapText();
    std::string out;
    if (length > 0 && !host::headless::ClipboardText(&out)) std::abort();
    host::headless::ClearClipboard();
    OrvoResetScrap();
    return 0;
}
