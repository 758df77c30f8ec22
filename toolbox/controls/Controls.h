// The Control Manager: push buttons, check boxes, radio buttons and scroll bars in a window's
// content, each kept in its window's list and drawn, hit-tested and tracked by a definition
// procedure chosen from its procID.
#pragma once

#include "toolbox/MacTypes.h"
#include "toolbox/quickdraw/QDTypes.h"
#include "toolbox/resources/ResourceContract.h"
#include "toolbox/windows/Windows.h"

// A definition procedure: (varCode, control, message, parameter) -> result.
typedef int32_t (*ControlDefProcPtr)(int16_t varCode, ControlHandle control, int16_t message, intptr_t param);
// An action procedure of TrackControl: called over and over while the button is held, with the
// part under the mouse (0 when the mouse is off the pressed part).
typedef void (*ControlActionProcPtr)(ControlHandle control, int16_t part);
// TrackControl's action argument asking for the control's own contrlAction.
inline const ControlActionProcPtr kOrvoOwnAction = reinterpret_cast<ControlActionProcPtr>(intptr_t{-1});

struct ControlRecord {
    ControlHandle nextControl;
    WindowPtr contrlOwner;
    Rect contrlRect;  // local to the owner
    uint8_t contrlVis;     // 255 visible, 0 hidden
    uint8_t contrlHilite;  // 0 normal, a part while pressed, 254 inactive, 255 disabled
    int16_t contrlValue;
    int16_t contrlMin;
    int16_t contrlMax;
    ControlDefProcPtr contrlDefProc;
    intptr_t contrlData;
    ControlActionProcPtr contrlAction;
    int32_t contrlRfCon;
    char* contrlTitle;  // NUL-terminated, a pointer block; nil for none
    int16_t procID;
};

// procIDs of the standard definitions.
enum : int16_t {
    pushButProc = 0,
    checkBoxProc = 1,
    radioButProc = 2,
    scrollBarProc = 16,
};

// Definition messages.
enum : int16_t {
    drawCntl = 0,
    testCntl = 1,
    calcCRgns = 2,
    initCntl = 3,
    dispCntl = 4,
    posCntl = 5,
    thumbCntl = 6,
    dragCntl = 7,
    autoTrack = 8,
};

// Part codes.
enum : int16_t {
    inButton = 10,
    inCheckBox = 11,
    inUpButton = 20,
    inDownButton = 21,
    inPageUp = 22,
    inPageDown = 23,
    inThumb = 129,
};

// Hilite states beyond the part codes.
enum : uint8_t {
    kOrvoControlInactive = 254,
    kOrvoControlDisabled = 255,
};

// The thumb-limits message's record: start holds the mouse on entry; the rest is the answer.
struct OrvoThumbLimits {
    Point start;
    Rect limitRect;
    Rect slopRect;
    int16_t axis;
};

// --- Life ---

// nil when memory runs out (nothing is then kept). A visible control in a visible window is drawn.
ControlHandle NewControl(WindowPtr window, const Rect* bounds, const char* title, Boolean visible, int16_t value,
                         int16_t min, int16_t max, int16_t procID, int32_t refCon);
void DisposeControl(ControlHandle control);
// Disposes every control of the window (CloseWindow's first step).
void KillControls(WindowPtr window);

// --- Looks ---

void SetCTitle(ControlHandle control, const char* title);
void ShowControl(ControlHandle control);
void HideControl(ControlHandle control);
// One control, when visible, in its owner's port.
void Draw1Control(ControlHandle control);
void DrawControls(WindowPtr window);
// Every visible control whose rectangle meets the region (local), in list order.
void UpdtControl(WindowPtr window, RgnHandle region);
void HiliteControl(ControlHandle control, int16_t state);
void MoveControl(ControlHandle control, int16_t h, int16_t v);
void SizeControl(ControlHandle control, int16_t width, int16_t height);

// --- Values ---

