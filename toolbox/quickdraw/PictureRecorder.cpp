/*
 * Builds a picture in a growing handle while a port draws, and sends the public picture calls
 * through a replaceable table of procedures. Open writes a header, adds an entry to gRecordings
 * and puts the handle in the port's picSave. Record finds that entry again, drops repeated state
 * and holds back pen moves, then passes what remains to Append, which writes the bytes. Close adds
 * the end opcode, trims the handle, fills in the size word and drops the entry, so recording calls
 * only count between Open and Close.
 */
#include <algorithm>
#include <cstring>
#include <vector>

#include "toolbox/memory/Memory.h"
#include "toolbox/quickdraw/GrafPort.h"
#include "toolbox/quickdraw/Picture.h"
#include "toolbox/quickdraw/Recorder.h"
#include "toolbox/system/SysError.h"

namespace {

constexpr Size kHeaderBytes = 40;
// Stored in pending.h alone to mean that no pen move is waiting; pending.v is not tested.
constexpr int16_t kNoPen = 0x7FFF;

// What a recording remembers, one per picture being recorded, so that a region outline recorded
// while a page records neither takes the page's pending pen move nor lifts its overflow.
struct Recording {
    Handle picture = nullptr;
    // Bytes recorded; the handle grows ahead of them, by doubling, and is trimmed at the close.
    Size used = kHeaderBytes;
    bool allowed = true;
    bool overflowed = false;
    // The last operands of the state opcodes 0x02-0x0F, empty when none is valid.
    std::vector<uint8_t> last[16];
    Point pending = {0, kNoPen};
};
std::vector<Recording> gRecordings;

// The pointer leads into the vector, so it is valid only until an entry is added or erased.
Recording* Find(Handle picture) {
    for (Recording& r : gRecordings)
        if (r.picture == picture) return &r;
    return nullptr;
}

void Forget(Handle picture) {
    gRecordings.erase(std::remove_if(gRecordings.begin(), gRecordings.end(),
                                     [&](const Recording& r) { return r.picture == picture; }),
                      gRecordings.end());
}

bool IsStateOpcode(uint16_t opcode) {
    return opcode >= 0x02 && opcode <= 0x0F && opcode != 0x0A && opcode != 0x0B && opcode != 0x0C;
}

// Opcode 0 means raw bytes that continue the previous record, with neither padding nor opcode
// word. Other opcodes start at an even offset: with used at 45, an opcode with 4 operand bytes
// takes 1 + 2 + 4 and leaves used at 52.
void Append(Recording& rec, uint16_t opcode, const uint8_t* operands, size_t length) {
    if (!rec.allowed) return;
    Handle h = rec.picture;
    const Size size = rec.used;
    const bool pad = opcode != 0 && (size & 1);
    // Summed in 64 bits, so that the limit is tested before a Size could wrap.
    const int64_t grown = int64_t{size} + (pad ? 1 : 0) + (opcode != 0 ? 2 : 0) + static_cast<int64_t>(length);
    if (grown > 0x7FFFFFFF - 16) {
        rec.allowed = false;
        rec.overflowed = true;
        return;
    }
    if (grown > GetHandleSize(h)) {
        const int64_t room = std::min<int64_t>(std::max<int64_t>(grown, int64_t{GetHandleSize(h)} * 2), 0x7FFFFFFF - 16);
        SetHandleSize(h, static_cast<Size>(room));
        // When doubling is refused, the exact size is tried before the recording is given up.
        if (MemError() != noErr) SetHandleSize(h, static_cast<Size>(grown));
        if (MemError() != noErr) {
            rec.allowed = false;
            rec.overflowed = true;
            return;
        }
    }
    rec.used = static_cast<Size>(grown);
    // Read from the handle only after the resize, which may move the block.
    auto* p = reinterpret_cast<uint8_t*>(*h) + size;
    if (pad) *p++ = 0;
    if (opcode != 0) {
        *p++ = 0;
        *p++ = static_cast<uint8_t>(opcode & 0xFF);
    }
    if (length) std::memcpy(p, operands, length);
}

PicHandle Open(const Rect* frame) {
    if (!thePort || !frame) return nullptr;
    HidePen();
    Handle h = NewHandle(kHeaderBytes);
    if (!h) return nullptr;
    auto* p = reinterpret_cast<uint8_t*>(*h);
    std::memset(p, 0, kHeaderBytes);
    const int16_t words[5] = {static_cast<int16_t>(kHeaderBytes), frame->top, frame->left, frame->bottom, frame->right};
    for (int i = 0; i < 5; i++) {
        // Header words go low byte first, whereas Append writes opcodes high byte first.
        p[2 * i] = static_cast<uint8_t>(words[i] & 0xFF);
        p[2 * i + 1] = static_cast<uint8_t>((words[i] >> 8) & 0xFF);
    }
    const uint8_t version[6] = {0x00, 0x11, 0xCA, 0xFE, 0x0C, 0x00};
    std::memcpy(p + 10, version, sizeof version);
    // A new handle may reuse the address of an old one, whose stale entry Find would meet first.
    Forget(h);
    Recording rec;
    rec.picture = h;
    // The next line starts where the pen is now, whatever an earlier recording left pending.
    rec.pending = thePort->pnLoc;
    gRecordings.push_back(std::move(rec));
    thePort->picSave = h;
    return reinterpret_cast<PicHandle>(h);
}

void Record(uint16_t opcode, const uint8_t* operands, size_t length) {
    if (!thePort || !thePort->picSave) return;
    Recording* rec = Find(thePort->picSave);
    if (!rec || !rec->allowed) return;
    // A pen move writes nothing by itself: only the latest one before a line matters.
    if (opcode == kPicPenLocation) {
        if (length >= 4) {
            rec->pending.v = static_cast<int16_t>(operands[0] | operands[1] << 8);
            rec->pending.h = static_cast<int16_t>(operands[2] | operands[3] << 8);
        }
        return;
    }
    if (IsStateOpcode(opcode)) {
        std::vector<uint8_t> value(operands, operands + length);
        // Colours compare by their low 16 bits.
        if ((opcode == kPicFgColor || opcode == kPicBkColor) && value.size() > 2) value.resize(2);
        if (!rec->last[opcode].empty() && rec->last[opcode] == value) return;
        rec->last[opcode] = std::move(value);
    }
    // An RGB colour overrides the indexed one, so the same indexed colour must be written again if
    // it follows.
    if (opcode == kPicRGBFgCol) rec->last[kPicFgColor].clear();
    if (opcode == kPicRGBBkCol) rec->last[kPicBkColor].clear();
    // A line after a pen move becomes the opcode one lower, with its start point ahead of its
    // operands: pending v 10, h 300 gives 0A 00 2C 01. Later lines keep the short form until the
    // pen moves again.
    if ((opcode == 0x21 || opcode == 0x23) && rec->pending.h != kNoPen) {
        uint8_t start[4] = {static_cast<uint8_t>(rec->pending.v & 0xFF), static_cast<uint8_t>((rec->pending.v >> 8) & 0xFF),
                            static_cast<uint8_t>(rec->pending.h & 0xFF), static_cast<uint8_t>((rec->pending.h >> 8) & 0xFF)};
        rec->pending.h = kNoPen;
        Append(*rec, static_cast<uint16_t>(opcode - 1), start, sizeof start);
        Append(*rec, 0, operands, length);
        return;
    }
    Append(*rec, opcode, operands, length);
}

void Close() {
    if (!thePort || !thePort->picSave) return;
    ShowPen();
    Handle h = thePort->picSave;
    Recording* rec = Find(h);
    if (rec && rec->overflowed) {
        // An overflowed picture loses all it recorded and closes as the header and the end opcode,
        // 42 bytes.
        rec->used = kHeaderBytes;
        OrvoRecordingPause pause;
        OrvoShowSystemError("Depassement de la taille maximale en pict");
    }
    if (rec) {
        // Append ignores a recording that overflow has stopped, and the end opcode must still go
        // in.
        rec->allowed = true;
        Append(*rec, kPicEndPic, nullptr, 0);
        SetHandleSize(h, rec->used);
    }
    // The size word keeps the low 16 bits: 70000 bytes are stored as 4464.
    const auto size = static_cast<uint16_t>(GetHandleSize(h) & 0xFFFF);
    reinterpret_cast<uint8_t*>(*h)[0] = static_cast<uint8_t>(size & 0xFF);
    reinterpret_cast<uint8_t*>(*h)[1] = static_cast<uint8_t>(size >> 8);
    Forget(h);
    thePort->picSave = nullptr;
}

void Kill(PicHandle picture) {
    if (!picture) return;
    Forget(reinterpret_cast<Handle>(picture));
    DisposeHandle(reinterpret_cast<Handle>(picture));
}

void PlayOutline(PicHandle picture);

}  // namespace

