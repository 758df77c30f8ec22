// Playback with page follow: a modal loop on the main thread that scrolls the score window along
// with what is heard and marks the note heard on each visible staff. Everything it draws is XOR, so
// each mark and frame is drawn once and erased once.
#include <algorithm>
#include <cstdint>

#include "bricvt.h"
#include "bridial.h"
#include "bripobj.h"
#include "measures.h"
#include "playbackhooks.h"
#include "score.h"
#include "sdomuse.h"
#include "sequencer.h"
#include "toolbox/controls/Controls.h"
#include "toolbox/events/Events.h"
#include "toolbox/memory/Memory.h"
#include "toolbox/quickdraw/GrafPort.h"

namespace {

// The events module's key code for the space bar's place.
constexpr int16_t kSpaceBarKeyCode = 0x31;
// The follow point lies this far left of the view's right edge.
constexpr int32_t kFollowPointInset = 16;
constexpr int64_t kTicksPerQuarter = 96;
constexpr const char* kPartNotInDocument = "Suivi de page : la partie jouee n'est pas dans le document";

struct Follow {
    Document* doc = nullptr;
    PartHandle part = nullptr;  // the part the marks belong to
    int16_t first = 0;          // staff index of marks[0]
    int16_t count = 0;
    int16_t* marks = nullptr;   // event index marked on each visible staff, -1 for none
};

PorteeHandle StaffAt(PartHandle part, int32_t i) {
    if (!part || !(**part).staves || i < 0 || i >= (**part).staffCount) return nullptr;
    return (**part).staves[i];
}

bool GetsMark(PorteeHandle staff) {
    return staff && (**staff).sounding && (**staff).shown && GetEventCount(staff) > 0;
}

// Draws or erases every mark where it stands.
void ToggleMarks(const Follow& f) {
    for (int16_t k = 0; k < f.count; k++) {
        PorteeHandle staff = StaffAt(f.part, f.first + k);
        if (staff && f.marks[k] >= 0 && f.marks[k] < GetEventCount(staff))
            GetPlaybackWindowHooks().toggleNoteMark(f.doc, staff, f.marks[k]);
    }
}

void DropMarks(Follow* f) {
    ToggleMarks(*f);
    if (f->marks) DisposePtr(reinterpret_cast<Ptr>(f->marks));
    f->marks = nullptr;
    f->count = 0;
}

// Follows the playing part: shows it in the window when play mode 2 moved on to it, and gives each
// visible staff an empty mark. False when the loop must end.
bool FollowPart(Follow* f, PartHandle playing) {
    DropMarks(f);
    f->part = playing;
    const int16_t index = FindPartIndex(f->doc, playing);
    if (index < 0) {
        AlertMessage("%s", kPartNotInDocument);
        return false;
    }
    if (f->doc->currentPart != playing) {
        SelectPart(f->doc, index);
        GetPlaybackWindowHooks().showCurrentPart(f->doc);
    }
    const int16_t first = FindFirstVisiblePortee(playing);
    const int16_t last = FindLastVisiblePortee(f->doc);
    PorteeHandle top = StaffAt(playing, first);
    if (!top || !(**top).shown || (**top).area.bottom <= 0 || last < first) {
        StopPlayback();
        return false;
    }
    const int16_t count = static_cast<int16_t>(last - first + 1);
    f->marks = reinterpret_cast<int16_t*>(NewPtr(static_cast<Size>(count * sizeof(int16_t))));
    if (!f->marks) return false;
    std::fill(f->marks, f->marks + count, static_cast<int16_t>(-1));
    f->first = first;
    f->count = count;
    return true;
}

// Quarter notes to scroll so that the start of measure m comes back to a quarter of the way from
// the view's left edge to the follow point; negative scrolls towards the end. Only as far as the
// scroll bar can go: a shift it cannot make would erase and redraw every mark on each pass.
int32_t FollowShift(const Follow& f, int16_t measure) {
    if (measure < 0 || !f.doc->hScroll) return 0;
    const int64_t left = GetHScrollTime(f.doc);
    const int64_t follow = WindowXToTime(f.doc, f.doc->viewRect.right - kFollowPointInset);
    const int64_t shift = (left + (follow - left) / 4 - MeasureToTime(f.part, measure)) / kTicksPerQuarter;
    const int32_t value = GetCtlValue(f.doc->hScroll);
    const int32_t max = std::max<int32_t>(GetCtlMax(f.doc->hScroll), value);
    return static_cast<int32_t>(std::clamp<int64_t>(shift, value - max, value));
}

void MarkHeardNotes(Follow* f) {
    const int32_t heard = GetHeardScoreTime();
    for (int16_t k = 0; k < f->count; k++) {
        PorteeHandle staff = StaffAt(f->part, f->first + k);
        if (!GetsMark(staff)) continue;
        int16_t n = TimeToNoteIndex(staff, heard);
        if (n < 0 || n >= GetEventCount(staff)) n = -1;  // past the last note: no mark
        if (n == f->marks[k]) continue;
        if (f->marks[k] >= 0) GetPlaybackWindowHooks().toggleNoteMark(f->doc, staff, f->marks[k]);
        if (n >= 0) GetPlaybackWindowHooks().toggleNoteMark(f->doc, staff, n);
        f->marks[k] = n;
    }
}

bool SpaceBarHeld() {
    KeyMap keys;
    GetKeys(keys);
    return OrvoTestKeyMapBit(keys, kSpaceBarKeyCode);
}

}  // namespace

