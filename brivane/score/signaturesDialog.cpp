// The key and time dialog: the key on a scroll bar above a staff that shows it, the transposition
// of the music that follows, and the two numbers of the time signature.
#include <cstring>

#include "bricvt.h"
#include "bridial.h"
#include "bripobj.h"
#include "dialoglists.h"
#include "drawhelpers.h"
#include "measures.h"
#include "saffinst.h"
#include "sclesol.h"
#include "score.h"
#include "services.h"
#include "signatures.h"
#include "toolbox/controls/Controls.h"
#include "toolbox/fonts/Fonts.h"
#include "toolbox/quickdraw/QuickDraw.h"

namespace {

// Lets the user pick a key, a transposition and a time signature for the measure under a click.
// DoKeyTimeChange finds the measure, seeds the dialog with the signature in force there and passes
// the accepted values to ApplyKeyTimeChange. Inside AskKeyAndTime the scroll bar holds a position,
// not a key, and KeyAtPosition and PositionOfKey convert between the two. The preview callback
// reaches the bar and a scratch part through two file variables that are set only while the dialog
// is open.
constexpr int16_t kKeyTimeHelp = 83;
enum : int16_t {
    kPreviewItem = 3,
    kKeyBarItem = 4,
    // The three radio items must stay consecutive and in the order of the transposition modes: the
    // mode is the item minus this one, so 5 gives 0, 6 gives 1 and 7 gives 2.
    kNoTransposeItem = 5,
    kTransposeDownItem = 7,
    kNumeratorItem = 8,
    kDenominatorItem = 9,
};
// Position 0 is key 14 (seven flats), position 7 is key 0 (C) and position 14 is key 7 (seven
// sharps).
constexpr int16_t kKeyOrder[kKeyCount] = {14, 13, 12, 11, 10, 9, 8, 0, 1, 2, 3, 4, 5, 6, 7};

// What the preview draws from, for the one dialog open.
PartHandle gPreview = nullptr;
ControlHandle gKeyBar = nullptr;

// Reads the key from the bar at each drawing, so moving the bar needs no more than a redraw of
// this item. The key goes into the scratch part, never into the user's music.
void DrawKeyPreview(DialogPtr, int16_t, const Rect* rect, OrvoDialogItem*) {
    if (!rect || !gPreview || (**gPreview).staffCount < 1) return;
    const int16_t key = KeyAtPosition(gKeyBar ? GetCtlValue(gKeyBar) : PositionOfKey(0));
    PorteeHandle staff = (**gPreview).staves[0];
    SetInitialKey(gPreview, key);
    SetPorteeName(staff, "");
    (**staff).area = *rect;
    EraseRectWhite(rect);
    DrawPorteeRange(staff, rect, 0, 9999, false);
    FrameRect(rect);
    // The port's font and size are kept because SetTextStyle changes them; the face goes back to
    // 0.
    const int16_t font = thePort->txFont, size = thePort->txSize;
    SetTextStyle(3, 12, 0);
    const Rect band = {static_cast<int16_t>(rect->bottom - 18), static_cast<int16_t>(rect->left + 4),
                       static_cast<int16_t>(rect->bottom - 4), static_cast<int16_t>(rect->right - 4)};
    // String lists count from 1, so key 0 takes string 1 and key 14 takes string 15.
    const char* name = GetStrListText(kKeyNamesId, static_cast<int16_t>(key + 1));
    DrawTextInRect(name, static_cast<int16_t>(std::strlen(name)), &band, 1);
    SetTextStyle(font, size, 0);
}

// OK's checks: a bad number selects its field; an inexact division asks first.
bool CheckKeyTimeItems(DialogPtr dialog, int16_t* numerator, int16_t* denominator) {
    // The outputs are written only once both numbers are accepted, so a refused OK leaves the
    // caller's values alone.
    int16_t n = 0, d = 0;
    GetItemNumber(dialog, kNumeratorItem, &n);
    GetItemNumber(dialog, kDenominatorItem, &d);
    switch (CheckKeyTimeFields(n, d)) {
        case kKeyTimeBadNumerator: SelectItemText(dialog, kNumeratorItem); return false;
        case kKeyTimeBadDenominator: SelectItemText(dialog, kDenominatorItem); return false;
        case kKeyTimeInexact:
            // Answering no counts as a refusal and keeps the dialog open.
            if (!AlertYesNo(GetStrListText(kDialogTextsId, kTextInexactDivision), 0)) {
                SelectItemText(dialog, kDenominatorItem);
                return false;
            }
            break;
        case kKeyTimeOk: break;
    }
    *numerator = n;
    *denominator = d;
    return true;
}

}  // namespace

