// The Render command: the part played by the digital synthesizer into an AIFF or WAV file.
#include "audiorender.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <string>

#include "bridial.h"
#include "briiomid.h"
#include "briioelt.h"
#include "host/files.h"
#include "measures.h"
#include "playbackhooks.h"
#include "potard.h"
#include "samplefiles.h"
#include "scoda.h"
#include "score.h"
#include "sdomuse.h"
#include "sequencer.h"
#include "services.h"
#include "sinstrum.h"
#include "soundsettings.h"
#include "toolbox/files/Files.h"
#include "toolbox/memory/ByteStream.h"
#include "toolbox/memory/Memory.h"
#include "toolbox/quickdraw/QuickDraw.h"
#include "waveout.h"

namespace {

// RIFF head 12, format chunk 24 and data chunk head 8 bytes.
constexpr int32_t kWavHeaderBytes = 44;
// FORM head 12, COMM chunk 26, and 16 for the SSND head with its two long words. BuildRenderHeader
// has to produce exactly these sizes, because its length fields are derived from them.
constexpr int32_t kAiffHeaderBytes = 54;
// The data layer's offsets are 32-bit signed: the samples stop short of them.
constexpr int64_t kMaxDataBytes = 0x7FFFFFFF - 64;
constexpr size_t kRenderNameMax = 27;

RenderFileChooser gChooser = nullptr;

// The rate is 16.16 fixed point: 0xAC440000 is 44100 Hz. A fraction is dropped.
int32_t RateHz(const RenderFormat& f) { return static_cast<int32_t>(f.rate >> 16); }

bool IsRenderFormat(const RenderFormat& f) {
    const int32_t hz = RateHz(f);
    return (hz == 44100 || hz == 22050 || hz == 11025) && (f.bits == 8 || f.bits == 16);
}

// The samples as the file holds them: AIFF big-endian signed, WAV little-endian (8 bits unsigned).
void ConvertForFile(int16_t kind, int16_t bits, const uint8_t* in, uint8_t* out, int32_t bytes) {
    if (bits == 8) {
        // The mixer's 8-bit samples rest at 128 and AIFF's at 0: 128 becomes 0, 255 becomes 127
        // and 0 becomes 0x80, which is -128.
        for (int32_t i = 0; i < bytes; i++) out[i] = kind == kRenderAiff ? static_cast<uint8_t>(in[i] - 128) : in[i];
        return;
    }
    // The sample is read in the machine's own order and split by shifts, so the result does not
    // depend on the host: 0x1234 goes out as 12 34 for AIFF and 34 12 for WAV.
    for (int32_t i = 0; i + 1 < bytes; i += 2) {
        int16_t v;
        std::memcpy(&v, in + i, 2);
        const auto u = static_cast<uint16_t>(v);
        const uint8_t hi = static_cast<uint8_t>(u >> 8), lo = static_cast<uint8_t>(u);
        out[i] = kind == kRenderAiff ? hi : lo;
        out[i + 1] = kind == kRenderAiff ? lo : hi;
    }
}

// The lengths into the header written at the file's start, after the pad byte that keeps an odd
// data chunk word-aligned (counted in the file's length, not the chunk's).
bool FinishHeader(int16_t kind, const RenderFormat& f, uint32_t dataBytes) {
    // Has to precede the seek: the write position is still at the end of the samples here. The
    // header then overwrites the placeholder of equal length and leaves the samples alone.
    if ((dataBytes & 1) && !WriteFileByte(0)) return false;
    OrvoWriter header;
    BuildRenderHeader(kind, f, dataBytes, &header);
    const std::vector<uint8_t>& bytes = header.bytes();
    return SeekFileWrite(0) && WriteFileBlock(bytes.data(), static_cast<int32_t>(bytes.size()));
}

// What a render changes in the shared sound settings and in the part, kept to be put back when it
// ends.
struct Restore {
    DigitalOutputSettings settings;
    uint8_t playMode;
    uint8_t loop;
};

}  // namespace

// Bytes of one sample frame: 4 for 16-bit stereo, 1 for 8-bit mono.
int32_t RenderBlockAlign(const RenderFormat& f) { return (f.stereo ? 2 : 1) * (f.bits == 16 ? 2 : 1); }

int32_t RenderBufferBytes(const RenderFormat& f) {
    const int32_t align = RenderBlockAlign(f);
    // Half a second of sound, cut below to whole frames. 16-bit stereo at 11025 Hz gives 22050
    // bytes, which becomes 22048.
    const int32_t bytes = f.bits * (f.stereo ? 2 : 1) * RateHz(f) / 16;
    return std::max(align, bytes / align * align);
}

