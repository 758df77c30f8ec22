/*
 * Edits the sample held by the sample pane: commands and effects that rewrite its frames, exchange
 * through the scrap, changes of rate and depth, loading and saving. A menu choice goes through
 * SampleEditCommand or SampleEffect, which fetch the edited sample and hand it to a worker.
 * Selection, loop points and scroll range live in the shared pane state, so code that changes the
 * number of frames has to bring them back in line. Frame pointers taken by ReadFrames lose their
 * value once the handle is resized or replaced.
 */
#include "sampleedit.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <vector>

#include "bridial.h"
#include "drawhelpers.h"
#include "playbackhooks.h"
#include "prompts.h"
#include "samplefiles.h"
#include "samplepane.h"
#include "scvtdgit.h"
#include "services.h"
#include "toolbox/controls/Controls.h"
#include "toolbox/memory/ByteStream.h"
#include "toolbox/menus/MenuBar.h"
#include "toolbox/menus/Menus.h"
#include "toolbox/scrap/Scrap.h"
#include "toolbox/standardfile/StandardFile.h"
#include "toolbox/windows/Windows.h"

namespace {

// The last accepted answers, offered again as the starting values of the next question.
int16_t gGain = 100;
int16_t gEchoLevel = 20;

constexpr int16_t kSaveSelectionText = 227;  // the sample files' question
// Fixed-point 16.16 rates, compared whole with a header's rate: the menu checks a rate only on an
// exact match.
constexpr uint32_t kRate11k = 11025u << 16;
constexpr uint32_t kRate22k = 22050u << 16;
constexpr uint32_t kRate44k = 44100u << 16;

// A plain 8- or 16-bit sample's header and the frames its handle really holds.
struct Frames {
    SampleHeader h{};
    int32_t count = 0;
    int width = 0;
    uint8_t* data = nullptr;
};

// The width is checked before it divides. The count trusts the handle over the header: a header
// claiming 1000 frames of 16 bits over 1500 bytes of data gives 750.
bool ReadFrames(Handle sample, Frames* f) {
    if (!GetSampleHeader(sample, &f->h) || (f->h.bits != 8 && f->h.bits != 16)) return false;
    f->width = f->h.bits / 8;
    f->count = std::clamp<int32_t>(f->h.frameCount, 0, GetSampleDataLength(sample) / f->width);
    f->data = reinterpret_cast<uint8_t*>(*sample + kSampleHeaderSize);
    return true;
}

// Copied byte by byte, so the address need not be aligned for 16-bit access.
int32_t Get16(const uint8_t* p) {
    int16_t v;
    std::memcpy(&v, p, 2);
    return v;
}
// Saturates instead of wrapping: 40000 is stored as 32767, not as a negative value.
void Put16(uint8_t* p, int32_t v) {
    const auto s = static_cast<int16_t>(std::clamp<int32_t>(v, -32768, 32767));
    std::memcpy(p, &s, 2);
}
void Put8(uint8_t* p, int32_t v) { *p = static_cast<uint8_t>(std::clamp<int32_t>(v, 0, 255)); }

// The selection within the frames the sample holds; empty (both at 0) without one.
void SelectionWithin(int32_t count, int32_t* start, int32_t* end) {
    // A negative end on either side means no selection. One running past the data is cut: 400 to
    // 900 in 500 frames becomes 400 to 500.
    SamplePaneState* p = GetSamplePaneState();
    if (p->selStart < 0 || p->selEnd < 0) {
        *start = *end = 0;
        return;
    }
    *start = std::clamp(p->selStart, 0, count);
    *end = std::clamp(p->selEnd, *start, count);
}

// The frame count written into the header and the handle sized to it.
bool ResizeFrames(Handle sample, int32_t frames, int width) {
    ResizeHandle(sample, static_cast<Size>(int64_t{frames} * width + kSampleOverhead));
    // MemError has to be read straight after the resize. On failure the header keeps its old
    // count, which still matches the data.
    if (MemError() != noErr) return false;
    SampleHeader h{};
    GetSampleHeader(sample, &h);
    h.frameCount = frames;
    SetSampleHeader(sample, h);
    return true;
}

void AfterLengthChange() {
    SamplePaneState* p = GetSamplePaneState();
    const int32_t frames = EditedFrameCount();
    // Scroll steps are unit frames long: 100000 frames at 10 a step give 10000. A unit of 0 counts
    // as 1, and the limit is what a 16-bit control can hold.
    p->scrollMax = static_cast<int16_t>(std::clamp<int32_t>(frames / std::max<int32_t>(p->unit, 1), 0, 32767));
    // Applied again after scrollMax has its new value and before the scroll bar's maximum is
    // changed.
    SetSampleScroll(p->scrollValue);
    if (p->scrollBar) SetCtlMax(p->scrollBar, p->scrollMax);
}

void ShowNoMemory() { AlertMessage("%s", "Pas assez de place memoire"); }

void Silence(Handle sample) {
    Frames f;
    if (!ReadFrames(sample, &f)) return;
    int32_t start, end;
    SelectionWithin(f.count, &start, &end);
    // Silence is 0 in signed 16-bit frames but 128 in unsigned 8-bit ones. Filling bytes works for
    // both, as both bytes of a 16-bit zero are 0.
    std::memset(f.data + int64_t{start} * f.width, f.width == 2 ? 0 : 128, static_cast<size_t>(end - start) * f.width);
}

void Crop(Handle sample) {
    Frames f;
    SamplePaneState* p = GetSamplePaneState();
    if (!ReadFrames(sample, &f)) return;
    int32_t start, end;
    SelectionWithin(f.count, &start, &end);
    // An empty selection leaves before the undo copy is taken, so the earlier undo survives.
    if (start >= end) return;
    SaveSampleUndo(sample);
    const int32_t frames = end - start;
    // The kept frames move to the front before the handle shrinks, since shrinking drops the end.
    std::memmove(f.data, f.data + int64_t{start} * f.width, static_cast<size_t>(frames) * f.width);
    // Loop points become relative to the new first frame. Cropping 1000 to 3000 turns a loop of
    // 1500 to 2500 into 500 to 1500; one of 4000 to 5000 starts at 3000, beyond the 2000 frames
    // left, and is cleared to 0.
    int32_t ls = std::max(p->loopStart - start, 0), le = std::max(p->loopEnd - start, 0);
    if (frames < ls) ls = le = 0;
    le = std::min(le, frames);
    p->loopStart = std::min(ls, le);
    p->loopEnd = le;
    p->loopFraction = 0;
    ResizeFrames(sample, frames, f.width);
    StoreLoopPoints();
    AfterLengthChange();
    SetSampleSelection(0, frames);
    RedrawPaneItem(kPaneWave);
    MarkSampleModified();
}

void LoopFromSelection(Handle sample) {
    SamplePaneState* p = GetSamplePaneState();
    Frames f;
    if (!ReadFrames(sample, &f)) return;
    // Drawn once with the old points and once with the new, so the change must stay between the
    // two calls.
    DrawLoopMarkers();
    // Without a selection both points become 0.
    SelectionWithin(f.count, &p->loopStart, &p->loopEnd);
    p->loopFraction = 0;
    StoreLoopPoints();
    MarkSampleModified();
    DrawLoopMarkers();
}

void Gain(Handle sample, int32_t start, int32_t end) {
    int16_t gain = gGain;
    // A cancelled question leaves the sample and the remembered gain untouched.
    if (!AskValueWithSlider(kGainSlider, &gain, true, nullptr, kSampleEditHelpTopic)) return;
    gGain = gain;
    GainFrames(sample, start, end, gain);
    MarkSampleModified();
}

// Swaps whole frames, which keeps the byte order inside a 16-bit frame. For 10 to 15, frames 10
// and 14 then 11 and 13 change places, and 12 stays.
void Reverse(const Frames& f, int32_t start, int32_t end) {
    for (int32_t i = start, j = end - 1; i < j; i++, j--)
        std::swap_ranges(f.data + int64_t{i} * f.width, f.data + int64_t{i} * f.width + f.width,
                         f.data + int64_t{j} * f.width);
    MarkSampleModified();
}

void Echo(Handle sample, int32_t start, int32_t end) {
    int16_t level = gEchoLevel;
    // As for the gain, the level is remembered only when the question is accepted.
    if (!AskNumber("Niveau : ", &level, kSampleEditHelpTopic)) return;
    gEchoLevel = level;
    EchoFrames(sample, start, end, level);
    MarkSampleModified();
}

void LoopSearch(Handle sample, int32_t start, int32_t end) {
    SamplePaneState* p = GetSamplePaneState();
    DrawLoopMarkers();
    SampleHeader h{};
    GetSampleHeader(sample, &h);
    // The search gets a 16-bit copy at the same rate, so the frame positions it finds hold for the
    // edited sample, whatever its depth.
    Handle copy = CvtBuffDugit(sample, 16, h.rate, kSamplePlain);
    if (!copy) {
        ShowNoMemory();
    } else {
        int32_t ls = p->loopStart, le = p->loopEnd;
        int16_t a = 0, b = 0;
        // The dialog's fields and the loop change only when points were found; the copy is freed
        // either way.
        if (FindLoopPoints(copy, start, end, &ls, &le, &a, &b)) {
            if (p->dialog) {
                SetItemNumber(p->dialog, kPaneDecay, a);
                SetItemNumber(p->dialog, kPaneRelease, b);
                SetItemCheck(p->dialog, kPaneLoopAfterRelease, 1);
            }
            p->loopStart = ls;
            p->loopEnd = le;
            p->loopFraction = 0;
            StoreLoopPoints();
        }
        DisposeHandle(copy);
    }
    MarkSampleModified();
    DrawLoopMarkers();
}

// The copy packed both ways and unpacked again, so that it carries what packing loses. The
// depth-changing forms take 16-bit frames only: an 8-bit copy is left as it is.
void PackingTrial(Handle sample) {
    SampleHeader h{};
    GetSampleHeader(sample, &h);
    const auto before = static_cast<long>(GetHandleSize(sample));
    if (h.bits != 16) {
        AlertMessage("%ld => %ld", before, before);
        return;
    }
    // SampleEffect locked this sample; it is unlocked before the conversion and its replacement.
    HUnlock(sample);
    Handle packed = CvtBuffDugit(sample, h.bits, h.rate, kSampleHalfRate | kSampleDelta);
    if (!packed) return;
    const auto after = static_cast<long>(GetHandleSize(packed));
    Handle again = CvtBuffDugit(packed, h.bits, h.rate, kSamplePlain);
    // The packed form is needed only for its size and the way back, so it is freed before the
    // second result is tested.
    DisposeHandle(packed);
    if (!again) return;
    SetEditedSample(again);
    // The new sample takes over the locked state, because SampleEffect unlocks whichever sample is
    // current when it ends.
    HLock(again);
    const int32_t frames = EditedFrameCount();
    SamplePaneState* p = GetSamplePaneState();
    // The round trip may change the frame count, so the selection is trimmed to what exists now.
    SetSampleSelection(std::min(p->selStart, frames), std::min(p->selEnd, frames));
    AfterLengthChange();
    AlertMessage("%ld => %ld", before, after);
}

void PackedSize(const Frames& f, int32_t start, int32_t end) {
    // The frames read as 16-bit values: an 8-bit sample gives half as many.
    const int32_t count = f.count * f.width / 2;
    std::vector<int16_t> v(static_cast<size_t>(count));
    if (count > 0) std::memcpy(v.data(), f.data, static_cast<size_t>(count) * 2);
    // The whole sample is estimated; the selection gives only the block length.
    const PackedSizeEstimate e = EstimatePackedSize(v.data(), count, end - start);
    AlertMessage("Taille avant %ld=> %ld (%ld %%)", static_cast<long>(e.before), static_cast<long>(e.after),
                 static_cast<long>(e.percent));
}

// The menu shown at item's top left; the entry chosen or 0.
int16_t PopUpOver(int16_t item, MenuHandle menu) {
    SamplePaneState* p = GetSamplePaneState();
    Rect r{};
    GetItemRect(p->dialog, item, &r);
    Point at = {r.top, r.left};
    // The item's rectangle is in the dialog's coordinates, while the pop-up wants screen ones.
    LocalToGlobal(&at);
    const int32_t choice = PopUpMenuSelect(menu, at.v, at.h, 1);
    // The menu is freed here, chosen from or not, so callers must not touch it after this call.
    DisposeDrawnPopupMenu(menu);
    // The high word of the choice is the menu's number and the low word the entry; another menu
    // number counts as no choice.
    return (choice >> 16) == kDrawnPopupMenuId ? static_cast<int16_t>(choice & 0xFFFF) : 0;
}

MenuHandle BuildTextMenu(int16_t item, int16_t width, int16_t list) {
    SamplePaneState* p = GetSamplePaneState();
    Rect r{};
    GetItemRect(p->dialog, item, &r);
    r.right = static_cast<int16_t>(r.left + width);
    MenuHandle menu = NewDrawnPopupMenu(&r);
    if (!menu) return nullptr;
    // An empty text still takes an entry, which keeps entry numbers equal to the command codes
    // that the callers switch on.
    for (int16_t i = 1; i <= kSampleMenuEntries; i++) {
        const char* t = GetStrListText(list, i);
        AppendMenu(menu, t && t[0] == '-' ? "-" : " ");
        // The text is set afterwards because AppendMenu treats some characters as formatting,
        // while SetItem takes them as they are.
        if (t && t[0] && t[0] != '-') SetItem(menu, i, t);
    }
    return menu;
}

}  // namespace

