// The instrument dialogs' rules apart from their dialogs: outputs, names, defaults, the standard
// sound lists and the commit of an edited copy.
#include "sselinst.h"

#include <algorithm>
#include <cstdio>
#include <cstring>

#include "bridial.h"
#include "digitaldrv.h"
#include "metronome.h"
#include "preferences.h"
#include "prompts.h"
#include "score.h"
#include "sclesol.h"
#include "sdomuse.h"
#include "sequencer.h"
#include "services.h"
#include "toolbox/dialogs/Dialogs.h"

namespace {

// Calls f for every staff of the part playing instrument n, the tempo staff excepted.
template <typename F>
void ForEachStaffOf(PartHandle part, int16_t n, F&& f) {
    // The reference is held across the calls to f, so f must not resize or free the part.
    const Part& p = **part;
    for (int16_t i = 0; i < p.staffCount; i++) {
        PorteeHandle staff = p.staves[i];
        // Empty entries of the staff array are skipped, so f gets no null handle.
        if (staff && (**staff).instrument == n && (**staff).kind != kPorteeTempo) f(staff);
    }
}

// Changes instrument n through change(); while the part plays, the staves using it are silenced
// and unbound first and bound again afterwards.
template <typename F>
void ChangeInstrumentOfStaves(PartHandle part, int16_t n, F&& change) {
    // Without playback no staff is visited and change() runs alone. The answer is taken once, so
    // suspending below cannot alter which branch was chosen.
    const bool playing = IsPlayingDocumentPart(part);
    if (!playing) {
        change();
        return;
    }
    // Playback stays suspended from before the first release until the last staff is bound again.
    // Each staff is flushed while it still has its driver, then released.
    SuspendPlayback(part);
    ForEachStaffOf(part, n, [&](PorteeHandle staff) {
        FlushStaffNoteOffs(staff);
        ReleaseStaffDriver(part, staff);
    });
    change();
    // The staves are looked up by instrument number a second time, so change() must not renumber
    // them: a staff that no longer matched n would stay unbound.
    ForEachStaffOf(part, n, [&](PorteeHandle staff) { BindStaffDriver(part, staff); });
    ResumePlayback(part);
}

}  // namespace

// --- Outputs ---

void SetInstrumentOutput(PartHandle part, int16_t n, int16_t kind) {
    Instrument* in = part ? GetAllocatedInstrument(part, n) : nullptr;
    if (!in || kind < 0 || kind > kOutputOptional) return;
    ChangeInstrumentOfStaves(part, n, [&] { in->outputKind = static_cast<uint8_t>(kind); });
}

void SetAllInstrumentOutputs(PartHandle part, int16_t kind) {
    if (!part) return;
    // The loop covers the whole capacity, free slots included; SetInstrumentOutput ignores those
    // because GetAllocatedInstrument gives null. While the part plays, each instrument gets its
    // own suspend and resume.
    for (int16_t n = 0; n < (**part).instrumentCapacity; n++) SetInstrumentOutput(part, n, kind);
}

bool CheckInstrumentOutputs(Document* doc, bool alreadyAsked) {
    PartHandle part = doc ? doc->currentPart : nullptr;
    if (!part) return false;
    // Starting as true suppresses the question. Otherwise it appears once, at the first instrument
    // whose output has to change, and not at all when none has to.
    bool asked = alreadyAsked || gPreferences.replaceMissingOutputs;
    bool changed = false;
    for (int16_t n = 0; n < (**part).instrumentCapacity; n++) {
        Instrument* in = GetAllocatedInstrument(part, n);
        if (!in) continue;
        const int16_t kind = ChooseOutputKind(in->outputKind);
        if (kind == in->outputKind) continue;
        if (!asked) {
            // The question comes before the first change, so a No returns false with every
            // instrument untouched.
            if (!AlertYesNo(GetStrText(kReplaceOutputsQuestion), kReplaceOutputsHelp)) return changed;
            asked = true;
        }
        SetInstrumentOutput(part, n, kind);
        changed = true;
    }
    return changed;
}

// --- Names and defaults ---

