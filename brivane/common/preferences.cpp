#include "preferences.h"

#include <algorithm>
#include <cstddef>

#include "bridial.h"
#include "briioelt.h"
#include "tabdialog.h"
#include "toolbox/resources/Resources.h"

namespace {

// A byte's default by language.
enum : int8_t {
    kEnglishOn = -1,  // 1 in English, 0 in French
    kFrenchOn = -2,
};

struct ByteOption {
    int16_t offset;  // in PELRAND.CFG
    uint8_t Preferences::*field;
    int8_t byDefault;
};

// In the file's order.
constexpr ByteOption kByteOptions[] = {
    {2, &Preferences::playEnteredNotes, 1},       {3, &Preferences::fillRestMode, 1},
    {4, &Preferences::pageFollow, 0},             {5, &Preferences::livePanel, 0},
    {6, &Preferences::reopenScores, 1},           {7, &Preferences::playOnOpen, 0},
    {8, &Preferences::karaoke, 0},                {9, &Preferences::letterNoteNames, kEnglishOn},
    {10, &Preferences::restoreWindowPlace, 1},    {11, &Preferences::saveReminder, 0},
    {12, &Preferences::printPreview, 1},          {13, &Preferences::metricUnits, kFrenchOn},
    {18, &Preferences::helpLine, 1},              {19, &Preferences::replaceMissingOutputs, 1},
    {20, &Preferences::quickNewStaff, 0},         {21, &Preferences::newInstrumentPerStaff, 1},
    {22, &Preferences::headerIcons, 1},           {23, &Preferences::proportionalWidths, 1},
    {24, &Preferences::noteLengthLines, 1},       {25, &Preferences::fileLogWindow, 0},
    {28, &Preferences::askDrumChannel, 0},        {29, &Preferences::resetSampleSettings, 1},
    {30, &Preferences::placeInFreeArea, 1},
};
constexpr int16_t kIntervalOffset = 14;
constexpr int16_t kDrumChannelOffset = 26;

constexpr int32_t kTicksPerMinute = 3600;
constexpr int32_t kDefaultInterval = 15 * kTicksPerMinute;
// The dialog shows whole minutes in a 16-bit field.
constexpr int32_t kMaxInterval = INT16_MAX * kTicksPerMinute;
constexpr int16_t kDefaultDrumChannel = 10;

Preferences Defaults(bool english) {
    Preferences p{};
    for (const ByteOption& o : kByteOptions)
        p.*o.field = static_cast<uint8_t>(o.byDefault == kEnglishOn ? english : o.byDefault == kFrenchOn ? !english : o.byDefault);
    p.reminderInterval = kDefaultInterval;
    p.drumChannel = kDefaultDrumChannel;
    return p;
}

PreferencesHooks gHooks = {};
uint8_t gSavedFillRestMode = 1;

// The byte options from offset `from` to `to`, each 0 or 1 or its default.
void ReadOptionBytes(Preferences* p, const Preferences& defaults, int16_t from, int16_t to) {
    for (const ByteOption& o : kByteOptions) {
        if (o.offset < from || o.offset > to) continue;
        const int16_t b = ReadFileByte();
        p->*o.field = b == 0 || b == 1 ? static_cast<uint8_t>(b) : defaults.*o.field;
    }
}

bool WriteOptionBytes(const Preferences& p, int16_t from, int16_t to) {
    bool ok = true;
    for (const ByteOption& o : kByteOptions)
        if (o.offset >= from && o.offset <= to) ok = WriteFileByte(p.*o.field) && ok;
    return ok;
}

void LoadNoteNames() {
    if (gHooks.loadNoteNames) gHooks.loadNoteNames();
}

// --- The dialog ---

struct CheckItem {
    int16_t tab;
    int16_t item;
    uint8_t Preferences::*field;
};

constexpr CheckItem kCheckItems[] = {
    {0, 6, &Preferences::playEnteredNotes},      {0, 7, &Preferences::letterNoteNames},
    {0, 8, &Preferences::helpLine},              {0, 9, &Preferences::quickNewStaff},
    {0, 10, &Preferences::newInstrumentPerStaff}, {0, 11, &Preferences::headerIcons},
    {0, 12, &Preferences::proportionalWidths},   {0, 13, &Preferences::noteLengthLines},
    {1, 6, &Preferences::pageFollow},            {1, 7, &Preferences::livePanel},
    {2, 6, &Preferences::reopenScores},          {2, 7, &Preferences::playOnOpen},
    {2, 8, &Preferences::karaoke},               {2, 9, &Preferences::replaceMissingOutputs},
    {2, 10, &Preferences::fileLogWindow},        {2, 11, &Preferences::placeInFreeArea},
    {3, 6, &Preferences::restoreWindowPlace},    {3, 7, &Preferences::saveReminder},
    {4, 6, &Preferences::printPreview},          {4, 7, &Preferences::metricUnits},
    {5, 7, &Preferences::askDrumChannel},        {6, 6, &Preferences::resetSampleSettings},
};
constexpr int16_t kIntervalTab = 3, kIntervalItem = 8;
constexpr int16_t kDrumTab = 5, kDrumItem = 6;

int16_t ItemKind(DialogPtr dialog, int16_t item) {
    int16_t type = 0;
    Handle h;
    Rect r;
    if (item < 1 || item > CountDITL(dialog)) return -1;
    GetDItem(dialog, item, &type, &h, &r);
    return static_cast<int16_t>(type & 0x7F);
}

// Values go only into items of the kind they belong in: a tab's list that is not the one expected
// is left alone rather than read into the wrong options.
bool IsCheckBox(DialogPtr dialog, int16_t item) { return ItemKind(dialog, item) == ctrlItem + chkCtrl; }
bool IsNumberField(DialogPtr dialog, int16_t item) { return ItemKind(dialog, item) == editText; }

void FillTab(DialogPtr dialog, int16_t tab) {
    for (const CheckItem& c : kCheckItems)
        if (c.tab == tab && IsCheckBox(dialog, c.item)) SetItemCheck(dialog, c.item, gPreferences.*c.field);
    if (tab == kIntervalTab && IsNumberField(dialog, kIntervalItem))
        SetItemNumber(dialog, kIntervalItem, static_cast<int16_t>(std::clamp<int32_t>(
                                                 gPreferences.reminderInterval / kTicksPerMinute, 0, INT16_MAX)));
    if (tab == kDrumTab && IsNumberField(dialog, kDrumItem)) SetItemNumber(dialog, kDrumItem, gPreferences.drumChannel);
}

// Never refuses: a number field that holds no number keeps its value.
bool LeaveTab(DialogPtr dialog, int16_t tab) {
    for (const CheckItem& c : kCheckItems)
        if (c.tab == tab && IsCheckBox(dialog, c.item)) gPreferences.*c.field = GetItemCheck(dialog, c.item) ? 1 : 0;
    int16_t n = 0;
    if (tab == kIntervalTab && IsNumberField(dialog, kIntervalItem) && GetItemNumber(dialog, kIntervalItem, &n)) {
        // No interval means no reminder; the interval itself stays one the file can hold.
        if (n <= 0)
            gPreferences.saveReminder = 0;
        else
            gPreferences.reminderInterval = n * kTicksPerMinute;
    }
    if (tab == kDrumTab && IsNumberField(dialog, kDrumItem) && GetItemNumber(dialog, kDrumItem, &n))
        gPreferences.drumChannel = std::clamp<int16_t>(n, 1, 16);
    return true;
}

void ItemHit(DialogPtr dialog, int16_t tab, int16_t item) {
    for (const CheckItem& c : kCheckItems)
        if (c.tab == tab && c.item == item && IsCheckBox(dialog, item)) ToggleItemCheck(dialog, item);
}

}  // namespace

