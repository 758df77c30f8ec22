// Message boxes and alerts of the application. Only the entry points the services need exist so far;
// each goes through a replaceable hook until the dialog windows can be shown.
#pragma once

#include <cstdint>

// Formats text by printf rules (cut at 511 characters) and shows it in the message box (dialog
// 128, help topic 46); returns when it is closed.
void AlertMessage(const char* format, ...) __attribute__((format(printf, 1, 2)));
// Shows text n of 'STR#' 1000 in the message box, unformatted.
void AlertStrMessage(int16_t n);
// Asks the question text (dialog 150, buttons Yes and No; the help key shows helpTopic when not 0).
// True for Yes.
bool AlertYesNo(const char* text, int16_t helpTopic);
// Runs alert alertId (its texts take the ParamText parameters); the help key shows helpTopic.
// Returns the item hit.
int16_t AlertWithHelp(int16_t alertId, int16_t helpTopic);
// Handles the pending update and activate events so that windows behind an alert are redrawn.
void FlushUpdateEvents();

// Where the alerts go. `alert` gets the dialog or alert id, the help topic and the text of a
// message box (null for an 'ALRT' alert, whose texts are the ParamText parameters) and returns the
// item hit. The default writes the text through the system error box and answers item 1.
struct AlertHooks {
    int16_t (*alert)(int16_t alertId, int16_t helpTopic, const char* text);
    void (*flushUpdates)();
};
// Installs hooks (tests record what would be shown); null restores the defaults. A null slot
// falls back to its default.
void SetAlertHooks(const AlertHooks* hooks);
