/*
 * Stands in for the display of alerts: each one becomes a record and is answered at once with a
 * settable item. The records, the flush count and the answer are file-wide, because the hooks are
 * plain functions, so two recorders alive together would share them. The destructor removes the
 * hooks before it clears the records.
 */
#include "tests/support/AlertRecorder.h"

#include "bridial.h"
#include "toolbox/dialogs/Dialogs.h"

namespace testsupport {
namespace {

std::vector<AlertRecord> gAlerts;
int gFlushes = 0;
int16_t gAnswer = 1;

// A null text marks an 'ALRT' alert, whose parameter texts are copied at this moment. For a
// message box param1 to param3 stay empty.
int16_t Record(int16_t alertId, int16_t helpTopic, const char* text) {
    AlertRecord r;
    r.alertId = alertId;
    r.helpTopic = helpTopic;
    r.messageBox = text != nullptr;
    r.text = text ? text : OrvoGetParamText(0);
    if (!text) {
        r.param1 = OrvoGetParamText(1);
        r.param2 = OrvoGetParamText(2);
        r.param3 = OrvoGetParamText(3);
    }
    gAlerts.push_back(r);
    return gAnswer;
}

void Flush() { gFlushes++; }

const AlertHooks kHooks = {Record, Flush};

}  // namespace

ScopedAlertRecorder::ScopedAlertRecorder() {
    clear();
    gAnswer = 1;
    SetAlertHooks(&kHooks);
}

ScopedAlertRecorder::~ScopedAlertRecorder() {
    SetAlertHooks(nullptr);
    clear();
}

const std::vector<AlertRecord>& ScopedAlertRecorder::alerts() const { return gAlerts; }
int ScopedAlertRecorder::flushCount() const { return gFlushes; }
// The answer set by setAnswer survives this.
void ScopedAlertRecorder::clear() {
    gAlerts.clear();
    gFlushes = 0;
}
void ScopedAlertRecorder::setAnswer(int16_t item) { gAnswer = item; }

std::vector<std::string> ScopedAlertRecorder::messages() const {
    std::vector<std::string> out;
    for (const AlertRecord& r : gAlerts) out.push_back(r.text);
    return out;
}

std::vector<std::string> ScopedAlertRecorder::texts() const {
    std::vector<std::string> out;
    for (const AlertRecord& r : gAlerts) out.push_back(std::to_string(r.alertId) + ": " + r.text);
    return out;
}

}  // namespace testsupport
