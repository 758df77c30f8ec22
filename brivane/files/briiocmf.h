// Creative Music Files (CMF 1.01): the writer stores the document's current part as a little-endian
// header, three texts, a table of 16-byte FM instrument records taken from the instruments' FM
// patches, and one MIDI track that the MIDI writer records on the file's own time base; the reader
// makes a new part of such a file through the MIDI track reader.
#pragma once

#include <cstddef>
#include <cstdint>

#include "scorefwd.h"
#include "toolbox/resources/ResourceContract.h"

// Log lines and warnings ('STR#' 1000): import finished, reading the instruments, writing the
// instruments, the reader's status line, instruments read, the writer's status line, more staves
// or instruments than a CMF has channels, instruments written.
enum : int16_t {
    kStrCmfImportDone = 68,
    kStrCmfReadingInstruments = 76,
    kStrCmfWritingHeader = 82,
    kStrCmfReadStatus = 86,
    kStrCmfInstrumentsRead = 87,
    kStrCmfWriteStatus = 88,
    kStrCmfTooManyStaves = 89,
    kStrCmfTooManyInstruments = 90,
    kStrCmfInstrumentsWritten = 91,
};
inline constexpr OrvoStringNeed kBriiocmfStrings[] = {
    {1000, kStrCmfImportDone, kStrCmfImportDone},
    {1000, kStrCmfReadingInstruments, kStrCmfReadingInstruments},
    {1000, kStrCmfWritingHeader, kStrCmfWritingHeader},
    {1000, kStrCmfReadStatus, kStrCmfInstrumentsWritten},
};

enum : int32_t {
    kCmfHeaderSize = 40,
    kCmfRecordSize = 16,
    kCmfClockTicks = 96,
    kCmfTextMax = 63,
    // Far beyond any CMF player's: a larger file is refused before it is read.
    kCmfMaxFileSize = 16 * 1024 * 1024,
};

// "CTMF" at the start.
bool IsCmfFileHead(const uint8_t* head, size_t length);
// The same for the open data file, which is left at its start.
bool IsCmfFile();

// The converters the writer installs: score ticks (96 a quarter) to CMF ticks and back, at the
// ticks per quarter the last writer chose.
int32_t CmfTicksToTime(int32_t ticks);
int32_t CmfTimeToTicks(int32_t units);
// 5760 div the tempo, the tempo first brought within 1..5760 so that it is never 0.
int32_t CmfTicksPerQuarter(int32_t tempo);

// The document's current part into the data file open for writing at its start; false when the
// music is empty or the data file reported a write error.
bool WriteCmfFile(Document* doc);
// The data file open for reading becomes the document's new current part (the part it had is
// removed); false, the document unchanged, for a file refused or damaged.
bool ReadCmfFile(Document* doc);
