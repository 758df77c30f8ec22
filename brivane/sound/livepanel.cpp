/*
 * Runs a modal dialog over a part being played and decides which of its staves sound. The dialog
 * state sits in the single gPanel, which RunPanel fills before opening the dialog and clears on
 * closing, so one panel runs at a time. On each turn of its loop RunPanel reads the staff keys
 * while playing, takes an item hit, refreshes position and lights, then acts on the item. Moving
 * is indirect: winding or typing changes the number fields, and RestartFromFields later turns them
 * into a sequencer tick. The position arithmetic works on its arguments alone, without gPanel.
 */
#include "livepanel.h"

#include <algorithm>
#include <cstdio>

#include "bricvt.h"
#include "bridial.h"
#include "dialoglists.h"
#include "drawhelpers.h"
#include "measures.h"
#include "playbackhooks.h"
#include "sclesol.h"
#include "scoda.h"
#include "score.h"
#include "sdomuse.h"
#include "sequencer.h"
#include "services.h"
#include "sinstrum.h"
#include "toolbox/events/Events.h"
#include "toolbox/quickdraw/QuickDraw.h"
#include "toolbox/time/Time.h"

namespace {

constexpr char kLetters[] = "AZERTYUIOPQSDFGHJKLMWXCVBN";
// Less one for the string's closing zero, which is no staff's letter. That leaves 26 letters
// against 29 key codes, so staves 26 to 28 can be held by a key but show no letter.
constexpr int32_t kLetterCount = sizeof kLetters - 1;
// By staff: the keys at the letters' places on the keyboard, then the punctuation row's.
constexpr int16_t kStaffKeys[] = {12, 13, 14, 15, 17, 16, 32, 34, 31, 35, 0,  1,  2,  3, 5,
                                  4,  38, 40, 37, 41, 7,  8,  9,  11, 45, 46, 43, 47, 44};
constexpr int32_t kStaffKeyCount = sizeof kStaffKeys / sizeof kStaffKeys[0];

// Numbers of the dialog's items, so they must agree with its item list. Solo to forward must stay
// consecutive, since RunPanel gives them their drawing routine in one loop. The last entry is no
// item but a wait in ticks.
enum : int16_t {
    kCloseItem = 1,
    kListItem = 2,
    kSoloItem = 3,
    kRewindItem = 4,
    kPauseItem = 5,
    kPlayItem = 6,
    kForwardItem = 7,
    kMeasureModeItem = 8,
    kMeasureItem = 9,
    kBeatItem = 10,
    kTimeModeItem = 11,
    kMinutesItem = 12,
    kSecondsItem = 13,
    kFirstWindDelay = 10,
};

constexpr EventMask kKeyEvents = keyDownMask | keyUpMask | autoKeyMask;
// What the toolbox starts with, and what the panel gives back.
constexpr EventMask kDefaultEventMask = everyEvent & ~keyUpMask;

// State of the open panel. minutes and seconds are the time fields as PositionTarget last read
// them, not the time heard. keyHeld is each staff key's state at the last look. shown holds the
// numbers as displayed, so measure and beat count from 1 there; its -1 matches no displayed value
// and forces the first write.
struct Panel {
    bool open = false;
    PartHandle part = nullptr;
    DialogPtr dialog = nullptr;
    ListHandle list = nullptr;
    bool playing = false;
    bool solo = true;
    bool measureMode = true;
    int16_t heldItem = 0;  // the wind button drawn pressed
    int16_t minutes = 0;
    int16_t seconds = 0;
    uint8_t keyHeld[kStaffKeyCount] = {};
    LiveReadout shown = {-1, -1, -1, -1};
};
Panel gPanel;

int16_t RowCount(PartHandle part) { return part ? std::max<int16_t>((**part).staffCount, 0) : 0; }

PorteeHandle StaffOfPart(PartHandle part, int16_t i) {
    return part && i >= 0 && i < RowCount(part) ? (**part).staves[i] : nullptr;
}

int16_t ToShort(int64_t v) { return static_cast<int16_t>(std::clamp<int64_t>(v, 0, INT16_MAX)); }

// A cell is given row first, then column. Passing false asks about exactly this cell rather than
// searching on for the next selected one.
bool RowSelected(ListHandle list, int16_t row) {
    Cell at = {row, 0};
    return list && LGetSelect(false, &at, list);
}

// --- Drawing ---

void DrawIconItem(DialogPtr dialog, int16_t item) {
    const Panel& p = gPanel;
    int16_t id = 0;
    switch (item) {
        case kSoloItem: id = p.solo ? 209 : 208; break;
        case kRewindItem: id = p.heldItem == kRewindItem ? 205 : 204; break;
        case kPauseItem: id = p.playing ? 206 : 207; break;
        case kPlayItem: id = p.playing ? 201 : 200; break;
        case kForwardItem: id = p.heldItem == kForwardItem ? 203 : 202; break;
        default: return;
    }
    Rect r;
    if (GetItemRect(dialog, item, &r)) DrawColorIcon(&r, id);
}

void DrawIconUserItem(DialogPtr dialog, int16_t item, const Rect*, OrvoDialogItem*) { DrawIconItem(dialog, item); }

void DrawListUserItem(DialogPtr dialog, int16_t, const Rect*, OrvoDialogItem*) {
    if (dialog != gPanel.dialog || !gPanel.list) return;
    DrawDialogList(dialog, gPanel.list);
    // Drawn after the list, whose rows would otherwise cover the lights.
    DrawLivePanelActivity(gPanel.part, gPanel.list, nullptr);
}

void RedrawPlayButtons() {
    PortScope port(gPanel.dialog);
    for (int16_t item : {kPlayItem, kPauseItem, kSoloItem}) DrawIconItem(gPanel.dialog, item);
}

// The position fields may be typed into only while paused.
void RefreshItemStates() {
    // The beat field is left out: PositionTarget never reads it, so a beat typed there would move
    // nothing.
    for (int16_t item : {kMeasureItem, kMinutesItem, kSecondsItem}) SetItemEnabled(gPanel.dialog, item, !gPanel.playing);
    // While playing the staves' keys are read from the keyboard directly.
    SetEventMask(gPanel.playing ? kDefaultEventMask & ~kKeyEvents : everyEvent);
}

// Writes the field only when its number changes, which spares a redraw on every turn of the loop.
// Text typed by the user does not pass through here, so shown must be reset before a field that
// may have been edited is written again.
void ShowNumber(int16_t item, int16_t value, int16_t* shown) {
    if (*shown == value) return;
    *shown = value;
    SetItemNumber(gPanel.dialog, item, value);
}

void ShowReadout(const LiveReadout& r) {
    LiveReadout& s = gPanel.shown;
    // Measures and beats are reckoned from 0 and displayed from 1: measure 0 shows as 1. The sum
    // is made in 32 bits, so 32767 + 1 is held at 32767 instead of wrapping.
    ShowNumber(kMeasureItem, ToShort(int32_t{r.measure} + 1), &s.measure);
    ShowNumber(kBeatItem, ToShort(int32_t{r.beat} + 1), &s.beat);
    ShowNumber(kMinutesItem, r.minutes, &s.minutes);
    ShowNumber(kSecondsItem, r.seconds, &s.seconds);
}

void UpdateReadout() {
    ShowReadout(ComputeLiveReadout(gPanel.part, GetHeardClock(), GetSequencerPlayMode()));
}

// --- Playing and pausing ---

void Pause() {
    SuspendPlayback(gPanel.part);
    SilencePendingNotes();
    gPanel.playing = false;
}

void Resume() {
    // Brought up to date before the pending notes sound again, so rows or solo changed during the
    // pause already count.
    SetSoundingStaves(gPanel.part, gPanel.solo);
    ResoundPendingNotes();
    ResumePlayback(gPanel.part);
}

// The target of the position fields; false when it is where playback stands already.
bool PositionTarget(int32_t* tick) {
    PartHandle part = gPanel.part;
    DialogPtr dialog = gPanel.dialog;
    const uint8_t mode = GetSequencerPlayMode();
    // After the end the sequencer has no time: play starts again wherever the fields say.
    const bool ended = GetSequencerNow() < 0 || IsPlaybackEnded();
    // Measure mode compares the field with the measure heard now: with 5 in the field, m is 4, and
    // playback moves unless measure 4 is the one being heard.
    if (gPanel.measureMode) {
        int16_t field = 1;
        GetItemNumber(dialog, kMeasureItem, &field);
        const int32_t m = std::max<int32_t>(field - 1, 0);
        *tick = LiveMeasureRestartTick(part, m, mode);
        return ended || m != ComputeLiveReadout(part, GetHeardClock(), mode).measure;
    }
    int16_t minutes = 0, seconds = 0;
    GetItemNumber(dialog, kMinutesItem, &minutes);
    GetItemNumber(dialog, kSecondsItem, &seconds);
    minutes = std::max<int16_t>(minutes, 0);
    seconds = std::max<int16_t>(seconds, 0);
    // Compared with the pair read at the previous call, which the new pair then replaces.
    const bool differs = minutes != gPanel.minutes || seconds != gPanel.seconds;
    gPanel.minutes = minutes;
    gPanel.seconds = seconds;
    *tick = LiveTimeRestartTick(part, minutes, seconds);
    return ended || differs;
}

// Called paused; playback goes on from the fields' position when they moved.
void RestartFromFields() {
    PartHandle part = gPanel.part;
    int32_t target = 0;
    if (PositionTarget(&target)) {
        // The suspension is lifted for the stop and taken again after the seek. With or without a
        // move, the code below thus finds playback suspended and its notes silenced, which is what
        // Resume undoes.
        ResumePlayback(part);
        StopPlayback();
        if (!StartPartPlayback(part, kPlayStatePlaying)) {
            gPanel.playing = false;
            return;
        }
        SeekPlaybackToTick(target);
        PrimeSequencerTask();
        SuspendPlayback(part);
        SilencePendingNotes();
    }
    if (gPanel.playing) Resume();
    // Forgets what was displayed so that every field is written. If 5 was shown, 9 was typed and
    // measure 5 is heard, the 9 would otherwise stay.
    gPanel.shown = {-1, -1, -1, -1};
    UpdateReadout();
}

// --- Winding ---

void WindStep(int16_t step) {
    // In measure mode only the measure field moves, and never below 1; beat and time wait for the
    // next readout. In time mode all four numbers are worked out again from the new time. Playback
    // itself is not touched.
    DialogPtr dialog = gPanel.dialog;
    if (gPanel.measureMode) {
        int16_t field = 1;
        GetItemNumber(dialog, kMeasureItem, &field);
        const int16_t m = ToShort(std::max<int32_t>(int32_t{field} + step, 1));
        gPanel.shown.measure = m;
        SetItemNumber(dialog, kMeasureItem, m);
        return;
    }
    int16_t minutes = 0, seconds = 0;
    GetItemNumber(dialog, kMinutesItem, &minutes);
    GetItemNumber(dialog, kSecondsItem, &seconds);
    StepLiveTime(&minutes, &seconds, step);
    const int32_t clock = (int32_t{minutes} * 60 + seconds) * kClockUnitsPerSecond;
    ShowReadout(ComputeLiveReadout(gPanel.part, clock, GetSequencerPlayMode()));
}

void Wind(int16_t item) {
    // Playback is suspended without Pause, so gPanel.playing stays true and RestartFromFields
    // resumes at the end. When wound while paused, only the fields change, and the next click on
    // play takes the new position up.
    const bool wasPlaying = gPanel.playing;
    if (wasPlaying) {
        SuspendPlayback(gPanel.part);
        SilencePendingNotes();
    }
    const int16_t step = item == kForwardItem ? 1 : -1;
    gPanel.heldItem = item;
    {
        PortScope port(gPanel.dialog);
        DrawIconItem(gPanel.dialog, item);
    }
    int16_t delay = kFirstWindDelay;
    // The step comes before the wait, so even the shortest click moves by one. Waits of 10, 9, 8
    // ticks and so on add up to 55 ticks, after which the steps follow without a wait.
    do {
        WindStep(step);
        // Waiting for the release rather than spinning lets the clock (and a test's) move on.
        const int32_t start = TickCount();
        EventRecord up;
        while (TickCount() - start < delay && StillDown())
            if (WaitNextEvent(mUpMask, &up, 1, nullptr)) break;
        delay = NextWindDelay(delay);
    } while (StillDown());
    gPanel.heldItem = 0;
    {
        PortScope port(gPanel.dialog);
        DrawIconItem(gPanel.dialog, item);
    }
    if (wasPlaying) RestartFromFields();
}

// --- Keys ---

void FollowStaffKeys() {
    KeyMap keys;
    GetKeys(keys);
    const int16_t rows = std::min<int16_t>(RowCount(gPanel.part), kStaffKeyCount);
    bool changed = false;
    for (int16_t i = 0; i < rows; i++) {
        const uint8_t down = OrvoTestKeyMapBit(keys, kStaffKeys[i]) ? 1 : 0;
        // Only a key going down or up touches its row. A row chosen with the mouse therefore stays
        // selected until its own key changes.
        if (down == gPanel.keyHeld[i]) continue;
        gPanel.keyHeld[i] = down;
        PortScope port(gPanel.dialog);
        LSetSelect(down != 0, Cell{i, 0}, gPanel.list);
        changed = true;
    }
    if (changed) SetSoundingStaves(gPanel.part, gPanel.solo);
    FlushEvents(kKeyEvents, 0);
}

bool MouseInItem(DialogPtr dialog, int16_t item) {
    // GetMouse answers in the current port's coordinates, so the dialog's port must be set for the
    // point to be comparable with the item's rectangle.
    PortScope port(dialog);
    Point mouse;
    GetMouse(&mouse);
    Rect r;
    return GetItemRect(dialog, item, &r) && PtInRect(mouse, &r);
}

// A plain click adds or takes away a row, as the staves sounding together are chosen one by one.
void ClickList() {
    PortScope port(gPanel.dialog);
    Point mouse;
    GetMouse(&mouse);
    const int32_t font = SetListTextFont();
    LClick(mouse, cmdKey, gPanel.list);
    RestoreTextFont(font);
}

void FillList() {
    PartHandle part = gPanel.part;
    ListHandle list = gPanel.list;
    LDoDraw(false, list);
    for (int16_t i = 0; i < RowCount(part); i++) {
        const Portee& s = **(**part).staves[i];
        char row[256];
        FormatLiveRow(i, s.name, GetInstrumentName(part, s.instrument), row, sizeof row);
        SetListCellText(list, ListCell(0, i), row);
    }
    LDoDraw(true, list);
}

bool RunPanel(Document* doc) {
    Panel& p = gPanel;
    PartHandle part = doc ? doc->currentPart : nullptr;
    if (!part) return false;
    p = Panel{};
    p.open = true;
    p.part = part;
    // Playback is held while the dialog is built; the failure path below must release it again.
    SuspendPlayback(part);
    DialogContext ctx;
    if (!OpenModalDialog(kLivePanelDialog, false, false, &ctx)) {
        ResumePlayback(part);
        p.open = false;
        return false;
    }
    DialogPtr dialog = ctx.dialog;
    p.dialog = dialog;
    p.list = NewDialogList(dialog, kListItem);
    FillList();
    // True before playback actually resumes, so that RefreshItemStates already locks the fields
    // and masks the key events.
    p.playing = true;
    SetUserItemProc(dialog, kListItem, DrawListUserItem);
    for (int16_t item = kSoloItem; item <= kForwardItem; item++) SetUserItemProc(dialog, item, DrawIconUserItem);
    SetRadioGroup(dialog, kMeasureModeItem, kTimeModeItem, kMeasureModeItem);
    SetItemCheck(dialog, kTimeModeItem, 0);
    UpdateReadout();
    RefreshItemStates();
    ShowWindow(dialog);
    // Must be known before Resume, which picks the sounding staves by it.
    p.solo = (**part).soloMode != 0;
    Resume();

    int16_t item = kNoItem;
    for (;;) {
        if (p.playing) FollowStaffKeys();
        RunModalDialog(&ctx, &item);
        // The host's close request comes as item 2, which here is the list: it closes the panel.
        if (item == kListItem && !MouseInItem(dialog, kListItem)) item = kCloseItem;
        if (item == kCloseItem) break;
        if (p.playing && GetPlayState() == kPlayStateStopped) {
            // The score ended (and the idle routine stopped it): the panel waits paused.
            Pause();
            RefreshItemStates();
            RedrawPlayButtons();
        }
        if (p.playing) {
            UpdateReadout();
            PortScope port(dialog);
            DrawLivePanelActivity(part, p.list, nullptr);
        }
        switch (item) {
            case kHelpItem: ShowHelpTopic(kLivePanelHelpTopic); break;
            case kListItem:
                ClickList();
                SetSoundingStaves(part, p.solo);
                break;
            case kPlayItem:
                if (p.playing) break;
                // Set first because RestartFromFields resumes only when it is true, and clears it
                // when playback cannot start. The buttons are redrawn last to show the outcome.
                p.playing = true;
                RefreshItemStates();
                RestartFromFields();
                RedrawPlayButtons();
                break;
            case kPauseItem:
                if (!p.playing) break;
                Pause();
                RedrawPlayButtons();
                RefreshItemStates();
                break;
            case kForwardItem:
            case kRewindItem: Wind(item); break;
            case kSoloItem:
                p.solo = !p.solo;
                SetSoundingStaves(part, p.solo);
                RedrawPlayButtons();
                break;
            case kMeasureModeItem:
            case kMeasureItem:
            case kBeatItem:
                // Clicking a number field chooses its mode just as the radio button does, so the
                // fields last used decide where play restarts.
                p.measureMode = true;
                SetItemCheck(dialog, kMeasureModeItem, 1);
                SetItemCheck(dialog, kTimeModeItem, 0);
                break;
            case kTimeModeItem:
            case kMinutesItem:
            case kSecondsItem:
                p.measureMode = false;
                SetItemCheck(dialog, kMeasureModeItem, 0);
                SetItemCheck(dialog, kTimeModeItem, 1);
                break;
            default: break;
        }
    }

    // Needs the list still alive, since solo mode reads the selected rows. The staves chosen here
    // go on sounding after the panel closes.
    SetSoundingStaves(part, p.solo);
    (**part).soloMode = p.solo ? 1 : 0;
    // Closed while paused, the score goes on where it stands.
    if (!p.playing && GetPlayState() != kPlayStateStopped) {
        ResoundPendingNotes();
        ResumePlayback(part);
    }
    LDispose(p.list);
    // Cleared before the dialog closes: DrawListUserItem draws nothing once there is no list.
    p.list = nullptr;
    CloseModalDialog(&ctx);
    SetEventMask(kDefaultEventMask);
    p = Panel{};
    return true;
}

}  // namespace

