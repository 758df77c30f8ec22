// A test fixture with a new part (4/4 at zoom 10, 13 measures) holding one staff, the editing
// preferences at their defaults (restored after), and the headless host's beeps counted.
#pragma once

#include <string>

#include "bripobj.h"
#include "host/headless/headless.h"
#include "measures.h"
#include "preferences.h"
#include "tests/support/HandleLeakTest.h"
#include "tests/support/StaffText.h"
#include "toolbox/controls/Controls.h"

namespace testsupport {

class ScoreTest : public HandleLeakTest {
protected:
    void SetUp() override {
        HandleLeakTest::SetUp();
        savedPreferences = gPreferences;
        // The options the score model reads, the rest off.
        gPreferences = Preferences{};
        gPreferences.fillRestMode = 1;
        gPreferences.headerIcons = 1;
        gPreferences.proportionalWidths = 1;
        gPreferences.restoreWindowPlace = 1;
        part = NewPart(nullptr);
        ASSERT_NE(part, nullptr);
        staff = NewPorteeOfKind(part, kPorteeTreble);
        ASSERT_NE(staff, nullptr);
    }
    void TearDown() override {
        DisposePart(part);
        gPreferences = savedPreferences;
        HandleLeakTest::TearDown();
    }

    // The part's time signature, its measures laid out again.
    void SetTimeSignature(int16_t numerator, int16_t denominator) {
        (**part).numerator = numerator;
        (**part).denominator = denominator;
        (**part).measureLength = static_cast<int16_t>(numerator * 384 / denominator);
        ComputeMeasurePositions(part);
    }
    void Set(const std::string& text) { SetStaff(staff, text); }
    std::string Staff() { return PrintStaff(staff); }
    std::string Canon(const std::string& text) { return Canonical(text, part); }
    int Beeps() { return host::headless::BeepCount(); }

    PartHandle part = nullptr;
    PorteeHandle staff = nullptr;
    Preferences savedPreferences{};
};

// The same part shown in a score window's document: a horizontal scroll bar at 0 and the view
// (0, 0) to (600, 300); no window behind it.
class ScoreDocumentTest : public ScoreTest {
protected:
    void SetUp() override {
        ScoreTest::SetUp();
        doc = AllocDocument();
        ASSERT_NE(doc, nullptr);
        scroll = reinterpret_cast<ControlHandle>(NewHandleClear(sizeof(ControlRecord)));
        (**scroll).contrlMax = 32767;
        doc->hScroll = scroll;
        doc->viewRect = Rect{0, 0, 300, 600};
        doc->currentPart = part;
        (**part).document = doc;
    }
    void TearDown() override {
        (**part).document = nullptr;
        DisposeHandle(reinterpret_cast<Handle>(scroll));
        DisposePtr(reinterpret_cast<Ptr>(doc));
        ScoreTest::TearDown();
    }

    Document* doc = nullptr;
    ControlHandle scroll = nullptr;
};

}  // namespace testsupport
