// The styled text editor for text objects and lyrics (DLOG 1036) and the font chooser (DLOG 1041).
#include "britextEditor.h"

#include <algorithm>
#include <cstdio>
#include <cstring>

#include "bridial.h"
#include "drawhelpers.h"
#include "prompts.h"
#include "scoda.h"
#include "services.h"
#include "toolbox/controls/Controls.h"
#include "toolbox/dialogs/Dialogs.h"
#include "toolbox/events/Events.h"
#include "toolbox/fonts/Fonts.h"
#include "toolbox/memory/Memory.h"
#include "toolbox/menus/MenuBar.h"
#include "toolbox/menus/Menus.h"
#include "toolbox/quickdraw/Colour.h"
#include "toolbox/quickdraw/GrafPort.h"
#include "toolbox/quickdraw/Offscreen.h"
#include "toolbox/quickdraw/QuickDraw.h"
#include "toolbox/resources/Resources.h"
#include "toolbox/system/SysError.h"
#include "toolbox/windows/Windows.h"

namespace {

// Position in this table is the menu item number less one: item 5 is kSizes[4], size 12. The item
// after the last size, kSizeCount + 1, is the one that asks for a typed size, so both BuildMenus
// and ChooseFromMenu follow when a size is added here.
constexpr int16_t kSizes[] = {6, 8, 9, 10, 12, 14, 16, 24, 48};
constexpr int16_t kSizeCount = static_cast<int16_t>(std::size(kSizes));
// Indexed by style menu item less one. The leading 0 stands for plain, which clears the face
// instead of toggling a bit, and the last entry is the multi-line bit, reached only when the menu
// was built with nine items.
constexpr uint8_t kStyleBits[] = {0, 1, 2, 4, 8, 16, 32, 64, 128};
constexpr int16_t kWindowWidth = 445, kWindowHeight = 317;
// Much wider than the visible text area, so that long lines run on and are reached with the
// horizontal bar instead of wrapping at the view's edge.
constexpr int16_t kDestWidth = 2500;
constexpr uint8_t kHelpKey = 16;

// Items of DLOG 1036.
enum : int16_t {
    kOk = 1,
    kCancel = 2,
    kFontItem = 3,
    kSizeItem = 4,
    kStyleItem = 5,
    kColourItem = 6,
    kPlayedReadout = 7,
    kSegmentReadout = 8,
    kTextItem = 9,
    kVScrollItem = 10,
    kHScrollItem = 11,
    kFullScreenItem = 15,
};
// Items of DLOG 1041.
enum : int16_t { kSampleItem = 3, kChooserFontItem = 6, kChooserSizeItem = 7, kChooserStyleItem = 8, kPromptItem = 10 };

// Outlives the dialog: the next editor opens with the layout last chosen. PlaceDialog reads it, so
// a change takes effect only once that is called.
bool gFullScreen = false;

// Owns the three menus, so every return from a dialog frees them, also when BuildMenus gave up
// with some still null. PopUp takes a menu out of the menu list again before it returns, so none
// is still listed when it is disposed here.
struct Menus {
    MenuHandle font = nullptr, size = nullptr, style = nullptr;
    ~Menus() {
        for (MenuHandle m : {font, size, style})
            if (m) DisposeMenu(m);
    }
};

// The state the item drawers and the scroll actions read; one dialog runs at a time.
struct EditorState {
    DialogPtr dialog = nullptr;
    TEHandle te = nullptr;
    ControlHandle vBar = nullptr, hBar = nullptr;
    // The style at the start of the selection. The item drawers show it and the pop-ups change it
    // in place, after which ApplyChoice puts it into the text and reads it back.
    TETextStyle style{};
};
// Item drawers and control actions are called by the toolbox with no context argument, so they
// find the running dialog through this pointer. It is null while no editor is up, and they then do
// nothing.
EditorState* gEditor = nullptr;


void SizeItemText(int16_t size, char* text, size_t capacity) { std::snprintf(text, capacity, "Taille %d", size); }

// Tells whether a 'FONT' resource exists for this very size. Its ID is font * 128 + size, so font
// 3 at size 12 is 396. The limits keep that sum within int16_t: font 255 at size 127 gives 32767,
// the largest ID.
bool HasBitmapSize(int16_t font, int16_t size) {
    if (font == 1) font = 3;
    if (font < 0 || font > INT16_MAX / 128 || size < 0 || size > 127) return false;
    // With loading off the look-up finds the resource without reading its data. It must be
    // switched on again before anything else asks for a resource, or that caller would get an
    // empty handle.
    SetResLoad(false);
    Handle h = GetResource(FourCC("FONT"), static_cast<int16_t>(font * 128 + size));
    SetResLoad(true);
    return h != nullptr;
}

// On failure the menus already made stay in m for its destructor to free; the caller only has to
// give up.
bool BuildMenus(Menus* m, bool withMultiLine) {
    m->font = NewFontMenu();
    m->size = NewMenu(kSizeMenuId, "");
    m->style = NewMenu(kStyleMenuId, "");
    if (!m->font || !m->size || !m->style) return false;
    char text[64];
    for (int16_t size : kSizes) {
        SizeItemText(size, text, sizeof text);
        // AppendMenu reads characters such as ';', '/' and '(' as commands. A blank is therefore
        // appended first and the real text set with SetItem, which takes it literally.
        AppendMenu(m->size, " ");
        SetItem(m->size, CountMItems(m->size), text);
    }
    AppendMenu(m->size, " ");
    SetItem(m->size, CountMItems(m->size), GetStrText(kOtherSizeText));
    // The font chooser leaves out the ninth item, so multi-line layout can be switched only in the
    // text editor.
    const int16_t styles = withMultiLine ? 9 : 8;
    for (int16_t i = 1; i <= styles; i++) {
        AppendMenu(m->style, " ");
        SetItem(m->style, i, GetStrListText(kStyleNamesId, i));
        // Each name is shown in its own style. Bit 7 is no drawing style and is masked off, which
        // leaves the multi-line item plain.
        SetItemStyle(m->style, i, static_cast<uint8_t>(kStyleBits[i - 1] & 0x7F));
    }
    return true;
}

// The pop-up under the mouse at item's top-left; the item chosen, 0 for none.
int16_t PopUp(DialogPtr dialog, MenuHandle menu, int16_t item, int16_t current) {
    Rect r;
    GetItemRect(dialog, item, &r);
    Point at = {r.top, r.left};
    GrafPtr saved;
    GetPort(&saved);
    SetPort(dialog);
    // The conversion works in the current port, so the dialog must be made current first; the
    // caller's port is put back straight after.
    LocalToGlobal(&at);
    SetPort(saved);
    // PopUpMenuSelect needs the menu in the menu list; -1 puts it there without giving it a title
    // in the menu bar.
    InsertMenu(menu, -1);
    const int32_t choice = PopUpMenuSelect(menu, at.v, at.h, std::max<int16_t>(current, 1));
    DeleteMenu((**menu).menuID);
    // The high word is the menu's ID and the low word the item. A zero high word means that the
    // mouse was released outside the items.
    return (choice >> 16) ? static_cast<int16_t>(choice & 0xFFFF) : 0;
}

// The menu holds names and the style holds a number, so the match goes through the font's name. A
// font without a name, or one not in the menu, gives item 1, so the pop-up still has a valid item
// to open on.
int16_t FontItemOf(MenuHandle menu, int16_t font) {
    char name[256], item[256];
    GetFontName(font, name);
    for (int16_t i = 1; i <= CountMItems(menu); i++) {
        GetItem(menu, i, item);
        if (name[0] && std::strcmp(name, item) == 0) return i;
    }
    return 1;
}

// A choice from the font, size or style pop-up applied to style; the TESetStyle mode, 0 for none.
int16_t ChooseFromMenu(DialogPtr dialog, const Menus& m, int16_t which, int16_t item, TETextStyle* style) {
    // The dialog item gives the pop-up its place; item itself is reused below for the menu choice.
    const int16_t popItem = item;
    if (which == 0) {
        item = PopUp(dialog, m.font, popItem, FontItemOf(m.font, style->tsFont));
        if (item <= 0) return 0;
        char name[256];
        GetItem(m.font, item, name);
        int16_t number = 0;
        GetFNum(name, &number);
        style->tsFont = number;
        return doFont;
    }
    if (which == 1) {
        int16_t current = 0;
        // Ticks, marks and the starting item are set anew each time, because both font and size
        // may have changed since the last pop-up. Style 8, outline, marks the sizes for which the
        // font has a bitmap. A size outside the table, say 18, ticks nothing and leaves current at
        // 0, which PopUp turns into item 1.
        for (int16_t i = 0; i < kSizeCount; i++) {
            const bool here = kSizes[i] == style->tsSize;
            CheckItem(m.size, static_cast<int16_t>(i + 1), here);
            if (here) current = static_cast<int16_t>(i + 1);
            SetItemStyle(m.size, static_cast<int16_t>(i + 1), HasBitmapSize(style->tsFont, kSizes[i]) ? 8 : 0);
        }
        item = PopUp(dialog, m.size, popItem, current);
        if (item <= 0) return 0;
        if (item <= kSizeCount) {
            style->tsSize = kSizes[item - 1];
            return doSize;
        }
        // The typed value goes through a local variable, so that a cancelled prompt or a refused
        // size leaves the style as it was and returns 0, which callers take as no change.
        int16_t typed = style->tsSize;
        if (!AskNumber(GetStrText(kOtherSizePromptText), &typed, kOtherSizeHelp) || !AcceptTypedTextSize(typed)) return 0;
        style->tsSize = typed;
        return doSize;
    }
    // Counted from the menu itself, so the same code serves the eight-item and the nine-item menu.
    const int16_t styles = CountMItems(m.style);
    for (int16_t i = 1; i <= styles; i++)
        CheckItem(m.style, i, i == 1 ? style->tsFace == 0 : (style->tsFace & kStyleBits[i - 1]) != 0);
    item = PopUp(dialog, m.style, popItem, 1);
    if (item <= 0 || item > styles) return 0;
    // A style item toggles its bit: face 1 with item 3 chosen becomes 1 ^ 2 = 3, and choosing item
    // 2 then gives 3 ^ 1 = 2. Item 1 clears the whole face, the multi-line bit included.
    style->tsFace = item == 1 ? 0 : static_cast<uint8_t>(style->tsFace ^ kStyleBits[item - 1]);
    return doFace;
}

void DrawFontName(const Rect* rect, int16_t font) {
    char name[256];
    GetFontName(font, name);
    FrameRect(rect);
    Rect inside = *rect;
    InsetRect(&inside, 1, 1);
    EraseRect(&inside);
    TextFont(font);
    TextSize(12);
    TextFace(0);
    const int16_t width = StringWidth(name);
    // Twelve pixels at the right are kept for the arrow and the name is centred in the rest. In a
    // box from 20 to 140 a name 60 wide starts at (160 - 12 - 60) / 2 = 44.
    MoveTo(Clamp16((rect->left + rect->right - 12 - width) / 2), Clamp16(rect->bottom - 5));
    DrawString(name);
    DrawPopupArrow(rect);
    // The port's text settings are shared by whatever is drawn next in the dialog, so they go back
    // to font 0, size 12, plain.
    SetTextStyle(0, 12, 0);
}

void DrawNumberItem(const Rect* rect, int16_t size) {
    char text[16];
    // A stored 0 is shown as 12, the size it is drawn at.
    std::snprintf(text, sizeof text, "%d", size == 0 ? 12 : size);
    FrameRect(rect);
    Rect inside = *rect;
    InsetRect(&inside, 1, 1);
    DrawTextInRect(text, static_cast<int16_t>(std::strlen(text)), &inside, teJustCenter);
    DrawPopupArrow(rect);
}

void DrawStyleItem(const Rect* rect, uint8_t face) {
    FrameRect(rect);
    Rect inside = *rect;
    InsetRect(&inside, 1, 1);
    EraseRect(&inside);
    // Bit 7 is a layout flag and must not reach the text face.
    SetTextStyle(0, 12, static_cast<int16_t>(face & 0x7F));
    const char* text = GetStrText(kStyleSampleText);
    MoveTo(Clamp16(inside.left + 3), Clamp16(rect->bottom - 5));
    DrawString(text);
    SetTextStyle(0, 12, 0);
    DrawPopupArrow(rect);
}

void DrawEditorItem(DialogPtr, int16_t item, const Rect* rect, OrvoDialogItem*) {
    if (!gEditor || !rect) return;
    const TETextStyle& s = gEditor->style;
    switch (item) {
        case kFontItem: DrawFontName(rect, s.tsFont); break;
        case kSizeItem: DrawNumberItem(rect, s.tsSize); break;
        case kStyleItem: DrawStyleItem(rect, s.tsFace); break;
        case kColourItem: {
            FrameRect(rect);
            Rect swatch = *rect;
            InsetRect(&swatch, 2, 2);
            RGBForeColor(&s.tsColor);
            PaintRect(&swatch);
            // Back to black, or the frames and texts drawn after this item would take the swatch's
            // colour.
            ForeColor(blackColor);
            break;
        }
        case kTextItem: {
            FrameRect(rect);
            if (gEditor->te) TEUpdate(rect, gEditor->te);
            break;
        }
        default: break;
    }
}

void RedrawStyleItems(DialogPtr dialog) {
    for (int16_t item : {kFontItem, kSizeItem, kStyleItem, kColourItem}) RedrawItem(dialog, item);
}

int16_t TextHeight(TEHandle te) { return Clamp16(TEGetHeight((**te).nLines, 1, te)); }

// The bars' ranges from the text, then the text scrolled to agree with their values.
void SyncScrollBars(EditorState& st) {
    // The ranges come first, since a control pins its value to its range. How far the text is
    // scrolled is the view's top less the text's top: 83 - 43 = 40. If the bar can hold only 30,
    // dv is 10 and the text moves 10 down, so that text and bar agree at 30. Without a bar its
    // value counts as 0 and the text returns to its start.
    TERec& t = **st.te;
    const int16_t viewHeight = static_cast<int16_t>(t.viewRect.bottom - t.viewRect.top);
    const int16_t viewWidth = static_cast<int16_t>(t.viewRect.right - t.viewRect.left);
    if (st.vBar) SetCtlMax(st.vBar, std::max<int16_t>(0, static_cast<int16_t>(TextHeight(st.te) - viewHeight)));
    if (st.hBar) SetCtlMax(st.hBar, std::max<int16_t>(0, static_cast<int16_t>(kDestWidth - viewWidth)));
    // Keep the caret in view, then let the bars follow where the text went.
    TESelView(st.te);
    const int16_t v = static_cast<int16_t>(t.viewRect.top - t.destRect.top);
    const int16_t h = static_cast<int16_t>(t.viewRect.left - t.destRect.left);
    if (st.vBar) SetCtlValue(st.vBar, v);
    if (st.hBar) SetCtlValue(st.hBar, h);
    const int16_t dv = static_cast<int16_t>(v - (st.vBar ? GetCtlValue(st.vBar) : 0));
    const int16_t dh = static_cast<int16_t>(h - (st.hBar ? GetCtlValue(st.hBar) : 0));
    if (dv || dh) TEScroll(dh, dv, st.te);
}

// The other direction from SyncScrollBars: the bars have been moved and the text follows. With the
// text scrolled by 40 and the bar at 44, dv is -4 and the text moves up 4 pixels. The caret is not
// brought into view here, as that would undo the user's scrolling.
void ScrollToBars(EditorState& st) {
    TERec& t = **st.te;
    const int16_t v = st.vBar ? GetCtlValue(st.vBar) : 0, h = st.hBar ? GetCtlValue(st.hBar) : 0;
    const int16_t dv = static_cast<int16_t>((t.viewRect.top - t.destRect.top) - v);
    const int16_t dh = static_cast<int16_t>((t.viewRect.left - t.destRect.left) - h);
    if (dv || dh) TEScroll(dh, dv, st.te);
}

// TrackControl calls this again and again while the button is held in an arrow or page area. When
// the mouse leaves the area the part is 0 and nothing moves. Arrows step 4 pixels and page areas
// one view. The thumb doesn't come through here: the event loop scrolls once it is released.
void ScrollAction(ControlHandle control, int16_t part) {
    if (!gEditor || !control) return;
    const TERec& t = **gEditor->te;
    const bool vertical = control == gEditor->vBar;
    const int16_t page = vertical ? static_cast<int16_t>(t.viewRect.bottom - t.viewRect.top)
                                  : static_cast<int16_t>(t.viewRect.right - t.viewRect.left);
    int16_t delta = 0;
    switch (part) {
        case inUpButton: delta = -4; break;
        case inDownButton: delta = 4; break;
        case inPageUp: delta = static_cast<int16_t>(-page); break;
        case inPageDown: delta = page; break;
        default: return;
    }
    // The sum may go beyond the ends; SetCtlValue pins it to the range, and ScrollToBars reads the
    // pinned value back.
    SetCtlValue(control, Clamp16(GetCtlValue(control) + delta));
    ScrollToBars(*gEditor);
}

void TakeStyleAtSelection(EditorState& st) {
    int16_t height = 0, ascent = 0;
    TEGetStyle((**st.te).selStart, &st.style, &height, &ascent, st.te);
}

// Without a part the text is no lyrics and its readouts are hidden, so there is nothing to update.
void UpdateReadouts(EditorState& st, PartHandle part) {
    if (!part) return;
    Handle chars = TEGetText(st.te);
    int16_t segment = 0, measure = 0;
    LyricsReadouts(part, chars ? *chars : nullptr, (**st.te).teLength, (**st.te).selStart, &segment, &measure);
    SetItemNumber(st.dialog, kSegmentReadout, segment);
    SetItemNumber(st.dialog, kPlayedReadout, measure);
}

// The whole text and its styles from one record into another.
void CopyStyledText(TEHandle from, TEHandle to) {
    // GetStylScrap takes the styles of the selection only, so everything is selected for a moment
    // and the source's own selection put back afterwards.
    const int16_t start = (**from).selStart, end = (**from).selEnd;
    TESetSelect(0, kTEMaxLength, from);
    StScrpHandle styles = GetStylScrap(from);
    TESetSelect(start, end, from);
    Handle chars = TEGetText(from);
    const int32_t length = (**from).teLength;
    // The text must go in before its styles, which are laid over a range of characters that has to
    // exist already.
    TESetText(chars ? *chars : "", chars ? length : 0, to);
    if (styles) {
        SetStylScrap(0, length, styles, to);
        // The style scrap is a copy handed to this function, so it is freed here once applied.
        DisposeHandle(reinterpret_cast<Handle>(styles));
    }
    // The selection is carried over too, cut to the length in case the source's ends lay beyond
    // the text.
    TESetSelect(std::min<int32_t>(start, length), std::min<int32_t>(end, length), to);
}

// Fits items, text record, bars and window to the layout for the current gFullScreen. It leaves
// the bars' ranges alone although the view's size may have changed, so callers run SyncScrollBars
// afterwards.
void PlaceDialog(EditorState& st) {
    const Rect screen = screenBits.bounds;
    const StyledTextLayout l = LayOutStyledTextDialog(static_cast<int16_t>(screen.right - screen.left),
                                                      static_cast<int16_t>(screen.bottom - screen.top), GetMBarHeight(),
                                                      gFullScreen);
    DialogPtr d = st.dialog;
    MoveItem(d, kOk, l.ok.h, l.ok.v);
    MoveItem(d, kCancel, l.cancel.h, l.cancel.v);
    SetItemRect(d, kTextItem, &l.text);
    Rect view = l.text;
    InsetRect(&view, 2, 2);
    TERec& t = **st.te;
    // The vertical scroll is kept across the change: text scrolled by 40 has its new top put 40
    // above the new view's top. Horizontally the text goes back to its left edge.
    const int16_t dv = static_cast<int16_t>(t.viewRect.top - t.destRect.top);
    t.viewRect = view;
    t.destRect = Rect{view.top, view.left, Clamp16(view.top + (view.bottom - view.top)), Clamp16(view.left + kDestWidth)};
    OffsetRect(&t.destRect, 0, static_cast<int16_t>(-dv));
    // Line starts are computed from the destination rectangle, so they are worked out again once
    // it has been replaced.
    TECalText(st.te);
    SetItemRect(d, kVScrollItem, &l.vScroll);
    SetItemRect(d, kHScrollItem, &l.hScroll);
    if (st.vBar) {
        MoveControl(st.vBar, l.vScroll.left, l.vScroll.top);
        SizeControl(st.vBar, static_cast<int16_t>(l.vScroll.right - l.vScroll.left),
                    static_cast<int16_t>(l.vScroll.bottom - l.vScroll.top));
    }
    if (st.hBar) {
        MoveControl(st.hBar, l.hScroll.left, l.hScroll.top);
        SizeControl(st.hBar, static_cast<int16_t>(l.hScroll.right - l.hScroll.left),
                    static_cast<int16_t>(l.hScroll.bottom - l.hScroll.top));
    }
    MoveWindow(d, l.window.left, l.window.top, false);
    SizeWindow(d, static_cast<int16_t>(l.window.right - l.window.left), static_cast<int16_t>(l.window.bottom - l.window.top),
               true);
    GrafPtr saved;
    GetPort(&saved);
    SetPort(d);
    SetLightGreyBackground();
    // The items have moved within the window, so all of it is erased and marked for redrawing;
    // otherwise they would remain visible at their old places.
    EraseRect(&d->portRect);
    InvalRect(&d->portRect);
    SetPort(saved);
}

// Mode 0 means that the pop-up was left without a choice. Otherwise the style is applied and then
// read back from the text, so that the items show what the text really holds. The bars follow
// because a new font or size changes the text's height.
void ApplyChoice(EditorState& st, int16_t mode, bool lyrics) {
    if (mode == 0) return;
    ApplyStyleChoice(st.te, mode, st.style, lyrics);
    TakeStyleAtSelection(st);
    SyncScrollBars(st);
    RedrawItem(st.dialog, kTextItem);
    RedrawStyleItems(st.dialog);
}

void HandleKey(EditorState& st, const EventRecord& e, bool* done, bool* ok) {
    // Escape (27) closes without OK and Enter (3) closes with it. Return (13) is not caught and
    // goes into the text as a line break. With the command key held, no character is typed,
    // whatever the key.
    const auto c = static_cast<uint8_t>(e.message & charCodeMask);
    if (e.modifiers & cmdKey) {
        // Setting bit 5 folds capitals into small letters, so the shortcuts also work with Shift
        // or Caps Lock.
        switch (c | 0x20) {
            case 'c': TECopy(st.te); break;
            case 'v': TEStylePaste(st.te); break;
            case 'x': TECut(st.te); break;
            default: break;  // help and printing: not offered here
        }
    } else if (c == 27) {
        *done = true;
    } else if (c == 3) {
        *done = *ok = true;
    } else if (c != kHelpKey) {
        TEKey(c, st.te);
    }
}

}  // namespace