// --- Rows and keys ---

char LiveStaffLetter(int32_t staff) { return staff >= 0 && staff < kLetterCount ? kLetters[staff] : 0; }

int16_t LiveStaffKeyCode(int32_t staff) { return staff >= 0 && staff < kStaffKeyCount ? kStaffKeys[staff] : -1; }

void FormatLiveRow(int32_t staff, const char* name, const char* instrument, char* text, size_t size) {
    if (!text || size == 0) return;
    const char letter = LiveStaffLetter(staff);
    // A zero letter printed by %c would end the string right after the bracket, so a space stands
    // in. Text too long for the buffer is cut short and still terminated.
    std::snprintf(text, size, "[%c] %s (%s)", letter ? letter : ' ', name ? name : "", instrument ? instrument : "");
}

// --- Position ---

LiveReadout ComputeLiveReadout(PartHandle part, int32_t clock, uint8_t playMode) {
    LiveReadout r{};
    if (!part) return r;
    const int32_t t = std::max<int32_t>(clock, 0);
    // Selection mode counts score ticks already; the others walk the play order.
    const int32_t s = playMode == kPlayModeSelection ? PartTimeToTicks(part, t)
                                                     : ElapsedToScoreTime(part, static_cast<uint32_t>(t));
    const int32_t b = TimeToMeasure(part, s);
    const int32_t numerator = GetMeasureNumerator(part, b);
    const int32_t beatLength = numerator > 0 ? GetMeasureLength(part, b) / numerator : 0;
    r.measure = ToShort(b);
    // With 4 beats in a measure of 1920 ticks a beat is 480; 1000 ticks into the measure gives
    // 1000 / 480 = 2, displayed as beat 3.
    r.beat = beatLength > 0 ? ToShort((s - MeasureToTime(part, b)) / beatLength) : 0;
    // Time comes from the clock, not from the score position, so it runs on through a repeat while
    // the measure goes back. 125 seconds read as 2:05.
    const int32_t seconds = t / kClockUnitsPerSecond;
    r.minutes = ToShort(seconds / 60);
    r.seconds = static_cast<int16_t>(seconds % 60);
    return r;
}