bool AskInstrumentName(PartHandle part, int16_t except, char* name, size_t size) {
    // Below two bytes there is no room for one character and its terminator.
    if (!part || !name || size < 2) return false;
    // Editing happens in a local buffer the size of the instrument's name field. The caller's name
    // is written only on success, and a rejected text is offered again for correction.
    char text[sizeof(Instrument::name)];
    CopyBoundedText(text, sizeof text, name);
    for (;;) {
        if (!AskText(GetStrText(kInstrumentNamePromptText), text, static_cast<int16_t>(sizeof text), kInstrumentNameHelp))
            return false;
        if (!text[0]) {
            AlertStrMessage(kInstrumentNameEmptyText);
            continue;
        }
        if (FindInstrumentByName(part, text, except) >= 0) {
            AlertStrMessage(kInstrumentNameTakenText);
            continue;
        }
        CopyBoundedText(name, size, text);
        return true;
    }
}

int16_t CreateNamedInstrument(PartHandle part, const char* name) {
    if (!part || !AlertYesNo(GetStrText(kNewInstrumentQuestion), 0)) return -1;
    char text[sizeof(Instrument::name)];
    CopyBoundedText(text, sizeof text, name ? name : "");
    // The name is settled before NewInstrument runs, so Cancel leaves no unnamed instrument in the
    // part. No instrument exists yet to be excepted, hence -1.
    if (!AskInstrumentName(part, -1, text, sizeof text)) return -1;
    const int16_t n = NewInstrument(part);
    if (n >= 0) SetInstrumentName(part, n, text);
    return n;
}

int16_t NextFreeChannel(PartHandle part, const Instrument& instrument, int16_t channel) {
    return FindFreeMidiChannel(part, -1, channel, instrument.drum != 0, instrument.slotIndex);
}

void SetInstrumentDefaultsForStaffKind(PartHandle part, int16_t kind, Instrument* in) {
    if (!part || !in) return;
    SuspendPlayback(part);
    switch (kind) {
        case kPorteeTreble:
        case kPorteeAlto:
        case kPorteeTenor:
        case kPorteeBass:
            in->program = kind == kPorteeBass ? 32 : 0;
            // Cleared before the channel search, because NextFreeChannel passes this flag on to
            // FindFreeMidiChannel.
            in->drum = 0;
            // From the last channel the search starts at channel 1.
            in->channel = NextFreeChannel(part, *in, kMidiChannels - 1);
            in->bank = 0;
            in->drumNote = 0;
            break;
        case kPorteeDrum:
            in->drum = 1;
            in->drumNote = 35;
            in->program = 0;
            in->bank = 0;
            // The preference counts channels from 1 and the instrument from 0: 10 gives 9.
            // Clamping before the subtraction keeps a preference of 0 from giving -1.
            in->channel = static_cast<int16_t>(std::clamp<int16_t>(gPreferences.drumChannel, 1, kMidiChannels) - 1);
            break;
        default: break;
    }
    // Runs after the fields above are final, and also for the kinds that keep their values.
    ComputeInstrumentSoundId(in);
    ResumePlayback(part);
}

// --- The editor's rules ---

int16_t InstrumentDialogFor(const Instrument& in) {
    // Tested first: an instrument with this flag gets the standard lists whatever its output kind.
    if (in.soundIdFlag) return kStandardListsDialog;
    switch (in.outputKind) {
        case kOutputMidi1:
        case kOutputMidi2:
        case kOutputMidi3: return kMidiNumbersDialog;
        case kOutputDigital: return kDigitalSamplesDialog;
        case kOutputFm: return kFmOutputDialog;
        case 5: return kOtherOutputDialog;
        default: return kNoOutputDialog;
    }
}

bool ParseStandardSound(const char* text, StandardSound* sound) {
    if (!text || !sound) return false;
    int program = 0, bank = 0, used = 0;
    // %n stores the characters consumed but is not counted in the result, so 2 means both numbers
    // were read. For "12 3  Name" used is 4, and the name starts after the spaces that follow.
    if (std::sscanf(text, "%d %d%n", &program, &bank, &used) != 2) return false;
    // Checked before anything is stored, so a rejected text leaves *sound unchanged.
    if (program < 0 || program > 127 || bank < 0 || bank > 9) return false;
    const char* name = text + used;
    while (*name == ' ') name++;
    sound->program = static_cast<int16_t>(program);
    sound->bank = static_cast<int16_t>(bank);
    CopyBoundedText(sound->name, sizeof sound->name, name);
    return true;
}

