// Stands in for the instrument table until it is built: slots, defaults, names, copies and freeing.
#include <cstring>

#include "bripobj.h"
#include "services.h"
#include "sinstrum.h"
#include "toolbox/memory/ByteUtils.h"
#include "toolbox/memory/Memory.h"

namespace {

// The memset wipes the sample handles without freeing them, so the slot must own none when this
// runs. slotIndex has to equal the array index.
void SetInstrumentDefaults(Instrument& in, int16_t index) {
    std::memset(&in, 0, sizeof in);
    in.slotIndex = index;
    in.soundId = 200;
    in.soundIdFlag = 1;
    in.velocityScale = 127;
    in.outputKind = kOutputDigital;
    in.volumeOn = 1;
    in.volume = 127;
}

void DisposeSamples(Instrument& in) {
    for (int i = 0; i < 6; i++) {
        DisposeHandleAndClear(&in.rawSamples[i]);
        DisposeHandleAndClear(&in.convertedSamples[i]);
    }
}

// A zeroed block of n slots holding the first `keep` slots of table.
Instrument* NewTableBlock(const Instrument* table, int16_t keep, int16_t n) {
    auto* block = reinterpret_cast<Instrument*>(NewPtrClear(static_cast<Size>(n * sizeof(Instrument))));
    if (ReportMemError() || !block) return nullptr;
    // The sample handles are copied as they stand, so both blocks refer to the same samples until
    // one block is disposed.
    if (keep > 0) BlockMove(table, block, static_cast<Size>(keep * sizeof(Instrument)));
    return block;
}

bool CopySample(Handle* to, Handle from) {
    *to = DuplicateHandle(from);
    // A null source gives a null copy and counts as success. Failure means that an existing sample
    // could not be duplicated.
    return !from || *to;
}

bool CopyInstrument(const Instrument& src, Instrument& dst, bool withConverted) {
    dst = src;
    // The structure copy brought over the source's handles. They are cleared before the first
    // duplication, so that DisposeSamples after a failure frees copies made here and not the
    // source's samples.
    for (int i = 0; i < 6; i++) dst.rawSamples[i] = dst.convertedSamples[i] = nullptr;
    dst.samplesLoaded = 0;
    bool ok = true;
    for (int i = 0; i < 6 && ok; i++)
        ok = CopySample(&dst.rawSamples[i], src.rawSamples[i]) &&
             (!withConverted || CopySample(&dst.convertedSamples[i], src.convertedSamples[i]));
    if (!ok) DisposeSamples(dst);
    return ok;
}

}  // namespace

// Takes the lowest free slot and grows the table when none is left. It returns -1 with the table
// unchanged when growth fails.
int16_t NewInstrument(PartHandle part) {
    Part& p = **part;
    int16_t index = -1;
    for (int16_t i = 0; p.instruments && i < p.instrumentCapacity; i++)
        if (!p.instruments[i].allocated) {
            index = i;
            break;
        }
    if (index < 0) {
        // Keeps the sum within int16_t, the type of both capacity and slot numbers.
        if (p.instrumentCapacity > INT16_MAX - kInstrumentTableStep) return -1;
        auto capacity = static_cast<int16_t>(p.instrumentCapacity + kInstrumentTableStep);
        Instrument* grown = NewTableBlock(p.instruments, p.instrumentCapacity, capacity);
        if (!grown) return -1;
        for (int16_t i = p.instrumentCapacity; i < capacity; i++) SetInstrumentDefaults(grown[i], i);
        // Frees the old block but not its samples, whose handles now live in the grown block.
        DisposePtr(reinterpret_cast<Ptr>(p.instruments));
        // Read before the capacity changes: the first new slot has the old capacity as its index.
        index = p.instrumentCapacity;
        p.instruments = grown;
        p.instrumentCapacity = capacity;
        RelinkStaffInstruments(part);  // the slots moved with the block
    }
    SetInstrumentDefaults(p.instruments[index], index);
    p.instruments[index].allocated = 1;
    p.instrumentCount++;
    return index;
}

void SetInstrumentName(PartHandle part, int16_t n, const char* name) {
    Part& p = **part;
    if (n < 0 || n >= p.instrumentCapacity || !p.instruments || !p.instruments[n].allocated) {
        ReportInternalError("sinstrum", 18);
        return;
    }
    CopyBoundedText(p.instruments[n].name, sizeof p.instruments[n].name, name);
}

// The samples go first, since their handles are stored in the block that is freed next.
void DisposeInstrumentTable(PartHandle part) {
    Part& p = **part;
    for (int16_t i = 0; p.instruments && i < p.instrumentCapacity; i++) DisposeSamples(p.instruments[i]);
    DisposePtrAndClear(reinterpret_cast<Ptr*>(&p.instruments));
    ClearInstrumentTable(part);
}

void ClearInstrumentTable(PartHandle part) {
    (**part).instruments = nullptr;
    (**part).instrumentCapacity = 0;
    (**part).instrumentCount = 0;
}

// Unallocated slots are copied too, so slot numbers mean the same in both tables. Null stands for
// an absent table as well as for a failed copy.
Instrument* DuplicateInstrumentTable(PartHandle part, bool withConverted) {
    const Part& p = **part;
    if (!p.instruments) return nullptr;
    Instrument* copy = NewTableBlock(nullptr, 0, p.instrumentCapacity);
    if (!copy) return nullptr;
    for (int16_t i = 0; i < p.instrumentCapacity; i++) {
        // A failed CopyInstrument has already freed slot i, so the unwinding starts at i - 1.
        if (CopyInstrument(p.instruments[i], copy[i], withConverted)) continue;
        while (i > 0) DisposeSamples(copy[--i]);
        DisposePtr(reinterpret_cast<Ptr>(copy));
        return nullptr;
    }
    return copy;
}
