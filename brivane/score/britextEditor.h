// The styled text editor (DLOG 1036) for text objects and lyrics, and the font chooser (DLOG 1041).
#pragma once

#include <cstdint>

#include "britext.h"
#include "scorefwd.h"
#include "toolbox/MacTypes.h"
#include "toolbox/menus/Menus.h"
#include "toolbox/resources/ResourceContract.h"
#include "toolbox/textedit/TextEdit.h"

enum : int16_t {
    kStyledTextDialogId = 1036,
    kFontChooserDialogId = 1041,
    kStyleNamesId = 1016,
    kFontMenuId = 100,
    kSizeMenuId = 101,
    kStyleMenuId = 102,
    // 'STR#' 1000
    kSampleTextText = 13,
    kOtherSizeText = 22,
    kStyleSampleText = 23,
    kOtherSizePromptText = 24,
    kOtherSizeHelp = 92,
    kStyledTextHelp = 82,
};
inline constexpr OrvoStringNeed kBritextEditorStrings[] = {
    {1000, kSampleTextText, kSampleTextText},
    {1000, kOtherSizeText, kOtherSizePromptText},
};
inline constexpr OrvoResourceNeed kBritextEditorNeeds[] = {
    {FourCC("DLOG"), kStyledTextDialogId, 0, nullptr, 0},
    {FourCC("DITL"), kStyledTextDialogId, 0, "bbuuuussuuusssc", 0},
    {FourCC("DLOG"), kFontChooserDialogId, 0, nullptr, 0},
    {FourCC("DITL"), kFontChooserDialogId, 0, "bbu??uuu?s", 0},
    {FourCC("STR#"), kStyleNamesId, 0, nullptr, 9},
};

// Edits text (its style in and out) in the dialog; a new string of at most maxLength - 1
// characters on OK (the caller frees it with DisposePtr), nil on Cancel or when memory is short.
Ptr EditStyledText(const char* text, TextStyle* style, int16_t maxLength);
// Edits the record's text and styles in place; true on OK. With a part (lyrics) style changes
// apply to the selection and the read-outs tell the measure; without, to the whole text.
bool DoStyledTextDialog(TEHandle record, PartHandle part);
// A font, size and face for a text with a live sample; true on OK (style changed), false keeps it.
bool DoFontChooser(const char* prompt, const char* sampleText, TextStyle* style);

// A styled record of the callers of the dialog, on a port of its own so that what it draws while
// being filled or given back its text never reaches a window; destination 500 by 32767, font 3,
// size 12, plain. Disposed with the port by DisposeCallerRecord.
TEHandle NewCallerRecord();
void DisposeCallerRecord(TEHandle record);

// --- The dialog's pieces, apart for tests ---

// The style record of the text at offset of a styled record.
TextStyle StyleOfRecord(TEHandle record, int32_t offset);
// A text object's style as a styled record takes it (its size as drawn, no line flag).
TETextStyle ToTEStyle(const TextStyle& style);
// A font, size (mode doSize), face or colour choice applied to the record: to the selection with
// toSelection, else to the whole text (the selection kept).
void ApplyStyleChoice(TEHandle record, int16_t mode, const TETextStyle& style, bool toSelection);
// The lyrics read-outs at a text offset: the measure segment (the '/' before it + 1) and the
// measure the play order plays at that position + 1 (0 when none).
void LyricsReadouts(PartHandle part, const char* text, int32_t length, int32_t offset, int16_t* segment,
                    int16_t* measure);
// A size typed for the size menu's last item; false (with a beep) outside 1..127.
bool AcceptTypedTextSize(int32_t size);
// The dialog's rectangle and its items 1, 2, 9, 10 and 11 for a screen (below its menu bar).
struct StyledTextLayout {
    Rect window;  // global
    Point ok, cancel;
    Rect text, vScroll, hScroll;
};
StyledTextLayout LayOutStyledTextDialog(int16_t screenWidth, int16_t screenHeight, int16_t menuBarHeight,
                                        bool fullScreen);
// The font menu: 'FONT' names and the system's fonts.
MenuHandle NewFontMenu();
