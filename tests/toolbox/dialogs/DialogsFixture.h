// The Window Manager's test screen with the menus started, the Dialog Manager initialised and a
// resource file of test dialogs and alerts opened over the toolbox's own, scripted input for the
// modal loop, and a guard that ends a modal loop whose script has run dry.
#pragma once

#include <string>
#include <vector>

#include "host/headless/headless.h"
#include "tests/support/SourceResources.h"
#include "tests/toolbox/windows/WindowsFixture.h"
#include "toolbox/controls/Controls.h"
#include "toolbox/dialogs/Dialogs.h"
#include "toolbox/memory/Memory.h"
#include "toolbox/menus/Menus.h"
#include "toolbox/scrap/Scrap.h"

namespace dialogs_test {

using windows_test::R;

// One of each kind, odd and even text lengths; item 10 disabled, item 11 hidden.
inline const char* const kSource = R"(
'DLOG' 200 {
    rect 100 100 340 500
    procid 1
    visible 1
    items 200
    title "Essai"
}
'DLOG' 201 {
    rect 100 100 340 500
    procid 1
    visible 1
    items 200
    title "Fen"
}
'wwnd' 201 { hex { 01 00 01 } }
'wicn' 201 { hex { fc 18 } }
'DITL' 200 {
    button 200 300 220 380 "OK"
    button 200 200 220 280 "Annuler"
    checkbox 20 20 36 150 "Case"
    radio 40 20 56 150 "Radio"
    static 70 20 90 200 "Texte ^0"
    edit 100 20 116 200 "abc"
    edit 130 20 146 200 "defg"
    icon 20 300 52 332 300
    picture 60 300 76 316 -9000
    button 160 200 180 280 "Inactif" disabled
    static 20 16400 40 16500 "cache"
    user 160 20 190 100
    icon 20 340 52 372 -9997
    control 160 300 180 380 300
}
'CNTL' 300 {
    rect 0 0 20 80
    max 1
    procid 0
    title "Ressource"
}
'ALRT' 500 {
    rect 100 100 200 400
    items 500
}
'ALRT' 501 {
    rect 100 100 200 400
    items 500
    stages -10923
}
'ALRT' 502 {
    rect 100 100 200 400
    items 999
}
'ALRT' 503 {
    rect 100 100 200 400
    items 503
}
'DITL' 503 { hex { ff ff } }
'DITL' 500 {
    button 60 200 80 280 "OK"
    button 60 100 80 180 "Annuler"
    static 10 60 50 280 "Alerte ^0"
}
)";

// Brings up windows, menus, dialogs and the scrap in that order, then opens the test resources, so
// a test body can call GetNewDialog straight away. Input is scripted ahead: ClickItem, Type and
// Command only queue host events, and a later Modal call runs the loop that consumes them. Guard
// is the filter that loop calls; it shares gDry across calls to tell a loop still being fed from
// one with nothing left to read. Item, Text, Scrap and TakeMessages read the results back.
class DialogsTest : public windows_test::WindowsTest {
protected:
    void SetUp() override {
        WindowsTest::SetUp();
        InitMenus();
        InitDialogs(nullptr);
        ZeroScrap();
        std::string source = kSource;
        source += "'ICON' 300 {\n bitmap {\n";
        // Thirty-two rows of 32 pixels make the 128-byte icon that item 8 of list 200 names; odd
        // rows have their left half set.
        for (int row = 0; row < 32; row++) source += std::string(16, row % 2 ? 'X' : '.') + std::string(16, '.') + "\n";
        source += "}\n}\n";
        // extraSource_ is read here, so a derived fixture must fill it before calling this SetUp.
        testsupport::OpenSourceResources(source + extraSource_, "DIALOGS.RSR");
        // The counter is static and outlives a test; a leftover count would shorten the next
        // test's patience.
        gDry = 0;
    }
    void TearDown() override {
        // Torn down in the reverse of SetUp: dialogs, then menus, then the windows both rest on.
        OrvoResetDialogs();
        OrvoResetMenus();
        WindowsTest::TearDown();
    }

