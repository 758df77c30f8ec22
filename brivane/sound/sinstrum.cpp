// The instrument table of a part, its users, the binding of staves to their drivers and the sound ids.
#include "sinstrum.h"

#include <algorithm>
#include <cstring>
#include <iterator>

#include "accomp.h"
#include "bridial.h"
#include "bripobj.h"
#include "digitaldrv.h"
#include "midiout.h"
#include "score.h"
#include "sdomuse.h"
#include "services.h"
#include "sgenryth.h"
#include "soundsettings.h"
#include "sounddrv.h"
#include "toolbox/memory/Memory.h"

namespace {

constexpr const char* kModule = "sinstrum";
enum : int16_t {
    kErrOutputKind = 3,
    kErrStaffInstrumentIndex = 16,
    kErrStaffInstrumentFree = 17,
    kErrNameIndex = 18,
};
constexpr int16_t kInUseHelpTopic = 35;

// One buffer serves GetInstrumentName for every call, so a returned name lasts only until the next
// call; a caller that needs two names at once must copy the first.
char gNameBuffer[sizeof(Instrument::name)];

// A new record with the defaults; null when out of memory (not reported).
Instrument* NewSlot(int16_t index) {
    auto* slot = reinterpret_cast<Instrument*>(NewPtrClear(sizeof(Instrument)));
    if (slot) SetInstrumentDefaults(slot, index);
    return slot;
}

// Frees the samples before the record, since the record is what leads to them. Null is accepted,
// so a partly filled table can be disposed of slot by slot.
void DisposeSlot(Instrument* slot) {
    if (!slot) return;
    FreeInstrumentSamples(slot);
    DisposePtr(reinterpret_cast<Ptr>(slot));
}

// A table of capacity slots holding the first `keep` records of old (not copied: the same records)
// and new records with the defaults after them; null when out of memory (reported), nothing kept.
Instrument** NewTable(Instrument** old, int16_t keep, int16_t capacity) {
    auto** table = reinterpret_cast<Instrument**>(NewPtrClear(static_cast<Size>(capacity) * sizeof(Instrument*)));
    if (!table) {
        ReportMemError();
        return nullptr;
    }
    // Old and new tables share these records for a while. The caller frees only the old block of
    // pointers, and only once this has succeeded; on failure the old table is still whole.
    for (int16_t i = 0; i < keep; i++) table[i] = old[i];
    // A table never has a null slot: each entry past `keep` gets a record, free but with defaults.
    // The other functions rely on this and read `instruments[i]->allocated` without a null test.
    // If a record fails, the cleanup walks back down to `keep` and leaves the records of the old
    // table alone.
    for (int16_t i = keep; i < capacity; i++) {
        table[i] = NewSlot(i);
        if (table[i]) continue;
        ReportMemError();  // before the cleanup clears the error
        while (--i >= keep) DisposeSlot(table[i]);
        DisposePtr(reinterpret_cast<Ptr>(table));
        return nullptr;
    }
    return table;
}

// A view of the array in a handle, with its usable length in `n`: the stated count, cut to what
// the block really holds. With 10-byte elements, a count of 5 and a block of 35 bytes, n is 3. A
// negative count or a null handle gives 0. The pointer goes straight into a relocatable block, so
// it must not be kept across anything that may move memory.
template <typename T>
T* ListOf(Handle h, int32_t count, int32_t* n) {
    *n = h ? std::min<int32_t>(std::max<int32_t>(count, 0), GetHandleSize(h) / static_cast<int32_t>(sizeof(T))) : 0;
    return h ? reinterpret_cast<T*>(*h) : nullptr;
}

// Calls use(index field) for every instrument index a user of the part holds, the metronome aside.
template <typename Use>
void ForEachUser(Part& p, Use use) {
    // The index is passed by reference, so `use` can rewrite it in place, as DeleteInstrument
    // does. The references point into handles, so `use` must not do anything that could move
    // memory.
    for (int16_t i = 0; p.staves && i < p.staffCount; i++) use((**p.staves[i]).instrument);
    int32_t tracks = 0;
    AccompTrack* track = ListOf<AccompTrack>(p.tracks, p.trackCount, &tracks);
    for (int32_t i = 0; i < tracks; i++) use(track[i].instrument);
    int32_t patterns = 0;
    RhythmPattern* pattern = ListOf<RhythmPattern>(p.patterns, p.patternCount, &patterns);
    for (int32_t i = 0; i < patterns; i++) {
        int32_t voices = 0;
        PatternVoice* voice = ListOf<PatternVoice>(pattern[i].voices, pattern[i].voiceCount, &voices);
        for (int32_t v = 0; v < voices; v++) use(voice[v].instrument);
    }
}

// Indexed by kit number, which is program / 8: programs 0 to 39 take the standard names, 40 to 47
// the brush names, 48 to 55 the orchestra names and 56 to 63 the effect names.
const int16_t kDrumNameLists[] = {kStandardDrumNames, kStandardDrumNames, kStandardDrumNames, kStandardDrumNames,
                                   kStandardDrumNames, kBrushDrumNames,    kOrchestraDrumNames, kEffectDrumNames};

}  // namespace

