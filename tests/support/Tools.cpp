/*
 * Runs shell commands and picks numbers out of pdfinfo's report by finding a label and scanning
 * from there. Failure comes back as a plain value: false, an empty string or -1.
 */
#include "tests/support/Tools.h"

#include <cstdio>
#include <cstdlib>

namespace testsupport {

bool HasTool(const char* name) { return std::system((std::string("command -v ") + name + " >/dev/null 2>&1").c_str()) == 0; }

std::string RunTool(const std::string& command) {
    std::string out;
    FILE* p = popen(command.c_str(), "r");
    if (!p) return out;
    char buffer[4096];
    size_t n;
    while ((n = std::fread(buffer, 1, sizeof buffer, p)) > 0) out.append(buffer, n);
    // A non-zero exit status discards the output already read.
    return pclose(p) == 0 ? out : std::string();
}

int PdfInfoPages(const std::string& info) {
    const size_t at = info.find("Pages:");
    int pages = -1;
    if (at == std::string::npos || std::sscanf(info.c_str() + at, "Pages: %d", &pages) != 1) return -1;
    return pages;
}

bool PdfInfoPageSize(const std::string& info, double* width, double* height) {
    const size_t at = info.find("Page size:");
    // A space in the format matches any run of blanks, so the report's column padding does not
    // matter.
    return at != std::string::npos && std::sscanf(info.c_str() + at, "Page size: %lf x %lf", width, height) == 2;
}

}  // namespace testsupport
