// Dialog 1051: the quantiser's settings, with the finest and coarsest grid shown as note glyphs.
#include <algorithm>

#include "bridial.h"
#include "briioelt.h"
#include "dialoglists.h"
#include "host/fonts/FerminaGlyphs.h"
#include "potard.h"
#include "preferences.h"
#include "quantize.h"
#include "services.h"
#include "toolbox/controls/Controls.h"
#include "toolbox/fonts/Fonts.h"
#include "toolbox/resources/Resources.h"
#include "toolbox/quickdraw/QuickDraw.h"

namespace {

enum : int16_t {
    kSmallestGlyphItem = 3,
    kSmallestBarItem = 4,
    kLargestGlyphItem = 5,
    kLargestBarItem = 6,
    kGridTypeItem = 7,
    kTolerance1Item = 8,
    kTolerance2Item = 9,
    kTripletsItem = 10,
    kDefaultsItem = 11,
    kQuantizeHelpTopic = 78,
    kGlyphSize = 36,
};

// The note of each grid value, 6 to 384 ticks.
constexpr uint8_t kGridGlyphs[kGridValueCount] = {
    kFerminaSixtyFourthNote, kFerminaThirtySecondNote, kFerminaSixteenthNote, kFerminaEighthNote,
    kFerminaQuarterNote,     kFerminaHalfNote,         kFerminaWholeHead,
};

// The glyph drawing procedure is given no settings, so it finds the bars here. They are set while
// the dialog is open and null otherwise, and the code that reads them accepts null.
ControlHandle gBars[2] = {};  // smallest, largest

ControlHandle BarOfGlyphItem(int16_t item) { return gBars[item == kSmallestGlyphItem ? 0 : 1]; }

// Takes the value from the bar, not from the settings, so the glyph follows the user's scrolling
// before OK. Without a bar it shows index 0, and an index outside the glyph table is brought to
// its nearest end.
void DrawGridGlyph(DialogPtr, int16_t item, const Rect* rect, OrvoDialogItem*) {
    if (!rect) return;
    EraseRect(rect);
    FrameRect(rect);
    const ControlHandle bar = BarOfGlyphItem(item);
    const int16_t index = std::clamp<int16_t>(bar ? GetCtlValue(bar) : 0, 0, kGridValueCount - 1);
    int16_t font = GetMusicFontNumber();
    if (!font) GetFNum("Fermina", &font);
    TextFont(font);
    TextSize(kGlyphSize);
    const uint8_t glyph = kGridGlyphs[index];
    // The width depends on the port's current font and size, so it is measured only after both are
    // set.
    const int16_t width = CharWidth(static_cast<char>(glyph));
    // The baseline runs through the note head: five eighths down leaves room for the stems above
    // and for the flags of the shortest values below. The frame clips what is left.
    Rect inside = *rect;
    InsetRect(&inside, 1, 1);
    RgnHandle saved = ClipToRect(&inside);
    // Centres the glyph across the frame: with left 10, right 50 and a width of 20 the pen starts
    // at 20. With top 0 and bottom 40 the baseline falls at 25.
    MoveTo(static_cast<int16_t>((rect->left + rect->right - width) / 2),
           static_cast<int16_t>(rect->top + (rect->bottom - rect->top) * 5 / 8));
    DrawChar(static_cast<char>(glyph));
    RestoreClip(saved);
    TextSize(0);
    TextFont(3);
}

// Changes only the controls, never the stored settings, so Cancel still undoes a click on the
// defaults. The glyphs are redrawn last because they read the bars: the defaults give index 1, a
// thirty-second note, and index 4, a quarter note.
void ShowSettings(DialogPtr d, const QuantizeSettings& q) {
    if (gBars[0]) SetCtlValue(gBars[0], q.smallestIndex);
    if (gBars[1]) SetCtlValue(gBars[1], q.largestIndex);
    SetPotardValue(d, kGridTypeItem, q.gridType);
    SetPotardValue(d, kTolerance1Item, q.tolerance1Index);
    SetPotardValue(d, kTolerance2Item, q.tolerance2Index);
    SetItemCheck(d, kTripletsItem, q.triplets ? 1 : 0);
    RedrawItem(d, kSmallestGlyphItem);
    RedrawItem(d, kLargestGlyphItem);
}

// The bar's range is that of the glyph table, so its value serves directly as an index.
ControlHandle NewGridBar(DialogPtr d, int16_t item, int16_t value) {
    Rect r;
    GetItemRect(d, item, &r);
    return NewControl(d, &r, "", true, value, 0, kGridValueCount - 1, scrollBarProc, 0);
}

}  // namespace

bool DoQuantizeDialog() {
    DialogContext ctx;
    DialogPtr d = OpenModalDialog(kQuantizeDialog, false, false, &ctx);
    if (!d) return false;
    ctx.keyFilter = EscapeCancels;
    const QuantizeSettings& q = gQuantizeSettings;
    gBars[0] = NewGridBar(d, kSmallestBarItem, q.smallestIndex);
    gBars[1] = NewGridBar(d, kLargestBarItem, q.largestIndex);
    SetUserItemProc(d, kSmallestGlyphItem, DrawGridGlyph);
    SetUserItemProc(d, kLargestGlyphItem, DrawGridGlyph);
    InstallPotard(d, kGridTypeItem, q.gridType);
    InstallPotard(d, kTolerance1Item, q.tolerance1Index);
    InstallPotard(d, kTolerance2Item, q.tolerance2Index);
    ShowSettings(d, q);
    int16_t item = kNoItem;
    for (;;) {
        RunModalDialog(&ctx, &item);
        if (item == 1 || item == 2) break;
        switch (item) {
            case kHelpItem: ShowHelpTopic(kQuantizeHelpTopic); break;
            case kSmallestBarItem: TrackDialogScrollBar(d, kSmallestGlyphItem); break;
            case kLargestBarItem: TrackDialogScrollBar(d, kLargestGlyphItem); break;
            case kTripletsItem: ToggleItemCheck(d, kTripletsItem); break;
            case kDefaultsItem: ShowSettings(d, kDefaultQuantizeSettings); break;
            default: break;
        }
    }
    if (item == 1) {
        // Starts from the settings in force, so a bar that could not be made leaves its index
        // unchanged.
        QuantizeSettings chosen = gQuantizeSettings;
        chosen.smallestIndex = gBars[0] ? GetCtlValue(gBars[0]) : chosen.smallestIndex;
        chosen.largestIndex = gBars[1] ? GetCtlValue(gBars[1]) : chosen.largestIndex;
        GetPotardValue(d, kGridTypeItem, &chosen.gridType);
        GetPotardValue(d, kTolerance1Item, &chosen.tolerance1Index);
        GetPotardValue(d, kTolerance2Item, &chosen.tolerance2Index);
        chosen.triplets = GetItemCheck(d, kTripletsItem) == 1 ? 1 : 0;
        // Stored before the call below, which takes its values from this global and not from the
        // dialog.
        gQuantizeSettings = chosen;
        // A smallest grid above the largest leaves the grids in force as they were.
        ApplyQuantizeSettings();
        SavePreferences();
    }
    CloseModalDialog(&ctx);
    // Cleared so that no handle of this run is met when the dialog is next opened and drawn.
    gBars[0] = gBars[1] = nullptr;
    return item == 1;
}