int16_t GetEffectGain() { return gGain; }
int16_t GetEchoLevel() { return gEchoLevel; }
// Stored as given, with no range check; it becomes the question's next starting value.
void SetEffectGain(int16_t percent) { gGain = percent; }
void SetEchoLevel(int16_t percent) { gEchoLevel = percent; }

Handle DecodeSampleClip(const uint8_t* samp, size_t sampSize, const uint8_t* data, size_t dataSize) {
    // Needs a whole header and at least one data byte. A null result means there is no usable
    // clip; otherwise the caller owns the new handle.
    if (!samp || !data || sampSize < static_cast<size_t>(kSampleHeaderSize) || dataSize == 0) return nullptr;
    // The header lies in native order (the scrap never leaves the program), read field by field.
    OrvoReader in(samp, kSampleHeaderSize);
    SampleHeader h{};
    uint8_t b[kSampleHeaderSize];
    if (!in.bytes(b, sizeof b)) return nullptr;
    std::memcpy(&h.formatFlags, b + 0, 2);
    std::memcpy(&h.bits, b + 2, 2);
    std::memcpy(&h.rate, b + 4, 4);
    h.rootKey = std::min<uint8_t>(b[8], 127);
    h.topKey = std::min<uint8_t>(b[9], 127);
    std::memcpy(&h.loopStart, b + 10, 4);
    std::memcpy(&h.loopEnd, b + 14, 4);
    // Packed formats, odd depths and a zero rate are refused before the width is used as a
    // divisor.
    if (h.formatFlags != kSamplePlain || (h.bits != 8 && h.bits != 16) || h.rate == 0) return nullptr;
    const size_t width = static_cast<size_t>(h.bits / 8);
    // The length comes from the data, not from the header, which was copied from the whole sample.
    // A part frame is dropped: 1001 bytes at 16 bits make 500 frames.
    const size_t frames = std::min<size_t>(dataSize, INT32_MAX - kSampleOverhead) / width;
    if (frames == 0) return nullptr;
    h.frameCount = static_cast<int32_t>(frames);
    // Only the low 24 bits of loopEnd are a position; the top 8 are carried through. With 500
    // frames, 0x050003E8 has its position 1000 cut to 500 and becomes 0x050001F4.
    const int32_t loopEnd = std::clamp<int32_t>(h.loopEnd & 0xFFFFFF, 0, h.frameCount);
    // Limited by the end already clamped, so the start can never lie after it.
    h.loopStart = std::clamp<int32_t>(h.loopStart, 0, loopEnd);
    h.loopEnd = static_cast<int32_t>((static_cast<uint32_t>(h.loopEnd) & 0xFF000000u) | static_cast<uint32_t>(loopEnd));
    Handle clip = NewHandleClear(static_cast<Size>(frames * width + kSampleOverhead));
    if (!clip) return nullptr;
    SetSampleHeader(clip, h);
    std::memcpy(*clip + kSampleHeaderSize, data, frames * width);
    return clip;
}