// --- The table ---

Instrument* InstrumentSlot(const Part& part, int16_t n) {
    // Gives free slots as well as allocated ones, null only outside the table. BindStaffInstrument
    // uses this to tell a bad index from a free slot; GetAllocatedInstrument is the stricter test.
    if (!part.instruments || n < 0 || n >= part.instrumentCapacity) return nullptr;
    return part.instruments[n];
}

Instrument* GetAllocatedInstrument(PartHandle part, int16_t n) {
    Instrument* slot = part ? InstrumentSlot(**part, n) : nullptr;
    return slot && slot->allocated ? slot : nullptr;
}

void SetInstrumentDefaults(Instrument* in, int16_t slotIndex) {
    // Clears the whole record without freeing what it refers to, so the samples of an earlier
    // occupant must already be gone. DeleteInstrument frees them before it marks the slot free.
    std::memset(in, 0, sizeof *in);
    in->slotIndex = slotIndex;
    in->soundId = 200;
    in->soundIdFlag = 1;
    // By the formula given for ApplyInstrumentToNote, a scale of 127 with the zero offset left by
    // the clearing changes nothing: velocity 100 stays 100.
    in->velocityScale = 127;
    const int16_t kind = GetDefaultOutputKind();
    // A negative default means no preference; ChooseOutputKind(-1) then picks from the configured
    // devices.
    in->outputKind = static_cast<uint8_t>(kind >= 0 ? kind : ChooseOutputKind(-1));
    in->volumeOn = 1;
    in->volume = 127;
}

void ClampInstrumentFields(Instrument* in) {
    if (in) in->channel = std::clamp<int16_t>(in->channel, 0, kMidiChannels - 1);
}

// The old table goes first, so a failure leaves the part with no table at all rather than the
// previous one. A count of 0 or less is a valid request for an empty table.
bool AllocInstrumentTable(PartHandle part, int16_t n) {
    DisposeInstrumentTable(part);
    if (n <= 0) return true;
    Instrument** table = NewTable(nullptr, 0, n);
    if (!table) return false;
    (**part).instruments = table;
    (**part).instrumentCapacity = n;
    (**part).instrumentCount = 0;
    return true;
}

