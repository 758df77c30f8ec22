// Where QuickDraw meets the picture recorder and player. Every call that draws or changes a port
// hands its opcode to OrvoRecordOpcode while the current port records (picSave set); region
// recording (OpenRgn/CloseRgn) opens, closes, plays and disposes its recording through the procs.
// The picture manager installs its own procs; until it does, a built-in recorder keeps the calls
// as a plain list of opcodes, which only the outline player below can play.
#pragma once

#include <cstddef>
#include <vector>

#include "toolbox/quickdraw/QDTypes.h"

// Opcodes, with operands little-endian in the order the recorded picture keeps them.
enum : uint16_t {
    kPicClip = 0x01,
    kPicBkPat = 0x02,
    kPicTxFont = 0x03,
    kPicTxFace = 0x04,
    kPicTxMode = 0x05,
    kPicSpExtra = 0x06,
    kPicPnSize = 0x07,
    kPicPnMode = 0x08,
    kPicPnPat = 0x09,
    kPicFillPat = 0x0A,
    kPicOvSize = 0x0B,
    kPicOrigin = 0x0C,
    kPicTxSize = 0x0D,
    kPicFgColor = 0x0E,
    kPicBkColor = 0x0F,
    kPicRGBFgCol = 0x1A,
    kPicRGBBkCol = 0x1B,
    kPicLine = 0x20,
    kPicLineFrom = 0x21,
    kPicFrameRect = 0x30,
    kPicFrameRRect = 0x40,
    kPicFrameOval = 0x50,
    kPicFrameArc = 0x60,
    kPicFramePoly = 0x70,
    kPicFrameRgn = 0x80,
    // Verbs follow their frame opcode: + 1 paint, + 2 erase, + 3 invert, + 4 fill.
    kPicEndPic = 0xFF,
    // Not written: hands the recorder the pen location that starts the next line.
    kPicPenLocation = 0x0AFE,
};

struct OrvoPictureProcs {
    // OpenPicture: hides the pen and makes the current port record into a new picture (picSave);
    // nil when it cannot be allocated, the pen hidden all the same.
    PicHandle (*openPicture)(const Rect* frame);
    // ClosePicture: ends the current port's recording, shows the pen, picSave := nil.
    void (*closePicture)();
    void (*recordOpcode)(uint16_t opcode, const uint8_t* operands, size_t length);
    // Plays a recording made between OpenRgn and CloseRgn into the current port as it stands:
    // no port copy, no mapping, no clipping of its own.
    void (*playOutline)(PicHandle picture);
    void (*killPicture)(PicHandle picture);
};

// nullptr returns to the built-in opcode list.
void OrvoSetPictureProcs(const OrvoPictureProcs* procs);
const OrvoPictureProcs& OrvoGetPictureProcs();

// Records into the current port's picture; nothing when there is no port or it does not record.
void OrvoRecordOpcode(uint16_t opcode, const void* operands, size_t length);
bool OrvoIsRecording();

// Operand encoders for the call sites.
void OrvoRecordRect(uint16_t opcode, const Rect* r);
// Two 16-bit words, in the order given.
void OrvoRecordWords(uint16_t opcode, int16_t first, int16_t second);
void OrvoRecordWord(uint16_t opcode, int16_t value);
void OrvoRecordLong(uint16_t opcode, int32_t value);
void OrvoRecordPattern(uint16_t opcode, const Pattern* pat);
// A region or polygon block, word by word, as many bytes as its size word says (bounded by the
// handle).
void OrvoRecordBlock(uint16_t opcode, Handle block);

// Suspends recording into the current port for its lifetime, so a verb records only its own opcode
// and nothing of what it draws inside.
class OrvoRecordingPause {
public:
    OrvoRecordingPause();
    ~OrvoRecordingPause();
    OrvoRecordingPause(const OrvoRecordingPause&) = delete;
    OrvoRecordingPause& operator=(const OrvoRecordingPause&) = delete;

private:
    GrafPtr port_;
    Handle saved_;
};

// The built-in recorder's list, for tests and the outline player.
struct OrvoRecordedOp {
    uint16_t opcode;
    std::vector<uint8_t> operands;
};
std::vector<OrvoRecordedOp> OrvoReadOpcodeList(PicHandle picture);
