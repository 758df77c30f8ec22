// What the Printing Manager's files share: the record's fields, the settings it holds for the host's
// printer, and the job behind a printing port.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "host/print/PrintDevice.h"
#include "toolbox/printing/Printing.h"

// The record's words and strings; reads of a record too short give 0 or "", writes to it nothing.
uint16_t OrvoPrWord(THPrint record, int32_t offset);
void OrvoPrSetWord(THPrint record, int32_t offset, uint16_t value);
std::string OrvoPrString(THPrint record, int32_t offset, int32_t capacity);
void OrvoPrSetString(THPrint record, int32_t offset, int32_t capacity, const std::string& text);

// The printer settings the record carries for the host.
struct OrvoPrSettings {
    std::string printer;  // as the host's printer list names it
    int16_t paper = kPrPaperA4;
    int32_t paperWidth = 2100;  // tenths of a millimetre, portrait
    int32_t paperHeight = 2970;
    bool landscape = false;
    int32_t dpi = 600;
    int32_t copies = 1;
    bool pageRange = false;
    int32_t fromPage = 1;
    int32_t toPage = 9999;
};
// The printers listed now, the default first, the file printer last.
std::vector<std::string> OrvoPrPrinters();
// Reads the settings; false when the record holds none it could use.
bool OrvoPrGetSettings(THPrint record, OrvoPrSettings* settings);
// Stores them with the geometry they give (rPage, rPaper, resolutions, the page range).
void OrvoPrStoreSettings(THPrint record, const OrvoPrSettings& settings);
host::print::PageSetup OrvoPrPageSetup(const OrvoPrSettings& settings);

// The file the next document on the file printer goes to.
std::string& OrvoPrFileChoice();
// Asks for a PDF file in the save dialog; its host path, or empty when cancelled.
std::string OrvoPrAskFile();

struct OrvoPrintJob {
    OrvoPrSettings settings;
    std::string pdfPath;
    bool spooled = false;  // pdfPath is a temporary file for a CUPS queue
    std::unique_ptr<host::print::Document> document;
};