int64_t EstimateRenderBytes(int32_t ticks, int16_t tempo, const RenderFormat& f) {
    const int64_t r = RateHz(f);
    const int64_t t = std::max<int16_t>(tempo, 1);
    // Counts frames at 96 ticks to the beat, then adds a tail of one second for 16 bits or half a
    // second for 8. For 960 ticks at tempo 120, 16-bit stereo at 44100 Hz: 220500 + 44100 = 264600
    // frames, doubled twice to 1058400 bytes.
    int64_t size = int64_t{std::max(ticks, 0)} * 60 / 96 * r / t + int64_t{f.bits} * r / 16;
    if (f.stereo) size *= 2;
    if (f.bits == 16) size *= 2;
    return size;
}

int32_t RenderDurationTicks(PartHandle part) {
    if (!part) return 0;
    LinkRepeatMarks(part, false);
    // The played length counts the last tick played.
    if ((**part).playMode != kPlayModeSelection) return GetPlayedEndTime(part) + 1;
    // A selection is measured from its start to its end, and one whose end lies before its start
    // counts as 0.
    int32_t start = 0, end = 0;
    GetSelectionPlayTicks(part, &start, &end);
    return std::max(0, end - start);
}

int32_t RenderHeaderBytes(int16_t kind) { return kind == kRenderAiff ? kAiffHeaderBytes : kWavHeaderBytes; }

void BuildRenderHeader(int16_t kind, const RenderFormat& f, uint32_t dataBytes, OrvoWriter* out) {
    const auto channels = static_cast<uint16_t>(f.stereo ? 2 : 1);
    const auto align = static_cast<uint32_t>(RenderBlockAlign(f));
    if (kind == kRenderAiff) {
        uint32_t mantissa = 0;
        const int16_t exponent = AiffRateExtended(f.rate, &mantissa);
        out->raw("FORM", 4);
        // The outer length leaves out its own 8-byte head but includes the pad byte, while the
        // chunk length further down does not. For 1001 data bytes this is 46 + 1001 + 1 = 1048,
        // and the SSND length is 1009.
        out->u32(static_cast<uint32_t>(kAiffHeaderBytes) - 8 + dataBytes + (dataBytes & 1));
        out->raw("AIFFCOMM", 8);
        out->u32(18);
        out->u16(channels);
        out->u32(dataBytes / align);
        out->u16(static_cast<uint16_t>(f.bits));
        // The rate is an 80-bit extended number: 16 bits of sign and exponent, then a 64-bit
        // mantissa of which the low half is zero.
        out->s16(exponent);
        out->u32(mantissa);
        out->u32(0);
        out->raw("SSND", 4);
        out->u32(dataBytes + 8);
        // The SSND chunk's offset and block size, both zero as the samples follow at once. They
        // explain the 8 added to the chunk length.
        out->u32(0);
        out->u32(0);
        return;
    }
    const auto hz = static_cast<uint32_t>(RateHz(f));
    out->raw("RIFF", 4);
    // The 36 is the header less the 8 bytes of the RIFF head: 1001 data bytes give 1038 here and
    // 1001 in the data chunk.
    out->u32le(dataBytes + (dataBytes & 1) + 36);
    out->raw("WAVEfmt ", 8);
    out->u32le(16);
    // Format tag 1 is plain PCM.
    out->u16le(1);
    out->u16le(channels);
    out->u32le(hz);
    out->u32le(hz * align);
    out->u16le(static_cast<uint16_t>(align));
    out->u16le(static_cast<uint16_t>(f.bits));
    out->raw("data", 4);
    out->u32le(dataBytes);
}

// Takes the mixer's samples before conversion. It counts bytes, 2 for a 16-bit sample, so that the
// result can be set against the bytes written. A sample that just reaches full scale counts as
// clipped.
int64_t CountClippedBytes(const uint8_t* data, int32_t bytes, int16_t bits) {
    int64_t clipped = 0;
    if (bits == 8) {
        for (int32_t i = 0; i < bytes; i++) clipped += data[i] == 0 || data[i] == 255;
        return clipped;
    }
    for (int32_t i = 0; i + 1 < bytes; i += 2) {
        int16_t v;
        std::memcpy(&v, data + i, 2);
        if (v == -32768 || v == 32767) clipped += 2;
    }
    return clipped;
}