int32_t LiveMeasureRestartTick(PartHandle part, int32_t measure, uint8_t playMode) {
    if (!part) return 0;
    measure = std::max<int32_t>(measure, 0);
    if (playMode == kPlayModeSelection) return MeasureToTime(part, measure);
    // The sequencer counts what it has played: a measure after a repeat lies further on than its
    // score tick.
    int64_t elapsed = 0;
    // Adds up the measures played before the first pass through the wanted one. With the order 0,
    // 1, 0, 1, 2 and measures of 1920 ticks, measure 2 starts at 7680, although its score tick is
    // 3840; measure 1 gives 1920. A negative or out-of-range entry ends the order.
    for (int32_t i = 0; i < kMaxPlayOrder + kPlayOrderGrowth; i++) {
        const int16_t m = GetPlayedMeasure(part, i);
        if (m < 0 || m >= (**part).usedMeasures) break;
        if (m == measure) break;
        elapsed += std::max<int32_t>(GetMeasureLength(part, m), 1);
    }
    return static_cast<int32_t>(std::min<int64_t>(elapsed, INT32_MAX));
}

int32_t LiveTimeRestartTick(PartHandle part, int16_t minutes, int16_t seconds) {
    const int32_t total = std::max<int32_t>(int32_t{minutes} * 60 + seconds, 0);
    return PartTimeToTicks(part, total * kClockUnitsPerSecond);
}