Handle GetScrapSampleClip() {
    int32_t offset = 0;
    // With a null handle GetScrap only reports the size, so a missing type is noticed before
    // anything is allocated.
    const int32_t sampSize = GetScrap(nullptr, kSampleScrapHeader, &offset);
    const int32_t dataSize = GetScrap(nullptr, kSampleScrapData, &offset);
    if (sampSize <= 0 || dataSize <= 0) return nullptr;
    Handle samp = NewHandle(0), data = NewHandle(0);
    Handle clip = nullptr;
    // Both reads must return the sizes reported above. The two handles are freed on every path,
    // and the clip decoded from them is a separate one owned by the caller.
    if (samp && data && GetScrap(samp, kSampleScrapHeader, &offset) == sampSize &&
        GetScrap(data, kSampleScrapData, &offset) == dataSize)
        clip = DecodeSampleClip(reinterpret_cast<const uint8_t*>(*samp), static_cast<size_t>(GetHandleSize(samp)),
                                reinterpret_cast<const uint8_t*>(*data), static_cast<size_t>(GetHandleSize(data)));
    if (samp) DisposeHandle(samp);
    if (data) DisposeHandle(data);
    return clip;
}

void CopySampleSelection(Handle sample) {
    Frames f;
    if (!ReadFrames(sample, &f)) return;
    int32_t start, end;
    SelectionWithin(f.count, &start, &end);
    // Locked because raw pointers into the sample are passed while the scrap is written.
    HLock(sample);
    ZeroScrap();
    // The header goes out as it stands, still with the whole sample's frame count;
    // DecodeSampleClip works the count out again from the data.
    PutScrap(kSampleOverhead, kSampleScrapHeader, *sample);
    PutScrap((end - start) * f.width, kSampleScrapData, f.data + int64_t{start} * f.width);
    HUnlock(sample);
}

