// The headless backend's main-window slots.
#pragma once

#include "host/host.h"

namespace host::headless::detail {

// The desktop the headless window lives on.
ScreenArea Desktop();
bool OpenWindow(const char* title, const ScreenArea& normal, bool maximised);
void CloseWindow();
void ClientSize(int32_t* width, int32_t* height);
bool GetPlacement(WindowPlacement* placement);
void RaiseWindow();
void SetScrollBars(const ScrollBarState& horizontal, const ScrollBarState& vertical);

}  // namespace host::headless::detail
