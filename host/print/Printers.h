// The printers a job can go to: CUPS's queues where CUPS is installed, and always the file printer,
// which writes the pages to a file the user names. Names from outside (CUPS's own answers, a saved
// print record) are used only when they are among the printers listed now, and reach the spooler
// as one argument of its argument vector, never through a shell.
#pragma once

#include <string>
#include <vector>

#include "host/host.h"

namespace host::print {

inline constexpr const char* kFilePrinter = "PDF file";

// A CUPS queue name as CUPS allows it: 1 to 127 printable ASCII characters, none of space, tab,
// '/', '\\', '#', quotes, and not starting with '-'.
bool ValidQueueName(const std::string& name);
// The names of `lpstat -e` output, one a line; invalid ones are left out.
std::vector<std::string> ParseDestinations(const std::string& text);
// The queue of `lpstat -d` output ("...: name"), or empty.
std::string ParseDefaultDestination(const std::string& text);
// Whether name is one of names, exactly.
bool IsListed(const std::vector<std::string>& names, const std::string& name);

// Runs argv[0] found on the PATH with argv, no shell, its output (stdout) into *output when given;
// true when it ran and exited with 0.
bool RunProgram(const std::vector<std::string>& argv, std::string* output);

// CUPS's queues, the default first, then kFilePrinter; kFilePrinter alone without CUPS.
std::vector<std::string> CupsPrinters();
// Sends the PDF at pdfPath to a queue CupsPrinters lists (never kFilePrinter), copies 1 to 999.
bool CupsSpool(const std::string& queue, const std::string& pdfPath, int copies, const char* title);

// The printer service on CUPS, for the backends that run for users.
const Printer& CupsPrinterService();

}  // namespace host::print