void DeleteSampleSelection(Handle sample) {
    SamplePaneState* p = GetSamplePaneState();
    Frames f;
    if (!ReadFrames(sample, &f)) return;
    int32_t start, end;
    SelectionWithin(f.count, &start, &end);
    // SelectionWithin gives 0 and 0 without a selection, so the raw value is tested to leave the
    // pane's state alone in that case.
    if (p->selStart < 0) return;
    const int32_t cut = end - start;
    // Source and destination may overlap, hence memmove, and the tail must be in place before the
    // handle shrinks.
    std::memmove(f.data + int64_t{start} * f.width, f.data + int64_t{end} * f.width,
                 static_cast<size_t>(f.count - end) * f.width);
    ResizeFrames(sample, f.count - cut, f.width);
    // Points after the cut move back by its length, and those inside it fall on its start: cutting
    // 100 to 300 turns a loop of 200 to 1000 into 100 to 800.
    for (int32_t* loop : {&p->loopStart, &p->loopEnd})
        if (*loop >= start) *loop = std::max(*loop - cut, start);
    AfterLengthChange();
    // Leaves an empty selection where the cut was, which is where a paste then inserts.
    SetSampleSelection(start, start);
}

// The clip stays the caller's. inserted is 0 unless the insertion succeeds, and then counts frames
// at the sample's own rate.
bool InsertSampleClip(Handle clip, Handle sample, int32_t at, int32_t* inserted) {
    if (inserted) *inserted = 0;
    SamplePaneState* p = GetSamplePaneState();
    Frames f, c;
    if (!ReadFrames(sample, &f) || !ReadFrames(clip, &c)) return false;
    Handle converted = nullptr;
    // A clip of another rate or depth is converted first, so its frame count may change; c is read
    // again from the converted copy.
    if (c.h.rate != f.h.rate || c.h.bits != f.h.bits) {
        converted = CvtBuffDugit(clip, f.h.bits, f.h.rate, kSamplePlain);
        if (!converted || !ReadFrames(converted, &c)) {
            if (converted) DisposeHandle(converted);
            return false;
        }
    }
    at = std::clamp(at, 0, f.count);
    // The sum is made in 64 bits, so a result too large for a handle is refused instead of
    // wrapping.
    const int64_t total = int64_t{f.count} + c.count;
    bool ok = total * f.width + kSampleOverhead <= INT32_MAX;
    if (ok) {
        ResizeHandle(sample, static_cast<Size>(total * f.width + kSampleOverhead));
        ok = MemError() == noErr;
        if (!ok) {
            ReportMemError();
            ShowNoMemory();
        }
    }
    if (ok) {
        // Resizing may have moved the sample, so its data address is taken afresh instead of from
        // f.
        uint8_t* data = reinterpret_cast<uint8_t*>(*sample + kSampleHeaderSize);
        // The tail moves up first, from overlapping memory, and the clip then fills the gap.
        std::memmove(data + (int64_t{at} + c.count) * f.width, data + int64_t{at} * f.width,
                     static_cast<size_t>(f.count - at) * f.width);
        std::memcpy(data + int64_t{at} * f.width, c.data, static_cast<size_t>(c.count) * f.width);
        std::memset(data + total * f.width, 0, 2);
        f.h.frameCount = static_cast<int32_t>(total);
        SetSampleHeader(sample, f.h);
        // A point at or after the insertion moves with its frame: 50 frames put in at 100 turn a
        // loop of 100 to 400 into 150 to 450.
        for (int32_t* loop : {&p->loopStart, &p->loopEnd})
            if (*loop >= at) *loop += c.count;
        AfterLengthChange();
        if (inserted) *inserted = c.count;
    }
    if (converted) DisposeHandle(converted);
    return ok;
}

