/*
 * Encodes drawing calls as opcode records and hands them to the installed recorder, with a plain
 * list recorder as the default. The OrvoRecord functions pack operands little-endian and end in
 * OrvoRecordOpcode, which drops them unless the current port's picSave is set and otherwise goes
 * through gProcs. The list recorder grows the handle in picSave by one record per call;
 * OrvoReadOpcodeList parses that layout back and ListPlayOutline repeats the outline calls from
 * it. Opening sets picSave and closing clears it, so the same procs need to stay installed in
 * between.
 */
#include "toolbox/quickdraw/Recorder.h"

#include <algorithm>

#include "toolbox/memory/ByteStream.h"
#include "toolbox/memory/Memory.h"
#include "toolbox/quickdraw/GrafPort.h"
#include "toolbox/quickdraw/Rasterizer.h"
#include "toolbox/quickdraw/RegionDraw.h"
#include "toolbox/quickdraw/Regions.h"
#include "toolbox/quickdraw/Shapes.h"

namespace {

// The built-in recorder: after the Picture header, records of opcode (16 bits), operand length
// (32 bits) and the operands, little-endian.
constexpr Size kListHeader = static_cast<Size>(sizeof(Picture));

// The pen is hidden before the allocation, so a caller that gets nil still has a HidePen to
// balance. Once picSave is set, OrvoIsRecording turns true for this port.
PicHandle ListOpen(const Rect* frame) {
    if (!thePort) return nullptr;
    HidePen();
    auto pic = reinterpret_cast<PicHandle>(NewHandle(kListHeader));
    if (!pic) return nullptr;
    (*pic)->picSize = static_cast<int16_t>(kListHeader);
    (*pic)->picFrame = *frame;
    thePort->picSave = reinterpret_cast<Handle>(pic);
    return pic;
}

// Appends one record to the handle in picSave. A line with four 16-bit coordinates takes 2 + 4 + 8
// = 14 bytes. The record is built whole first, so the handle grows once.
void ListRecord(uint16_t opcode, const uint8_t* operands, size_t length) {
    Handle pic = thePort ? thePort->picSave : nullptr;
    if (!pic) return;
    OrvoWriter w;
    w.u16le(opcode);
    w.u32le(static_cast<uint32_t>(length));
    if (length) w.raw(operands, length);
    PtrAndHand(w.bytes().data(), pic, static_cast<Size>(w.size()));
}

// Ends what ListOpen began: ShowPen balances its HidePen. The end record goes in while picSave is
// still set, because ListRecord finds the picture there, and the size is taken after it so that it
// counts the end record too.
void ListClose() {
    if (!thePort || !thePort->picSave) return;
    ShowPen();
    ListRecord(kPicEndPic, nullptr, 0);
    Handle pic = thePort->picSave;
    (*reinterpret_cast<PicHandle>(pic))->picSize = static_cast<int16_t>(GetHandleSize(pic) & 0xFFFF);
    // The port only lets go of the picture here; the handle stays allocated for whoever got it
    // from ListOpen, until ListKill.
    thePort->picSave = nullptr;
}

void ListKill(PicHandle pic) {
    if (pic) DisposeHandle(reinterpret_cast<Handle>(pic));
}

// A region or polygon block rebuilt from its recorded words; nil when they do not hold one.
Handle BlockFromWords(const std::vector<uint8_t>& bytes) {
    // Ten bytes are the size word and the four words of the bounding rect, the least a block can
    // hold. An odd count cannot be whole words.
    if (bytes.size() < 10 || (bytes.size() & 1)) return nullptr;
    Handle h = NewHandle(static_cast<Size>(bytes.size()));
    if (!h) return nullptr;
    OrvoReader in(bytes.data(), bytes.size());
    auto* words = reinterpret_cast<int16_t*>(*h);
    for (size_t i = 0; i < bytes.size() / 2; ++i) words[i] = in.s16le();
    // The block's own size word has to match the bytes recorded, compared in 16 bits, or the block
    // is dropped. On success the caller owns the handle and disposes it.
    if (words[0] != static_cast<int16_t>(bytes.size())) {
        DisposeHandle(h);
        return nullptr;
    }
    return h;
}

// Reads in the order OrvoRecordRect writes: top, left, bottom, right. A short operand is not
// reported here, so callers test in.ok() before they use the rect.
Rect ReadRect(OrvoReader& in) {
    Rect r;
    r.top = in.s16le();
    r.left = in.s16le();
    r.bottom = in.s16le();
    r.right = in.s16le();
    return r;
}

// Plays what outlines are made of: pen moves, lines, the pen size and the frame verbs. Anything
// else a region recording may hold adds nothing to the region and is passed over.
void ListPlayOutline(PicHandle pic) {
    // The records are copied out of the picture first, so nothing drawn below depends on where its
    // handle lies.
    std::vector<OrvoRecordedOp> ops = OrvoReadOpcodeList(pic);
    // The corner size arrives in a record of its own and holds for every later round rect until
    // another replaces it.
    Point ovalSize = {0, 0};
    for (const OrvoRecordedOp& op : ops) {
        OrvoReader in(op.operands.data(), op.operands.size());
        switch (op.opcode) {
        case kPicPenLocation: {
            int16_t v = in.s16le(), h = in.s16le();
            if (in.ok()) MoveTo(h, v);
            break;
        }
        case kPicLine: {
            // Points are stored v before h while MoveTo and LineTo take h first. Separate
            // declarators are evaluated left to right, so the reads follow the record's order.
            int16_t v1 = in.s16le(), h1 = in.s16le(), v2 = in.s16le(), h2 = in.s16le();
            if (!in.ok()) break;
            MoveTo(h1, v1);
            LineTo(h2, v2);
            break;
        }
        case kPicLineFrom: {
            // Holds only the end point: the line starts where the pen was left by the record
            // before it, so the records have to be played in order.
            int16_t v = in.s16le(), h = in.s16le();
            if (in.ok()) LineTo(h, v);
            break;
        }
        case kPicPnSize: {
            int16_t v = in.s16le(), h = in.s16le();
            if (in.ok()) PenSize(h, v);
            break;
        }
        case kPicOvSize: {
            int16_t v = in.s16le(), h = in.s16le();
            if (in.ok()) ovalSize = {v, h};
            break;
        }
        case kPicFrameRect: {
            Rect r = ReadRect(in);
            if (in.ok()) FrameRect(&r);
            break;
        }
        case kPicFrameRRect: {
            Rect r = ReadRect(in);
            if (in.ok()) FrameRoundRect(&r, ovalSize.h, ovalSize.v);
            break;
        }
        case kPicFrameOval: {
            Rect r = ReadRect(in);
            if (in.ok()) FrameOval(&r);
            break;
        }
        case kPicFrameArc: {
            Rect r = ReadRect(in);
            int16_t start = in.s16le(), arc = in.s16le();
            if (in.ok()) FrameArc(&r, start, arc);
            break;
        }
        case kPicFramePoly: {
            Handle poly = BlockFromWords(op.operands);
            if (!poly) break;
            FramePoly(reinterpret_cast<PolyHandle>(poly));
            DisposeHandle(poly);
            break;
        }
        case kPicFrameRgn: {
            Handle rgn = BlockFromWords(op.operands);
            if (!rgn) break;
            // BlockFromWords checks only the length, so the region's contents are tested before
            // they are drawn from.
            if (OrvoValidRgn(reinterpret_cast<RgnHandle>(rgn))) FrameRgn(reinterpret_cast<RgnHandle>(rgn));
            DisposeHandle(rgn);
            break;
        }
        default:
            break;
        }
    }
}

// Positional, so the order has to follow the fields of OrvoPictureProcs: open, close, record,
// play, kill.
constexpr OrvoPictureProcs kOpcodeList = {ListOpen, ListClose, ListRecord, ListPlayOutline, ListKill};
const OrvoPictureProcs* gProcs = &kOpcodeList;

void RecordWriter(uint16_t opcode, const OrvoWriter& w) { OrvoRecordOpcode(opcode, w.bytes().data(), w.size()); }

// The small records (a line's point, a rect) are made on the stack: a long path records one per
// segment.
template <size_t N>
void RecordLittleEndian(uint16_t opcode, const uint32_t (&values)[N], int width) {
    // Room for the widest case, 4 bytes a value. With width 2 only the low half is written: 0x0102
    // gives the bytes 02 01.
    uint8_t bytes[N * 4];
    size_t n = 0;
    for (uint32_t v : values)
        for (int b = 0; b < width; b++) bytes[n++] = static_cast<uint8_t>(v >> (8 * b));
    OrvoRecordOpcode(opcode, bytes, n);
}

}  // namespace