// Takes the lowest free slot and grows the table by kInstrumentTableStep only when all are taken.
// Existing indices never change, so staves, tracks and patterns stay valid. Returns -1 without
// memory or when the capacity would no longer fit in 16 bits.
int16_t NewInstrument(PartHandle part) {
    if (!part) return -1;
    if (!(**part).instruments && !AllocInstrumentTable(part, kInstrumentTableStep)) return -1;
    Part& p = **part;
    int16_t index = -1;
    for (int16_t i = 0; i < p.instrumentCapacity && index < 0; i++) {
        if (!p.instruments[i]->allocated) index = i;
    }
    if (index < 0) {
        if (p.instrumentCapacity > INT16_MAX - kInstrumentTableStep) return -1;
        const auto capacity = static_cast<int16_t>(p.instrumentCapacity + kInstrumentTableStep);
        // Only the block of pointers is replaced; the records stay where the drivers see them.
        Instrument** grown = NewTable(p.instruments, p.instrumentCapacity, capacity);
        if (!grown) return -1;
        DisposePtr(reinterpret_cast<Ptr>(p.instruments));
        // The first added slot sits just past the old capacity: with 32 slots all taken, the new
        // instrument gets index 32. This must be read before the capacity is updated.
        index = p.instrumentCapacity;
        p.instruments = grown;
        p.instrumentCapacity = capacity;
    }
    // A reused slot still holds the fields of the deleted instrument, its name included, so the
    // defaults are set again. They also clear `allocated`, which is why the flag is set
    // afterwards.
    SetInstrumentDefaults(p.instruments[index], index);
    p.instruments[index]->allocated = 1;
    p.instrumentCount++;
    return index;
}

// The lowest allocated index other than n, or -1 when n is the only one.
int16_t FindOtherInstrument(PartHandle part, int16_t n) {
    const Part& p = **part;
    for (int16_t i = 0; p.instruments && i < p.instrumentCapacity; i++) {
        if (i != n && p.instruments[i]->allocated) return i;
    }
    return -1;
}

// The slot is only marked free; its record stays in the table, so no other index shifts. Staves,
// tracks, pattern voices and the metronome that used n move to the lowest other instrument, or to
// -1 if none is left. Their drivers are not rebound here.
void DeleteInstrument(PartHandle part, int16_t n) {
    Part& p = **part;
    if (!p.instruments || n < 0 || n >= p.instrumentCapacity) {
        AlertMessage("DeleteInstrument:Mauvais index d'instrument");
        return;
    }
    Instrument* in = p.instruments[n];
    if (!in->allocated) {
        AlertMessage("DeleteInstrument:Instrument non alloue");
        return;
    }
    CopyBoundedText(in->name, sizeof in->name, "DELETE");
    // Chosen while n is still allocated, hence the exclusion of n in the search.
    const int16_t other = FindOtherInstrument(part, n);
    ForEachUser(p, [&](int16_t& index) {
        if (index == n) index = other;
    });
    // Instrument 0 too: a metronome left on a free slot would fail to start, or later sound
    // whatever instrument comes to fill it.
    if (p.bellInstrument == n) p.bellInstrument = other;
    if (p.clickInstrument == n) p.clickInstrument = other;
    FreeInstrumentSamples(in);
    in->allocated = 0;
    p.instrumentCount--;
    NotifyInstrumentDeleted(n);
}

// ForEachUser leaves out the metronome's two instruments and knows nothing of the reserved one, so
// all three are tested first.
bool IsInstrumentUsed(PartHandle part, int16_t n) {
    Part& p = **part;
    if (p.bellInstrument == n || p.clickInstrument == n || p.reservedInstrument == n) return true;
    bool used = false;
    ForEachUser(p, [&](int16_t& index) { used = used || index == n; });
    return used;
}

int16_t DeleteUnusedInstruments(PartHandle part) {
    int16_t deleted = 0;
    // The table is read again through the handle at each pass, because a deletion may move the
    // part in memory.
    for (int16_t i = 0; (**part).instruments && i < (**part).instrumentCapacity; i++) {
        // At least one instrument is kept even if nobody uses any. With three unused ones in slots
        // 0, 1 and 2, slots 0 and 1 go and slot 2 stays.
        if ((**part).instrumentCount <= 1) break;
        if ((**part).instruments[i]->allocated && !IsInstrumentUsed(part, i)) {
            DeleteInstrument(part, i);
            deleted++;
        }
    }
    return deleted;
}

// The question is asked only when something uses the instrument; an unused one may be changed at
// once.
bool ConfirmInstrumentChange(PartHandle part, int16_t n) {
    if (!IsInstrumentUsed(part, n)) return true;
    return AlertYesNo(GetStrText(kInUseQuestion), kInUseHelpTopic);
}