std::vector<StandardSound> StandardSoundsOfFamily(int16_t family) {
    std::vector<StandardSound> sounds;
    // The list ends at its first empty entry, which a missing entry also gives.
    for (int16_t i = 1; i < 2048; i++) {
        const char* text = GetStrListText(kStandardSoundList, i);
        if (!text[0]) break;
        StandardSound s;
        // Integer division gives the family: programs 32 to 39 all give 4. An entry that does not
        // parse is passed over without ending the list.
        if (ParseStandardSound(text, &s) && s.program / 8 == family) sounds.push_back(s);
    }
    return sounds;
}

int16_t StandardSoundRow(const std::vector<StandardSound>& sounds, int16_t program, int16_t bank) {
    int16_t row = -1;
    for (size_t i = 0; i < sounds.size(); i++) {
        const StandardSound& s = sounds[i];
        // With banks 0, 2 and 8 listed for the program, bank 5 selects the row of bank 2: 8 is too
        // high and 2 beats 0. The list need not be sorted, and of equal banks the first row stays.
        if (s.program != program || s.bank > bank) continue;
        if (row < 0 || s.bank > sounds[static_cast<size_t>(row)].bank) row = static_cast<int16_t>(i);
    }
    return row;
}

int16_t DrumSoundRow(int16_t drumNote, int16_t rows) {
    // Note 35 gives row 8, which exists only when rows is at least 9.
    const int32_t row = int32_t{drumNote} - kDrumRowNote;
    return row >= 0 && row < rows ? static_cast<int16_t>(row) : -1;
}

void ChooseSoundFamily(Instrument* in, int16_t family) {
    if (!in || family < 0 || family >= kStandardFamilies) return;
    // Family 4 gives program 32; the last family, 15, gives 120, so the program stays within 0 to
    // 127.
    in->program = static_cast<int16_t>(family * 8);
    in->bank = 0;
    ComputeInstrumentSoundId(in);
}

void FlipInstrumentDrum(PartHandle part, Instrument* in) {
    if (!part || !in) return;
    if (!in->drum) {
        SetInstrumentDefaultsForStaffKind(part, kPorteeDrum, in);
        return;
    }
    // The same shift from a preference counted from 1 to a channel counted from 0.
    if (in->channel == gPreferences.drumChannel - 1) {
        SetInstrumentDefaultsForStaffKind(part, kPorteeTreble, in);
        return;
    }
    // Program, bank and channel are kept here, but the sound id is computed again since the drum
    // fields changed.
    in->drum = 0;
    in->drumNote = 0;
    ComputeInstrumentSoundId(in);
}

void CopyNameField(char* dst, size_t capacity, const char* src, size_t srcCapacity) {
    if (!dst || capacity == 0) return;
    // strnlen stops at the field's end when no terminator is found, and the precision keeps
    // snprintf within that length. The result is cut to capacity - 1 characters and terminated.
    std::snprintf(dst, capacity, "%.*s", static_cast<int>(strnlen(src, srcCapacity)), src);
}

bool CommitInstrument(PartHandle part, int16_t n, const Instrument& edited) {
    Instrument* in = part ? GetAllocatedInstrument(part, n) : nullptr;
    if (!in) return false;
    // The copy is made first, so that running out of memory leaves the instrument as it was.
    Instrument copy;
    if (!CopyInstrument(&edited, &copy, false)) return false;
    ChangeInstrumentOfStaves(part, n, [&] {
        // Slot and use count belong to the instrument's place in the part, not to the edit, so
        // they are saved before the assignment overwrites them and put back afterwards.
        const int16_t slot = in->slotIndex;
        const int32_t uses = in->useCount;
        // The old samples are freed before the assignment replaces the fields that refer to them,
        // and while the part plays this happens with the staves already released from their
        // drivers.
        FreeInstrumentSamples(in);
        *in = copy;
        in->slotIndex = slot;
        in->useCount = uses;
        // Set explicitly, so the slot stays in use whatever the edited copy held in this field.
        in->allocated = 1;
    });
    return true;
}
