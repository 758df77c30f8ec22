/*
 * Turns the measures of a part into lists of note and rest events and stores them in hidden staves
 * that playback sounds like the others. BuildMetronomeStaves drives this: it deletes the staves of
 * the last build, then has MakeMetronomeStaff fill one for the bell and, if clicks are on, one for
 * the beats between. Both lists cover each measure in full, which keeps the two staves in step.
 * The channel search at the end is independent of the staves.
 */
#include "metronome.h"

#include <algorithm>
#include <cstdio>
#include <vector>

#include "bridial.h"
#include "bripobj.h"
#include "bripobjEvents.h"
#include "measures.h"
#include "playbackhooks.h"
#include "preferences.h"
#include "score.h"
#include "sclesol.h"
#include "sdomuse.h"
#include "sequencer.h"
#include "sinstrum.h"

namespace {

constexpr int16_t kMidiChannelCount = 16;

// A note (pitch >= 0) or a rest; nothing for a length of 0 or less. A measure is at most 32767
// ticks, so every length fits an event.
void Append(std::vector<NoteEvent>& events, int8_t pitch, int32_t length) {
    if (length <= 0) return;
    NoteEvent e;
    InitNoteEvent(&e, pitch, static_cast<uint16_t>(std::min<int32_t>(length, UINT16_MAX)));
    events.push_back(e);
}

}  // namespace

// The lengths added sum to length in either mode. With 384 ticks and 4 beats the bell gives a note
// of 24 and a rest of 360; the click gives a rest of 96, then three times a note of 24 and a rest
// of 72.
void BuildMetronomeEvents(int32_t length, int16_t numerator, bool bell, int8_t pitch, std::vector<NoteEvent>& events) {
    if (length <= 0) return;
    if (bell) {
        const int32_t note = std::min<int32_t>(kMetronomeNoteTicks, length);
        Append(events, pitch, note);
        Append(events, kRestPitch, length - note);
        return;
    }
    const int16_t n = std::max<int16_t>(numerator, 1);
    const int32_t beat = length / n;
    // More beats than ticks: no click fits, but the measure still has to take up its time.
    if (beat <= 0) {
        Append(events, kRestPitch, length);
        return;
    }
    // Short beats (x/16, x/32) keep their clicks whole and only the rests shrink.
    const int32_t note = std::min<int32_t>(kMetronomeNoteTicks, beat);
    Append(events, kRestPitch, beat);
    for (int16_t i = 1; i < n; i++) {
        Append(events, pitch, note);
        Append(events, kRestPitch, beat - note);
    }
    // What the division left over, so the next measure starts on its bar line.
    Append(events, kRestPitch, length - beat * n);
}

bool RemoveMetronomeStaves(PartHandle part) {
    if (!part) return false;
    const bool playing = IsPlayingDocumentPart(part);
    bool removed = false;
    // Counting down, so that deleting a staff does not move those still to be visited.
    for (int16_t i = static_cast<int16_t>((**part).staffCount - 1); i >= 0; i--) {
        PorteeHandle staff = (**part).staves[i];
        if (!staff || (**staff).kind != kPorteeMetronome || !(**staff).generated) continue;
        if (playing) {
            // The pending note-offs go out through the staff's driver, so they come before its
            // release, and both come before the staff is deleted.
            FlushStaffNoteOffs(staff);
            ReleaseStaffDriver(part, staff);
        }
        if (DeletePortee(part, i)) removed = true;
    }
    return removed;
}

bool MakeMetronomeStaff(PartHandle part, bool bell, const char* name, int16_t instrument, int16_t pitch) {
    if (!part || !(**part).metronomeOn || !GetAllocatedInstrument(part, instrument)) return false;
    std::vector<NoteEvent> events;
    // Clamped before narrowing: 200 becomes 127, where a bare cast would give a negative pitch,
    // which counts as a rest.
    const int8_t p = static_cast<int8_t>(std::clamp<int16_t>(pitch, 0, 127));
    for (int32_t m = 0; m < (**part).usedMeasures; m++)
        {
        // Without a measure table the part's own time holds.
        const int16_t numerator = GetMeasureNumerator(part, m);
        BuildMetronomeEvents(GetMeasureLength(part, m), numerator > 0 ? numerator : (**part).numerator, bell, p, events);
    }
    // Checked before the staff exists, so there is nothing to undo here.
    if (events.size() > static_cast<size_t>(kMaxEvents)) return false;
    PorteeHandle staff = NewPorteeOfKind(part, kPorteeTreble);
    if (!staff) return false;
    if (!events.empty() && !SetNoteEvents(staff, events.data(), static_cast<int32_t>(events.size()))) {
        DeletePortee(part, GetPorteeIndex(part, staff));
        return false;
    }
    Portee& s = **staff;
    std::snprintf(s.name, sizeof s.name, "%s", name);
    s.instrument = instrument;
    s.pitched = 0;
    s.shown = 0;
    s.sounding = 1;
    s.playOn = 1;
    // RemoveMetronomeStaves looks for this flag together with the kind below; lacking either, the
    // staff would outlive the next build.
    s.generated = 1;
    s.kind = kPorteeMetronome;
    return true;
}

bool BuildMetronomeStaves(PartHandle part) {
    if (!part) return false;
    // Comes before the metronomeOn test, so switching the metronome off also clears the staves of
    // an earlier build.
    RemoveMetronomeStaves(part);
    const Part& p = **part;
    if (!p.metronomeOn) return true;
    // Copied now so that nothing is read through p once the first new staff has been added to the
    // part.
    const int16_t clickInstrument = p.clickInstrument, clickPitch = p.clickPitch;
    const bool click = p.clickOn != 0;
    bool made = MakeMetronomeStaff(part, true, "Metronome Bell", p.bellInstrument, p.bellPitch);
    if (made && click) made = MakeMetronomeStaff(part, false, "Metronome Click", clickInstrument, clickPitch);
    // Both or neither: a failed click takes the finished bell staff with it.
    if (!made) {
        RemoveMetronomeStaves(part);
        AlertMessage("Can't create metronome");
        return false;
    }
    RefreshPlaybackAfterInstruments(part);
    return true;
}

bool IsMetronomeInstrument(PartHandle part, int16_t n) {
    return part && (n == (**part).clickInstrument || n == (**part).bellInstrument);
}

int16_t FindFreeMidiChannel(PartHandle part, int16_t kind, int16_t start, bool allowDrum, int16_t except) {
    // The search starts after start and ends on coming back to it, so start itself is not tested:
    // 9 tries 10 to 15, then 0 to 8.
    start = std::clamp<int16_t>(start, 0, kMidiChannelCount - 1);
    bool taken[kMidiChannelCount] = {};
    if (part) {
        for (int16_t n = 0; n < (**part).instrumentCapacity; n++) {
            const Instrument* in = GetAllocatedInstrument(part, n);
            if (!in || n == except || (kind != -1 && in->outputKind != kind + 2)) continue;
            if (in->channel >= 0 && in->channel < kMidiChannelCount) taken[in->channel] = true;
        }
    }
    // The preference counts from 1, so 10 marks index 9; a value outside 1..16 reserves nothing.
    const int16_t drum = static_cast<int16_t>(gPreferences.drumChannel - 1);
    if (!allowDrum && drum >= 0 && drum < kMidiChannelCount) taken[drum] = true;
    for (int16_t c = static_cast<int16_t>((start + 1) % kMidiChannelCount); c != start;
         c = static_cast<int16_t>((c + 1) % kMidiChannelCount))
        if (!taken[c]) return c;
    return 0;
}