// The style of the character at offset, in stored form. The offset is clamped to what a text
// record can hold, and a null record gives a style of zeros.
TextStyle StyleOfRecord(TEHandle record, int32_t offset) {
    TETextStyle s{};
    int16_t height = 0, ascent = 0;
    if (record) TEGetStyle(static_cast<int16_t>(std::clamp<int32_t>(offset, 0, kTEMaxLength)), &s, &height, &ascent, record);
    return TextStyle{s.tsFont, s.tsFace, 0, s.tsSize, s.tsColor.red, s.tsColor.green, s.tsColor.blue};
}

// Lyrics take a choice on the selection alone, so syllables may differ in style. A text object has
// a single style, so there the whole text is changed and the user's selection restored.
void ApplyStyleChoice(TEHandle record, int16_t mode, const TETextStyle& style, bool toSelection) {
    if (!record) return;
    if (toSelection) {
        TESetStyle(mode, &style, true, record);
        return;
    }
    const int16_t start = (**record).selStart, end = (**record).selEnd;
    TESetSelect(0, kTEMaxLength, record);
    TESetStyle(mode, &style, false, record);
    TESetSelect(start, end, record);
    TECalText(record);
}

void LyricsReadouts(PartHandle part, const char* text, int32_t length, int32_t offset, int16_t* segment,
                    int16_t* measure) {
    // Counts the '/' before the caret. In "la*la/lo" with the caret at 7 there is one, at index 5,
    // so the segment is 2 and the measure asked for is that of group 1. Both readouts count from
    // 1; a played measure of -1, as without a part, therefore shows as 0. A null text counts as
    // segment 1.
    int32_t slashes = 0;
    for (int32_t i = 0; text && i < std::min(offset, length); i++)
        if (text[i] == '/') slashes++;
    *segment = Clamp16(slashes + 1);
    const int16_t played = part ? GetPlayedMeasure(part, slashes) : -1;
    *measure = static_cast<int16_t>(played + 1);
}