bool FitClipIntoSelection(Handle clip, Handle sample, int32_t length, bool mix) {
    Frames f, c;
    if (!ReadFrames(sample, &f) || !ReadFrames(clip, &c) || c.count <= 0) return false;
    // A clip to stretch is converted from its rate's high bits, so that the rate asked still fits
    // 32 bits; the clip itself keeps its header.
    SampleHeader h = c.h;
    if (c.count < length) h.rate >>= 8;
    // The length is fitted by asking for a proportional rate: 1000 frames at 22050 Hz to fill 500
    // are converted to 11025 Hz. To stretch 1000 into 2000, the rate is first divided by 256, and
    // the asked rate is then twice that reduced one.
    const uint64_t r = uint64_t{h.rate} * static_cast<uint64_t>(std::max(length, 0)) / static_cast<uint64_t>(c.count);
    if (r > UINT32_MAX) return false;
    Handle converted = nullptr;
    if (r != h.rate || h.bits != f.h.bits) {
        // The conversion reads the rate from the clip's header, so the reduced one is put in just
        // for this call and the real one restored before any return.
        SetSampleHeader(clip, h);
        // A rate of 0, as a length of 0 gives, ends in failure without a conversion.
        converted = r ? CvtBuffDugit(clip, f.h.bits, static_cast<uint32_t>(r), kSamplePlain) : nullptr;
        SetSampleHeader(clip, c.h);
        if (!converted || !ReadFrames(converted, &c)) {
            if (converted) DisposeHandle(converted);
            return false;
        }
    }
    int32_t start, end;
    SelectionWithin(f.count, &start, &end);
    // Stops at the shorter of selection and clip, so a conversion a few frames off can neither
    // overrun nor read too far.
    for (int32_t i = 0; start + i < end && i < c.count; i++) {
        uint8_t* to = f.data + (int64_t{start} + i) * f.width;
        const uint8_t* from = c.data + int64_t{i} * f.width;
        // Mixing takes the mean, so it cannot overflow: 30000 and 20000 give 25000. Each side
        // alone comes out at half strength.
        if (f.width == 2)
            Put16(to, mix ? (Get16(to) + Get16(from)) / 2 : Get16(from));
        else
            *to = mix ? static_cast<uint8_t>((*to + *from) >> 1) : *from;
    }
    if (converted) DisposeHandle(converted);
    return true;
}

void PasteSample(Handle sample) {
    SamplePaneState* p = GetSamplePaneState();
    ShowWatchCursor();
    Handle clip = GetScrapSampleClip();
    if (clip) {
        const int32_t at = std::max(p->selStart, 0);
        int32_t n = 0;
        InsertSampleClip(clip, sample, at, &n);
        // The insertion point lands after the pasted frames; when the insertion fails, n is 0 and
        // it stays at the start.
        SetSampleSelection(at + n, at + n);
        DisposeHandle(clip);
    }
    ShowArrowCursor();
}

void PasteOverSelection(Handle sample, bool mix) {
    ShowWatchCursor();
    Handle clip = GetScrapSampleClip();
    if (clip) {
        int32_t start, end;
        SelectionWithin(EditedFrameCount(), &start, &end);
        // The clip is fitted to the selection's length, so the sample keeps its own.
        FitClipIntoSelection(clip, sample, end - start, mix);
        DisposeHandle(clip);
    }
    ShowArrowCursor();
}

