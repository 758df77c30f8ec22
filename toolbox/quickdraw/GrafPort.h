// The drawing port, the pen, the port's classic colours, cursors and the one graphics device.
// Everything works on the current port, thePort.
#pragma once

#include "toolbox/quickdraw/QDTypes.h"

// QuickDraw globals.
extern GrafPtr thePort;
extern BitMap screenBits;
extern Pattern white;
extern Pattern black;
extern Pattern gray;
extern Pattern ltGray;
extern Pattern dkGray;
extern Cursor arrow;
// Bit 7 clear makes the next invert verb use the hilite mode once; that verb sets it again.
extern uint8_t HiliteMode;

// QuickDraw's part of the toolbox start-up: the random seed, the clip cache, the palette, the
// drawing primitives, the screen port with its defaults (the template of every port) and the arrow.
// Running it again puts everything back to that state.
void OrvoInitQuickDraw();
// The screen port: the template that InitPort copies; portRect and portBits follow screenBits.
GrafPtr OrvoScreenPort();
// Re-opens the screen port with its defaults over screenBits as it now stands.
void OrvoResetScreenPort();

// Ports
void OpenPort(GrafPtr port);
void InitPort(GrafPtr port);
void ClosePort(GrafPtr port);
void SetPort(GrafPtr port);
void GetPort(GrafPtr* port);
void MovePortTo(int16_t left, int16_t top);
void PortSize(int16_t width, int16_t height);
void SetOrigin(int16_t h, int16_t v);
void OrvoPlacePort(const Rect* globalRect);
// The rect given to the last OrvoPlacePort.
Rect OrvoPlacedRect();
void ClipRect(const Rect* r);
void LocalToGlobal(Point* pt);
void GlobalToLocal(Point* pt);

// Pen
void GetPen(Point* pt);
void MoveTo(int16_t h, int16_t v);
void Move(int16_t dh, int16_t dv);
void PenSize(int16_t width, int16_t height);
void PenMode(int16_t mode);
void PenPat(const Pattern* pat);
void BackPat(const Pattern* pat);
void PenNormal();
void HidePen();
void ShowPen();
void GetPenState(PenState* state);
void SetPenState(const PenState* state);
// SetPenState with the port's recording suspended.
void OrvoRestorePenState(const PenState* state);
// Only the classic constants 0 to 415 are accepted; any other value changes nothing.
void ForeColor(int32_t colour);
void BackColor(int32_t colour);

// Resources and cursors
PicHandle GetPicture(int16_t id);
// Cursors 0, 1, 2 and 4, when found, are marked as the system arrow, I-beam, cross and watch.
CursHandle GetCursor(int16_t id);
void SetCursor(const Cursor* cursor);
void InitCursor();

GDHandle GetMainDevice();
GDHandle GetMaxDevice(const Rect* globalRect);