void StepLiveTime(int16_t* minutes, int16_t* seconds, int16_t step) {
    // Works on total seconds, so the carry needs no special case: 0:59 and one step give 60, or
    // 1:00; 1:00 and a step back give 59, or 0:59. The upper limit, 32767:59, keeps the minutes
    // within 16 bits.
    int32_t total = int32_t{std::max<int16_t>(*minutes, 0)} * 60 + std::max<int16_t>(*seconds, 0) + step;
    total = std::clamp<int32_t>(total, 0, int32_t{INT16_MAX} * 60 + 59);
    *minutes = static_cast<int16_t>(total / 60);
    *seconds = static_cast<int16_t>(total % 60);
}

int16_t NextWindDelay(int16_t delay) { return static_cast<int16_t>(std::max(delay - 1, 0)); }

// --- Sounding ---

void SetSoundingStavesOfList(PartHandle part, bool solo, ListHandle list) {
    for (int16_t i = 0; i < RowCount(part); i++) {
        Portee& s = **(**part).staves[i];
        const bool selected = list && RowSelected(list, i);
        // playOn is only read, so leaving solo mode brings back the part's own choice of staves.
        s.sounding = (solo && s.kind != kPorteeTempo ? selected : s.playOn != 0) ? 1 : 0;
    }
}

