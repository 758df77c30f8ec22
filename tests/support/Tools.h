// Outside programs the tests check what was written with (the PDF tools, midicsv, sox, ...).
#pragma once

#include <string>

namespace testsupport {

// Whether the program is on the PATH.
bool HasTool(const char* name);
// A command's standard output; empty when it cannot run or exits with an error. The command goes
// through the shell: tests give it only their own paths.
std::string RunTool(const std::string& command);

// What pdfinfo's text says: the page count (-1 without one), and the page size in points (false
// without one).
int PdfInfoPages(const std::string& info);
bool PdfInfoPageSize(const std::string& info, double* width, double* height);

}  // namespace testsupport
