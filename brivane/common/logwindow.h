// The log window of long operations: lines written while it is open; nothing while it is closed.
#pragma once

void PrintLogLine(const char* format, ...) __attribute__((format(printf, 1, 2)));
// The status line above the log lines.
void SetLogStatus(const char* text);