// Clamped to the range; only the indicator is redrawn, and only when the owner is visible.
void SetCtlValue(ControlHandle control, int16_t value);
// Stores min; a value below it is raised to it.
void SetCtlMin(ControlHandle control, int16_t min);
// Stores max; a value above it is lowered to it.
void SetCtlMax(ControlHandle control, int16_t max);
int16_t GetCtlValue(ControlHandle control);
int16_t GetCtlMax(ControlHandle control);
int32_t GetCRefCon(ControlHandle control);
void SetCRefCon(ControlHandle control, int32_t refCon);
ControlActionProcPtr GetCtlAction(ControlHandle control);
void SetCtlAction(ControlHandle control, ControlActionProcPtr action);

// --- The mouse ---

int16_t TestControl(ControlHandle control, Point where);
// where is local to the window. The part and *control of the first control in list order that
// answers a part; 0 and nil otherwise.
int16_t FindControl(Point where, WindowPtr window, ControlHandle* control);
// action: nil none, kOrvoOwnAction the control's contrlAction, or a procedure. The part the mouse
// was released in, 0 when released off the pressed part.
int16_t TrackControl(ControlHandle control, Point start, ControlActionProcPtr action);

// --- The scroll bar's geometry and value mapping ---

struct OrvoScrollBarParts {
    bool vertical;
    int16_t length;  // L: the thumb's travel; 0 or less means there is no room for a thumb
    Rect firstArrow;
    Rect secondArrow;
    Rect thumb;     // empty without room
    Rect pageUp;    // page up or page left
    Rect pageDown;  // page down or page right
};
OrvoScrollBarParts OrvoScrollBarGeometry(ControlHandle control);
int16_t OrvoScrollValueToPos(int32_t value, int32_t length, int32_t min, int32_t max);
int16_t OrvoScrollPosToValue(int32_t pos, int32_t length, int32_t min, int32_t max);
// The position message: the value from the thumb moved by an offset (dv high, dh low); the thumb
// redrawn.
void OrvoScrollBarPosition(ControlHandle control, int32_t offset);
// The drag message: on the thumb, drags its outline and applies the offset (-1); elsewhere 0.
int32_t OrvoScrollBarDragThumb(ControlHandle control, Point start);

// --- Drawing helpers shared with dialogs ---

// Erased in light grey 224 (the background colour restored afterwards) and invalidated.
void OrvoEraseAndInvalRect(const Rect* r);
// The sunken frame 3 pixels outside an edit field, then the field erased in white.
void OrvoDrawEditFrame(const Rect* r);
// A sunken 3-pixel frame: white-over-black ring, grey 160 ring, black-over-white ring.
void OrvoDraw3DFrame(int16_t left, int16_t top, int16_t right, int16_t bottom);
// The text centred both ways in r, on one line.
void OrvoDrawCentredText(const char* text, const Rect* r);
void OrvoDefaultDialogColours(int16_t* contentColour, int16_t* fieldColour);

// The glyph pictures of check boxes, radio buttons and scroll bars.
inline constexpr OrvoResourceNeed kOrvoControlNeeds[] = {
    {FourCC("PICT"), -9005, 12, nullptr, 0}, {FourCC("PICT"), -9006, 12, nullptr, 0},
    {FourCC("PICT"), -9007, 12, nullptr, 0}, {FourCC("PICT"), -9008, 12, nullptr, 0},
    {FourCC("PICT"), -9009, 12, nullptr, 0}, {FourCC("PICT"), -9010, 12, nullptr, 0},
    {FourCC("PICT"), -9011, 12, nullptr, 0}, {FourCC("PICT"), -9012, 12, nullptr, 0},
    {FourCC("PICT"), -9013, 12, nullptr, 0}, {FourCC("PICT"), -9014, 12, nullptr, 0},
    {FourCC("PICT"), -9015, 12, nullptr, 0}, {FourCC("PICT"), -9016, 12, nullptr, 0},
    {FourCC("PICT"), -9017, 12, nullptr, 0}, {FourCC("PICT"), -9018, 12, nullptr, 0},
};
