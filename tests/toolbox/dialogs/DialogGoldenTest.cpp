// A dialog with a default button, a check box, radio buttons, a static text with a parameter and
// an edit field holding a selection, compared with tests/golden/dialog-items.png.
// ORVO_UPDATE_GOLDEN=1 writes the picture again; look at it before committing it.
#include "tests/support/Golden.h"
#include "tests/toolbox/dialogs/DialogsFixture.h"

namespace dialogs_test {
namespace {

TEST_F(DialogsTest, DialogItemsAsDrawn) {
    extraSource_.clear();
    testsupport::OpenSourceResources(R"(
'DLOG' 210 {
    rect 80 120 270 520
    procid 1
    visible 1
    items 210
    title ""
}
'DITL' 210 {
    button 150 300 170 380 "OK"
    button 150 200 170 280 "Annuler" disabled
    checkbox 20 20 36 180 "Avec reprises"
    radio 44 20 60 180 "Majeur"
    radio 64 20 80 180 "Mineur"
    static 20 200 60 380 "Imprimer ^0 pages, de ^1 \x88 ^2."
    edit 100 20 116 180 "Partition"
    icon 80 200 112 232 -9997
}
)", "GOLDEN.RSR");
    ParamText("12", "1", "12", nullptr);
    DialogPtr dialog = GetNewDialog(210, nullptr, reinterpret_cast<WindowPtr>(intptr_t{-1}));
    ASSERT_NE(dialog, nullptr);
    SetCtlValue(reinterpret_cast<ControlHandle>(Item(dialog, 3).handle), 1);
    SetCtlValue(reinterpret_cast<ControlHandle>(Item(dialog, 5).handle), 1);
    SetPort(dialog);
    const Rect r = Item(dialog, 1).rect;
    OrvoDraw3DFrame(static_cast<int16_t>(r.left - 4), static_cast<int16_t>(r.top - 4), static_cast<int16_t>(r.right + 4),
                    static_cast<int16_t>(r.bottom + 4));
    SelIText(dialog, 7, 0, 4);
    // The update the window's showing asked for, as the modal loop serves it.
    EventRecord e;
    int16_t item;
    while (GetNextEvent(updateMask, &e)) DialogSelect(&e, &dialog, &item);
    DrawDialog(dialog);
    testsupport::CheckGoldenWindow(ORVO_GOLDEN_DIR, ORVO_OUTPUT_DIR, "dialog-items");
    DisposDialog(dialog);
}

}  // namespace
}  // namespace dialogs_test