bool AcceptTypedTextSize(int32_t size) {
    if (IsChoosableTextSize(size)) return true;
    SysBeep(1);
    return false;
}

// Pure arithmetic on the sizes given, with no dialog touched. The window is settled first and the
// items are then placed from its width and height, so both layouts share the same margins. In the
// 445 by 317 window the text area is 9 to 420 across and 81 to 264 down, with 16-pixel bars set 6
// pixels off its right and bottom edges.
StyledTextLayout LayOutStyledTextDialog(int16_t screenWidth, int16_t screenHeight, int16_t menuBarHeight,
                                        bool fullScreen) {
    StyledTextLayout l{};
    if (fullScreen) {
        l.window = Rect{menuBarHeight, 0, screenHeight, screenWidth};
    } else {
        const int16_t left = static_cast<int16_t>((screenWidth - kWindowWidth) / 2);
        const int16_t top = static_cast<int16_t>((screenHeight - menuBarHeight - kWindowHeight) / 2);
        l.window = Rect{top, left, static_cast<int16_t>(top + kWindowHeight), static_cast<int16_t>(left + kWindowWidth)};
    }
    const int16_t width = static_cast<int16_t>(l.window.right - l.window.left);
    const int16_t height = static_cast<int16_t>(l.window.bottom - l.window.top);
    l.ok = Point{static_cast<int16_t>(height - 28), 246};
    l.cancel = Point{static_cast<int16_t>(height - 28), 124};
    l.text = Rect{81, 9, static_cast<int16_t>(height - 53), static_cast<int16_t>(width - 25)};
    l.vScroll = Rect{l.text.top, static_cast<int16_t>(l.text.right + 6), l.text.bottom, static_cast<int16_t>(l.text.right + 22)};
    l.hScroll = Rect{static_cast<int16_t>(l.text.bottom + 6), l.text.left, static_cast<int16_t>(l.text.bottom + 22), l.text.right};
    return l;
}

