// The recording dialog and the sample it records into.
#include "recording.h"

#include <algorithm>
#include <cstring>

#include "bridial.h"
#include "drawhelpers.h"
#include "host/audio.h"
#include "potard.h"
#include "scvtdgit.h"
#include "services.h"
#include "toolbox/quickdraw/QuickDraw.h"
#include "waveinput.h"
#include "waveout.h"

namespace {

// Rates are 16.16 fixed point: the hertz sit in the high 16 bits, which BytesPerSecond takes back
// out.
constexpr uint32_t kRate44k = 44100u << 16;
constexpr uint32_t kRate22k = 22050u << 16;
constexpr uint32_t kRate11k = 11025u << 16;

// These numbers must match the dialog's item list. The three rates and the two widths are
// consecutive because SetRadioGroup is given only the first and last of a group, and
// HideUnavailableFormats walks from kItemGain to kItemInputLevelLast.
enum : int16_t {
    kItemRecord = 3,
    kItemProgress = 4,
    kItemBufferText = 5,
    kItemRecordedText = 6,
    kItemMeter = 7,
    kItem44k = 8,
    kItem22k = 9,
    kItem11k = 10,
    kItemRateFrame = 11,
    kItem16Bits = 12,
    kItem8Bits = 13,
    kItemBitsFrame = 14,
    kItemGain = 15,
    kItemInputLevelLast = 17,
    kItemSizeSlider = 21,
};

// Input codes of TestWaveFormat.
enum : int16_t {
    kInput8Bits = 2,
    kInput16Bits = 4,
    kInput11k = 16,
    kInput22k = 32,
    kInput44k = 64,
};

// Outlives the dialog; halvings in AllocateRecordBuffer change it too, so it holds the size last
// tried.
int32_t gBufferSize = kRecordDefaultBufferSize;
// Owned here until CutRecording hands it over. It is locked from its creation, because the
// recorder writes through a raw pointer into it.
Handle gRecorded = nullptr;
bool gRecording = false;  // read by the Record/Stop button's drawing
char gRecordedText[256];  // what item 6 shows, so that it is set only when it changes

// The old sample is freed before the new one is asked for, so the two never need memory at once;
// on failure there is no sample at all.
bool NewRecordSample(uint32_t rate, int16_t bits, uint8_t rootKey, uint8_t topKey) {
    DisposeRecordedSample();
    // Keeps the sum with the overhead below from overflowing.
    if (gBufferSize < 0 || gBufferSize > INT32_MAX - kSampleOverhead) return false;
    // Cleared memory matters: RecordedLength finds the end of a recording by the zeros that follow
    // it.
    Handle h = NewHandleClear(gBufferSize + kSampleOverhead);
    if (!h) return false;
    SampleHeader header{};
    header.formatFlags = kSamplePlain;
    header.bits = bits;
    header.rate = rate;
    header.rootKey = rootKey;
    header.topKey = topKey;
    SetSampleHeader(h, header);
    HLock(h);
    gRecorded = h;
    return true;
}

// Bytes a second at the integer part of rate; 0 for a rate or width that gives none.
int32_t BytesPerSecond(uint32_t rate, int16_t bits) { return static_cast<int32_t>(rate >> 16) * (bits / 8); }

// Text 198 with the kilobytes and the whole seconds of bytes.
void FormatSize(char* text, size_t size, int32_t bytes, uint32_t rate, int16_t bits) {
    const int32_t perSecond = BytesPerSecond(rate, bits);
    // 524288 bytes at 22050 Hz and 8 bits show as 512 KB and 23 s; at 44100 Hz and 16 bits, 88200
    // bytes a second, as 5 s. A zero byte rate shows 0 s instead of dividing by it.
    const int32_t numbers[2] = {bytes / 1024, perSecond > 0 ? bytes / perSecond : 0};
    FormatNumberText(text, size, GetStrText(kStrRecordSize), numbers, 2);
}

void ShowBufferInfo(DialogPtr dialog, uint32_t rate, int16_t bits) {
    char text[256];
    FormatSize(text, sizeof text, gBufferSize, rate, bits);
    SetItemText(dialog, kItemBufferText, text);
}

void DrawRecordButton(DialogPtr, int16_t, const Rect* rect, OrvoDialogItem*) {
    DrawColorIcon(rect, gRecording ? kRecordIconRecording : kRecordIconIdle);
}

// The progress of a recording and the level meter, on every step of the dialog.
void DrawRecordMeter(DialogPtr dialog, bool recording, int32_t bufferSize, uint32_t rate, int16_t bits) {
    // The caller's port is put back on both ways out.
    GrafPtr saved;
    GetPort(&saved);
    SetPort(dialog);
    Rect r;
    GetItemRect(dialog, kItemProgress, &r);
    FrameRect(&r);
    int16_t active, level;
    int32_t position;
    // Without an input state the progress bar is emptied and the meter is left as it was.
    if (!GetWaveInputState(&active, &level, &position)) {
        InsetRect(&r, 1, 1);
        EraseRect(&r);
        SetPort(saved);
        return;
    }
    if (active > 0 && recording) {
        const int64_t inner = std::max(r.right - r.left - 4, 0);
        // 64-bit arithmetic, since width times position can pass 32 bits. With 100 pixels inside,
        // 131072 of 524288 bytes fill 25.
        const int64_t done = bufferSize > 0 ? inner * std::clamp<int64_t>(position, 0, bufferSize) / bufferSize : 0;
        const Rect bar = {static_cast<int16_t>(r.top + 2), static_cast<int16_t>(r.left + 2), static_cast<int16_t>(r.bottom - 2),
                          static_cast<int16_t>(r.left + 2 + done)};
        PenPat(&black);
        PaintRect(&bar);
        char text[256];
        FormatSize(text, sizeof text, position, rate, bits);
        if (std::strcmp(text, gRecordedText) != 0) {
            CopyBoundedText(gRecordedText, sizeof gRecordedText, text);
            SetItemText(dialog, kItemRecordedText, text);
        }
    }
    Rect m;
    GetItemRect(dialog, kItemMeter, &m);
    const int32_t height = std::max(m.bottom - m.top - 4, 0);
    // The level counts in 256ths of the inner height: 128 in a meter 40 pixels high lights the
    // lower 20.
    const Rect lit = {static_cast<int16_t>(m.bottom - 2 - height * level / 256), static_cast<int16_t>(m.left + 2),
                      static_cast<int16_t>(m.bottom - 2), static_cast<int16_t>(m.right - 2)};
    FrameRect(&m);
    static const Pattern kLightGrey = {{0x88, 0x22, 0x88, 0x22, 0x88, 0x22, 0x88, 0x22}};
    PenPat(&kLightGrey);
    PaintRect(&lit);
    PenPat(&black);
    const Rect above = {static_cast<int16_t>(m.top + 1), static_cast<int16_t>(m.left + 1), lit.top,
                        static_cast<int16_t>(m.right - 1)};
    // Only the part above the lit bar is erased, which removes what a higher level left on an
    // earlier step.
    if (above.bottom > above.top) EraseRect(&above);
    SetPort(saved);
}

void EnableFormatItems(DialogPtr dialog, bool enable) {
    for (int16_t item : {kItem44k, kItem22k, kItem11k, kItem16Bits, kItem8Bits, kItemSizeSlider})
        SetItemEnabled(dialog, item, enable);
}

// Call it after gRecording has changed: both the button's drawing and the enabling read that flag.
void ShowRecordState(DialogPtr dialog) {
    RedrawItem(dialog, kItemRecord);
    // The slider too: a new size while recording would free the sample being recorded into.
    EnableFormatItems(dialog, !gRecording);
}

void HideUnavailableFormats(DialogPtr dialog, uint32_t* rate, int16_t* bits) {
    if (!TestWaveFormat(kInput16Bits)) {
        ShowHideItem(dialog, kItem16Bits, false);
        *bits = 8;
    }
    if (!TestWaveFormat(kInput8Bits)) {
        ShowHideItem(dialog, kItem8Bits, false);
        *bits = 16;
    }
    // The rates are tested from high to low so that a refusal cascades: with neither 44100 nor
    // 22050 Hz, a rate of 44100 falls to 22050 here and to 11025 in the next test.
    if (!TestWaveFormat(kInput44k)) {
        ShowHideItem(dialog, kItem44k, false);
        if (*rate > kRate22k) *rate = kRate22k;
    }
    if (!TestWaveFormat(kInput22k)) {
        ShowHideItem(dialog, kItem22k, false);
        if (*rate == kRate22k) *rate = kRate11k;
    }
    if (!TestWaveFormat(kInput11k)) ShowHideItem(dialog, kItem11k, false);
    for (int16_t item = kItemGain; item <= kItemInputLevelLast; item++) ShowHideItem(dialog, item, false);
}

// One button does both jobs. The caller then runs ShowRecordState, which also puts the button back
// when a start failed.
void StartOrStop(DialogPtr dialog, uint32_t rate, int16_t bits, const SampleHeader& from) {
    if (gRecording) {
        gRecording = false;
        StopRecording();
        return;
    }
    // A sample lost to a failed resize is made again before anything starts.
    if (!gRecorded && !AllocateRecordBuffer(rate, bits, from.rootKey, from.topKey)) {
        AlertStrMessage(kStrRecordNoMemory);
        return;
    }
    gRecording = true;
    Rect r;
    GetItemRect(dialog, kItemProgress, &r);
    GrafPtr saved;
    GetPort(&saved);
    SetPort(dialog);
    EraseRect(&r);
    SetPort(saved);
    // The input is closed and opened again before the chosen rate and width are set on it.
    CloseWaveInput();
    if (!StartLevelMeter()) {
        gRecording = false;
        return;
    }
    SetWaveInputInfo(kWaveInfoRate, static_cast<int32_t>(rate));
    SetWaveInputInfo(kWaveInfoBits, bits);
    // The radio buttons change only the dialog's own rate and bits. The sample may have been made
    // with other ones, so its header is brought up to date just before recording.
    SampleHeader h{};
    GetSampleHeader(gRecorded, &h);
    h.rate = rate;
    h.bits = bits;
    SetSampleHeader(gRecorded, h);
    // OK becomes available only once a recording has started.
    SetItemEnabled(dialog, 1, true);
    // Forgets the last text, so that the first figures of this recording are shown even if they
    // equal the old ones.
    gRecordedText[0] = 0;
    // The length is the smaller of the wanted size and what the sample holds, so recording cannot
    // run past the handle.
    StartRecording(reinterpret_cast<uint8_t*>(*gRecorded + kSampleOverhead),
                   std::min(gBufferSize, GetSampleDataLength(gRecorded)));
}

// The recorded sample cut after its last recorded byte, or null (disposed) when nothing was.
Handle CutRecording() {
    // Expects recording to have stopped and the handle to be unlocked, as RecordSampleDialog
    // arranges, since the handle is resized here.
    if (!gRecorded) return nullptr;
    SampleHeader h{};
    GetSampleHeader(gRecorded, &h);
    const int32_t n = RecordedLength(reinterpret_cast<const uint8_t*>(*gRecorded + kSampleOverhead),
                                     GetSampleDataLength(gRecorded), h.bits);
    if (n == 0) {
        DisposeRecordedSample();
        return nullptr;
    }
    ResizeHandle(gRecorded, n + kSampleOverhead);
    if (GetHandleSize(gRecorded) != n + kSampleOverhead) {
        DisposeRecordedSample();
        return nullptr;
    }
    // A frame is one mono value: 1000 bytes kept give 500 frames at 16 bits and 1000 at 8 bits.
    h.frameCount = n * 8 / (h.bits == 16 ? 16 : 8);
    SetSampleHeader(gRecorded, h);
    Handle result = gRecorded;
    // Ownership passes to the caller; left set, the next DisposeRecordedSample would free the
    // returned sample.
    gRecorded = nullptr;
    return result;
}

}  // namespace