// The comparison ignores case. `except` leaves out one slot, such as that of the instrument being
// renamed; -1 leaves out none.
int16_t FindInstrumentByName(PartHandle part, const char* name, int16_t except) {
    const Part& p = **part;
    for (int16_t i = 0; p.instruments && i < p.instrumentCapacity; i++) {
        if (i != except && p.instruments[i]->allocated && stricmp(p.instruments[i]->name, name) == 0) return i;
    }
    return -1;
}

void SetInstrumentName(PartHandle part, int16_t n, const char* name) {
    Instrument* in = GetAllocatedInstrument(part, n);
    if (!in) {
        ReportInternalError(kModule, kErrNameIndex);
        return;
    }
    CopyBoundedText(in->name, sizeof in->name, name ? name : "");
}

const char* GetInstrumentName(PartHandle part, int16_t n) {
    const Instrument* in = GetAllocatedInstrument(part, n);
    CopyBoundedText(gNameBuffer, sizeof gNameBuffer, in ? in->name : "NON SPECIFIE");
    return gNameBuffer;
}

// Bound drivers hold plain pointers to these records, and ReleaseStaffDriver reads the use count
// through them, so the staves have to be released before the table goes.
void DisposeInstrumentTable(PartHandle part) {
    Part& p = **part;
    for (int16_t i = 0; p.instruments && i < p.instrumentCapacity; i++) DisposeSlot(p.instruments[i]);
    if (p.instruments) DisposePtr(reinterpret_cast<Ptr>(p.instruments));
    ClearInstrumentTable(part);
}

// Forgets the table without freeing it. This is right only when it has already been disposed of or
// something else now holds it.
void ClearInstrumentTable(PartHandle part) {
    (**part).instruments = nullptr;
    (**part).instrumentCapacity = 0;
    (**part).instrumentCount = 0;
}

bool CopyInstrument(const Instrument* src, Instrument* dst, bool withConverted) {
    *dst = *src;
    // The assignment above has overwritten every field of dst, so any samples it owned must have
    // been freed by the caller. The flag is cleared because dst has no loaded samples of its own
    // until the duplication succeeds.
    dst->samplesLoaded = 0;
    return DuplicateInstrumentSamples(src, dst, withConverted);
}

// Slots keep their positions, so the indices held by the part fit the copy too; free slots get
// fresh defaults. Use counts are copied with the allocated records. Null means either an empty
// table or a failed copy.
Instrument** DuplicateInstrumentTable(PartHandle part, bool withConverted) {
    const Part& p = **part;
    if (!p.instruments || p.instrumentCapacity <= 0) return nullptr;
    Instrument** copy = NewTable(nullptr, 0, p.instrumentCapacity);
    if (!copy) return nullptr;
    for (int16_t i = 0; i < p.instrumentCapacity; i++) {
        if (!p.instruments[i]->allocated || CopyInstrument(p.instruments[i], copy[i], withConverted)) continue;
        // All slots are disposed of, not just those already copied, since NewTable gave each one a
        // record.
        for (int16_t j = 0; j < p.instrumentCapacity; j++) DisposeSlot(copy[j]);
        DisposePtr(reinterpret_cast<Ptr>(copy));
        return nullptr;
    }
    return copy;
}

void ResetInstrumentUses(PartHandle part) {
    const Part& p = **part;
    for (int16_t i = 0; p.instruments && i < p.instrumentCapacity; i++) p.instruments[i]->useCount = 0;
}

// --- Binding ---

bool BindInstrumentDriver(Instrument* instrument, SoundDriver* driver) {
    driver->instrument = instrument;
    // Counted before the driver is installed, so the install routine already sees this staff among
    // the users; a refusal takes the count back below.
    instrument->useCount++;
    bool bound = false;
    switch (instrument->outputKind) {
        case kOutputMidi1:
        case kOutputMidi2:
        case kOutputMidi3:
            bound = InstallMidiDriver(driver);
            break;
        case kOutputDigital:
            bound = InstallDigitalDriver(driver);
            break;
        case kOutputOptional:  // not provided
            break;
        default:
            ReportInternalError(kModule, kErrOutputKind);
            break;
    }
    // A refused binding takes nothing: the staff stays unbound and the use count as it was.
    if (!bound) {
        instrument->useCount--;
        driver->instrument = nullptr;
    }
    return bound;
}