// A rate or depth of 0 means keep the sample's own.
void ConvertEditSample(uint32_t rate, int16_t bits) {
    SamplePaneState* p = GetSamplePaneState();
    StopPanePreview();
    Handle sample = GetEditedSample();
    SampleHeader h{};
    // A zero rate is refused because scale divides by it.
    if (!GetSampleHeader(sample, &h) || h.rate == 0) return;
    const uint32_t newRate = rate ? rate : h.rate;
    const int16_t newBits = bits ? bits : h.bits;
    SaveSampleUndo(sample);
    Handle made = CvtBuffDugit(sample, newBits, newRate, kSamplePlain);
    if (made) {
        // The positions are read before the sample is replaced, because they count frames of the
        // old one.
        const int32_t ss = p->selStart, se = p->selEnd, ls = p->loopStart, le = p->loopEnd;
        auto scale = [&](int32_t v) {
            // Going from 22050 to 11025 Hz moves frame 1000 to 500. Negative values mark a missing
            // selection and pass unchanged.
            return v < 0 ? v : static_cast<int32_t>(std::min<int64_t>(int64_t{v} * newRate / h.rate, INT32_MAX));
        };
        SetEditedSample(made);
        const int32_t frames = EditedFrameCount();
        AfterLengthChange();
        SetSampleSelection(scale(ss), scale(se));
        // The end is settled first, as it is the upper limit for the start.
        p->loopEnd = std::clamp(scale(le), 0, frames);
        p->loopStart = std::clamp(scale(ls), 0, p->loopEnd);
    }
    RedrawPaneItem(kPaneSampleInfo);
    RedrawPaneItem(kPaneWave);
    MarkSampleModified();
}

void GainFrames(Handle sample, int32_t start, int32_t end, int16_t percent) {
    Frames f;
    if (!ReadFrames(sample, &f)) return;
    // Out-of-range ends are pulled into the sample, so a caller may pass a selection made on a
    // longer one.
    start = std::clamp(start, 0, f.count);
    end = std::clamp(end, start, f.count);
    const float factor = static_cast<float>(percent) / 100.0f;
    // Gain works around the silent level, which is 128 for 8 bits: at 200 percent, 148 becomes
    // 168. Values are limited while still floats, because converting one that does not fit an
    // integer is undefined.
    for (int32_t i = start; i < end; i++) {
        uint8_t* q = f.data + int64_t{i} * f.width;
        if (f.width == 2)
            Put16(q, static_cast<int32_t>(std::clamp(std::trunc(factor * static_cast<float>(Get16(q))), -32768.0f, 32767.0f)));
        else
            Put8(q, static_cast<int32_t>(std::clamp(std::trunc((static_cast<float>(*q) - 128) * factor + 128), 0.0f, 255.0f)));
    }
}

void EchoFrames(Handle sample, int32_t start, int32_t end, int16_t level) {
    Frames f;
    if (!ReadFrames(sample, &f)) return;
    start = std::clamp(start, 0, f.count);
    end = std::clamp(end, start, f.count);
    // The delay is a tenth of the range, so it grows with the selection. Over 1000 frames at level
    // 50, a lone peak of 1000 returns as 500 after 100 frames and as 250 after 200.
    const int32_t len = end - start, d = len / 10;
    uint8_t* s = f.data + int64_t{start} * f.width;
    // In place and forwards, so that echoes feed further echoes.
    for (int32_t i = 0; i < len - d; i++) {
        const uint8_t* from = s + int64_t{i} * f.width;
        uint8_t* to = s + int64_t{i + d} * f.width;
        if (f.width == 2)
            Put16(to, static_cast<int32_t>(int64_t{Get16(from)} * level / 100 + Get16(to)));
        else
            Put8(to, static_cast<int32_t>((int64_t{*from} - 128) * level / 100 + *to));
    }
}

PackedSizeEstimate EstimatePackedSize(const int16_t* frames, int32_t count, int32_t block) {
    PackedSizeEstimate e{};
    // Counted in bits, starting with a fixed 32, and turned into bytes at the end.
    int64_t total = 32;
    block = std::max(block, 1);
    // Starts at frame 1, as what is measured is each frame's difference from the one before. The
    // last block may be shorter.
    for (int32_t i = 1; i < count; i += std::min(block, count - i)) {
        const int32_t k = std::min(block, count - i);
        int32_t m = 0;
        // The subtraction is done in 32 bits: two 16-bit frames can differ by up to 65535.
        for (int32_t j = i; j < i + k; j++) m = std::max(m, std::abs(int32_t{frames[j]} - frames[j - 1]));
        int32_t bits = 0;
        while ((m >> bits) != 0) bits++;
        // Each difference costs the bits of the block's largest one plus one, and each block four
        // more: ten differences of at most 5 take 10 * 4 + 4 = 44 bits.
        total += int64_t{k} * (1 + bits) + 4;
    }
    e.before = static_cast<int32_t>(std::min<int64_t>(int64_t{count} * 2, INT32_MAX));
    e.after = static_cast<int32_t>(std::min<int64_t>(total / 8, INT32_MAX));
    // The share saved, not the share left: 2000 bytes going to 500 give 75. It is negative when
    // packing would be longer, and 0 for no frames.
    e.percent = e.before ? static_cast<int32_t>((int64_t{e.before} - e.after) * 100 / e.before) : 0;
    return e;
}