// Zero bytes are taken as the untouched tail. Silence in 8 bits is 128 and is kept, while 16-bit
// silence at the end is zeros and is cut with the tail.
int32_t RecordedLength(const uint8_t* data, int32_t size, int16_t bits) {
    if (!data || size <= 0) return 0;
    int32_t n = size;
    while (n > 0 && data[n - 1] == 0) n--;
    // A 16-bit frame whose high byte is zero would lose half of itself: a last non-zero byte at
    // offset 4 gives 5, raised to 6. The final min keeps an odd size from being passed.
    if (bits == 16 && (n & 1)) n++;
    return std::min(n, size);
}

int32_t GetRecordBufferSize() { return gBufferSize; }

// Affects the next allocation only; a sample already made keeps its length.
void SetRecordBufferSize(int32_t bytes) { gBufferSize = std::max(bytes, 0); }

bool AllocateRecordBuffer(uint32_t rate, int16_t bits, uint8_t rootKey, uint8_t topKey) {
    if (CursHandle watch = GetCursor(4)) SetCursor(*watch);
    // Each refusal halves the size; the last one is told by text 200, not one box a try.
    bool made = NewRecordSample(rate, bits, rootKey, topKey);
    // From 524288 the next try is 262144, then 131072 and so on. The reduced size stays in
    // gBufferSize, and so in the slider and the next dialog.
    while (!made && gBufferSize >= kRecordMinBufferSize) {
        gBufferSize /= 2;
        made = NewRecordSample(rate, bits, rootKey, topKey);
    }
    InitCursor();
    // The loop may still try one size below the minimum, such as 2048 after 4096; a sample made at
    // that size is refused and freed here.
    if (made && gBufferSize >= kRecordMinBufferSize) return true;
    DisposeRecordedSample();
    return false;
}

