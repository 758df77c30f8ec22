// The dialog readers on any bytes. The input is a 'DLOG' (16-bit length first), an 'ALRT' (the
// same) and, in the rest, a 'DITL'; they are put in a resource file opened from memory as 'DLOG' 1,
// 'ALRT' 1 and 'DITL' 1. The dialog read, one made from the 'DITL' directly and the alert, with and
// without an icon, have their items drawn, changed, hidden, shown and clicked, then go.
#include <cstdint>
#include <cstdio>
#include <vector>

#include "host/headless/headless.h"
#include "host/headless/screen.h"
#include "tests/fuzz/FuzzInput.h"
#include "toolbox/dialogs/Dialogs.h"
#include "toolbox/fonts/Fonts.h"
#include "toolbox/memory/ByteStream.h"
#include "toolbox/memory/Memory.h"
#include "toolbox/menus/Menus.h"
#include "toolbox/quickdraw/QuickDraw.h"
#include "toolbox/quickdraw/Screen.h"
#include "toolbox/resources/Resources.h"
#include "toolbox/windows/Windows.h"
#include "tools/rescomp/ResFileWriter.h"

namespace {

using fuzzinput::Part;
using fuzzinput::Res;

// The toolbox's screen, windows, menus and dialogs, once; the system fonts when the staged
// program folder is known.
void StartOnce() {
    static const bool started = [] {
        host::headless::SetQuiet(true);
        host::headless::UseVirtualClock(1000000);
#ifdef ORVO_STAGE_DIR
        if (FILE* f = std::fopen(ORVO_STAGE_DIR "/Worvo/WINIT.RSR", "rb")) OrvoOpenResStream(f, "WINIT.RSR");
#endif
        OrvoInitQuickDraw();
        InitFonts();
        host::headless::ResizeWindow(640, 450);
        Rect screen = {0, 0, 450, 640};
        OrvoResizeScreen(&screen);
        OrvoResetWindows();
        OrvoSetMenuBarRect(Rect{0, 0, 20, 640});
        InitWindows();
        InitMenus();
        InitDialogs(nullptr);
        return true;
    }();
    (void)started;
}

Boolean AnswerFirst(DialogPtr, EventRecord*, int16_t* item) {
    *item = 1;
    return true;
}

void Exercise(DialogPtr dialog) {
    DrawDialog(dialog);
    const int16_t count = CountDITL(dialog);
    for (int16_t n = 0; n <= count + 1; n++) {
        int16_t type = 0;
        Handle h = nullptr;
        Rect r = {0, 0, 0, 0};
        GetDItem(dialog, n, &type, &h, &r);
        if ((type & 0x7F) == statText || (type & 0x7F) == editText) {
            char text[256];
            GetIText(h, text);
            SetIText(h, "^0^1 texte");
        }
        SelIText(dialog, n, 0, 5);
        EventRecord e = {};
        e.what = mouseDown;
        e.where = Point{static_cast<int16_t>((r.top + r.bottom) / 2), static_cast<int16_t>((r.left + r.right) / 2)};
        LocalToGlobal(&e.where);
        DialogPtr hit = nullptr;
        int16_t item = 0;
        DialogSelect(&e, &hit, &item);
        e.what = keyDown;
        e.message = n % 2 ? '\t' : 'a';
        DialogSelect(&e, &hit, &item);
        HideDItem(dialog, n);
        FindDItem(dialog, Point{static_cast<int16_t>(r.top + 1), static_cast<int16_t>(r.left + 1)});
        if (n % 3) ShowDItem(dialog, n);
    }
    UpdtDialog(dialog, dialog->visRgn);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    StartOnce();
    OrvoReader r(data, size);
    std::vector<uint8_t> dlog = Part(r);
    std::vector<uint8_t> alrt = Part(r);
    std::vector<uint8_t> ditl(data + r.pos(), data + size);
    std::vector<OrvoResource> res = {Res(FourCC("DLOG"), 1, dlog), Res(FourCC("ALRT"), 1, alrt),
                                     Res(FourCC("DITL"), 1, ditl)};
    std::vector<uint8_t> file;
    std::string error;
    if (!OrvoWriteResFile(res, &file, &error)) return 0;
    FILE* f = fmemopen(file.data(), file.size(), "rb");
    if (!f) return 0;
    const int16_t ref = OrvoOpenResStream(f, "fuzz.rsr");
    if (ref <= 0) return 0;
    ParamText("12", nullptr, "trois", nullptr);
    if (DialogPtr dialog = GetNewDialog(1, nullptr, reinterpret_cast<WindowPtr>(intptr_t{-1}))) {
        SetPort(dialog);
        Exercise(dialog);
        DisposDialog(dialog);
    }
    Handle items = NewHandle(static_cast<Size>(ditl.size()));
    if (items) {
        std::copy(ditl.begin(), ditl.end(), reinterpret_cast<uint8_t*>(*items));
        const Rect bounds = {40, 40, 300, 400};
        if (DialogPtr dialog = NewDialog(nullptr, &bounds, "", true, dBoxProc, reinterpret_cast<WindowPtr>(intptr_t{-1}),
                                         false, 0, items)) {
            SetPort(dialog);
            Exercise(dialog);
            DisposDialog(dialog);
        }
    }
    Alert(1, AnswerFirst);
    CautionAlert(1, AnswerFirst);
    while (WindowList) DisposeWindow(reinterpret_cast<WindowPtr>(WindowList));
    CloseResFile(ref);
    host::headless::ClearRecords();
    return 0;
}
