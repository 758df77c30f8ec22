// The program's options, one record of globals read directly by the modules that use them.
// Bytes are 0 or 1.
#pragma once

#include <cstdint>

constexpr int32_t kDefaultReminderTicks = 54000;  // 15 minutes

struct Preferences {
    uint8_t fillRestMode;        // note entry and deletion keep measures filled with bar-filling rests
    uint8_t headerIcons;         // icon row in the staff headers; the header strip is 12 pixels, else 8
    uint8_t proportionalWidths;  // measures take their width factors
    uint8_t restoreWindowPlace;  // a score opens where its file says its window was
    uint8_t noteLengthLines;     // bar-filling rests drawn as wedges and a line
    uint8_t pageFollow;          // Play follows the playback page by page
    uint8_t livePanel;           // Play opens the live playback panel (tested before page follow)
    uint8_t karaoke;             // Play opens the karaoke window when the part has lyrics
    uint8_t saveReminder = 0;    // a changed score is recalled after saveReminderTicks unsaved
    int32_t saveReminderTicks = kDefaultReminderTicks;
};

extern Preferences gPreferences;

// PELRAND.CFG from the preferences folder; the defaults without it.
void LoadPreferences();
