// The two sound dialogs of the Configuration menu: the devices of each slot with the wave ring, and
// the digital output's format and synthesizer.
#include <cstring>
#include <string>
#include <vector>

#include "bridial.h"
#include "drawhelpers.h"
#include "host/macroman.h"
#include "midiout.h"
#include "potard.h"
#include "sdomuse.h"
#include "services.h"
#include "sounddrv.h"
#include "soundsettings.h"
#include "toolbox/menus/MenuBar.h"
#include "toolbox/menus/Menus.h"
#include "toolbox/quickdraw/QuickDraw.h"
#include "toolbox/text/Stricmp.h"
#include "waveout.h"

namespace {

// Both dialogs pass their topic to ShowHelpTopic; this one is also given to the yes/no question
// before the hardware report.
constexpr int16_t kDevicesHelpTopic = 4;
constexpr int16_t kDigitalHelpTopic = 2;

// The mouse local to the dialog, or on the screen.
Point DialogMouse(DialogPtr dialog, bool global) {
    // The mouse is read in the coordinates of the current port, so the dialog is made current for
    // the reading and the caller's port is put back before returning.
    GrafPtr saved;
    GetPort(&saved);
    SetPort(dialog);
    Point at;
    GetMouseLocal(&at);
    if (global) LocalToGlobal(&at);
    SetPort(saved);
    return at;
}

// The frames are user items numbered before some of the items they hold, so a click inside one
// stands for the item under the mouse that follows it.
int16_t ItemInFrame(DialogPtr dialog, int16_t frame) {
    // The item count is that of the sound devices dialog, so this serves that dialog alone. The
    // search begins just after the frame, and the lowest-numbered item under the mouse wins; a
    // click on bare frame returns the frame's own number.
    const Point at = DialogMouse(dialog, false);
    const int16_t count = CountDITLItems(kSoundDevicesDialogId);
    Rect r;
    for (int16_t i = static_cast<int16_t>(frame + 1); i <= count; i++)
        if (GetItemRect(dialog, i, &r) && PtInRect(at, &r)) return i;
    return frame;
}

// Shown in the program's character set; a character without a code there becomes '?'.
std::string MenuText(const std::string& utf8) {
    // The conversion is tried on the whole name first. When it fails, each lead byte from 0xC0 up
    // gives one '?' and the continuation bytes 0x80 to 0xBF are dropped, so a two-byte character
    // becomes one '?' and not two.
    std::string mac;
    if (host::Utf8ToMacRoman(utf8, &mac)) return mac;
    mac.clear();
    for (unsigned char c : utf8) {
        if (c < 0x80) mac += static_cast<char>(c);
        else if (c >= 0xC0) mac += '?';
    }
    return mac;
}

// The callers carry on after this alert: the settings stay in force in memory even though the file
// was not written.
void SaveFailed(const char* fileName) {
    char text[256];
    CopyBoundedText(text, sizeof text, GetStrListText(kSoundDialogTextsId, kTextSaveFailed));
    AlertMessage("%s %s", text, fileName);
}

// --- The sound devices dialog ---

// The four menus, by kind: wave outputs, wave inputs, MIDI outputs, MIDI inputs.
constexpr int16_t kMenuKinds[4] = {kDriverWaveOut, kDriverWaveIn, 2, kDriverMidiIn};
// Each slot's item, its menu and its grey frame's neighbours.
struct SlotItem {
    // The dialog item that shows the choice and takes the click.
    int16_t item;
    // The index into DevicesState::chosen and the slot number of the configured device names.
    int16_t slot;
    // The index into DevicesState::menus and names. The three MIDI output slots share menu 2,
    // which is why the choice is kept by slot and not in the menu.
    int16_t menu;
};
constexpr SlotItem kSlotItems[] = {
    {3, kDeviceWaveOut, 0}, {7, kDeviceWaveIn, 1}, {8, kDeviceMidiOut1, 2},
    {9, kDeviceMidiOut1 + 1, 2}, {10, kDeviceMidiOut1 + 2, 2}, {11, kDeviceMidiIn, 3},
};

// What the dialog works on. BuildDeviceMenus fills it, PopDeviceMenu changes only the choices, and
// ApplyDevicesChoice copies them to the settings on OK, so Cancel needs nothing undone.
struct DevicesState {
    // Null where the menu could not be made; DoSoundDevicesDialog disposes of the others.
    MenuHandle menus[4] = {};
    std::vector<std::string> names[4];  // the host's names, item 2 on
    // Menu item n + 2 stands for names[n]: a choice of 3 is the second device.
    int16_t chosen[kDeviceSlots] = {};  // an item of the slot's menu; 1 is "none"
};
// Points at the state on DoSoundDevicesDialog's stack while the dialog is open and is null
// otherwise; the drawing procedure, which gets no state of its own, finds it here.
DevicesState* gDevices = nullptr;

// Null for an item that is no device box; the dialog's loop relies on that to tell which clicks
// open a menu.
const SlotItem* SlotOfItem(int16_t item) {
    for (const SlotItem& s : kSlotItems)
        if (s.item == item) return &s;
    return nullptr;
}

void DrawDeviceChoice(DialogPtr dialog, int16_t item) {
    const SlotItem* s = SlotOfItem(item);
    Rect r;
    if (!gDevices || !s || !GetItemRect(dialog, item, &r)) return;
    EraseRectWhite(&r);
    FrameRect(&r);
    char text[256] = "";
    GetItem(gDevices->menus[s->menu], gDevices->chosen[s->slot], text);
    SetTextStyle(0, 9, 0);
    // The right-hand 18 pixels are kept free of text for the arrow.
    Rect inside = {static_cast<int16_t>(r.top + 3), static_cast<int16_t>(r.left + 4), static_cast<int16_t>(r.bottom - 1),
                   static_cast<int16_t>(r.right - 18)};
    DrawTextInRect(text, static_cast<int16_t>(std::strlen(text)), &inside, 0);
    // The arrow drawn at its own size: the pop-up arrow icon shrinks into the box to a dot.
    const int16_t top = static_cast<int16_t>(r.top + (r.bottom - r.top - 6) / 2), left = static_cast<int16_t>(r.right - 16);
    // Six lines, each one pixel lower and two pixels shorter: the first runs from left to left +
    // 10, the last is the single point left + 5, which makes a filled triangle.
    for (int16_t i = 0; i < 6; i++) {
        MoveTo(static_cast<int16_t>(left + i), static_cast<int16_t>(top + i));
        LineTo(static_cast<int16_t>(left + 10 - i), static_cast<int16_t>(top + i));
    }
    SetTextStyle(0, 12, 0);
}

void DrawDeviceItem(DialogPtr dialog, int16_t item, const Rect*, OrvoDialogItem*) { DrawDeviceChoice(dialog, item); }

// Makes the four menus and lists of names first, then finds each slot's opening choice by looking
// for its configured name in the list of its menu.
void BuildDeviceMenus(DevicesState* st) {
    char none[256];
    CopyBoundedText(none, sizeof none, GetStrText(kStrNoDevice));
    for (int16_t m = 0; m < 4; m++) {
        // The menu ids follow one another from kDeviceMenuFirstId; PopDeviceMenu takes the menu
        // out of the list by the same sum.
        st->menus[m] = NewMenu(static_cast<int16_t>(kDeviceMenuFirstId + m), "");
        if (!st->menus[m]) continue;
        // Set after appending, so that no character of a name reads as a menu command.
        AppendMenu(st->menus[m], " ");
        SetItem(st->menus[m], 1, none);
        char name[kDeviceNameMax + 1];
        // This first call is made for the count; the loop then fetches each name, device 0
        // included.
        const int16_t count = WindowsGetDriverName(0, kMenuKinds[m], name, sizeof name);
        for (int16_t n = 0; n < count; n++) {
            WindowsGetDriverName(n, kMenuKinds[m], name, sizeof name);
            st->names[m].push_back(name);
            AppendMenu(st->menus[m], " ");
            // Only the text shown is converted. The list keeps the host's own spelling, which is
            // what gets compared with the setting and saved.
            SetItem(st->menus[m], static_cast<int16_t>(n + 2), MenuText(name).c_str());
        }
    }
    for (const SlotItem& s : kSlotItems) {
        // Item 1 stays chosen when no name is configured or the configured device is not in the
        // list. Names are compared without regard to case, and of several equal names the last is
        // chosen, since the loop runs on after a match.
        st->chosen[s.slot] = 1;
        const char* configured = GetConfiguredDeviceName(s.slot);
        for (size_t n = 0; configured[0] && n < st->names[s.menu].size(); n++)
            if (stricmp(st->names[s.menu][n].c_str(), configured) == 0) st->chosen[s.slot] = static_cast<int16_t>(n + 2);
    }
}

void PopDeviceMenu(DialogPtr dialog, const SlotItem& s) {
    MenuHandle menu = gDevices->menus[s.menu];
    if (!menu) return;
    // The pop-up is placed in screen coordinates, hence the global position.
    const Point at = DialogMouse(dialog, true);
    // The Menu Manager pops up only a menu that is in its list; -1 inserts it there without a
    // title in the menu bar. DeleteMenu takes it out again but does not free it, so the same
    // handle serves the next click.
    InsertMenu(menu, -1);
    const int32_t choice = PopUpMenuSelect(menu, at.v, at.h, gDevices->chosen[s.slot]);
    DeleteMenu(static_cast<int16_t>(kDeviceMenuFirstId + s.menu));
    const int16_t item = static_cast<int16_t>(choice & 0xFFFF);
    // The high word is the menu id and the low word the item; a high word of 0 means that nothing
    // was chosen, and the slot keeps its choice.
    if ((choice >> 16) == 0 || item < 1) return;
    gDevices->chosen[s.slot] = item;
    RedrawItem(dialog, s.item);
}

// Needs the dialog still open, as the ring's values are read from its controls. The device names
// and the ring are set and saved first, because the probe of the output format further down is
// meant for the newly chosen wave output.
void ApplyDevicesChoice(DialogPtr dialog, const DevicesState& st) {
    for (const SlotItem& s : kSlotItems) {
        const int16_t item = st.chosen[s.slot];
        // Item 1, or an item beyond the list, stores an empty name: no device.
        const bool device = item >= 2 && static_cast<size_t>(item - 2) < st.names[s.menu].size();
        SetConfiguredDeviceName(s.slot, device ? st.names[s.menu][item - 2].c_str() : "");
    }
    WaveRingSettings ring = GetWaveRingSettings();
    // Starts from the setting in force, so the value is defined even if the control gives none.
    int16_t millis = static_cast<int16_t>(ring.bufferMillis);
    GetPotardValue(dialog, 6, &millis);
    ring.bufferMillis = millis;
    // Item 5 checked means mode 0, item 4 mode 1; item 17 means two buffers, item 18 three.
    ring.mode = GetItemCheck(dialog, 5) ? 0 : 1;
    ring.bufferCount = GetItemCheck(dialog, 17) ? 2 : 3;
    SetWaveRingSettings(ring);
    if (!SaveSoundDevicePrefs()) SaveFailed("PELRAND.HRD");
    DigitalOutputSettings d = GetDigitalOutputSettings();
    // The digital output's latency follows from the ring, read back from the settings after they
    // were set. It is stored before the probe, so it holds even when no format is accepted.
    d.latency = RingLatency(GetWaveRingSettings());
    SetDigitalOutputSettings(d);
    // A format the new wave output takes, else the digital settings stay as they were.
    if (ProbeOutputFormat(&d.rate, &d.bits, &d.stereo)) {
        SetDigitalOutputSettings(d);
        if (!SaveDigitPrefs()) SaveFailed("Digit.prf");
    }
    // Ports left open (a preview, the live keyboard) go to the devices chosen now.
    if (MidiPortsOpen()) {
        CloseMidiPorts();
        OpenMidiPorts();
    }
}

// --- The digital output dialog ---

constexpr int16_t kProbeCodes[12] = {0x6400, 0x2400, 0x5400, 0x1400, 0x4C00, 0x0C00,
                                     0x6200, 0x2200, 0x5200, 0x1200, 0x4A00, 0x0A00};
// DrawFormatList and FormatRowAt both use this height, so a click falls on the row that was drawn
// there.
constexpr int16_t kFormatRowHeight = 12;

// The state of the digital dialog. A row number is an index into supported, kProbeCodes and, plus
// one, the list of format names, so the three must keep the same order.
struct DigitalState {
    bool supported[12] = {};
    int16_t row = -1;  // the list's selection
    // All twelve formats are accepted: the dialog then shows radio buttons in place of the list.
    bool all = false;
    // The working copy. Changes to it take effect at once, not on OK; Cancel applies the opening
    // settings again.
    DigitalOutputSettings current{};
};
// Set only while the dialog is open; DrawFormatList and VolumeMoved do nothing when it is null.
DigitalState* gDigital = nullptr;

// The rate is in the upper 16 bits, as hertz << 16; 44100 << 16 exceeds a signed 32-bit integer,
// hence the unsigned constants. In a code 0x4000 is stereo and 0x0400 is 16 bits, so 0x5400 reads
// as 22050 Hz, 16 bits, stereo.
uint32_t RateOfCode(int16_t c) { return (c & 0x2000 ? 44100u : c & 0x1000 ? 22050u : 11025u) << 16; }

// The row whose rate, sample size and channels all match, or -1. For example 22050 Hz, 16 bits,
// mono is code 0x1400, row 3.
int16_t RowOf(const DigitalOutputSettings& d) {
    for (int16_t i = 0; i < 12; i++) {
        const int16_t c = kProbeCodes[i];
        if (RateOfCode(c) == d.rate && (c & 0x0400 ? 16 : 8) == d.bits && ((c & 0x4000) != 0) == (d.stereo != 0))
            return i;
    }
    return -1;
}

// Goes through ApplyDigitalSettings, which reopens a playing output when something other than the
// volume has changed.
void Apply(const DigitalOutputSettings& d) {
    ApplyDigitalSettings(d.rate, d.bits, d.stereo, d.volume, d.voices, d.interpolation, d.latency);
}

void DrawFormatList(DialogPtr dialog, int16_t item, const Rect*, OrvoDialogItem*) {
    Rect r;
    if (!gDigital || !GetItemRect(dialog, item, &r)) return;
    // The box is cleared on each drawing because the selection is shown by inverting; inverting
    // over the old picture would turn the mark off again.
    EraseRectWhite(&r);
    FrameRect(&r);
    SetTextStyle(3, 9, 0);
    for (int16_t i = 0; i < 12; i++) {
        Rect row = {static_cast<int16_t>(r.top + 1 + i * kFormatRowHeight), static_cast<int16_t>(r.left + 1),
                    static_cast<int16_t>(r.top + 1 + (i + 1) * kFormatRowHeight), static_cast<int16_t>(r.right - 1)};
        // Only rows that fit wholly inside the frame are drawn.
        if (row.bottom > r.bottom - 1) break;
        char text[256];
        CopyBoundedText(text, sizeof text, GetStrListText(kWaveFormatNamesId, static_cast<int16_t>(i + 1)));
        Rect inside = row;
        inside.left = static_cast<int16_t>(inside.left + 4);
        DrawTextInRect(text, static_cast<int16_t>(std::strlen(text)), &inside, 0);
        if (!gDigital->supported[i]) DimRect(&row);
        if (i == gDigital->row) InvertRect(&row);
    }
    SetTextStyle(0, 12, 0);
}

// Any rate other than 44100 and 22050 shows as item 5. In the list form items 3 to 12 are hidden,
// so only the interpolation pair, 15 and 16, is seen to change.
void ShowDigitalChoice(DialogPtr dialog, const DigitalOutputSettings& d) {
    const uint32_t hz = d.rate >> 16;
    SetRadioGroup(dialog, 3, 5, hz == 44100 ? 3 : hz == 22050 ? 4 : 5);
    SetRadioGroup(dialog, 7, 8, d.bits == 16 ? 7 : 8);
    SetRadioGroup(dialog, 10, 11, d.stereo ? 11 : 10);
    SetRadioGroup(dialog, 15, 16, d.interpolation ? 15 : 16);
}

// The list row under a point of item 19; -1 outside the rows.
int16_t FormatRowAt(DialogPtr dialog, Point local) {
    Rect r;
    if (!GetItemRect(dialog, 19, &r) || !PtInRect(local, &r)) return -1;
    // The 1 skips the frame's top line, as in DrawFormatList. With the box's top at 100, a click
    // at 130 gives 29 / 12, row 2; a click on the frame line itself gives -1 / 12, which C++
    // rounds to row 0.
    const int16_t row = static_cast<int16_t>((local.v - r.top - 1) / kFormatRowHeight);
    return row >= 0 && row < 12 ? row : -1;
}

void ClickFormatList(DialogPtr dialog) {
    const int16_t row = FormatRowAt(dialog, DialogMouse(dialog, false));
    if (row < 0 || !gDigital->supported[row]) return;  // the selection stays where it was
    gDigital->row = row;
    const int16_t c = kProbeCodes[row];
    // The row decides rate, sample size and channels together; volume, voices, interpolation and
    // latency keep their values.
    gDigital->current.rate = RateOfCode(c);
    gDigital->current.bits = c & 0x0400 ? 16 : 8;
    gDigital->current.stereo = c & 0x4000 ? 1 : 0;
    Apply(gDigital->current);
    RedrawItem(dialog, 19);
}

// The action of the volume control, called with its new value. The dialog's loop therefore has no
// case for item 13.
void VolumeMoved(ControlHandle, int16_t value) {
    if (!gDigital) return;
    gDigital->current.volume = value;
    // Heard at once: the mixer reads the volume as it goes.
    SetDigitalOutputSettings(gDigital->current);
}

}  // namespace

