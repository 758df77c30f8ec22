// The table of readers of outside data: one row a format, each with the document kind it makes, a
// test over the first bytes of a file and its name, and a load function. A new format adds a row
// (and its module); whoever opens a document asks the table which row reads it.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>

#include "scorefwd.h"

// A document's kind (Document::fileKind), the format it was read from.
enum : int16_t {
    kDocumentScore = 1,        // .MUS
    kDocumentExportScore = 2,  // .MUX, the score with its samples
    kDocumentMidi0 = 3,
    kDocumentMidi1 = 4,
    kDocumentKaraoke = 5,
    kDocumentCmf = 6,
    kDocumentSong = 9,
    kDocumentModule = 12,
    kDocumentUnknown = 255,
};

// The bytes of a file's start that the detection tests see (fewer when the file is shorter).
constexpr size_t kReaderHeadBytes = 64;

struct OutsideReader {
    const char* name;
    int16_t kind;
    // head holds length bytes of the file's start; fileName (without folders) may be null.
    bool (*detect)(const uint8_t* head, size_t length, const char* fileName);
    // Reads the data file open in the data-file layer (briioelt.h), from its start, into a document
    // whose window exists; the caller opens and closes the file.
    bool (*load)(Document* doc);
};

// The rows, in the order they are tried.
std::span<const OutsideReader> OutsideReaders();
// The first row whose test accepts the file, or nullptr.
const OutsideReader* FindReader(const uint8_t* head, size_t length, const char* fileName);
// That row's kind, or kDocumentUnknown.
int16_t DetectDocumentKind(const uint8_t* head, size_t length, const char* fileName);
// A reader fills a new part beside the document's current one, so that a file it refuses leaves the
// score as it was: null (after the alert) when memory is short.
PartHandle NewImportPart(Document* doc);
// On success the new part replaces the former one and becomes current; otherwise it goes and the
// former (which may be null) stays current.
void EndImportPart(Document* doc, PartHandle former, PartHandle part, bool ok);
// The row for the open data file, whose start it reads; the file is left at its start.
const OutsideReader* FindReaderOfOpenFile(const char* fileName);
