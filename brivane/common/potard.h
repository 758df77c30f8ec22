// The 'POTA' slider: the application's control for choosing a number in a range, a track with a
// draggable thumb, an optional bold label, end texts, framed look and read-out that may name each
// value step. A dialog item becomes one by naming its 'POTA' resource in the item's text.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "toolbox/controls/Controls.h"
#include "toolbox/dialogs/Dialogs.h"
#include "toolbox/resources/ResourceContract.h"

enum : uint8_t {
    kPotaEndTexts = 0x20,
    kPotaFramed = 0x40,
    kPotaReadout = 0x80,
};

// A 'POTA' resource as read: false when it is damaged (a count or a string past its end).
struct PotaResource {
    std::string label;
    int16_t minimum = 0;
    int16_t maximum = 0;
    uint8_t flags = 0;
    std::vector<std::string> names;
};
bool ParsePota(const uint8_t* data, size_t size, PotaResource* out);

// The slider's geometry and value mapping for a control rectangle.
struct PotardGeometry {
    bool horizontal;
    Rect track;
    int16_t travel;  // pixels of thumb travel; at least 1
    double scale;    // values per pixel
    double step;     // value span of a named step; 0 without more than 2 names
};
PotardGeometry ComputePotardGeometry(const Rect& r, const PotaResource& pota);
int16_t PotardPositionOfValue(const PotardGeometry& g, const PotaResource& pota, int16_t value);
int16_t PotardValueOfPosition(const PotardGeometry& g, const PotaResource& pota, int32_t position);
// The name index of a value when there are more than 2 names (0..N-1).
int16_t PotardNameIndex(const PotardGeometry& g, const PotaResource& pota, int16_t value);
Rect PotardThumbRect(const Rect& r, const PotardGeometry& g, const PotaResource& pota, int16_t position);
// The end texts (empty without the flag) and the read-out text of a value.
void PotardEndTexts(const PotaResource& pota, std::string* minText, std::string* maxText);
std::string PotardReadout(const PotardGeometry& g, const PotaResource& pota, int16_t value);

typedef void (*PotardActionProc)(ControlHandle control, int16_t value);

// The item's text names the 'POTA' id.
ControlHandle InstallPotard(DialogPtr dialog, int16_t item, int16_t initialValue);
// Null when memory or the resource is missing or damaged.
ControlHandle NewPotard(DialogPtr dialog, int16_t item, int16_t initialValue, int16_t potaId);
void MovePotard(ControlHandle control, int16_t h, int16_t v);
void SetPotardAction(ControlHandle control, PotardActionProc action);
bool IsPotard(ControlHandle control);
void SetPotardValue(DialogPtr dialog, int16_t item, int16_t value);
bool GetPotardValue(DialogPtr dialog, int16_t item, int16_t* value);
bool GetPotardValueName(ControlHandle control, int16_t index, char* text, size_t size);
// The thumb's rectangle now, local to the owner (tests aim at it).
Rect GetPotardThumbRect(ControlHandle control);

inline constexpr OrvoResourceNeed kPotardNeeds[] = {
    {FourCC("cicn"), 100, 0, nullptr, 0}, {FourCC("cicn"), 101, 0, nullptr, 0},
    {FourCC("cicn"), 102, 0, nullptr, 0}, {FourCC("cicn"), 103, 0, nullptr, 0},
};
