// The program started headless (the start-up opens the model score), with score windows the test
// makes itself: a dialog of four user items whose record is a Document.
#pragma once

#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <vector>

#include "application.h"
#include "bricvt.h"
#include "bridial.h"
#include "bripobj.h"
#include "floatwin.h"
#include "host/headless/headless.h"
#include "score.h"
#include "scorewindow.h"
#include "undo.h"
#include "tests/support/AlertRecorder.h"
#include "tests/support/ProgramHarness.h"
#include "toolbox/dialogs/Dialogs.h"
#include "toolbox/events/Events.h"
#include "toolbox/memory/Memory.h"
#include "toolbox/windows/Windows.h"

namespace apptest {

// No mouse or key input waits in the host or in the event queue: a script may give the next.
inline bool NoInputWaiting() {
    EventRecord e;
    constexpr EventMask kInput = mDownMask | mUpMask | keyDownMask | keyUpMask | autoKeyMask;
    return host::headless::PendingInput() == 0 && !EventAvail(kInput, &e);
}

// The global point at the centre of an item of the front window's dialog.
inline Point FrontDialogItemCentre(int16_t item) {
    DialogPtr dialog = FrontWindow();
    Rect r;
    GetItemRect(dialog, item, &r);
    const Rect k = OrvoWindowContentRect(dialog);
    return Point{static_cast<int16_t>(k.top + (r.top + r.bottom) / 2), static_cast<int16_t>(k.left + (r.left + r.right) / 2)};
}

class AppTest : public ::testing::Test {
protected:
    void SetUp() override {
        app = std::make_unique<testsupport::ProgramHarness>(ORVO_STAGE_DIR);
        ASSERT_TRUE(app->Start());
    }
    void TearDown() override {
        for (Document* doc : docs) {
            CloseDialog(reinterpret_cast<DialogPtr>(doc));
            while (doc->partCount > 0) RemovePart(doc, doc->parts[doc->partCount - 1]);
            DisposePtr(reinterpret_cast<Ptr>(doc));
        }
        docs.clear();
        app.reset();
    }

    // A visible score window in front, titled as its document says, with parts parts.
    Document* NewScoreWindow(const char* fileName, int16_t parts = 1, int16_t left = 40, int16_t top = 60) {
        Document* doc = AllocDocument();
        docs.push_back(doc);
        const Rect bounds = {top, left, static_cast<int16_t>(top + 200), static_cast<int16_t>(left + 300)};
        NewDialog(doc, &bounds, "", true, 8, reinterpret_cast<WindowPtr>(intptr_t{-1}), true, kScoreWindowTag,
                  FourUserItems());
        doc->dialogId = 1003;
        doc->fileKind = 1;
        SetDocumentFileName(doc, fileName);
        for (int16_t i = 0; i < parts; i++) NewPart(doc);
        SelectPart(doc, 0);
        UpdateWindowTitle(doc);
        return doc;
    }
    static WindowPtr Window(Document* doc) { return reinterpret_cast<WindowPtr>(doc); }
    // Closes the score windows the start-up opened (the model score), for tests that begin
    // without one.
    static void CloseStartupWindows() {
        for (bool closed = true; closed;) {
            closed = false;
            for (WindowPeek w = WindowList; w; w = w->nextWindow) {
                Document* doc = ScoreDocumentOfWindow(reinterpret_cast<WindowPtr>(w));
                if (doc && CloseScoreWindow(doc)) {
                    closed = true;
                    break;
                }
            }
        }
    }
    static std::string Title(Document* doc) {
        char title[256];
        GetWTitle(Window(doc), title);
        return title;
    }

    std::unique_ptr<testsupport::ProgramHarness> app;
    std::vector<Document*> docs;

private:
    static Handle FourUserItems() {
        // 'DITL': the count less one, then each item's handle slot, rect, type 0 and no data.
        const uint8_t item[14] = {0, 0, 0, 0, 0, 0, 0, 0, 0, 10, 0, 10, 0, 0};
        Handle h = NewHandleClear(2 + 4 * sizeof item);
        (*h)[1] = 3;
        for (int i = 0; i < 4; i++) std::memcpy(*h + 2 + i * sizeof item, item, sizeof item);
        return h;
    }
};

// The model score the start-up opened, in front: staff 0 treble, 1 bass, 2 drums, 3 the tempo staff.
class ModelScoreTest : public AppTest {
protected:
    void SetUp() override {
        AppTest::SetUp();
        if (HasFatalFailure()) return;
        doc = ScoreDocumentOfWindow(FrontNonFloatingWindow());
        ASSERT_NE(doc, nullptr);
        part = doc->currentPart;
        ASSERT_GE((**part).staffCount, 3);
    }
    PorteeHandle Staff(int i) const { return (**part).staves[i]; }
    std::vector<NoteEvent> Events(int i) const {
        const NoteEvent* e = GetEvents(Staff(i));
        return e ? std::vector<NoteEvent>(e, e + GetEventCount(Staff(i))) : std::vector<NoteEvent>{};
    }
    // As the Edit menu's Undo does it: the window laid out again on the restored staves.
    void Undo() {
        DoUndo(doc);
        RelayoutAndRedrawWindow(doc);
    }

    Document* doc = nullptr;
    PartHandle part = nullptr;
};

}  // namespace apptest