// Playback is stopped before the dialog opens and is not resumed here, even after Cancel. True
// only for OK; false as well when the dialog cannot be opened.
bool DoSoundDevicesDialog() {
    StopPlayback();
    DevicesState st;
    BuildDeviceMenus(&st);
    DialogContext ctx;
    bool ok = false;
    if (OpenModalDialog(kSoundDevicesDialogId, false, false, &ctx)) {
        // Set before the window is shown, since the first drawing of the device boxes already
        // needs it.
        gDevices = &st;
        ctx.keyFilter = EscapeCancels;
        DialogPtr dialog = ctx.dialog;
        for (const SlotItem& s : kSlotItems) SetUserItemProc(dialog, s.item, DrawDeviceItem);
        for (int16_t i = 13; i <= 16; i++) SetUserItemProc(dialog, i, DrawItemGrayFrame);
        const WaveRingSettings ring = GetWaveRingSettings();
        InstallPotard(dialog, 6, static_cast<int16_t>(ring.bufferMillis));
        SetRadioGroup(dialog, 4, 5, ring.mode ? 4 : 5);
        SetRadioGroup(dialog, 17, 18, ring.bufferCount == 2 ? 17 : 18);
        ShowWindow(dialog);
        int16_t item = kNoItem;
        for (;;) {
            RunModalDialog(&ctx, &item);
            if (item == 1 || item == 2) break;
            // Comes before the other tests, so that a click reported for a frame is handled in
            // this same pass as a click on the item inside it.
            if (item >= 13 && item <= 16) item = ItemInFrame(dialog, item);
            if (item == kHelpItem) ShowHelpTopic(kDevicesHelpTopic);
            if (item == 4 || item == 5) SetRadioGroup(dialog, 4, 5, item);
            if (item == 17 || item == 18) SetRadioGroup(dialog, 17, 18, item);
            if (const SlotItem* s = SlotOfItem(item)) PopDeviceMenu(dialog, *s);
            if (item == 12) {
                char question[256];
                CopyBoundedText(question, sizeof question, GetStrText(kStrAskHardwareReport));
                if (AlertYesNo(question, kDevicesHelpTopic)) WriteHardwareReport();
            }
        }
        ok = item == 1;
        if (ok) ApplyDevicesChoice(dialog, st);
        // Cleared before the dialog closes, so a late redraw finds no state; st itself ends with
        // this function.
        gDevices = nullptr;
        CloseModalDialog(&ctx);
    }
    // The menus were made before the dialog, so they are disposed of even when it did not open.
    for (MenuHandle m : st.menus)
        if (m) DisposeMenu(m);
    return ok;
}