// gProcs never becomes null, which lets its users call through it without a test.
void OrvoSetPictureProcs(const OrvoPictureProcs* procs) { gProcs = procs ? procs : &kOpcodeList; }
const OrvoPictureProcs& OrvoGetPictureProcs() { return *gProcs; }

bool OrvoIsRecording() { return thePort && thePort->picSave; }

void OrvoRecordOpcode(uint16_t opcode, const void* operands, size_t length) {
    if (!OrvoIsRecording()) return;
    gProcs->recordOpcode(opcode, static_cast<const uint8_t*>(operands), length);
}

void OrvoRecordRect(uint16_t opcode, const Rect* r) {
    if (!OrvoIsRecording()) return;
    const uint32_t words[] = {static_cast<uint16_t>(r->top), static_cast<uint16_t>(r->left),
                              static_cast<uint16_t>(r->bottom), static_cast<uint16_t>(r->right)};
    RecordLittleEndian(opcode, words, 2);
}

void OrvoRecordWords(uint16_t opcode, int16_t first, int16_t second) {
    if (!OrvoIsRecording()) return;
    const uint32_t words[] = {static_cast<uint16_t>(first), static_cast<uint16_t>(second)};
    RecordLittleEndian(opcode, words, 2);
}

void OrvoRecordWord(uint16_t opcode, int16_t value) {
    if (!OrvoIsRecording()) return;
    const uint32_t words[] = {static_cast<uint16_t>(value)};
    RecordLittleEndian(opcode, words, 2);
}

