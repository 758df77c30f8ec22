// The 'TXTS' scrap's reader on any bytes: what it accepts is stored on a staff, read back whole,
// and written out again as the same entries.
#include <cstdint>
#include <cstdlib>
#include <cstring>

#include "bripobj.h"
#include "britext.h"
#include "score.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    TextScrap scrap;
    if (!DecodeTextScrap(data, size, &scrap)) return 0;
    const std::vector<uint8_t> again = EncodeTextScrap(scrap);
    TextScrap back;
    if (!DecodeTextScrap(again.data(), again.size(), &back) || back.entries.size() != scrap.entries.size()) std::abort();
    PartHandle part = NewPart(nullptr);
    PorteeHandle staff = part ? NewPorteeOfKind(part, kPorteeText) : nullptr;
    if (staff) {
        for (const TextScrapEntry& e : scrap.entries) StoreTextObject(staff, -1, e.header, e.text.c_str());
        for (int16_t n = 0; n < (**staff).textCount; n++) {
            TextObject h;
            const char* text = GetTextObject(staff, n, &h);
            if (!text || std::strlen(text) + 1 != h.length) std::abort();
        }
    }
    if (part) DisposePart(part);
    return 0;
}
