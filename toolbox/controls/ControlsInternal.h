// What the Control Manager's files share among themselves.
#pragma once

#include "toolbox/controls/Controls.h"
#include "toolbox/quickdraw/QuickDraw.h"

namespace orvo_controls {

// Colours by palette number.
inline constexpr int32_t kWhite = whiteColor;
inline constexpr int32_t kBlack = blackColor;

// The standard definitions, and the one every other procID gets.
int32_t PushButtonDef(int16_t varCode, ControlHandle control, int16_t message, intptr_t param);
int32_t CheckBoxDef(int16_t varCode, ControlHandle control, int16_t message, intptr_t param);
int32_t RadioButtonDef(int16_t varCode, ControlHandle control, int16_t message, intptr_t param);
int32_t ScrollBarDef(int16_t varCode, ControlHandle control, int16_t message, intptr_t param);
int32_t UndefinedDef(int16_t varCode, ControlHandle control, int16_t message, intptr_t param);

int32_t CallDef(ControlHandle control, int16_t message, intptr_t param);

// Titles: system font at its default size, plain, srcOr, for as long as the object lives; the
// port's text settings are put back afterwards.
class TitleFont {
public:
    TitleFont();
    ~TitleFont();
    TitleFont(const TitleFont&) = delete;
    TitleFont& operator=(const TitleFont&) = delete;

private:
    int16_t font_ = 0, size_ = 0, face_ = 0, mode_ = 0;
};

inline Rect MakeRect(int32_t left, int32_t top, int32_t right, int32_t bottom) {
    return Rect{static_cast<int16_t>(top), static_cast<int16_t>(left), static_cast<int16_t>(bottom),
                static_cast<int16_t>(right)};
}

inline void Line(int32_t h1, int32_t v1, int32_t h2, int32_t v2) {
    MoveTo(static_cast<int16_t>(h1), static_cast<int16_t>(v1));
    LineTo(static_cast<int16_t>(h2), static_cast<int16_t>(v2));
}

}  // namespace orvo_controls