void OrvoRecordLong(uint16_t opcode, int32_t value) {
    if (!OrvoIsRecording()) return;
    const uint32_t longs[] = {static_cast<uint32_t>(value)};
    RecordLittleEndian(opcode, longs, 4);
}

void OrvoRecordPattern(uint16_t opcode, const Pattern* pat) { OrvoRecordOpcode(opcode, pat->pat, 8); }

void OrvoRecordBlock(uint16_t opcode, Handle block) {
    if (!OrvoIsRecording() || !block || !*block) return;
    Size have = GetHandleSize(block);
    if (have < 2) return;
    const auto* words = reinterpret_cast<const int16_t*>(*block);
    // The size word is read as unsigned, so blocks past 32767 bytes keep their length. The
    // handle's size bounds it, and an odd result drops its last byte: a size word of 40 in a
    // handle of 33 bytes records 32.
    Size size = std::min<Size>(static_cast<uint16_t>(words[0]), have) & ~1;
    // The words are copied before the recorder runs, because appending to the picture may move
    // memory and the pointer into the block would not survive that.
    OrvoWriter w;
    for (Size i = 0; i < size / 2; ++i) w.u16le(static_cast<uint16_t>(words[i]));
    RecordWriter(opcode, w);
}

// Clearing picSave is what makes OrvoIsRecording false. A pause inside another saves nil and puts
// nil back, so recording resumes only when the outermost one ends.
OrvoRecordingPause::OrvoRecordingPause() : port_(thePort), saved_(thePort ? thePort->picSave : nullptr) {
    if (port_) port_->picSave = nullptr;
}

OrvoRecordingPause::~OrvoRecordingPause() {
    // Goes back to the port that was current at the start, even if thePort has changed since.
    if (port_) port_->picSave = saved_;
}

std::vector<OrvoRecordedOp> OrvoReadOpcodeList(PicHandle pic) {
    std::vector<OrvoRecordedOp> ops;
    if (!pic || !*pic) return ops;
    // The handle's size sets the limit, not picSize, which keeps only the low 16 bits: a list of
    // 70000 bytes has 4464 there.
    Size size = GetHandleSize(reinterpret_cast<Handle>(pic));
    if (size < kListHeader) return ops;
    OrvoReader in(reinterpret_cast<const uint8_t*>(*pic) + kListHeader, static_cast<size_t>(size - kListHeader));
    while (!in.atEnd()) {
        OrvoRecordedOp op;
        op.opcode = in.u16le();
        uint32_t length = in.u32le();
        const uint8_t* bytes = in.take(length);
        // A record cut short ends the list, and the ones read before it are kept. An empty operand
        // may come back as a null pointer, so null counts as a failure only when length is not
        // zero.
        if (!in.ok() || (length && !bytes)) break;
        op.operands.assign(bytes, bytes + length);
        if (op.opcode == kPicEndPic) break;
        ops.push_back(std::move(op));
    }
    return ops;
}
