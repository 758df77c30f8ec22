// The CMF reader on any bytes (DocumentReaderFuzz.h).
#include "briiocmf.h"
#include "tests/fuzz/DocumentReaderFuzz.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    return fuzzinput::ReadIntoFreshDocument(data, size, "fuzz.cmf", ReadCmfFile);
}