// Lists the names of the 'FONT' resources. The caller owns the menu and must check for null.
MenuHandle NewFontMenu() {
    MenuHandle menu = NewMenu(kFontMenuId, "");
    if (menu) AddResMenu(menu, FourCC("FONT"));
    return menu;
}

// Edits a copy, so the caller's record changes only on OK. A part puts the dialog in lyrics mode:
// the readouts are shown and style choices apply to the selection instead of the whole text. False
// stands for Cancel as well as for a dialog that could not be set up.
bool DoStyledTextDialog(TEHandle record, PartHandle part) {
    if (!record) return false;
    DialogContext ctx{};
    DialogPtr dialog = OpenModalDialog(kStyledTextDialogId, true, true, &ctx);
    if (!dialog) return false;
    Menus menus;
    if (!BuildMenus(&menus, true)) {
        AlertMessage("%s", "Mauvaise initialisation du menu");
        CloseModalDialog(&ctx);
        return false;
    }
    EditorState st;
    st.dialog = dialog;
    // The previous pointer is kept and put back at the end, so it is never left pointing at this
    // function's local state.
    EditorState* outer = gEditor;
    gEditor = &st;
    // TEStylNew ties the new record to the current port, so the dialog has to be current before
    // the record is made.
    SetPort(dialog);
    Rect area;
    GetItemRect(dialog, kTextItem, &area);
    Rect view = area;
    InsetRect(&view, 2, 2);
    Rect dest = {view.top, view.left, view.bottom, static_cast<int16_t>(view.left + kDestWidth)};
    st.te = TEStylNew(&dest, &view);
    bool ok = false;
    if (st.te) {
        CopyStyledText(record, st.te);
        TECalText(st.te);
        TEActivate(st.te);
        TEAutoView(true, st.te);
        Rect bar;
        GetItemRect(dialog, kVScrollItem, &bar);
        // Both bars start with an empty range; PlaceDialog gives them their place and
        // SyncScrollBars their range, before the window is shown.
        st.vBar = NewControl(dialog, &bar, "", true, 0, 0, 0, scrollBarProc, 0);
        GetItemRect(dialog, kHScrollItem, &bar);
        st.hBar = NewControl(dialog, &bar, "", true, 0, 0, 0, scrollBarProc, 0);
        for (int16_t item : {kFontItem, kSizeItem, kStyleItem, kColourItem, kTextItem}) SetUserItemProc(dialog, item, DrawEditorItem);
        if (!part)
            for (int16_t item : {7, 8, 12, 13, 14}) ShowHideItem(dialog, item, false);
        SetItemCheck(dialog, kFullScreenItem, gFullScreen ? 1 : 0);
        PlaceDialog(st);
        TakeStyleAtSelection(st);
        SyncScrollBars(st);
        UpdateReadouts(st, part);
        ShowWindow(dialog);
        bool done = false;
        // The loop reads events itself instead of calling ModalDialog, because keys and clicks
        // belong to a text record the dialog does not know. What is not handled here, such as
        // updates and the other items, goes on to DialogSelect.
        while (!done) {
            CallModalIdleHook();
            TEIdle(st.te);
            EventRecord e;
            const bool got = GetNextEvent(everyEvent & ~highLevelEventMask, &e);
            // Leaves with ok still false, so the edits are dropped as on Cancel.
            if (ctx.closeAsked) break;
            if (!got) continue;
            int16_t item = 0;
            if (e.what == keyDown || e.what == autoKey) {
                HandleKey(st, e, &done, &ok);
                // A key may move the caret, change the text or both, so the style, the bars and
                // the readouts are all refreshed, in that order, before the style items are
                // redrawn.
                TakeStyleAtSelection(st);
                SyncScrollBars(st);
                UpdateReadouts(st, part);
                RedrawStyleItems(dialog);
                continue;
            }
            if (e.what == mouseDown) {
                WindowPtr w = nullptr;
                const int16_t where = FindWindow(e.where, &w);
                if (w != dialog) {
                    if (where == inMenuBar) {
                        const int32_t choice = MenuSelect(e.where);
                        HiliteMenu(0);
                        switch (choice & 0xFFFF) {
                            case 3: TECut(st.te); break;
                            case 4: TECopy(st.te); break;
                            case 5: TEStylePaste(st.te); break;
                            default: break;
                        }
                    } else if (where == inDrag) {
                        const Rect limit = screenBits.bounds;
                        DragWindow(w, e.where, &limit);
                    }
                    continue;
                }
                Point local = e.where;
                SetPort(dialog);
                GlobalToLocal(&local);
                ControlHandle control = nullptr;
                const int16_t part2 = FindControl(local, dialog, &control);
                if (control && (control == st.vBar || control == st.hBar)) {
                    // The thumb is dragged as an outline with no action, and the text is scrolled
                    // once at the end. The other parts scroll while the button is held.
                    if (part2 == inThumb) {
                        TrackControl(control, local, nullptr);
                        ScrollToBars(st);
                    } else {
                        TrackControl(control, local, ScrollAction);
                    }
                    // The click has been used up; passing it on would have DialogSelect handle the
                    // same control again.
                    continue;
                }
                if (PtInRect(local, &(**st.te).viewRect)) {
                    // With Shift the click extends the selection instead of starting a new one.
                    TEClick(local, (e.modifiers & shiftKey) != 0, st.te);
                    TakeStyleAtSelection(st);
                    UpdateReadouts(st, part);
                    RedrawStyleItems(dialog);
                    continue;
                }
            }
            DialogPtr hitDialog = nullptr;
            if (!DialogSelect(&e, &hitDialog, &item) || hitDialog != dialog) continue;
            switch (item) {
                case kOk: ok = done = true; break;
                case kCancel: done = true; break;
                case kFontItem: ApplyChoice(st, ChooseFromMenu(dialog, menus, 0, item, &st.style), part != nullptr); break;
                case kSizeItem: ApplyChoice(st, ChooseFromMenu(dialog, menus, 1, item, &st.style), part != nullptr); break;
                case kStyleItem: ApplyChoice(st, ChooseFromMenu(dialog, menus, 2, item, &st.style), part != nullptr); break;
                case kColourItem: {
                    // A negative index, for a colour not found in the palette, becomes entry 0, so
                    // the picker opens on a valid one.
                    auto index = static_cast<uint8_t>(std::max<int16_t>(FindPaletteIndex(&st.style.tsColor), 0));
                    if (!PickPaletteColor(&index)) break;
                    GetPaletteRGB(index, &st.style.tsColor);
                    ApplyChoice(st, doColor, part != nullptr);
                    break;
                }
                case kFullScreenItem:
                    gFullScreen = !gFullScreen;
                    SetItemCheck(dialog, kFullScreenItem, gFullScreen ? 1 : 0);
                    PlaceDialog(st);
                    SyncScrollBars(st);
                    break;
                default: break;
            }
        }
        // The text goes back to the caller before the dialog's own record is disposed.
        if (ok) CopyStyledText(st.te, record);
        TEDispose(st.te);
    }
    if (st.vBar) DisposeControl(st.vBar);
    if (st.hBar) DisposeControl(st.hBar);
    gEditor = outer;
    InitCursor();
    CloseModalDialog(&ctx);
    return ok;
}

