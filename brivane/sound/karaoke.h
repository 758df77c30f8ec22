// The karaoke window: the lyrics of the front score's part, the syllable being heard selected in
// the whole text and shown lit up in the current line above it.
#pragma once

#include <cstdint>

#include "scorefwd.h"
#include "britext.h"
#include "toolbox/dialogs/Dialogs.h"
#include "toolbox/resources/ResourceContract.h"
#include "toolbox/textedit/TextEdit.h"

enum : int16_t {
    kKaraokeDialog = 1037,
    kKaraokeHelpTopic = 29,
    kNoLyricsStaffText = 64,
    kLyricsTooLongText = 279,
};
inline constexpr int16_t kKaraokeSizes[9] = {9, 10, 12, 14, 18, 24, 36, 48, 64};
inline constexpr OrvoResourceNeed kKaraokeNeeds[] = {
    {FourCC("DLOG"), kKaraokeDialog, 20, nullptr, 0},
    {FourCC("DITL"), kKaraokeDialog, 0, "buubscs", 0},
    {FourCC("POTA"), kKaraokeDialog, 0, nullptr, 0},
    {FourCC("POTA"), kKaraokeDialog + 1, 0, nullptr, 0},
};
inline constexpr OrvoStringNeed kKaraokeStrings[] = {
    {1000, kNoLyricsStaffText, kNoLyricsStaffText},
    {1000, kLyricsTooLongText, kLyricsTooLongText},
};

// The one walk of a lyrics staff that the text's builder and the window's follower share, 8 played
// ticks a step: the k-th syllable either meets is the k-th of the text, however short it is.
struct LyricsWalk {
    PartHandle part;
    PorteeHandle staff;
    int32_t tick;    // the last tick looked at; -8 before the first
    int16_t number;  // of the object found last; -1 for none
    int32_t offset;  // in the text, past the syllables met so far
};
// Numbers the part's objects again (their use counters back to 0) and starts before tick 0.
void StartLyricsWalk(LyricsWalk* walk, PorteeHandle staff);
// One step; true when it met a new syllable, whose header and text are given and whose start in
// the text is the walk's offset before the call.
bool StepLyricsWalk(LyricsWalk* walk, TextObject* header, const char** text);

// The staff's syllables one after another, each in its object's style, in a styled record with
// destination (0, 0, 32000, 32000) and an empty view; null when the record cannot be made. The
// caller disposes of it (TEDispose).
TEHandle BuildLyricsText(PorteeHandle staff);
// The text at the record's end: its offset, or -1 (nothing added) past 20000 characters.
int32_t AppendLyricsText(const char* text, int32_t length, TEHandle record);

// Runs the window until it is closed: false when the front window is no score window, its part has
// no lyrics staff, or the dialog or its text cannot be made. Playback goes on afterwards.
bool ShowKaraokeWindow();
// The open window's text, its selection the syllable lit up; null while no window is open.
TEHandle KaraokeText();