void SetSoundingStaves(PartHandle part, bool solo) {
    // The panel's rows mean nothing for another part. That part gets no list, and in solo mode its
    // staves other than the tempo staff fall silent.
    SetSoundingStavesOfList(part, solo, part == gPanel.part ? gPanel.list : nullptr);
}

void DrawLivePanelActivity(PartHandle part, ListHandle list, PorteeHandle (*staffOfRow)(int16_t row)) {
    if (!list) return;
    const ListRec& l = **list;
    RgnHandle saved = ClipToRect(&l.rView);
    // The visible range can reach past the last row when the list is shorter than its view.
    const int16_t last = std::min(l.visible.bottom, l.dataBounds.bottom);
    for (int16_t row = l.visible.top; row < last; row++) {
        Rect cell;
        LRect(&cell, Cell{row, 0}, list);
        const Rect light = {static_cast<int16_t>(cell.top + 6), cell.left, static_cast<int16_t>(cell.top + 10),
                            static_cast<int16_t>(cell.left + 4)};
        PorteeHandle staff = staffOfRow ? staffOfRow(row) : StaffOfPart(part, row);
        const bool sounding = staff && StaffHasSoundingNotes(staff);
        // A selected row is drawn inverted, so its lit light must be the erased one. Sounding and
        // unselected paints, sounding and selected erases; a silent staff's light takes its row's
        // background either way.
        if (sounding != RowSelected(list, row)) PaintOval(&light);
        else EraseOval(&light);
    }
    RestoreClip(saved);
}

// --- The panel ---

bool IsLivePanelOpen() { return gPanel.open; }

bool DoLivePlaybackPanel() {
    // The open test comes first, so a second call does not start or disturb playback.
    if (gPanel.open || !StartFrontWindowPlayback()) return false;
    return RunPanel(GetPlayingDocument());
}

bool RunLivePanelFrontEnd(Document* doc) {
    if (gPanel.open || !doc) return false;
    // A document already playing keeps its position; anything else playing is stopped before this
    // one starts.
    if (!IsPlayingDocument(doc)) {
        StopPlayback();
        if (!StartDocumentPlayback(doc)) return false;
    }
    return RunPanel(doc);
}