    // Local to global for the dialog.
    static Point Global(DialogPtr dialog, int16_t h, int16_t v) {
        const Rect k = OrvoWindowContentRect(dialog);
        // Point holds the vertical coordinate first, hence v before h.
        return Point{static_cast<int16_t>(v + k.top), static_cast<int16_t>(h + k.left)};
    }
    struct ItemInfo {
        int16_t type;
        Handle handle;
        Rect rect;
    };
    static ItemInfo Item(DialogPtr dialog, int16_t n) {
        ItemInfo info;
        GetDItem(dialog, n, &info.type, &info.handle, &info.rect);
        return info;
    }
    // A click at the centre of item n.
    static void ClickItem(DialogPtr dialog, int16_t n) {
        const Rect r = Item(dialog, n).rect;
        // Item 2 of dialog 200 spans 200 to 280 across and 200 to 220 down, so its centre is 240,
        // 210 before the content origin is added.
        const Point g = Global(dialog, static_cast<int16_t>((r.left + r.right) / 2), static_cast<int16_t>((r.top + r.bottom) / 2));
        host::headless::PushMouseButton(g.h, g.v, 1, true);
        host::headless::PushMouseButton(g.h, g.v, 1, false);
    }
    static void Type(const std::string& text) {
        // The cast keeps characters above 127 from being sign-extended.
        for (char c : text) host::headless::PushCharacter(static_cast<uint8_t>(c));
    }
    // Command (Ctrl) with a letter.
    static void Command(char letter) {
        constexpr uint16_t kUsageCtrl = 0xE0;
        host::headless::PushKey(kUsageCtrl, true);
        // Usages run on from 'a' at 0x04, so 'c' is 0x06; only lower-case letters fit. Ctrl goes
        // down first and comes up last so that the letter arrives while it is held.
        host::headless::PushKey(static_cast<uint16_t>(0x04 + (letter - 'a')), true, static_cast<uint32_t>(letter));
        host::headless::PushKey(static_cast<uint16_t>(0x04 + (letter - 'a')), false, static_cast<uint32_t>(letter));
        host::headless::PushKey(kUsageCtrl, false);
    }
    static std::string Text(DialogPtr dialog, int16_t n) {
        // Room for 255 characters and the terminator, the longest text GetIText returns.
        char text[256];
        GetIText(Item(dialog, n).handle, text);
        return text;
    }
    static std::string Scrap() {
        Handle h = NewHandle(0);
        int32_t offset = 0;
        const int32_t n = GetScrap(h, FourCC("TEXT"), &offset);
        // The characters are copied out before the handle is disposed; a missing or empty text
        // gives "".
        std::string s = n > 0 ? std::string(*h, static_cast<size_t>(n)) : "";
        DisposeHandle(h);
        return s;
    }
    static std::vector<std::string> TakeMessages() {
        std::vector<std::string> texts;
        for (const auto& m : host::headless::Messages()) texts.push_back(m.text);
        // Cleared after copying, so the next call sees only messages recorded since this one.
        host::headless::ClearRecords();
        return texts;
    }

public:
    // The standard filter, ending the loop with item -99 once the script has run dry for a while.
    static Boolean Guard(DialogPtr dialog, EventRecord* event, int16_t* item) {
        // A real event, or input still queued, starts the count again; only an unbroken run of
        // idle calls can end the loop.
        if (event->what != nullEvent || host::headless::PendingInput() > 0) {
            gDry = 0;
        } else if (++gDry > 200) {
            *item = -99;
            // Reached on the 201st idle call in a row. gDry is not reset here, so another loop
            // started with no input ends at its first idle call.
            return true;
        }
        return OrvoStdModalFilter(dialog, event, item);
    }
    static int16_t Modal() {
        // A result of -99 therefore means that the script gave no item.
        int16_t item = 0;
        ModalDialog(Guard, &item);
        return item;
    }

protected:
    static inline int gDry = 0;
    std::string extraSource_;
};

}  // namespace dialogs_test