bool IsSampleEditEntryEnabled(int16_t n) {
    SamplePaneState* p = GetSamplePaneState();
    const bool selection = p->selStart != p->selEnd;
    int32_t offset = 0;
    switch (n) {
        case kEditUndo: return p->undo.sample != nullptr;
        case kEditCopy:
        case kEditCut:
        case kEditSilence:
        case kEditCrop:
        case kEditZoomSelection: return selection;
        // Asks only for the size, copying nothing; a negative answer means the scrap has no such
        // data.
        case kEditPaste: return GetScrap(nullptr, kSampleScrapData, &offset) >= 0;
        case kEditPasteReplacing:
        case kEditPasteMixing: return selection && GetScrap(nullptr, kSampleScrapData, &offset) >= 0;
        case kEditSelectLoop: return p->loopStart != p->loopEnd;
        // The remaining entries, loading and saving among them, need neither selection nor scrap.
        default: return true;
    }
}

void SampleEditCommand(int16_t n) {
    SamplePaneState* p = GetSamplePaneState();
    ErasePlayCursor();
    StopPanePreview();
    Handle sample = GetEditedSample();
    SampleHeader h{};
    const bool have = GetSampleHeader(sample, &h);
    // Loading and undoing can bring a sample in, so only these two go on without a readable one.
    if (!have && n != kEditLoad && n != kEditUndo) return;
    // Asked only by commands that would lower the depth or rate; raising them goes ahead without a
    // question.
    auto lossy = [] { return AlertYesNo(GetStrText(kTextLossyQuestion), 0); };
    switch (n) {
        case kEditUndo:
            if (UndoSampleEdit()) {
                RedrawPaneItem(kPaneWave);
                RedrawPaneItem(kPaneSampleInfo);
            }
            break;
        case kEditCopy: CopySampleSelection(sample); break;
        case kEditCut:
            SaveSampleUndo(sample);
            // The frames must reach the scrap before they are deleted, and the undo copy is taken
            // before either.
            CopySampleSelection(sample);
            DeleteSampleSelection(sample);
            MarkSampleModified();
            RedrawPaneItem(kPaneWave);
            break;
        case kEditPaste:
            SaveSampleUndo(sample);
            // Pasting replaces the selection: the deletion collapses it to its start, and
            // PasteSample inserts there. Without a selection nothing is deleted.
            DeleteSampleSelection(sample);
            PasteSample(sample);
            MarkSampleModified();
            RedrawPaneItem(kPaneWave);
            break;
        case kEditPasteReplacing:
        case kEditPasteMixing:
            PasteOverSelection(sample, n == kEditPasteMixing);
            MarkSampleModified();
            RedrawPaneItem(kPaneWave);
            break;
        case kEditSilence:
            SaveSampleUndo(sample);
            Silence(sample);
            MarkSampleModified();
            RedrawPaneItem(kPaneWave);
            break;
        case kEditSelectAll:
            // Inverted before and after the change, so the old highlight is handled with the old
            // ends and the new one with the new ends.
            InvertSampleSelection();
            SetSampleSelection(0, EditedFrameCount());
            InvertSampleSelection();
            break;
        case kEditSelectLoop:
            InvertSampleSelection();
            SetSampleSelection(p->loopStart, p->loopEnd);
            InvertSampleSelection();
            RedrawPaneItem(kPaneWave);
            break;
        case kEditLoopFromSelection: LoopFromSelection(sample); break;
        // Crop takes its own undo copy and does its own redrawing, so nothing is added here.
        case kEditCrop: Crop(sample); break;
        case kEditZoomSelection:
        case kEditZoomLoop:
            if (n == kEditZoomSelection)
                FitSampleView(p->selStart, p->selEnd);
            else
                FitSampleView(p->loopStart, p->loopEnd);
            RedrawPaneItem(kPaneWave);
            break;
        case kEdit8Bits:
            // A sample already at 8 bits is left alone, without the question.
            if (h.bits != 8 && lossy()) ConvertEditSample(0, 8);
            break;
        case kEdit16Bits: ConvertEditSample(0, 16); break;
        case kEdit11kHz:
            if (h.rate > kRate11k && lossy()) ConvertEditSample(kRate11k, 0);
            break;
        case kEdit22kHz:
            if (h.rate > kRate22k && lossy()) ConvertEditSample(kRate22k, 0);
            break;
        case kEdit44kHz: ConvertEditSample(kRate44k, 0); break;
        case kEditLoad:
            if (LoadSampleFile()) {
                MarkSampleModified();
                RedrawPaneItem(kPaneWave);
            }
            break;
        case kEditSave: SaveSampleFile(); break;
        default: break;
    }
    RedrawPaneItem(kPaneSelectionInfo);
}

