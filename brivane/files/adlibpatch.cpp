/*
 * Gives an instrument the FM patch of the closest sound in a table file that is read afresh on
 * each call. The instrument is first reduced to a 16-bit key, the table is then scanned for the
 * best record, and that record's fields are copied over. The instrument is written to only in that
 * last step, so a failure before it leaves it as it was.
 */
#include "adlibpatch.h"

#include <cstdio>
#include <vector>

#include "briioelt.h"
#include "sinstrum.h"
#include "toolbox/files/Files.h"

// Program 5 with bank 2 gives 0x0502, or 0x0500 without the bank flag; drum note 38 of kit 0 gives
// 0xA600.
uint16_t AdlibSoundKey(const Instrument* in) {
    const auto low = [](int32_t v) { return static_cast<uint16_t>(v & 0xFF); };
    if (in->drum)
        return static_cast<uint16_t>(0x8000 | (in->drumNote & 0x7F) << 8 | low(in->program));
    return static_cast<uint16_t>(low(in->program) << 8 | (in->bankFlag ? low(in->bank) : 0));
}

int32_t FindNearestAdlibRecord(const uint8_t* table, size_t size, uint16_t key) {
    const size_t count = table ? size / kAdlibRecordSize : 0;
    if (count == 0) return -1;
    // Larger than any difference of two 16-bit keys, so the first key not above the wanted one is
    // accepted.
    int32_t best = 0x100000;
    int32_t chosen = 0;
    for (size_t i = 0; i < count && best != 0; i++) {
        const uint8_t* r = table + i * kAdlibRecordSize;
        const int32_t distance = key - (r[0] << 8 | r[1]);
        if (distance >= 0 && distance < best) {
            best = distance;
            chosen = static_cast<int32_t>(i);
        }
    }
    return chosen;
}

void ApplyAdlibRecord(const uint8_t* r, Instrument* in) {
    in->adlibPatch[17] = r[2];
    in->velocityOffset = r[3];
    in->velocityScale = r[4];
    in->adlibPatch[16] = r[5];
    for (int i = 0; i < 16; i++) in->adlibPatch[i] = r[kAdlibPatchAt + i];
}

bool SetNearestAdlibPatch(Instrument* instrument) {
    // Before the program's folders are known (a reader run on its own) there is no Data folder.
    if (!instrument || GetAppFolder().dirID == 0) return false;
    // A folder bracket of its own would clash with the caller's: the folder is put back by hand.
    int16_t vRefNum = 0, dirID = 0;
    GetCurrentFolder(&vRefNum, nullptr, &dirID);
    FILE* file = GoToDataFolder() == noErr ? OrvoOpenInFolder(kAdlibPatchFileName, "rb") : nullptr;
    // Comes before the test of file, so that a failed open restores the folder too.
    SetCurrentFolder(vRefNum, dirID);
    if (!file) return false;
    std::vector<uint8_t> table(static_cast<size_t>(kAdlibMaxRecords) * kAdlibRecordSize);
    const size_t read = std::fread(table.data(), 1, table.size(), file);
    std::fclose(file);
    const int32_t n = FindNearestAdlibRecord(table.data(), read, AdlibSoundKey(instrument));
    if (n < 0) return false;
    ApplyAdlibRecord(table.data() + static_cast<size_t>(n) * kAdlibRecordSize, instrument);
    return true;
}
