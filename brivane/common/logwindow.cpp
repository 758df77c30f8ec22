#include "logwindow.h"

#include <cstdarg>
#include <cstdio>
#include <cstring>

#include "bridial.h"
#include "preferences.h"
#include "services.h"
#include "toolbox/dialogs/Dialogs.h"
#include "toolbox/windows/Windows.h"

namespace {

// The floating windows' tag: the window stays beside the work instead of taking the front.
constexpr int32_t kFloatingTag = 197016;
constexpr size_t kLineSize = 512;

DialogContext gContext;
DialogPtr gLog = nullptr;

// One step of the dialog's loop after each output, so that the window is redrawn and answers.
void Step() {
    int16_t item = kNoItem;
    RunModalDialog(&gContext, &item);
    if (item == kHelpItem) ShowHelpTopic(kLogHelpTopic);
}

// The formatted line scrolls in as the newest one, or replaces it.
void PutLine(bool scroll, const char* format, va_list args) {
    if (!gLog || !format) return;
    char line[kLineSize];
    std::vsnprintf(line, sizeof line, format, args);
    if (scroll) {
        ShiftItemTexts(gLog, kLogFirstLineItem, kLogLastLineItem, line);
    } else {
        SetItemText(gLog, kLogLastLineItem, line);
    }
    Step();
}

}  // namespace

bool OpenLogWindow() {
    if (gLog || !gPreferences.fileLogWindow) return true;
    gContext = DialogContext{};
    DialogPtr dialog = OpenModalDialog(kLogWindowDialog, false, false, &gContext);
    if (!dialog) return false;
    gLog = dialog;
    SetFontDialog(dialog, 3, 10);
    SetWRefCon(dialog, kFloatingTag);
    DrawDialog(dialog);
    return true;
}

void CloseLogWindow() {
    if (!gLog) return;
    CloseModalDialog(&gContext);
    gLog = nullptr;
}

DialogPtr GetLogWindow() { return gLog; }

void SetLogStatus(const char* text) {
    if (!gLog) return;
    SetItemText(gLog, kLogStatusItem, text ? text : "");
    Step();
}

void PrintLogLine(const char* format, ...) {
    va_list args;
    va_start(args, format);
    PutLine(true, format, args);
    va_end(args);
}

void SetLogLastLine(const char* format, ...) {
    va_list args;
    va_start(args, format);
    PutLine(false, format, args);
    va_end(args);
}

void AppendLogText(const char* text) {
    if (!gLog || !text) return;
    char line[kLineSize];
    // An item holds 255 characters; what does not fit is dropped.
    GetItemText(gLog, kLogLastLineItem, line);
    const size_t used = std::strlen(line);
    std::snprintf(line + used, sizeof line - used, "%s", text);
    SetItemText(gLog, kLogLastLineItem, line);
    Step();
}