void SampleEffect(int16_t n) {
    SamplePaneState* p = GetSamplePaneState();
    ErasePlayCursor();
    Handle sample = GetEditedSample();
    if (!sample) return;
    // Taken before the effect asks its question, so a cancelled effect or a mere size estimate
    // also renews the undo copy.
    SaveSampleUndo(sample);
    ShowWatchCursor();
    // Keeps the data pointer in f valid while an effect works on it or a dialog is open.
    HLock(sample);
    Frames f;
    if (ReadFrames(sample, &f)) {
        int32_t start, end;
        SelectionWithin(f.count, &start, &end);
        switch (n) {
            case kEffectGain: Gain(sample, start, end); break;
            case kEffectReverse: Reverse(f, start, end); break;
            case kEffectLoopSearch: LoopSearch(sample, start, end); break;
            case kEffectEcho: Echo(sample, start, end); break;
            case kEffectPackingTrial: PackingTrial(sample); break;
            case kEffectPackedSize: PackedSize(f, start, end); break;
            default: break;
        }
    }
    // PackingTrial can replace the edited sample, so the current one is unlocked, not the handle
    // fetched at the start.
    if (Handle now = GetEditedSample()) HUnlock(now);
    ShowArrowCursor();
    if (p->dialog && p->selStart < p->selEnd) {
        RedrawPaneItem(kPaneWave);
        RedrawPaneItem(kPaneSelectionInfo);
    }
}

void ChooseSampleEditCommand() {
    SamplePaneState* p = GetSamplePaneState();
    if (!p->dialog) return;
    MenuHandle menu = BuildTextMenu(kPaneEditPopup, 180, kSampleEditMenuTexts);
    if (!menu) return;
    // Entries are tested as the menu opens, against the selection, loop, undo copy and scrap of
    // that moment.
    for (int16_t i = 1; i <= kSampleMenuEntries; i++)
        if (!IsSampleEditEntryEnabled(i)) DisableItem(menu, i);
    static constexpr struct {
        int16_t entry;
        uint8_t key;
    } kKeys[] = {{kEditSelectAll, 'A'}, {kEditCopy, 'C'}, {kEditCrop, 'R'}, {kEditPaste, 'V'},
                 {kEditCut, 'X'},       {kEditUndo, 'Z'}, {kEditLoad, 'I'}, {kEditSave, 'E'}};
    for (const auto& k : kKeys) SetItemCmd(menu, k.entry, k.key);
    SampleHeader h{};
    if (GetSampleHeader(GetEditedSample(), &h)) {
        // A sample at some other rate gets no check against a rate.
        CheckItem(menu, kEdit11kHz, h.rate == kRate11k);
        CheckItem(menu, kEdit22kHz, h.rate == kRate22k);
        CheckItem(menu, kEdit44kHz, h.rate == kRate44k);
        CheckItem(menu, kEdit8Bits, h.bits == 8);
        CheckItem(menu, kEdit16Bits, h.bits == 16);
    }
    // Runs the command only after the menu is closed and freed; 0 means nothing was chosen.
    const int16_t n = PopUpOver(kPaneEditPopup, menu);
    if (n > 0) SampleEditCommand(n);
    RedrawPaneItem(kPaneEditPopup);
}

void ChooseSampleEffect() {
    SamplePaneState* p = GetSamplePaneState();
    if (!p->dialog) return;
    MenuHandle menu = BuildTextMenu(kPaneEffectsPopup, 150, kSampleEffectMenuTexts);
    if (!menu) return;
    // Without a selection the menu still opens, but with all its entries disabled.
    if (p->selStart == p->selEnd)
        for (int16_t i = 1; i <= kSampleMenuEntries; i++) DisableItem(menu, i);
    const int16_t n = PopUpOver(kPaneEffectsPopup, menu);
    if (n > 0) SampleEffect(n);
    RedrawPaneItem(kPaneEffectsPopup);
}

bool LoadSampleFile() {
    SFReply reply{};
    OrvoSFGetFileWindows("Charger un son", "Sons (*.wav;*.aif;*.brt)|*.wav;*.aif;*.aiff;*.brt", &reply);
    if (!reply.good) return false;
    return LoadSampleFileNamed(reply.fName);
}

bool SaveSampleFile() {
    SFReply reply{};
    const int32_t pair =
        SFPutFile("Enregistrer le son", "", "Brut (*.brt)|*.brt|Wav Windows (*.wav)|*.wav|AIFF (*.aif)|*.aif", &reply);
    if (!reply.good) return false;
    SamplePaneState* p = GetSamplePaneState();
    // The question comes only when there is a selection; otherwise the whole sample is written
    // without asking.
    const bool selectionOnly = p->selStart < p->selEnd && AlertYesNo(GetStrText(kSaveSelectionText), 0);
    // The dialog's answer tells which file type was picked; anything but WAV or AIFF is written
    // raw.
    switch (pair) {
        case kSampleFileWav: return WriteWavSample(reply.fName, selectionOnly);
        case kSampleFileAiff: return WriteAiffSample(reply.fName, selectionOnly);
        default: return WriteRawSample(reply.fName, selectionOnly);
    }
}
