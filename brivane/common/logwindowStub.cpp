// Stands in for the log window until it is built: the window is never open, so lines go nowhere.
#include "logwindow.h"

void PrintLogLine(const char*, ...) {}
void SetLogStatus(const char*) {}