// The player's entry for region outlines.
void OrvoPlayPictureOutline(PicHandle picture);

namespace {
void PlayOutline(PicHandle picture) { OrvoPlayPictureOutline(picture); }
// Filled by position, so the order must follow the fields of OrvoPictureProcs.
constexpr OrvoPictureProcs kManager = {Open, Close, Record, PlayOutline, Kill};
}  // namespace

const OrvoPictureProcs& OrvoPictureManagerProcs() { return kManager; }
void OrvoInstallPictureManager() { OrvoSetPictureProcs(&kManager); }

PicHandle OpenPicture(const Rect* frame) { return OrvoGetPictureProcs().openPicture(frame); }
void ClosePicture() { OrvoGetPictureProcs().closePicture(); }
void KillPicture(PicHandle picture) { OrvoGetPictureProcs().killPicture(picture); }

void PicComment(int16_t kind, int16_t size, Handle data) {
    if (!OrvoIsRecording()) return;
    OrvoWriter w;
    w.u16le(static_cast<uint16_t>(kind));
    if (size <= 0 || !data || !*data) {
        OrvoRecordOpcode(0xA0, w.bytes().data(), w.size());
        return;
    }
    // The count never exceeds what the handle holds: a size of 100 on a 12-byte handle records 12.
    const Size n = std::min<Size>(size, GetHandleSize(data));
    w.u16le(static_cast<uint16_t>(n));
    w.raw(*data, static_cast<size_t>(n));
    OrvoRecordOpcode(0xA1, w.bytes().data(), w.size());
}