// A text record needs a port that lasts as long as it does. A one-pixel offscreen port serves, as
// this record only holds and measures text. The port's font 3 and size 12 become the record's
// first style. The port must not be disposed while the record lives; DisposeCallerRecord frees
// both.
TEHandle NewCallerRecord() {
    GrafPtr saved = nullptr;
    GetPort(&saved);
    GrafPtr port = OrvoNewOffscreenPort(1, 1, 0);
    if (!port) return nullptr;
    SetPort(port);
    SetTextStyle(3, 12, 0);
    Rect dest = {0, 0, 32767, 500};
    TEHandle record = TEStylNew(&dest, &dest);
    if (saved) SetPort(saved);
    if (!record) OrvoDisposeOffscreenPort(port);
    return record;
}

void DisposeCallerRecord(TEHandle record) {
    if (!record) return;
    // The port is known only through the record, so it is read before the record goes. It is kept
    // if it is the current port, which would otherwise be left dangling.
    GrafPtr port = (**record).inPort;
    TEDispose(record);
    GrafPtr current = nullptr;
    GetPort(&current);
    if (port && port != current) OrvoDisposeOffscreenPort(port);
}

// Returns a new block with the edited text, which the caller must dispose of, or null on Cancel,
// on bad arguments or when out of memory. maxLength counts the NUL: with 32, at most 31 characters
// are kept. On OK the style is updated even if the block cannot be had.
Ptr EditStyledText(const char* text, TextStyle* style, int16_t maxLength) {
    if (!text || !style || maxLength < 1) return nullptr;
    TEHandle record = NewCallerRecord();
    if (!record) return nullptr;
    const auto length = static_cast<int32_t>(std::min<size_t>(std::strlen(text), kTEMaxLength));
    TESetText(text, length, record);
    if (length > 0) TESetSelect(0, length, record);
    // A stored size the glyph scaler cannot take is edited as the size it is drawn at.
    const TETextStyle s = {style->font, style->face, DrawnTextSize(style->size), RGBColor{style->red, style->green, style->blue}};
    ApplyStyleChoice(record, doAll, s, false);
    Ptr result = nullptr;
    if (DoStyledTextDialog(record, nullptr)) {
        *style = StyleOfRecord(record, 0);
        Handle chars = TEGetText(record);
        const int32_t kept = std::min<int32_t>((**record).teLength, maxLength - 1);
        result = NewPtr(kept + 1);
        if (result) {
            if (kept > 0 && chars) std::memcpy(result, *chars, static_cast<size_t>(kept));
            result[kept] = 0;
        }
    }
    DisposeCallerRecord(record);
    return result;
}

