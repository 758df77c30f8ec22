// The PELRAND.CFG reader on any bytes, read from memory as the open data file; whatever it takes,
// every option it leaves is within its range.
#include <cstdint>
#include <cstdlib>

#include "briioelt.h"
#include "preferences.h"
#include "quantize.h"

// Reads the input through the same data-file calls as a file on disk, then checks what
// ReadPreferences left in gPreferences and gQuantizeSettings. A value out of range ends in abort,
// which the fuzzer reports as a crash. Both globals outlive the call and nothing here resets them
// between inputs.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (!OpenDataMemory(data, size)) return 0;
    ReadPreferences();
    CloseDataFile();
    const Preferences& p = gPreferences;
    const uint8_t bytes[] = {p.fillRestMode,     p.headerIcons,   p.proportionalWidths,  p.restoreWindowPlace,
                             p.noteLengthLines,  p.pageFollow,    p.livePanel,           p.karaoke,
                             p.playEnteredNotes, p.reopenScores,  p.playOnOpen,          p.letterNoteNames,
                             p.saveReminder,     p.printPreview,  p.metricUnits,         p.helpLine,
                             p.replaceMissingOutputs, p.quickNewStaff, p.newInstrumentPerStaff, p.fileLogWindow,
                             p.askDrumChannel,   p.resetSampleSettings, p.placeInFreeArea};
    for (uint8_t b : bytes)
        if (b > 1) std::abort();
    // Channels count from 1, so 0 and 17 both abort; the interval may be any positive number.
    if (p.drumChannel < 1 || p.drumChannel > 16 || p.reminderInterval <= 0) std::abort();
    const QuantizeSettings& q = gQuantizeSettings;
    // An index equal to its count is already out of range: the last one accepted is count - 1.
    if (q.triplets > 1 || q.largestIndex < 0 || q.largestIndex >= kGridValueCount || q.smallestIndex < 0 ||
        q.smallestIndex >= kGridValueCount || q.gridType < 0 || q.gridType >= kGridTypeCount ||
        q.tolerance1Index < 0 || q.tolerance1Index >= kTolerance1Count || q.tolerance2Index < 0 ||
        q.tolerance2Index >= kTolerance2Count)
        std::abort();
    return 0;
}
