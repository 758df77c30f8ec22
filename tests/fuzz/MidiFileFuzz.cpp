// The MIDI reader on any bytes (DocumentReaderFuzz.h), the table of readers told it is a karaoke file.
#include "briiomid.h"
#include "tests/fuzz/DocumentReaderFuzz.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    return fuzzinput::ReadIntoFreshDocument(data, size, "fuzz.kar", ReadMidiFile);
}
