// Scripted steps for the modal dialogs of the whole program, taken one at a time by a test's modal
// idle hook while no input is pending: a click at an item, typed characters, or the front window
// checked against its golden picture.
#pragma once

#include <cstddef>
#include <cstdint>
#include <utility>
#include <vector>

#include "host/headless/headless.h"
#include "tests/support/Golden.h"
#include "tests/support/ScriptedMouse.h"
#include "bridial.h"
#include "sdomuse.h"
#include "toolbox/events/Events.h"
#include "toolbox/windows/Windows.h"

namespace apptest {

struct DialogStep {
    enum Kind { kClick, kClickAt, kKey, kGolden } kind;
    int16_t item;
    const char* text;  // kKey: the characters typed; kGolden: the picture's name
    Point at = {};     // kClickAt: from the item's top-left
};

inline DialogStep ClickStep(int16_t item) { return {DialogStep::kClick, item, nullptr}; }
inline DialogStep ClickAtStep(int16_t item, int16_t h, int16_t v) { return {DialogStep::kClickAt, item, nullptr, Point{v, h}}; }
inline DialogStep KeysStep(const char* text) { return {DialogStep::kKey, 0, text}; }
inline DialogStep GoldenStep(const char* name) { return {DialogStep::kGolden, 0, name}; }

// The global point of the front dialog's item: its centre, or at from its top-left.
inline Point DialogItemPoint(int16_t item, const Point* at = nullptr) {
    DialogPtr dialog = FrontWindow();
    Rect r;
    GetItemRect(dialog, item, &r);
    const Rect k = OrvoWindowContentRect(dialog);
    if (at) return Point{static_cast<int16_t>(k.top + r.top + at->v), static_cast<int16_t>(k.left + r.left + at->h)};
    return Point{static_cast<int16_t>(k.top + (r.top + r.bottom) / 2), static_cast<int16_t>(k.left + (r.left + r.right) / 2)};
}

inline bool DialogInputPending() {
    EventRecord e;
    constexpr EventMask kInput = mDownMask | mUpMask | keyDownMask | keyUpMask | autoKeyMask;
    return host::headless::PendingInput() > 0 || EventAvail(kInput, &e);
}

// Performs the step; false when it is to be tried again (a window not drawn yet for its picture).
inline bool RunDialogStep(const DialogStep& s) {
    switch (s.kind) {
        case DialogStep::kClick:
        case DialogStep::kClickAt: {
            const Point p = DialogItemPoint(s.item, s.kind == DialogStep::kClickAt ? &s.at : nullptr);
            testsupport::ScriptDrag({p, p});
            return true;
        }
        case DialogStep::kKey:
            for (const char* c = s.text; *c; c++) host::headless::PushCharacter(static_cast<uint8_t>(*c));
            return true;
        case DialogStep::kGolden: return testsupport::CheckGoldenWindowOnceDrawn(ORVO_GOLDEN_DIR, ORVO_OUTPUT_DIR, s.text);
    }
    return true;
}

// The script a test's modal idle hook plays (PlayDialogScript): the next step at each modal step
// with no input pending; once it is spent, a dialog still open is cancelled so that the test fails
// rather than hangs.
struct DialogScript {
    std::vector<DialogStep> steps;
    size_t at = 0;
    int dry = 0;
    void Start(std::vector<DialogStep> script) {
        steps = std::move(script);
        at = 0;
        dry = 0;
    }
    bool Spent() const { return at == steps.size(); }
};

inline DialogScript& TheDialogScript() {
    static DialogScript script;
    return script;
}

// The next step when no input is pending (an alert's filter calls it: the toolbox's alert loop
// takes no modal idle hook).
inline void PlayNextDialogStep() {
    if (DialogInputPending()) return;
    DialogScript& s = TheDialogScript();
    if (s.at < s.steps.size()) {
        if (RunDialogStep(s.steps[s.at])) s.at++;
    } else if (++s.dry > 200) {
        s.dry = 0;
        host::headless::PushCharacter(27);
    }
}

inline void PlayDialogScript() {
    PlaybackIdle();
    PlayNextDialogStep();
}

// The toolbox's alert loop takes no modal idle hook: its filter plays the script on null events.
inline Boolean ScriptedAlertFilter(DialogPtr dialog, EventRecord* event, int16_t* item) {
    if (event && event->what == nullEvent) PlayNextDialogStep();
    return AlertFilter(dialog, event, item);
}

inline int16_t ScriptedAlert(int16_t alertId, int16_t, const char*) { return Alert(alertId, ScriptedAlertFilter); }

}  // namespace apptest
