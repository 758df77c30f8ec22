// The FM patch table ADLIBGM.DAT of the Data folder and the lookup that gives an instrument the
// FM patch nearest to its sound. The file is a plain run of 24-byte records, without header:
//   0  key, high byte first (see AdlibSoundKey)
//   2  patch byte 17        3  velocity offset        4  velocity scale
//   5  patch byte 16        6  two bytes not read     8  patch bytes 0-15
// No output plays the patches: they travel through CMF files only.
#pragma once

#include <cstddef>
#include <cstdint>

struct Instrument;

inline constexpr char kAdlibPatchFileName[] = "ADLIBGM.DAT";
enum : int32_t {
    kAdlibRecordSize = 24,
    kAdlibPatchAt = 8,
    // More records than any General MIDI table needs; a longer file is read this far.
    kAdlibMaxRecords = 4096,
};

// Melodic: program in bits 8-15, the bank in bits 0-7 when the bank flag is set. A drum sound:
// bit 15, the drum note in bits 8-14, the kit's program in bits 0-7.
uint16_t AdlibSoundKey(const Instrument* instrument);
// The record of table (size bytes, whole records only) with the greatest key not above key, the
// first of equals in file order; record 0 when every key is above it; -1 for an empty table.
int32_t FindNearestAdlibRecord(const uint8_t* table, size_t size, uint16_t key);
// Record n's fields into the instrument: patch bytes 0-17, velocity offset and scale.
void ApplyAdlibRecord(const uint8_t* record, Instrument* instrument);
// The nearest record of ADLIBGM.DAT into the instrument; false, the instrument unchanged, when the
// file cannot be read or holds no record. The data file open in the data-file layer is not touched.
bool SetNearestAdlibPatch(Instrument* instrument);
