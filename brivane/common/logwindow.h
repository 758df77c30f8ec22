// The log window of long operations (imports, exports, saves, the quit procedure): dialog 1028,
// a status line and eight scrolling lines, the newest last. Opened only while the log preference
// is on; every output does nothing while it is closed.
#pragma once

#include <cstdint>

#include "toolbox/dialogs/Dialogs.h"
#include "toolbox/resources/ResourceContract.h"

inline constexpr int16_t kLogWindowDialog = 1028;
// Items: the status line, then the lines from the oldest to the newest.
enum : int16_t {
    kLogStatusItem = 2,
    kLogFirstLineItem = 3,
    kLogLastLineItem = 10,
};
inline constexpr int16_t kLogHelpTopic = 27;

inline constexpr OrvoResourceNeed kLogWindowNeeds[] = {
    {FourCC("DLOG"), kLogWindowDialog, 21, nullptr, 0},
    {FourCC("DITL"), kLogWindowDialog, 0, "?sssssssss", 10},
};

// True when the window is open, or needs not be (the preference is off); false when the dialog
// could not be opened.
bool OpenLogWindow();
void CloseLogWindow();
// Null while closed.
DialogPtr GetLogWindow();

void PrintLogLine(const char* format, ...) __attribute__((format(printf, 1, 2)));
// The newest line replaced.
void SetLogLastLine(const char* format, ...) __attribute__((format(printf, 1, 2)));
// Text added at the end of the newest line.
void AppendLogText(const char* text);
// The status line above the log lines.
void SetLogStatus(const char* text);