// Borrows the live sequencer and digital synthesizer: the settings, the play mode, the loop flag
// and the instruments' routing are changed for the render and put back at the end. Both early
// returns come before the first of these changes. After them the code must run through to the end,
// whatever fails, so a failure is recorded in result instead of returning.
RenderResult RenderPartToFile(PartHandle part, const char* name, int16_t kind, const RenderFormat& f,
                              RenderStepProc step, void* data) {
    if (!part || !name || (kind != kRenderAiff && kind != kRenderWav) || !IsRenderFormat(f)) return kRenderCantOpen;
    StopPlayback();
    const Restore saved{GetDigitalOutputSettings(), (**part).playMode, (**part).loop};
    DigitalOutputSettings render = saved.settings;
    render.rate = f.rate;
    render.bits = f.bits;
    render.stereo = f.stereo ? 1 : 0;
    render.volume = std::clamp<int16_t>(f.volume, 0, 127);
    // The whole voice table and interpolation are used, whatever the user's own settings say.
    render.voices = kVoiceTableSize;
    render.interpolation = 1;
    if (!OpenDataFile(name, "wb")) {
        AlertMessage("%s", "Can't open file.");
        return kRenderCantOpen;
    }
    SetDigitalOutputSettings(render);
    (**part).loop = 0;
    // A selection keeps its mode and is rendered alone. The loop flag is cleared because the
    // render runs until playback ends by itself.
    if (saved.playMode == kPlayModeAllParts) (**part).playMode = kPlayModeScore;
    // Only this loop steps the sequencer: the device stays closed and the 5 ms task idles.
    SetRenderingToMemory(true);
    // The former kinds are needed again by RestoreInstrumentKinds at the end.
    SavedKinds kinds = RouteInstrumentsTo(part, kOutputDigital);

    const int64_t estimated = EstimateRenderBytes(RenderDurationTicks(part), (**part).tempo, f);
    const int32_t bufferBytes = RenderBufferBytes(f);
    // Both start as null so that the clean-up can tell what to free: the second allocation may
    // fail after the first has succeeded.
    Ptr mixed = nullptr, converted = nullptr;
    RenderResult result = kRenderDone;
    if (!StartPartPlayback(part, kPlayStatePlaying)) {
        AlertMessage("%s", "Can't init the music.");
        result = kRenderCantStart;
    } else if (!(mixed = NewPtr(bufferBytes)) || !(converted = NewPtr(bufferBytes))) {
        AlertMessage("%s", "Impossible d'initialiser le buffer");
        result = kRenderNoBuffer;
    }

    int64_t total = 0;
    bool written = true;
    if (result == kRenderDone) {
        OrvoWriter header;
        // A header with data length 0 holds the place until FinishHeader knows the real length.
        BuildRenderHeader(kind, f, 0, &header);
        written = WriteFileBlock(header.bytes().data(), static_cast<int32_t>(header.bytes().size()));
        RenderProgress progress{0, estimated, 0};
        // A stop seen by the idle of the step's dialog ends the play state: the render ends too.
        while (written && !IsPlaybackEnded() && GetPlayState() != kPlayStateStopped && total < kMaxDataBytes) {
            // Whole frames only. Close to the size limit the rest can be smaller than a frame: for
            // 16-bit stereo 3 bytes remain at last, 3 / 4 * 4 is 0, and the loop ends.
            const auto n = static_cast<int32_t>(std::min<int64_t>(bufferBytes, kMaxDataBytes - total) /
                                                RenderBlockAlign(f) * RenderBlockAlign(f));
            if (n <= 0) break;
            auto* in = reinterpret_cast<uint8_t*>(mixed);
            auto* out = reinterpret_cast<uint8_t*>(converted);
            MixOffline(in, n);
            ConvertForFile(kind, f.bits, in, out, n);
            written = WriteFileBlock(out, n);
            total += n;
            progress.written = total;
            // Counts in the mixer's buffer, since the converted one may hold swapped bytes or
            // shifted values.
            progress.clipped += CountClippedBytes(in, n, f.bits);
            if (written && step && !step(progress, data)) {
                result = kRenderStopped;
                break;
            }
        }
        // Reached after a stop as well, so a stopped render leaves a file whose header matches the
        // sound written so far.
        written = written && FinishHeader(kind, f, static_cast<uint32_t>(total)) && GetFileError() == 0;
        if (!written) result = kRenderWriteError;
    }
    // A render that never started leaves no file; a failed write keeps the former one.
    if (result != kRenderDone && result != kRenderStopped) SetFileError(1);
    const bool closed = CloseDataFile();
    // A render that could not start or had no buffer has shown its message already, so a failing
    // close adds none.
    if (result == kRenderWriteError || ((result == kRenderDone || result == kRenderStopped) && !closed)) {
        AlertMessage("%s", "Write error on file, perhaps the file is corrupted.");
        result = kRenderWriteError;
    }

    // Playback is stopped while the memory mode is still on: once it is off, the 5 ms task no
    // longer idles and could step a part that is still playing.
    StopPlayback();
    SetRenderingToMemory(false);
    (**part).playMode = saved.playMode;
    (**part).loop = saved.loop;
    RestoreInstrumentKinds(part, kinds);
    if (mixed) DisposePtr(mixed);
    if (converted) DisposePtr(converted);
    SetPlayState(kPlayStateStopped);
    SetDigitalOutputSettings(saved.settings);
    return result;
}