// Opens only when at least one format is accepted. Returns true for OK alone.
bool DoDigitalOutputDialog() {
    DigitalState st;
    int16_t supportedCount = 0;
    for (int16_t i = 0; i < 12; i++) {
        st.supported[i] = TestWaveFormat(kProbeCodes[i]);
        supportedCount = static_cast<int16_t>(supportedCount + (st.supported[i] ? 1 : 0));
    }
    if (supportedCount == 0) {
        AlertStrMessage(kStrNoWaveFormat);
        return false;
    }
    st.all = supportedCount == 12;
    const DigitalOutputSettings opening = GetDigitalOutputSettings();
    st.current = opening;
    st.row = RowOf(opening);
    // When the opening format is missing from the list or refused, the first accepted row is
    // marked. The search can stop at row 11 untested, since at least one format is accepted. Only
    // the mark moves: st.current keeps the opening format until the user changes it.
    if (st.row < 0 || !st.supported[st.row])
        for (st.row = 0; st.row < 11 && !st.supported[st.row];) st.row++;
    DialogContext ctx;
    if (!OpenModalDialog(kDigitalOutputDialogId, false, false, &ctx)) return false;
    gDigital = &st;
    ctx.keyFilter = EscapeCancels;
    DialogPtr dialog = ctx.dialog;
    const bool stereoTaken = TestWaveFormat(0x4000);
    // With every combination accepted, rate, sample size and channels can be chosen independently.
    // Otherwise the list is shown, so that only an accepted combination can be picked.
    if (st.all) {
        ShowHideItem(dialog, 19, false);
        ShowDigitalChoice(dialog, opening);
        const int16_t rateItems[3][2] = {{3, 0x2000}, {4, 0x1000}, {5, 0x0800}};
        for (const auto& r : rateItems) ActivateItem(dialog, r[0], TestWaveFormat(r[1]));
        ActivateItem(dialog, 7, TestWaveFormat(0x0400));
        ActivateItem(dialog, 8, TestWaveFormat(0x0200));
        ActivateItem(dialog, 11, stereoTaken);
        for (int16_t i : {6, 9, 17}) SetUserItemProc(dialog, i, DrawItemGrayFrame);
        SetUserItemProc(dialog, 12, stereoTaken ? DrawItemGrayFrame : DrawItemGrayedBox);
    } else {
        // Items 3 to 12 are the separate choices and their frames, which the list replaces.
        for (int16_t i = 3; i <= 12; i++) ShowHideItem(dialog, i, false);
        SetRadioGroup(dialog, 15, 16, opening.interpolation ? 15 : 16);
        SetUserItemProc(dialog, 17, DrawItemGrayFrame);
        SetUserItemProc(dialog, 19, DrawFormatList);
    }
    InstallPotard(dialog, 13, opening.volume);
    InstallPotard(dialog, 14, opening.voices);
    InstallPotard(dialog, 18, opening.latency);
    if (ControlHandle volume = GetItemControl(dialog, 13)) SetPotardAction(volume, VolumeMoved);
    ShowWindow(dialog);
    int16_t item = kNoItem;
    for (;;) {
        RunModalDialog(&ctx, &item);
        if (item == 1 || item == 2) break;
        DigitalOutputSettings& d = st.current;
        // A case that ends in break goes on to the redraw and Apply below; one that ends in
        // continue has nothing left to do, as the list applies its own click.
        switch (item) {
            case kHelpItem: ShowHelpTopic(kDigitalHelpTopic); continue;
            case 3: case 4: case 5: d.rate = (item == 3 ? 44100u : item == 4 ? 22050u : 11025u) << 16; break;
            case 7: case 8: d.bits = item == 7 ? 16 : 8; break;
            case 10: case 11: d.stereo = item == 11 ? 1 : 0; break;
            case 15: case 16: d.interpolation = item == 15 ? 1 : 0; break;
            case 14: GetPotardValue(dialog, 14, &d.voices); break;
            case 18: GetPotardValue(dialog, 18, &d.latency); break;
            case 19: ClickFormatList(dialog); continue;
            default: continue;
        }
        ShowDigitalChoice(dialog, d);
        Apply(d);
    }
    // OK only has to write the file, as the changes are already in force; any other way out puts
    // the opening settings back.
    if (item == 1) {
        if (!SaveDigitPrefs()) SaveFailed("Digit.prf");
    } else {
        Apply(opening);
    }
    gDigital = nullptr;
    CloseModalDialog(&ctx);
    return item == 1;
}
