// What the fuzz targets of the document readers share: the table of readers sees the bytes first,
// then the reader reads them from memory into a fresh score document, made the way a window's
// document is, which is then disposed of.
#pragma once

#include <algorithm>
#include <cstddef>
#include <cstdint>

#include "briioelt.h"
#include "bripobj.h"
#include "host/headless/headless.h"
#include "readers.h"
#include "score.h"
#include "toolbox/memory/Memory.h"

namespace fuzzinput {

// name: what the table of readers is told the file is called. The host says nothing on stderr.
inline int ReadIntoFreshDocument(const uint8_t* data, size_t size, const char* name, bool (*read)(Document*)) {
    host::headless::SetQuiet(true);
    DetectDocumentKind(data, std::min(size, kReaderHeadBytes), name);
    Document* doc = AllocDocument();
    if (!doc) return 0;
    if (NewPart(doc)) SelectPart(doc, 0);
    if (OpenDataMemory(data, size)) {
        read(doc);
        CloseDataFile();
    }
    while (doc->partCount > 0) RemovePart(doc, doc->parts[doc->partCount - 1]);
    DisposePtr(reinterpret_cast<Ptr>(doc));
    host::headless::ClearRecords();
    return 0;
}

}  // namespace fuzzinput