bool PlayWithPageFollow() {
    if (!StartFrontWindowPlayback()) return false;
    Follow f;
    f.doc = GetPlayingDocument();
    if (!f.doc) return false;
    const PlaybackWindowHooks& hooks = GetPlaybackWindowHooks();
    GrafPtr savedPort = nullptr;
    GetPort(&savedPort);
    hooks.setWindowPort(f.doc);
    EventRecord event;
    while (StillDown() && GetPlayState() != kPlayStateStopped) {
        PlaybackIdle();
        GetNextEvent(mUpMask, &event);
    }
    hooks.showPlayingCursor();
    const int16_t savedIndex = f.doc->currentIndex;
    const int16_t savedScroll = f.doc->hScroll ? GetCtlValue(f.doc->hScroll) : 0;

    // Play may have been given with the space bar, still held: only a new press stops.
    bool spaceReleased = !SpaceBarHeld();
    bool clicked = false;
    for (;;) {
        PartHandle playing = GetPlayingPart();
        if (!playing || (playing != f.part && !FollowPart(&f, playing))) break;
        if (GetNextEvent(everyEvent, &event) && !hooks.dialogEvent(&event) && event.what == mouseDown) clicked = true;
        int16_t measure = GetAudibleMeasure();
        hooks.toggleMeasureCursor(f.doc, measure);
        const int32_t shift = FollowShift(f, measure);
        MarkHeardNotes(&f);
        if (shift != 0) {
            ToggleMarks(f);
            hooks.toggleMeasureCursor(f.doc, measure);
            hooks.scrollHorizontally(f.doc, shift);
            measure = GetAudibleMeasure();
            hooks.toggleMeasureCursor(f.doc, measure);
            ToggleMarks(f);
        }
        PlaybackIdle();
        hooks.toggleMeasureCursor(f.doc, measure);
        const bool space = SpaceBarHeld();
        if (!space) spaceReleased = true;
        if (clicked || Button() || GetPlayState() == kPlayStateStopped || (space && spaceReleased)) break;
    }

    // The click or the key that ended the loop is not taken for a command as well.
    FlushEvents(mDownMask | keyDownMask, 0);
    ShowArrowCursor();
    DropMarks(&f);
    hooks.setHScrollValue(f.doc, savedScroll);
    if (savedIndex >= 0 && savedIndex < f.doc->partCount) SelectPart(f.doc, savedIndex);
    hooks.showCurrentPart(f.doc);
    SetPort(savedPort);
    return true;
}
