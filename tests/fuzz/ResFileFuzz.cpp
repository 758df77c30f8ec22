// The resource-file reader on any bytes: opened from memory, every resource of the common types
// looked up, loaded, described and released, then the file closed.
#include <cstdint>
#include <cstdio>
#include <vector>

#include "host/headless/headless.h"
#include "toolbox/memory/Memory.h"
#include "toolbox/resources/Resources.h"

// Opens the input as a resource file and walks a fixed list of types, using the loaded and the
// unloaded path of the lookup. The calls have no checked results: the run passes if it neither
// crashes nor hangs.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static const bool kQuiet = [] {
        host::headless::SetQuiet(true);
        return true;
    }();
    (void)kQuiet;
    if (size == 0) return 0;
    // fmemopen wants a writable buffer and reads it in place, so this copy has to live until the
    // file is closed.
    std::vector<uint8_t> copy(data, data + size);
    FILE* f = fmemopen(copy.data(), copy.size(), "rb");
    if (!f) return 0;
    int16_t ref = OrvoOpenResStream(f, "fuzz.rsr");
    if (ref > 0) {
        static const ResType kTypes[] = {FourCC("TEST"), FourCC("STR#"), FourCC("CURS"), FourCC("vers"),
                                         FourCC("pltt"), FourCC("DITL"), FourCC("ALRT"), FourCC("DLOG"),
                                         FourCC("DRVR"), FourCC("FONT")};
        char name[256];
        char text[256];
        for (ResType type : kTypes) {
            int16_t n = Count1Resources(type);
            // The count comes from the input, so at most 64 resources of a type are visited.
            for (int16_t i = 1; i <= n && i <= 64; i++) {
                // Odd indexes are first looked up with loading off and then again with it on; even
                // ones are loaded both times.
                SetResLoad(i % 2 == 0);
                Handle h = Get1IndResource(type, i);
                SetResLoad(true);
                h = Get1IndResource(type, i);
                int16_t id = 0;
                ResType t = 0;
                GetResInfo(h, &id, &t, name);
                if (name[0]) GetNamedResource(type, name);
                if (type == FourCC("STR#"))
                    for (int16_t k = 0; k <= 3; k++) GetIndString(text, id, k);
                OrvoGetIndResInfo(type, i, &id, name);
                // Releases 3, 6, 9 and so on singly; the rest are left to the release by type
                // below.
                if (i % 3 == 0) ReleaseResource(h);
            }
            OrvoReleaseResourcesOfType(type);
        }
        int16_t number = 0;
        GetFNum("x", &number);
        GetFontName(3, name);
        CloseResFile(ref);
    }
    host::headless::ClearRecords();
    return 0;
}
