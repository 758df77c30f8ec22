// The Band-in-a-Box readers on any bytes (DocumentReaderFuzz.h): each input is read as a style and
// as a song with a lead line, whose style is then looked for in the current folder.
#include "accomp.h"
#include "briiobiab.h"
#include "bripobj.h"
#include "tests/fuzz/DocumentReaderFuzz.h"

namespace {

bool ReadAsStyle(Document* doc) { return SetDocumentFileName(doc, "fuzz.sty") && ReadBandInABoxFile(doc); }
bool ReadAsSong(Document* doc) { return SetDocumentFileName(doc, "fuzz.mgu") && ReadBandInABoxFile(doc); }

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzzinput::ReadIntoFreshDocument(data, size, "fuzz.sty", ReadAsStyle);
    const int result = fuzzinput::ReadIntoFreshDocument(data, size, "fuzz.mgu", ReadAsSong);
    // The track patterns a style puts in the shared pool stay for the run: each input is a run of its own.
    DisposeTrackPatternPool();
    return result;
}
