// Records the application's alerts instead of showing them.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace testsupport {

struct AlertRecord {
    int16_t alertId;
    int16_t helpTopic;
    std::string text;    // the message box's text; for an 'ALRT' alert its ^0 parameter
    std::string param1;  // ^1 to ^3 of an 'ALRT' alert
    std::string param2;
    std::string param3;
    bool messageBox;     // a box showing text (AlertMessage, AlertStrMessage, AlertYesNo), not an 'ALRT' alert
};

// Installs the recording hooks for a scope; alerts answer `answer` (item 1 unless told otherwise).
class ScopedAlertRecorder {
public:
    ScopedAlertRecorder();
    ~ScopedAlertRecorder();
    ScopedAlertRecorder(const ScopedAlertRecorder&) = delete;
    ScopedAlertRecorder& operator=(const ScopedAlertRecorder&) = delete;

    const std::vector<AlertRecord>& alerts() const;
    int flushCount() const;
    void clear();
    void setAnswer(int16_t item);
    // The texts of every alert in order, "<id>: <text>", for readable expectations.
    std::vector<std::string> texts() const;
    // Their texts alone.
    std::vector<std::string> messages() const;
};

}  // namespace testsupport