Handle GetRecordedSample() { return gRecorded; }

void DisposeRecordedSample() {
    if (gRecorded) DisposeHandle(gRecorded);
    gRecorded = nullptr;
}

Handle RecordSampleDialog(Handle templateSample) {
    SampleHeader from{};
    if (!GetSampleHeader(templateSample, &from)) {
        from.rate = kRate22k;
        from.bits = 8;
        from.rootKey = 60;
        from.topKey = 127;
    }
    // A rate no input takes (a damaged template) starts at 22050 Hz.
    if ((from.rate >> 16) < host::kAudioInMinRate || (from.rate >> 16) > host::kAudioInMaxRate) from.rate = kRate22k;
    uint32_t rate = from.rate;
    int16_t bits = from.bits == 16 ? 16 : 8;
    // A size halved below the least a recording takes by an earlier failure would refuse every
    // later dialog.
    gBufferSize = std::max<int32_t>(gBufferSize, kRecordMinBufferSize);
    // A leftover sample or recording flag from an earlier dialog must not reach the loop below.
    DisposeRecordedSample();
    gRecording = false;
    ForgetWaveInputErrors();
    // The meter runs before Record is pressed. From here on, each early return has to close the
    // input again.
    if (!StartLevelMeter()) return nullptr;
    if (!AllocateRecordBuffer(rate, bits, from.rootKey, from.topKey)) {
        CloseWaveInput();
        AlertStrMessage(kStrRecordNoMemory);
        return nullptr;
    }
    DialogContext ctx;
    if (!OpenModalDialog(kRecordDialogId, false, false, &ctx)) {
        CloseWaveInput();
        DisposeRecordedSample();
        return nullptr;
    }
    ctx.keyFilter = EscapeCancels;
    DialogPtr dialog = ctx.dialog;
    SetFontDialog(dialog, 3, 9);
    SetUserItemProc(dialog, kItemRecord, DrawRecordButton);
    SetUserItemProc(dialog, kItemRateFrame, DrawItemGrayFrame);
    SetUserItemProc(dialog, kItemBitsFrame, DrawItemGrayFrame);
    HideUnavailableFormats(dialog, &rate, &bits);
    ShowBufferInfo(dialog, rate, bits);
    gRecordedText[0] = 0;
    SetItemText(dialog, kItemRecordedText, "");
    // The slider holds 16 bits, so a size over 32767 KB is shown as 32767.
    InstallPotard(dialog, kItemSizeSlider, static_cast<int16_t>(std::min(gBufferSize / 1024, int32_t{INT16_MAX})));
    SetRadioGroup(dialog, kItem44k, kItem11k, rate > kRate22k ? kItem44k : rate == kRate22k ? kItem22k : kItem11k);
    SetRadioGroup(dialog, kItem16Bits, kItem8Bits, bits == 16 ? kItem16Bits : kItem8Bits);
    SetItemEnabled(dialog, 1, false);
    ShowWindow(dialog);
    int16_t item = kNoItem;
    for (;;) {
        RunModalDialog(&ctx, &item);
        SampleHeader now{};
        GetSampleHeader(gRecorded, &now);
        // Drawn on each pass, whatever item came back, which is what makes the meter and progress
        // move.
        DrawRecordMeter(dialog, gRecording, gBufferSize, now.rate, now.bits);
        // A full buffer ends the recording by itself; this poll notices it and returns the button
        // and format items to their idle state.
        if (gRecording && IsRecordingDone()) {
            gRecording = false;
            StopRecording();
            ShowRecordState(dialog);
        }
        if (item == 1 || item == 2) break;
        switch (item) {
            case kItemRecord:
                StartOrStop(dialog, rate, bits, from);
                ShowRecordState(dialog);
                break;
            case kItem44k:
            case kItem22k:
            case kItem11k:
                SetRadioGroup(dialog, kItem44k, kItem11k, item);
                rate = item == kItem44k ? kRate44k : item == kItem22k ? kRate22k : kRate11k;
                ShowBufferInfo(dialog, rate, bits);
                break;
            case kItem16Bits:
            case kItem8Bits:
                SetRadioGroup(dialog, kItem16Bits, kItem8Bits, item);
                bits = item == kItem16Bits ? 16 : 8;
                ShowBufferInfo(dialog, rate, bits);
                break;
            case kItemSizeSlider: {
                int16_t kilobytes = 0;
                // Reallocating frees the current sample, so a change during recording is ignored.
                // Otherwise moving the slider discards what was recorded before.
                if (gRecording || !GetPotardValue(dialog, kItemSizeSlider, &kilobytes)) break;
                gBufferSize = std::max<int32_t>(kilobytes, 0) * 1024;
                if (!AllocateRecordBuffer(rate, bits, from.rootKey, from.topKey)) AlertStrMessage(kStrRecordNoMemory);
                // The size obtained may be smaller than the one asked, so the slider is moved to
                // it.
                SetPotardValue(dialog, kItemSizeSlider, static_cast<int16_t>(gBufferSize / 1024));
                ShowBufferInfo(dialog, rate, bits);
                break;
            }
            case kHelpItem: ShowHelpTopic(kRecordHelpTopic); break;
            default: break;
        }
    }
    // The input must have stopped writing before the sample is unlocked, cut or freed.
    gRecording = false;
    StopRecording();
    CloseWaveInput();
    CloseModalDialog(&ctx);
    if (gRecorded) HUnlock(gRecorded);
    if (item != 1) {
        DisposeRecordedSample();
        return nullptr;
    }
    return CutRecording();
}
