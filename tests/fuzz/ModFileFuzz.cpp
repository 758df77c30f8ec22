// The module reader on any bytes (DocumentReaderFuzz.h).
#include "briiomod.h"
#include "tests/fuzz/DocumentReaderFuzz.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    return fuzzinput::ReadIntoFreshDocument(data, size, "fuzz.mod", ReadModFile);
}
