#include "bridial.h"

#include <cstdarg>
#include <cstdio>

#include "services.h"
#include "toolbox/dialogs/Dialogs.h"
#include "toolbox/system/SysError.h"

namespace {

constexpr int16_t kMessageDialog = 128;
constexpr int16_t kMessageHelpTopic = 46;
constexpr int16_t kYesNoDialog = 150;

// Until alerts have windows, a message goes to the system error box, and an 'ALRT' alert shows
// its parameter texts there.
int16_t DefaultAlert(int16_t alertId, int16_t, const char* text) {
    char shown[1100];
    if (text) {
        OrvoShowSystemError(text);
        return 1;
    }
    int len = std::snprintf(shown, sizeof shown, "Alerte %d", alertId);
    for (int16_t i = 0; i < 4; i++) {
        const char* p = OrvoGetParamText(i);
        if (*p && len >= 0 && len < static_cast<int>(sizeof shown))
            len += std::snprintf(shown + len, sizeof shown - static_cast<size_t>(len), " : %s", p);
    }
    OrvoShowSystemError(shown);
    return 1;
}

void DefaultFlushUpdates() {}

AlertHooks gHooks = {DefaultAlert, DefaultFlushUpdates};

}  // namespace

void SetAlertHooks(const AlertHooks* hooks) {
    gHooks.alert = (hooks && hooks->alert) ? hooks->alert : DefaultAlert;
    gHooks.flushUpdates = (hooks && hooks->flushUpdates) ? hooks->flushUpdates : DefaultFlushUpdates;
}

void AlertMessage(const char* format, ...) {
    char text[512];
    text[0] = 0;
    if (format) {
        va_list args;
        va_start(args, format);
        std::vsnprintf(text, sizeof text, format, args);
        va_end(args);
    }
    gHooks.alert(kMessageDialog, kMessageHelpTopic, text);
}

void AlertStrMessage(int16_t n) { gHooks.alert(kMessageDialog, kMessageHelpTopic, GetStrText(n)); }

bool AlertYesNo(const char* text, int16_t helpTopic) {
    return gHooks.alert(kYesNoDialog, helpTopic, text ? text : "") == 1;
}

int16_t AlertWithHelp(int16_t alertId, int16_t helpTopic) { return gHooks.alert(alertId, helpTopic, nullptr); }

void FlushUpdateEvents() { gHooks.flushUpdates(); }
