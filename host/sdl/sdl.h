// The SDL2 backend: the main window showing the 8-bit screen through its palette, with scroll bars
// of its own; mouse, keyboard (keys by their physical position) and focus; cursors; message boxes;
// the beep as a short tone; the periodic timer on a thread; MIDI through the ALSA sequencer.
// Everything but the message box, the beep and the timer belongs to the main thread.
#pragma once

#include "host/host.h"

namespace host::sdl {

// Starts SDL's video system when a display is named (DISPLAY or WAYLAND_DISPLAY); false when there
// is none or it cannot be opened. Once open, it stays open.
bool Open();
// The backend; Open must have succeeded.
const Backend& Get();
// Shuts the video system down (a test about to lose its display); Open may start it again.
void Close();

}  // namespace host::sdl