void SetRenderFileChooser(RenderFileChooser chooser) { gChooser = chooser; }

// False for a null pointer, a folder without a host path or a failed query; ChooseRenderFile then
// goes on without the space warning.
bool GetCurrentFolderFreeBytes(uint64_t* bytes) {
    std::string path;
    return bytes && OrvoToHostPath(OrvoCurrentFolder().c_str(), &path) && host::FreeSpace(path, bytes);
}

// --- The dialog ---

namespace {

// Shared by the dialog's loop and RenderStep, which receives it through the render's data pointer.
struct RenderDialog {
    DialogContext ctx{};
    RenderFormat format{};
    int64_t estimated = 0;
    int32_t ticks = 0;
    int16_t tempo = 120;
    Rect bar{};
    bool stopHit = false;
};

void ShowEstimate(RenderDialog& r) {
    // Stored as well as shown: the free-space test and its warning use this value.
    r.estimated = EstimateRenderBytes(r.ticks, r.tempo, r.format);
    char text[48];
    std::snprintf(text, sizeof text, "%lld.%lld", static_cast<long long>(r.estimated / 1024),
                  static_cast<long long>(r.estimated % 1024 / 100));
    SetItemText(r.ctx.dialog, 14, text);
}

void ShowChoice(RenderDialog& r) {
    const int32_t hz = RateHz(r.format);
    SetRadioGroup(r.ctx.dialog, 3, 5, hz == 44100 ? 3 : hz == 22050 ? 4 : 5);
    SetRadioGroup(r.ctx.dialog, 7, 8, r.format.bits == 16 ? 7 : 8);
    SetRadioGroup(r.ctx.dialog, 10, 11, r.format.stereo ? 11 : 10);
    ShowEstimate(r);
}

bool RenderStep(const RenderProgress& p, void* data) {
    auto& r = *static_cast<RenderDialog*>(data);
    DialogPtr d = r.ctx.dialog;
    char text[48];
    std::snprintf(text, sizeof text, "%lld", static_cast<long long>(p.written / 1024));
    SetItemText(d, 13, text);
    const int64_t whole = p.estimated / 1024;
    // The length is only an estimate: once the sound runs past it the bar is left alone, so it
    // cannot leave its frame. An estimate under 1024 bytes would divide by zero.
    if (p.written <= p.estimated && whole > 0) {
        GrafPtr saved;
        GetPort(&saved);
        SetPort(d);
        Rect done = r.bar;
        // Painted from the left edge each time. With a bar 200 wide, 512 of 2048 KB gives 50.
        done.right = static_cast<int16_t>(r.bar.left + p.written / 1024 * (r.bar.right - r.bar.left) / whole);
        PaintRect(&done);
        SetPort(saved);
    }
    // Both numbers are bytes: 441 clipped of 88200 written shows 0.50.
    std::snprintf(text, sizeof text, "%.2f", p.written > 0 ? static_cast<double>(p.clipped) * 100.0 / p.written : 0.0);
    SetItemText(d, 23, text);
    int16_t item = kNoItem;
    // Running the dialog once for each buffer is what lets item 2, the stop button by now, be hit
    // during the render.
    RunModalDialog(&r.ctx, &item);
    if (item == 2) r.stopHit = true;
    return !r.stopHit;
}

// The name chosen, cut and given the kind's extension; false for Cancel or a refused replacement.
bool ChooseRenderFile(const RenderDialog& r, char* name, size_t capacity, int16_t* kind) {
    // With no chooser installed the call counts as a Cancel.
    if (!gChooser) return false;
    const char* prompt = GetStrText(kStrRenderPrompt);
    name[0] = 0;
    if (!gChooser(prompt ? prompt : "", name, capacity, kind) || !name[0]) return false;
    if (*kind != kRenderAiff) *kind = kRenderWav;
    // The name is cut before the extension is set, so the cut cannot remove it.
    if (std::strlen(name) > kRenderNameMax) name[kRenderNameMax] = 0;
    ForceExtension(name, capacity, *kind == kRenderAiff ? "AIF" : "WAV");
    // Asked once the extension is in place, so the question concerns the name that will be
    // written.
    if (FileExists(name)) {
        ParamText(name, "", "", "");
        if (AlertWithHelp(kRenderReplaceAlert, kRenderReplaceHelp) == 1) return false;
    }
    uint64_t free = 0;
    if (GetCurrentFolderFreeBytes(&free) && free < static_cast<uint64_t>(r.estimated) &&
        !AlertYesNo("La capacite du disque sera insuffisante. Je continue tout de meme ?", 0))
        return false;
    return true;
}

}  // namespace