namespace {

// The sample's text is borrowed and must stay valid while the dialog is up.
struct ChooserState {
    TETextStyle style{};
    const char* sample = "";
};
ChooserState* gChooser = nullptr;

// Playback and the program's idle go on while the chooser is up.
Boolean ChooserFilter(DialogPtr dialog, EventRecord* event, int16_t* item) {
    CallModalIdleHook();
    return OrvoStdModalFilter(dialog, event, item);
}

void DrawChooserItem(DialogPtr, int16_t item, const Rect* rect, OrvoDialogItem*) {
    if (!gChooser || !rect) return;
    const TETextStyle& s = gChooser->style;
    switch (item) {
        case kChooserFontItem: DrawFontName(rect, s.tsFont); break;
        case kChooserSizeItem: DrawNumberItem(rect, s.tsSize); break;
        case kChooserStyleItem: DrawStyleItem(rect, s.tsFace); break;
        case kSampleItem: {
            PenPat(&gray);
            FrameRect(rect);
            // The pen is shared by the port, so the grey pattern must not stay on for the frames
            // of the other items.
            PenNormal();
            Rect inside = *rect;
            InsetRect(&inside, 4, 4);
            // The sample goes through DrawnTextSize, so a stored size out of range shows as it
            // will be drawn, at 12.
            SetTextStyle(s.tsFont, DrawnTextSize(s.tsSize), s.tsFace);
            DrawTextInRect(gChooser->sample, static_cast<int16_t>(std::strlen(gChooser->sample)), &inside, teJustLeft);
            SetTextStyle(0, 12, 0);
            break;
        }
        default: break;
    }
}

}  // namespace