// Any earlier binding must have been released first: the instrument pointer is simply cleared
// here, without lowering the old instrument's use count. A tempo staff gets the null driver and no
// instrument, so ReleaseStaffDriver later finds nothing to do for it.
bool BindStaffInstrument(PartHandle part, PorteeHandle staff) {
    // The driver lives in the staff's handle, which must not move while it is being filled.
    const int8_t state = SaveAndLockHandle(reinterpret_cast<Handle>(staff));
    Portee& s = **staff;
    s.driver.instrument = nullptr;
    bool bound = false;
    if (s.kind == kPorteeTempo) {
        bound = InstallNullDriver(&s.driver);
    } else if (!InstrumentSlot(**part, s.instrument)) {
        ReportInternalError(kModule, kErrStaffInstrumentIndex);
    } else if (Instrument* in = GetAllocatedInstrument(part, s.instrument); !in) {
        ReportInternalError(kModule, kErrStaffInstrumentFree);
    } else {
        bound = BindInstrumentDriver(in, &s.driver);
    }
    RestoreHandleLock(reinterpret_cast<Handle>(staff), state);
    return bound;
}

void ReleaseStaffDriver(PartHandle, PorteeHandle staff) {
    Portee& s = **staff;
    Instrument* in = s.driver.instrument;
    if (!s.driver.release || !in) return;
    // Unbound whatever happens, so that a second release of the staff cannot take another staff's use.
    s.driver.instrument = nullptr;
    if (in->useCount > 0) in->useCount--;
    // The driver's release routine runs only for the last user. With two staves on one instrument,
    // the first release takes the count from 2 to 1 and stops here; the second reaches 0 and goes
    // on.
    if (in->useCount != 0) return;
    const int8_t state = SaveAndLockHandle(reinterpret_cast<Handle>(staff));
    SoundDriver& driver = (**staff).driver;
    driver.instrument = in;  // the release slot still sees what it lets go
    driver.release((**staff).index, &driver);
    driver.instrument = nullptr;
    RestoreHandleLock(reinterpret_cast<Handle>(staff), state);
}

// --- Sound ids ---

void DecodeInstrumentSoundId(Instrument* in) {
    const int32_t id = in->soundId;
    // A melodic id is program x 100 + bank x 10, and its last digit is ignored: 1230 gives program
    // 12, bank 3. Above kDrumSoundIds it is kit x 1000 + note: an excess of 5036 gives kit 5, so
    // program 40, and note 36. `drum` is not set here, though ComputeInstrumentSoundId chooses its
    // form by that flag.
    if (id < kDrumSoundIds) {
        in->program = static_cast<int16_t>(id / 100);
        in->bank = static_cast<int16_t>(id % 100 / 10);
        in->bankFlag = 1;
        in->drumNote = 0;
    } else {
        // Ids from files may be anything: the kit number is kept within a 16-bit program.
        in->program = static_cast<int16_t>(std::min<int32_t>((id - kDrumSoundIds) / 1000, INT16_MAX / 8) * 8);
        in->drumNote = static_cast<int16_t>(id % 1000);
        in->bankFlag = 0;
        in->bank = 0;
    }
}

// The reverse of DecodeInstrumentSoundId. For drums only the kit survives: programs 40 and 43 both
// give kit 5, which decodes back to 40.
int32_t ComputeInstrumentSoundId(Instrument* in) {
    in->soundId = in->drum ? kDrumSoundIds + (in->program / 8) * 1000 + in->drumNote : in->program * 100 + in->bank * 10;
    return in->soundId;
}

