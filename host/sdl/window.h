// The SDL backend's window, presenter, input and cursor slots (main thread).
#pragma once

#include <SDL2/SDL.h>

#include "host/host.h"

namespace host::sdl::detail {

bool OpenWindow(const char* title, const ScreenArea& normal, bool maximised);
void CloseWindow();
void ClientSize(int32_t* width, int32_t* height);
bool GetPlacement(WindowPlacement* placement);
void RaiseWindow();
void SetScrollBars(const ScrollBarState& horizontal, const ScrollBarState& vertical);
void SetScreenColours(const uint32_t colours[256]);
void BlitScreen(const ScreenPixels& screen, int32_t left, int32_t top, int32_t width, int32_t height, int32_t srcLeft,
                int32_t srcTop);
void PumpEvents(const InputSink& sink, uint32_t waitMillis);
void SetCursor(const CursorShape& cursor);
// Closes the window and frees every cursor: before SDL itself stops.
void ReleaseHandles();
// The window message boxes belong to, or null.
SDL_Window* MainWindow();

}  // namespace host::sdl::detail