// Changes font, size and face in style, and only on OK; its colour is neither shown nor touched.
bool DoFontChooser(const char* prompt, const char* sampleText, TextStyle* style) {
    if (!style) return false;
    DialogPtr dialog = GetNewDialog(kFontChooserDialogId, nullptr, reinterpret_cast<WindowPtr>(intptr_t{-1}));
    if (!dialog) return false;
    Menus menus;
    // No multi-line item is offered, but a multi-line bit already set in the face survives the
    // toggles: 0x81 with bit 2 chosen becomes 0x83. Only the plain item clears it.
    if (!BuildMenus(&menus, false)) {
        AlertMessage("%s", "Mauvaise initialisation du menu");
        DisposeDialog(dialog);
        return false;
    }
    ChooserState st;
    st.style = TETextStyle{style->font, style->face, style->size, RGBColor{}};
    st.sample = sampleText && sampleText[0] ? sampleText : GetStrText(kSampleTextText);
    ChooserState* outer = gChooser;
    gChooser = &st;
    SetItemText(dialog, kPromptItem, prompt ? prompt : "");
    for (int16_t item : {kSampleItem, kChooserFontItem, kChooserSizeItem, kChooserStyleItem})
        SetUserItemProc(dialog, item, DrawChooserItem);
    ShowWindow(dialog);
    bool ok = false;
    for (bool done = false; !done;) {
        int16_t item = 0;
        ModalDialog(ChooserFilter, &item);
        int16_t mode = 0;
        switch (item) {
            case 1: ok = done = true; break;
            case 2: done = true; break;
            case kChooserFontItem:
            case kChooserSizeItem:
            case kChooserStyleItem: {
                // The items 6, 7 and 8 become 0, 1 and 2, which ChooseFromMenu takes as font, size
                // and style, so their numbers must stay consecutive and in this order.
                mode = ChooseFromMenu(dialog, menus, static_cast<int16_t>(item - kChooserFontItem), item, &st.style);
                break;
            }
            default: break;
        }
        if (mode) {
            // Any of the three choices alters the sample, and a new font also bears on the other
            // items, so they are redrawn together.
            for (int16_t i : {kSampleItem, kChooserFontItem, kChooserSizeItem, kChooserStyleItem}) RedrawItem(dialog, i);
        }
    }
    if (ok) {
        style->font = st.style.tsFont;
        style->size = st.style.tsSize;
        style->face = st.style.tsFace;
    }
    gChooser = outer;
    DisposeDialog(dialog);
    return ok;
}