Preferences gPreferences = Defaults(false);

void SetPreferencesHooks(const PreferencesHooks* hooks) { gHooks = hooks ? *hooks : PreferencesHooks{}; }

void SetDefaultPreferences() { gPreferences = Defaults(GetLanguage() == 1); }

bool ReadPreferences() {
    if (!CheckFileVersion(kPreferencesVersion)) return false;
    const Preferences defaults = Defaults(GetLanguage() == 1);
    Preferences p = defaults;
    ReadOptionBytes(&p, defaults, 2, kIntervalOffset - 1);
    // A number the file's end cut through is not one.
    const int32_t interval = ReadFileLong();
    const bool intervalWhole = !IsFileShort();
    p.reminderInterval = intervalWhole && interval > 0 && interval <= kMaxInterval ? interval : defaults.reminderInterval;
    ReadOptionBytes(&p, defaults, kIntervalOffset + 4, kDrumChannelOffset - 1);
    const int16_t channel = ReadFileShort();
    const bool channelWhole = !IsFileShort();
    p.drumChannel = channelWhole && channel >= 1 && channel <= 16 ? channel : defaults.drumChannel;
    ReadOptionBytes(&p, defaults, kDrumChannelOffset + 2, 30);
    gPreferences = p;
    if (gHooks.readQuantizeSettings) gHooks.readQuantizeSettings();
    return true;
}