bool RenderScoreToAudioFile(Document* doc) {
    if (!doc || !doc->currentPart) return false;
    PartHandle part = doc->currentPart;
    StopPlayback();
    // The folder as it was afterwards; the sample base's loading takes the folder bracket itself.
    const std::string folder = OrvoCurrentFolder();
    RenderDialog r;
    const DigitalOutputSettings settings = GetDigitalOutputSettings();
    r.format = RenderFormat{settings.rate, settings.bits, settings.stereo != 0, settings.volume};
    // A rate or sample size the render does not accept is replaced by 44100 Hz, 16-bit stereo; the
    // volume is kept.
    if (!IsRenderFormat(r.format)) r.format = RenderFormat{44100u << 16, 16, true, settings.volume};
    r.ticks = RenderDurationTicks(part);
    r.tempo = (**part).tempo;
    DialogPtr d = OpenModalDialog(kRenderDialog, false, false, &r.ctx);
    if (!d) return false;
    r.ctx.keyFilter = EscapeCancels;
    SetFontDialog(d, 3, 10);
    for (int16_t i : {6, 9, 12, 21, 22}) SetUserItemProc(d, i, DrawItemGrayFrame);
    InstallPotard(d, 18, std::clamp<int16_t>(r.format.volume, 0, 127));
    ShowChoice(r);
    ShowWindow(d);
    bool done = false;
    int16_t item = kNoItem;
    for (;;) {
        RunModalDialog(&r.ctx, &item);
        if (item == 2) break;
        switch (item) {
            case 3: case 4: case 5: r.format.rate = (item == 3 ? 44100u : item == 4 ? 22050u : 11025u) << 16; break;
            case 7: case 8: r.format.bits = item == 7 ? 16 : 8; break;
            case 10: case 11: r.format.stereo = item == 11; break;
            // The volume has no effect on the file's size, so the estimate is not redone.
            case 18: GetPotardValue(d, 18, &r.format.volume); continue;
            default: break;
        }
        if (item != 1) {
            if (item >= 3 && item <= 11) ShowChoice(r);
            continue;
        }
        char name[64];
        int16_t kind = kRenderWav;
        // Returns to the dialog with the choices as they were.
        if (!ChooseRenderFile(r, name, sizeof name, &kind)) continue;
        ShowWatchCursor();
        // Everything but item 2 is shut off, since the render has taken its format and later
        // clicks could not change it. Items without a control are disabled through the item list.
        for (int16_t i = 1; i <= 18; i++) {
            if (i == 2) continue;
            if (GetItemControl(d, i)) ActivateItem(d, i, false);
            else SetItemEnabled(d, i, false);
        }
        GetItemRect(d, 19, &r.bar);
        SetPort(d);
        EraseRect(&r.bar);
        FrameRect(&r.bar);
        // The bar is shrunk after its frame is drawn, so that RenderStep paints inside the frame.
        InsetRect(&r.bar, 2, 2);
        SetItemText(d, 2, "Stop!");
        const RenderResult result = RenderPartToFile(part, name, kind, r.format, RenderStep, &r);
        // A stopped render leaves its file but still returns false.
        done = result == kRenderDone;
        if (result == kRenderStopped) AlertStrMessage(kStrRenderStopped);
        break;
    }
    CloseModalDialog(&r.ctx);
    // The render opens its file by name in the current folder, so the folder found at the start is
    // put back only after it.
    OrvoEnterFolder(folder.c_str());
    ShowArrowCursor();
    return done;
}