const char* GetDrumSoundName(int16_t program, int16_t note) {
    const int16_t kit = static_cast<int16_t>(program / 8);
    // A kit without an entry in the table falls back to the standard names. The lists begin at
    // kFirstDrumNameNote, hence the shift of the note.
    const int16_t list = kit >= 0 && kit < static_cast<int16_t>(std::size(kDrumNameLists)) ? kDrumNameLists[kit] : int16_t{kStandardDrumNames};
    return GetStrListText(list, static_cast<int16_t>(note - kFirstDrumNameNote));
}

const char* SetDrumNote(Instrument* in, int16_t note) {
    in->drumNote = note;
    in->drum = 1;
    return GetDrumSoundName(in->program, note);
}

bool SetupDrumSoundStaff(PorteeHandle staff, PorteeHandle source, int16_t note) {
    PartHandle part = (**staff).part;
    Instrument* from = part ? GetAllocatedInstrument(part, (**source).instrument) : nullptr;
    Instrument* to = part ? GetAllocatedInstrument(part, (**staff).instrument) : nullptr;
    if (!from || !to) {
        ReportInternalError(kModule, kErrStaffInstrumentFree);
        return false;
    }
    if (from != to) {
        // The slot index and use count belong to the slot and its bound staves, not to the sound.
        // They are saved because CopyInstrument overwrites the whole record; without this, the
        // count would be that of `from` and releases would go wrong.
        const int16_t slotIndex = to->slotIndex;
        const int32_t uses = to->useCount;
        FreeInstrumentSamples(to);
        if (!CopyInstrument(from, to, false)) ReportMemError();
        to->slotIndex = slotIndex;
        to->useCount = uses;
    }
    char name[sizeof to->name];
    // SetDrumNote has to come before ComputeInstrumentSoundId, which needs both the note and the
    // drum flag it sets.
    CopyBoundedText(name, sizeof name, SetDrumNote(to, note));
    ComputeInstrumentSoundId(to);
    CopyBoundedText(to->name, sizeof to->name, name);
    return SetPorteeKind(staff, kPorteeDrum);
}

// --- Output kinds and samples ---

int16_t ChooseOutputKind(int16_t wanted) {
    const bool wave = FindConfiguredDevice(kDeviceWaveOut) >= 0;
    // Zero is a choice of its own and is kept whatever devices are configured. Other values are
    // kept only if their device is there; failing that, digital output comes first, then the first
    // configured MIDI port. With no device at all the answer is still digital.
    if (wanted == 0) return 0;
    if (wanted >= kOutputMidi1 && wanted <= kOutputMidi3 &&
        FindConfiguredDevice(static_cast<int16_t>(kDeviceMidiOut1 + wanted - kOutputMidi1)) >= 0)
        return wanted;
    if (wanted == kOutputDigital && wave) return wanted;
    if (wave) return kOutputDigital;
    for (int16_t port = 0; port < kMidiPorts; port++) {
        if (FindConfiguredDevice(static_cast<int16_t>(kDeviceMidiOut1 + port)) >= 0)
            return static_cast<int16_t>(kOutputMidi1 + port);
    }
    return kOutputDigital;
}

// Goes through every part of the document, not only the current one. Playback is suspended
// throughout because the loading changes records that bound drivers point to; the part is
// remembered so that the same one is resumed.
void EmbedDigitalSamples(Document* doc) {
    if (!doc || !doc->currentPart) return;
    PartHandle current = doc->currentPart;
    SuspendPlayback(current);
    for (int16_t i = 0; doc->parts && i < doc->partCount; i++) {
        const Part& p = **doc->parts[i];
        for (int16_t n = 0; p.instruments && n < p.instrumentCapacity; n++) {
            Instrument* in = p.instruments[n];
            if (!in->allocated || in->ownSamples || in->samplesLoaded) continue;
            // An instrument whose samples could not be had keeps taking them from the sample base,
            // rather than owning nothing for good.
            if (!LoadDigitalInstrument(in)) continue;
            in->ownSamples = 1;
            in->soundIdFlag = 0;
        }
    }
    ResumePlayback(current);
}