void LoadPreferences() {
    SetDefaultPreferences();
    SaveCurrentFolder();
    GoToPrefsFolder();
    const bool opened = OpenDataFile(kPreferencesFileName, "rb");
    RestoreCurrentFolder();
    if (opened) {
        ReadPreferences();
        CloseDataFile();
    }
    LoadNoteNames();
}

bool SavePreferences() {
    const Preferences& p = gPreferences;
    SaveCurrentFolder();
    GoToPrefsFolder();
    const bool opened = OpenDataFile(kPreferencesFileName, "wb");
    RestoreCurrentFolder();
    bool ok = opened && WriteFileShort(kPreferencesVersion) && WriteOptionBytes(p, 2, kIntervalOffset - 1) &&
              WriteFileLong(p.reminderInterval) && WriteOptionBytes(p, kIntervalOffset + 4, kDrumChannelOffset - 1) &&
              WriteFileShort(p.drumChannel) && WriteOptionBytes(p, kDrumChannelOffset + 2, 30) &&
              (!gHooks.writeQuantizeSettings || gHooks.writeQuantizeSettings());
    // A part refused without a write error: the file is given up all the same, so the former one stays.
    const bool unseen = opened && !ok && GetFileError() == 0;
    if (unseen) SetFileError(1);
    if (opened) ok = CloseDataFile() && ok;
    // The data-file layer reports the write errors it meets; the rest is reported here.
    if (!ok && (!opened || unseen)) {
        char text[256];
        GetIndString(text, kPreferencesTextsId, kTextPreferencesNotSaved);
        AlertMessage("%s", text);
    }
    return ok;
}

bool DoPreferencesDialog() {
    const Preferences before = gPreferences;
    if (!RunTabbedDialog(kPreferencesDialog, kPreferencesTabList, FillTab, LeaveTab, ItemHit)) {
        gPreferences = before;
        return false;
    }
    LoadNoteNames();
    if (gHooks.loadGuitarChordFile) gHooks.loadGuitarChordFile();
    RelayoutAllScoreWindows();
    if (gHooks.refreshScoresChords) gHooks.refreshScoresChords();
    if (gHooks.showHelpLine) gHooks.showHelpLine(gPreferences.helpLine != 0);
    SavePreferences();
    return true;
}

void RelayoutAllScoreWindows() {
    if (gHooks.relayoutAllScoreWindows) gHooks.relayoutAllScoreWindows();
}

void SaveFillRestMode() { gSavedFillRestMode = gPreferences.fillRestMode; }
void RestoreFillRestMode() { gPreferences.fillRestMode = gSavedFillRestMode; }