int16_t KeyAtPosition(int16_t position) {
    return position >= 0 && position < kKeyCount ? kKeyOrder[position] : 0;
}

int16_t PositionOfKey(int16_t key) {
    // Must match the index of key 0 in kKeyOrder.
    constexpr int16_t kC = 7;
    for (int16_t p = 0; p < kKeyCount; p++)
        if (kKeyOrder[p] == key) return p;
    return kC;
}

bool AskKeyAndTime(int16_t* key, int16_t* mode, int16_t* numerator, int16_t* denominator) {
    if (!key || !mode || !numerator || !denominator) return false;
    DialogContext ctx;
    DialogPtr dialog = OpenModalDialog(kKeyTimeDialogId, false, false, &ctx);
    if (!dialog) return false;
    ctx.keyFilter = EscapeCancels;
    gPreview = NewPart(nullptr);
    // Without a staff there is nothing to preview: the part is dropped, and the dialog works on
    // with an empty preview.
    if (gPreview && !NewPorteeOfKind(gPreview, kPorteeTreble)) {
        DisposePart(gPreview);
        gPreview = nullptr;
    }
    Rect bar;
    GetItemRect(dialog, kKeyBarItem, &bar);
    gKeyBar = NewControl(dialog, &bar, "", true, PositionOfKey(*key), 0, kKeyCount - 1, scrollBarProc, 1);
    // Installed after the part and the bar exist, so the first drawing already shows the key
    // offered.
    SetUserItemProc(dialog, kPreviewItem, DrawKeyPreview);
    RedrawItem(dialog, kPreviewItem);  // the dialog was drawn as it opened, without its preview
    SetRadioGroup(dialog, kNoTransposeItem, kTransposeDownItem, kNoTransposeItem);
    SetItemNumber(dialog, kNumeratorItem, *numerator);
    SetItemNumber(dialog, kDenominatorItem, *denominator);
    SelectItemText(dialog, kNumeratorItem);
    int16_t n = *numerator, d = *denominator;
    bool ok = false;
    for (;;) {
        int16_t item = kNoItem;
        RunModalDialog(&ctx, &item);
        // When the checks fail, item 1 matches none of the tests below and the loop runs the
        // dialog again.
        if (item == 1 && CheckKeyTimeItems(dialog, &n, &d)) {
            ok = true;
            break;
        }
        if (item == 2) break;
        if (item == kHelpItem) ShowHelpTopic(kKeyTimeHelp);
        if (item == kKeyBarItem) TrackDialogScrollBar(dialog, kPreviewItem);
        if (item >= kNoTransposeItem && item <= kTransposeDownItem)
            SetRadioGroup(dialog, kNoTransposeItem, kTransposeDownItem, item);
    }
    if (ok) {
        *key = KeyAtPosition(gKeyBar ? GetCtlValue(gKeyBar) : PositionOfKey(*key));
        *mode = kTransposeNone;
        // The bar and the radio items are read here, before the dialog closes.
        for (int16_t i = kNoTransposeItem; i <= kTransposeDownItem; i++)
            if (GetItemCheck(dialog, i) == 1) *mode = static_cast<int16_t>(i - kNoTransposeItem);
        *numerator = n;
        *denominator = d;
    }
    CloseModalDialog(&ctx);
    gKeyBar = nullptr;
    // Disposed after the dialog has closed, so the preview can't be drawn from a freed part.
    if (gPreview) DisposePart(gPreview);
    gPreview = nullptr;
    return ok;
}

bool DoKeyTimeChange(Document* doc, Point point) {
    PartHandle part = doc ? doc->currentPart : nullptr;
    if (!part) return false;
    const int32_t m = WindowXToMeasure(doc, point.h);
    // Checked while still 32 bits wide, so the later narrowing to int16_t can't change the
    // measure.
    if (m < 0 || m >= kMaxMeasures) return false;
    int16_t key = 0, mode = kTransposeNone, numerator = 4, denominator = 4;
    GetMeasureSignature(part, m, &key, &numerator, &denominator);
    if (!AskKeyAndTime(&key, &mode, &numerator, &denominator)) return false;
    return ApplyKeyTimeChange(doc, static_cast<int16_t>(m), key, mode, numerator, denominator);
}
