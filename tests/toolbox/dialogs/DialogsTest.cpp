// Dialogs built from 'DLOG' and 'DITL' data, damaged data refused, parameter texts, placement,
// edit fields and hidden items.
#include <cstdio>
#include <cstring>

#include "tests/toolbox/dialogs/DialogsFixture.h"
#include "toolbox/memory/ByteStream.h"
#include "toolbox/memory/Memory.h"
#include "toolbox/quickdraw/CopyBits.h"
#include "toolbox/quickdraw/QuickDraw.h"
#include "toolbox/quickdraw/Screen.h"

namespace dialogs_test {
namespace {

// Checks dialogs at the data level: item lists and 'DLOG' bytes are read, cut short or altered,
// and the resulting records are compared field by field. SmallItemList, HandleOf and MakeDialog
// build dialogs from raw bytes, while the other tests load dialog 200 from the fixture's
// resources. CountUserDraw adds to this shared counter each time a user item is drawn, so a test
// must zero it just before the drawing it measures. Item numbers start at 1, but editField and
// FindDItem count from 0, with -1 for none.
int gUserDraws = 0;
void CountUserDraw(DialogPtr, int16_t, const Rect*, OrvoDialogItem*) { gUserDraws++; }

Handle HandleOf(const std::vector<uint8_t>& bytes) {
    Handle h = NewHandle(static_cast<Size>(bytes.size()));
    // An empty vector may have a null data pointer, which memcpy must not be given.
    if (!bytes.empty()) std::memcpy(*h, bytes.data(), bytes.size());
    return h;
}

// A 'DITL' of a button (odd title), a static text and an icon, the last item's data even.
std::vector<uint8_t> SmallItemList() {
    // Offsets matter to the damage test below. The count takes bytes 0 and 1; each item then has 4
    // bytes kept for a handle, 8 of rectangle, a type, a length and its data. The items start at
    // 2, 20 and 40, and the list is 56 bytes long.
    OrvoWriter w;
    // The count is stored less one: 2 means three items.
    w.s16(2);
    auto item = [&](int16_t top, int16_t left, uint8_t type, const std::string& text) {
        w.u32(0);
        w.s16(top);
        w.s16(left);
        w.s16(static_cast<int16_t>(top + 20));
        w.s16(static_cast<int16_t>(left + 80));
        w.u8(type);
        w.u8(static_cast<uint8_t>(text.size()));
        w.raw(text.data(), text.size());
        // Odd data is padded so that the next item starts on an even offset; the length byte does
        // not count the pad. "Oui" takes 3 bytes and a pad, bytes 16 to 19.
        if (text.size() % 2) w.u8(0);
    };
    item(10, 10, ctrlItem + btnCtrl, "Oui");
    item(40, 10, statText, "Texte");
    // The two bytes are the icon's resource id, high byte first: 0x012C is 300, the icon made in
    // the fixture's SetUp.
    item(70, 10, iconItem, std::string("\x01\x2c", 2));
    return w.bytes();
}

// The dialog takes over the item handle, so callers never dispose it themselves, even when no
// dialog is made. The -1 pointer asks for a place in front of the other windows.
DialogPtr MakeDialog(Handle items, Boolean visible = true) {
    const Rect bounds = R(100, 100, 400, 300);
    return NewDialog(nullptr, &bounds, "", visible, dBoxProc, reinterpret_cast<WindowPtr>(intptr_t{-1}), false, 0, items);
}

// The table follows list 200 item by item. Disabling adds 128 to the type, so the inactive button
// is 4 + 128 = 132 and its control is hilited 255.
TEST_F(DialogsTest, BuildsEveryKindOfItemFromTheItemList) {
    // Item 5 is still expected to read "Texte ^0": a parameter is never written into the item's
    // stored text.
    ParamText("1", nullptr, nullptr, nullptr);
    DialogPtr dialog = GetNewDialog(200, nullptr, reinterpret_cast<WindowPtr>(intptr_t{-1}));
    ASSERT_NE(dialog, nullptr);
    DialogPeek d = reinterpret_cast<DialogPeek>(dialog);
    EXPECT_EQ(d->window.windowKind, 2);
    EXPECT_EQ(d->window.contentColour, 224);
    EXPECT_EQ(d->window.fieldColour, 30);
    EXPECT_EQ(CountDITL(dialog), 14);
    struct Case {
        int16_t n;
        int16_t type;
        const char* what;  // "control:<procID>:<max>:<hilite>", "text:<characters>", "cicn", "icon", "pict", "cntl", "none"
    } cases[] = {
        {1, 4, "control:0:0:0"},   {2, 4, "control:0:0:0"},      {3, 5, "control:1:1:0"},
        {4, 6, "control:2:1:0"},   {5, 8, "text:Texte ^0"},      {6, 16, "text:abc"},
        {7, 16, "text:defg"},      {8, 32, "icon"},              {9, 64, "pict"},
        {10, 132, "control:0:0:255"}, {11, 8, "text:cache"},     {12, 0, "none"},
        {13, 33, "cicn"},          {14, 7, "cntl"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.n);
        const ItemInfo info = Item(dialog, c.n);
        const Handle h = info.handle;
        EXPECT_EQ(info.type, c.type);
        const std::string what = c.what;
        // rfind with position 0 matches only at the start, so this is a prefix test.
        if (what.rfind("control:", 0) == 0) {
            ASSERT_NE(h, nullptr);
            ControlHandle control = reinterpret_cast<ControlHandle>(h);
            const std::string got = "control:" + std::to_string((**control).procID) + ":" +
                                    std::to_string((**control).contrlMax) + ":" + std::to_string((**control).contrlHilite);
            EXPECT_EQ(got, what);
            // The control is moved to the item's rectangle, in the dialog's own coordinates.
            EXPECT_EQ((**control).contrlRect.top, info.rect.top);
        } else if (what.rfind("text:", 0) == 0) {
            EXPECT_EQ("text:" + Text(dialog, c.n), what);
        } else if (what == "none") {
            EXPECT_EQ(h, nullptr);
        } else if (what == "icon") {
            // 32 rows of 32 one-bit pixels, 4 bytes a row.
            EXPECT_EQ(GetHandleSize(h), 128);
        } else {
            // Pictures, colour icons and resource controls are only checked for having a handle;
            // their types were compared above.
            EXPECT_NE(h, nullptr);
        }
    }
    // The first visible edit item is the current field.
    EXPECT_EQ(d->editField, 5);
    // The edit record works on the item's own text handle, not on a copy, so typing changes the
    // item directly.
    EXPECT_EQ((**d->textH).hText, Item(dialog, 6).handle);
    // The user item's procedure is called when the dialog is drawn.
    const Rect user = Item(dialog, 12).rect;
    // For a user item the handle slot holds the address of its drawing procedure, hence the cast.
    // SetDItem replaces type, handle and rectangle together, so the old rectangle is passed back.
    SetDItem(dialog, 12, userItem, reinterpret_cast<Handle>(CountUserDraw), &user);
    gUserDraws = 0;
    DrawDialog(dialog);
    EXPECT_EQ(gUserDraws, 1);
    // Out of range: nothing.
    EXPECT_EQ(Item(dialog, 15).handle, nullptr);
    // The point is 25 down and 25 across, inside the check box. That is item 3, found as index 2.
    EXPECT_EQ(FindDItem(dialog, Point{25, 25}), 2);
    EXPECT_EQ(FindDItem(dialog, Point{5, 5}), -1);
    EXPECT_TRUE(TakeMessages().empty());
    DisposDialog(dialog);
}

// The Window Manager's default update hook redraws the items that meet what was invalidated.
// A dialog takes the window resources of its own id; without them it has no collapse box (it has no
// close box) and the default tile icon.
TEST_F(DialogsTest, DialogsReadTheWindowResourcesOfTheirId) {
    // Dialog 201 differs from 200 by having a 'wwnd' and a 'wicn' of its id. The latter's bytes fc
    // 18 are -1000 as a signed word.
    const struct {
        int16_t id;
        uint8_t flags;
        int16_t tileIcon;
    } cases[] = {
        {200, 0, -9999},
        {201, kOrvoWindowCollapseBox | kOrvoWindowNoSendBehind, -1000},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.id);
        DialogPtr dialog = GetNewDialog(c.id, nullptr, reinterpret_cast<WindowPtr>(intptr_t{-1}));
        ASSERT_NE(dialog, nullptr);
        const WindowPeek w = reinterpret_cast<WindowPeek>(dialog);
        // The mask leaves the other flags out of the comparison.
        EXPECT_EQ(w->windowFlags & (kOrvoWindowCollapseBox | kOrvoWindowNoSendBehind), c.flags);
        EXPECT_EQ(w->tileIconID, c.tileIcon);
        DisposDialog(dialog);
    }
}

TEST_F(DialogsTest, UpdatesRedrawTheItemsTheyMeet) {
    DialogPtr dialog = GetNewDialog(200, nullptr, reinterpret_cast<WindowPtr>(intptr_t{-1}));
    ASSERT_NE(dialog, nullptr);
    const Rect user = Item(dialog, 12).rect;
    SetDItem(dialog, 12, userItem, reinterpret_cast<Handle>(CountUserDraw), &user);
    // Serves the update owed since the dialog was made; left pending, it would add its draw to the
    // first case.
    OrvoServePendingUpdates();
    // InvalRect works on the current port, so the dialog must be set first.
    SetPort(dialog);
    struct Case {
        Rect invalid;
        int draws;
    } cases[] = {{user, 1}, {R(300, 20, 340, 40), 0}, {R(90, 185, 110, 195), 1}};
    for (const Case& c : cases) {
        gUserDraws = 0;
        InvalRect(&c.invalid);
        OrvoServePendingUpdates();
        EXPECT_EQ(gUserDraws, c.draws);
    }
    DisposDialog(dialog);
}

TEST_F(DialogsTest, DamagedItemListsGiveNoDialog) {
    const std::vector<uint8_t> good = SmallItemList();
    DialogPtr whole = MakeDialog(HandleOf(good));
    ASSERT_NE(whole, nullptr);
    EXPECT_EQ(CountDITL(whole), 3);
    DisposDialog(whole);
    // Taken once the good dialog is gone, so the later comparison shows that a refused list leaves
    // no handle behind.
    const int32_t handles = OrvoCountHandles();
    // Runs from an empty handle up to one byte short of the whole list, so cuts fall within the
    // count, each header and each item's data.
    for (size_t n = 0; n < good.size(); n++) {
        SCOPED_TRACE(n);
        std::vector<uint8_t> cut(good.begin(), good.begin() + static_cast<long>(n));
        EXPECT_EQ(MakeDialog(HandleOf(cut)), nullptr);
        // A refusal must not leave a half-made window in the list either.
        EXPECT_EQ(WindowList, nullptr);
    }
    struct Case {
        const char* what;
        size_t at;
        // Byte 14 is the first item's type, 33 the static text's length and 53 the icon's length.
        // A length of 200 at 33 runs far past the 22 bytes that follow.
        uint8_t value;
    } damaged[] = {
        {"unknown type", 14, 3},
        {"another unknown type", 14, 128 + 17},
        {"count below -1", 0, 0xFF},
        {"icon without its id", 53, 1},
        {"text longer than the data", 33, 200},
    };
    for (const Case& c : damaged) {
        SCOPED_TRACE(c.what);
        std::vector<uint8_t> bad = good;
        bad[c.at] = c.value;
        // The count becomes FF FE, or -2, just under the -1 that stands for an empty list.
        if (std::string(c.what) == "count below -1") bad[1] = 0xFE;
        EXPECT_EQ(MakeDialog(HandleOf(bad)), nullptr);
    }
    // Holds only if NewDialog disposes the item handle it was given when it refuses the list.
    EXPECT_EQ(OrvoCountHandles(), handles);
    // A count of -1 is an empty list: a dialog without items or a current field.
    DialogPtr empty = MakeDialog(HandleOf({0xFF, 0xFF}));
    ASSERT_NE(empty, nullptr);
    EXPECT_EQ(CountDITL(empty), 0);
    EXPECT_EQ(reinterpret_cast<DialogPeek>(empty)->editField, -1);
    DisposDialog(empty);
    // No list at all.
    TakeMessages();
    EXPECT_EQ(MakeDialog(nullptr), nullptr);
    // The comparison is exact, so the messages before this call had to be taken away first.
    EXPECT_EQ(TakeMessages(), std::vector<std::string>{"DLOG: DITL inconnu"});
}

// Every truncation of a 'DLOG' before the end of its title gives no dialog; one without its
// positioning word is made where its rectangle says.
TEST_F(DialogsTest, DamagedDialogResourcesGiveNoDialog) {
    OrvoWriter w;
    // Top, left, bottom, right: a dialog 200 wide and 100 high.
    for (int16_t v : {100, 100, 200, 300}) w.s16(v);
    w.s16(1);
    w.u8(1);
    w.u8(0);
    w.u8(0);
    w.u8(0);
    w.u32(0);
    w.s16(500);
    w.pstring("Titre");  // odd length: the word follows at once, at an even offset
    w.u16(0x0000);       // centred
    const std::vector<uint8_t>& dlog = w.bytes();
    std::string source;
    // One resource for each length from 0 to the full 28 bytes, with ids 1000 to 1028. The upper
    // bound is included so that the last one is whole.
    for (size_t n = 0; n <= dlog.size(); n++) {
        source += "'DLOG' " + std::to_string(1000 + n) + " { hex {";
        for (size_t i = 0; i < n; i++) {
            // A space, two hex digits and the terminator fill it exactly.
            char byte[4];
            std::snprintf(byte, sizeof byte, " %02x", dlog[i]);
            source += byte;
        }
        source += " } }\n";
    }
    testsupport::OpenSourceResources(source, "DLOGS.RSR");
    // 20 bytes come before the title, then its length byte and five letters: 26.
    const size_t titleEnd = 20 + 1 + 5;
    for (size_t n = 0; n <= dlog.size(); n++) {
        SCOPED_TRACE(n);
        DialogPtr dialog = GetNewDialog(static_cast<int16_t>(1000 + n), nullptr, reinterpret_cast<WindowPtr>(intptr_t{-1}));
        if (n < titleEnd) {
            EXPECT_EQ(dialog, nullptr);
            continue;
        }
        ASSERT_NE(dialog, nullptr);
        const Rect k = OrvoWindowContentRect(dialog);
        // Lengths 26 and 27 have no complete positioning word. One lone byte of it counts as none,
        // and the dialog stays at 100, 100.
        if (n == dlog.size()) {
            // Centred on the 640 x 430 below the bar: (640 - 200) / 2, 20 + (430 - 100) / 2.
            EXPECT_EQ(k.left, 220);
            EXPECT_EQ(k.top, 185);
        } else {
            EXPECT_EQ(k.left, 100);
            EXPECT_EQ(k.top, 100);
        }
        char title[256];
        GetWTitle(dialog, title);
        EXPECT_STREQ(title, "Titre");
        DisposDialog(dialog);
    }
}

// A caret takes the character after it, whatever that is: 0 to 3 become the parameter, anything
// else vanishes with the caret. In "^^0" the first caret takes the second, which leaves a plain
// "0".
TEST_F(DialogsTest, ParameterTextsReplaceCaretsInStaticText) {
    // A null pointer makes the parameter empty, so "^1^2^3" shows "un", nothing, then "trois".
    ParamText("12", "un", nullptr, "trois");
    struct Case {
        const char* text;
        const char* shown;
    } cases[] = {
        {"^0 pages", "12 pages"},
        {"a^9b", "ab"},
        {"^1^2^3", "untrois"},
        {"fin^", "fin"},
        {"^^0", "0"},
        {"sans", "sans"},
    };
    for (const Case& c : cases) {
        // The 240 characters that can be shown, and the terminator.
        char out[241];
        const int16_t n = OrvoSubstituteParams(c.text, static_cast<int16_t>(std::strlen(c.text)), out);
        EXPECT_STREQ(out, c.shown) << c.text;
        EXPECT_EQ(n, static_cast<int16_t>(std::strlen(c.shown)));
    }
    // Each parameter keeps 254 characters; what is shown stops at 240.
    const std::string long300(300, 'x');
    ParamText(long300.c_str(), nullptr, nullptr, nullptr);
    EXPECT_EQ(std::strlen(OrvoGetParamText(0)), 254u);
    EXPECT_STREQ(OrvoGetParamText(1), "");  // cleared by the call
    EXPECT_STREQ(OrvoGetParamText(3), "");
    // Parameters run from 0 to 3; an index past them reads as empty.
    EXPECT_STREQ(OrvoGetParamText(4), "");
    char out[241];
    // Two copies of 254 characters would make 508; the returned length is the one after the cut.
    EXPECT_EQ(OrvoSubstituteParams("^0^0", 4, out), 240);
}

TEST_F(DialogsTest, PositioningWordPlacesTheRectangle) {
    host::headless::ResizeWindow(640, 480);
    Rect screen = {0, 0, 480, 640};
    // With the 20-pixel bar this leaves 640 x 460. A rectangle 200 by 120 is centred at (640 -
    // 200) / 2 = 220 and 20 + (460 - 120) / 2 = 190.
    ASSERT_TRUE(OrvoResizeScreen(&screen));
    WindowPtr front = New(R(100, 200, 400, 400), documentProc);
    // Read back rather than assumed, because the front-window case centres on the content and not
    // on the rectangle asked for.
    const Rect k = OrvoWindowContentRect(front);
    struct Case {
        const char* what;
        Rect rect;
        uint16_t word;
        int16_t left, top;
    } cases[] = {
        {"alert position", R(0, 0, 200, 120), 0x1000, 220, 113},
        {"centred", R(0, 0, 200, 120), 0x0000, 220, 190},
        {"centred (1)", R(0, 0, 200, 120), 0x0800, 220, 190},
        {"none: the reference's corner", R(50, 60, 250, 180), 0x1800, 0, 20},
        {"wider than the screen: its right edge kept on it", R(0, 0, 700, 100), 0x0000, -60, 200},
        {"taller than the screen: up to end at the bottom", R(0, 0, 100, 500), 0x0000, 270, -20},
        {"front window centred", R(0, 0, 100, 50), 0x8000, static_cast<int16_t>(k.left + (k.right - k.left - 100) / 2),
         static_cast<int16_t>(k.top + (k.bottom - k.top - 50) / 2)},
        {"bit 14 too: the screen", R(0, 0, 200, 120), 0xC000, 220, 190},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Rect r = c.rect;
        OrvoPlaceDialogRect(&r, c.word);
        EXPECT_EQ(r.left, c.left);
        EXPECT_EQ(r.top, c.top);
        // Only the place may change, never the size.
        EXPECT_EQ(r.right - r.left, c.rect.right - c.rect.left);
        EXPECT_EQ(r.bottom - r.top, c.rect.bottom - c.rect.top);
    }
    // A collapsed front window is passed over for the screen.
    reinterpret_cast<WindowPeek>(front)->windowFlags |= kOrvoWindowCollapsed;
    Rect r = R(0, 0, 200, 120);
    OrvoPlaceDialogRect(&r, 0x8000);
    // 220 is the place centred on the screen, as in the table.
    EXPECT_EQ(r.left, 220);
    reinterpret_cast<WindowPeek>(front)->windowFlags &= static_cast<uint8_t>(~kOrvoWindowCollapsed);
}

TEST_F(DialogsTest, HidingTheCurrentFieldMovesToTheNextVisibleOne) {
    DialogPtr dialog = GetNewDialog(200, nullptr, reinterpret_cast<WindowPtr>(intptr_t{-1}));
    ASSERT_NE(dialog, nullptr);
    DialogPeek d = reinterpret_cast<DialogPeek>(dialog);
    ASSERT_EQ(d->editField, 5);
    // Hiding shifts an item 16384 to the right, out of view, and showing takes the same amount
    // off. Item 11 of the list is stored that way already, at 16400.
    HideDItem(dialog, 6);
    EXPECT_EQ(d->editField, 6);
    EXPECT_EQ((**d->textH).hText, Item(dialog, 7).handle);
    EXPECT_EQ(Item(dialog, 6).rect.left, 20 + 16384);
    HideDItem(dialog, 6);  // already hidden: nothing
    // A second shift would give 32788, more than a 16-bit coordinate can hold.
    EXPECT_EQ(Item(dialog, 6).rect.left, 20 + 16384);
    HideDItem(dialog, 7);
    EXPECT_EQ(d->editField, -1);
    // With no visible field left the edit record lets go of the text, so it does not point at a
    // hidden item's handle.
    EXPECT_EQ((**d->textH).hText, nullptr);
    ShowDItem(dialog, 6);
    EXPECT_EQ(Item(dialog, 6).rect.left, 20);
    // A hidden button's control is hidden with it.
    ControlHandle button = reinterpret_cast<ControlHandle>(Item(dialog, 1).handle);
    HideDItem(dialog, 1);
    EXPECT_EQ((**button).contrlVis, 0);
    ShowDItem(dialog, 1);
    EXPECT_EQ((**button).contrlVis, 255);
    ShowDItem(dialog, 40);  // out of range: nothing
    // Selecting a field of text, then an item that is not one: no current field.
    SelIText(dialog, 6, 1, 2);
    EXPECT_EQ(d->editField, 5);
    EXPECT_EQ((**d->textH).selStart, 1);
    EXPECT_EQ((**d->textH).selEnd, 2);
    SelIText(dialog, 3, 0, 0);
    // Item 3 is a check box, so the call drops the field that was current.
    EXPECT_EQ(d->editField, -1);
    DisposDialog(dialog);
}

TEST_F(DialogsTest, SetITextChangesTheItemAndKeepsTheSelectionInRange) {
    DialogPtr dialog = GetNewDialog(200, nullptr, reinterpret_cast<WindowPtr>(intptr_t{-1}));
    ASSERT_NE(dialog, nullptr);
    DialogPeek d = reinterpret_cast<DialogPeek>(dialog);
    Handle field = Item(dialog, 6).handle, label = Item(dialog, 5).handle;
    SelIText(dialog, 6, 1, 3);
    // Setting the text through the item's handle must also bring the edit record up to date, since
    // it holds the same handle with a length and selection of its own.
    SetIText(field, "x");
    EXPECT_EQ(Text(dialog, 6), "x");
    EXPECT_EQ((**d->textH).teLength, 1);
    EXPECT_EQ((**d->textH).selStart, 1);
    // "abc" had 1 to 3 selected; with one character left the end is pulled back to 1 and the start
    // stays.
    EXPECT_EQ((**d->textH).selEnd, 1);
    SetIText(label, "nouveau");
    EXPECT_EQ(Text(dialog, 5), "nouveau");
    const std::string long300(300, 'y');
    SetIText(label, long300.c_str());
    char text[256];
    GetIText(label, text);
    // The 300 characters come back as 255, which with the terminator fills the buffer.
    EXPECT_EQ(std::strlen(text), 255u);
    DisposDialog(dialog);
}

}  // namespace
}  // namespace dialogs_test
